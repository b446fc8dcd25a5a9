#pragma once
// Values of the description language: a word (`SingleDataElementW`) or a list of values
// (`ListDataElement`), nested to any depth the parser allows. A list owns its elements;
// `Duplicate` makes a deep copy that the caller owns. Plain data: one thread at a time.

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A deep copy, owned by the caller.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool mIsList;
};

// A word as the tokenizer produced it (quotes still in place) or a resolved text.
class SingleDataElementW : public DataElement {
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::wstring text) : DataElement(false), mString(std::move(text)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::wstring mString;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

} // namespace Mivo
