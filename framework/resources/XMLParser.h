#pragma once
// A small pull-style XML reader, for the resource manifest.
//
// Each `NextElement` hands back the next item of the file: a start tag with its attributes,
// an end tag, a run of text or a processing instruction; comments are read and dropped. A
// self-closing tag comes back as a start tag followed by its end tag. The reader keeps the
// path of the open elements ("a/b/c") and the line number so that errors can be placed.
// A path longer than 1024 characters ("Elements Nested Too Deep") and a file that ends with
// elements still open ("Unexpected End of File") are errors.
//
// Files are read through the pack-file layer as 8-bit text, or as UTF-8 or UTF-16 (either
// byte order) when they start with a byte-order mark. Entities: &lt; &gt; &amp; &quot; &apos;
// &nbsp; (a blank) and &cr; (a line feed); an unknown one becomes a lone '&'. There is no
// document type, no CDATA, no numeric reference and no namespace handling. Attribute values
// may be unquoted. Text loses its outer white space and each inner run outside quotes
// becomes one blank.
//
// A reader belongs to one thread and reads one file.

#include "framework/resources/XMLInputInternal.h"

#include <map>
#include <string>
#include <vector>

namespace Mivo {

enum class XMLElementType { None, Start, End, Text, Instruction, Comment };

// One item of the file; the caller owns it and may reuse it for every call.
struct XMLElement {
    XMLElementType mType = XMLElementType::None;
    // The open elements around a start tag; for an end tag, including the one it closes.
    std::wstring mSection;
    // Tags: the element name. Text: the text. Instruction: its target name.
    std::wstring mValue;
    // Instruction: everything after the target, starting with the white space that ended it.
    std::wstring mInstruction;
    // Start tags only; a name given twice keeps the last value.
    std::map<std::wstring, std::wstring> mAttributes;
};

class XMLParser {
public:
    XMLParser();
    virtual ~XMLParser(); // closes the file
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens the file through the pack-file layer and picks the decoder. On failure the error
    // is "Unable to open file <name>" and the line 0.
    bool OpenFile(const std::string& fileName);
    // Reads the next item into `element`: false at the end of the input (no error) or after
    // an error (`HasFailed`). Stop at the first false.
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return mHasFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    std::string GetFileName() const { return mFileName; }
    // 1 after opening, counting line feeds; stays where an error happened.
    int GetCurrentLineNum() const { return mLine; }

    // Empty section path, line 1, no error.
    void Reset();

    // Enters an attribute, replacing the value of one of the same name.
    static void AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

private:
    struct TagState; // the per-item state of NextElement

    enum class Step { More, Finished, Failed };

    bool ReadChar(wchar_t& c);
    Step ReadItemChar(XMLElement* element, TagState& state, wchar_t c);
    Step EndTag(XMLElement* element, TagState& state);
    void StoreChar(XMLElement* element, TagState& state, wchar_t c);
    void EnterPendingAttribute(XMLElement* element, TagState& state);
    static bool TakeClosingSlash(XMLElement* element, const std::wstring& lastAttribute);
    void PushBack(const std::wstring& text);
    void Fail(const std::wstring& text);

    std::string mFileName;
    std::wstring mErrorText;
    int mLine = 0;
    bool mHasFailed = false;
    std::vector<wchar_t> mPushBack; // the last one pushed is read first
    std::wstring mSection;
    XMLInput mInput;
};

// The text with its entities replaced, in one pass; replacements are not scanned again.
std::wstring XMLDecodeEntities(const std::wstring& text);

} // namespace Mivo
