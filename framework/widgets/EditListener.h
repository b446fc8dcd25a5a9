#pragma once
// How an edit field reports submission and lets its owner filter keys, characters and
// whole edits, with its integer id. The filters accept everything by default. Called on the
// main thread from the manager's input dispatch.

#include <string>

namespace Mivo {

class EditListener {
public:
    virtual ~EditListener() = default;
    // Enter was pressed.
    virtual void OnEditSubmitted(int editId, const std::wstring& text)
    {
        (void)editId;
        (void)text;
    }
    // Before a key press is applied; false drops it.
    virtual bool FilterKey(int editId, int keyCode)
    {
        (void)editId;
        (void)keyCode;
        return true;
    }
    // Before a typed or pasted character is inserted; false drops it.
    virtual bool FilterChar(int editId, wchar_t character)
    {
        (void)editId;
        (void)character;
        return true;
    }
    // After every edit; false restores the text, cursor and selection of before it.
    virtual bool AcceptEditedText(int editId, const std::wstring& text)
    {
        (void)editId;
        (void)text;
        return true;
    }
};

} // namespace Mivo
