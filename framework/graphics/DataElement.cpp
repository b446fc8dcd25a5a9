/*
 * Deep copying of description values: a list's Duplicate uses the copy constructor, which relies
 * on assignment, which calls Duplicate on each element in turn.
 */
#include "framework/graphics/DataElement.h"

namespace Mivo {

std::unique_ptr<DataElement> SingleDataElementW::Duplicate() const
{
    return std::make_unique<SingleDataElementW>(mString);
}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this test, self-assignment would clear its own source.
    if (this == &other)
        return *this;
    mElementVector.clear();
    for (const auto& element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    return std::make_unique<ListDataElement>(*this);
}

} // namespace Mivo
