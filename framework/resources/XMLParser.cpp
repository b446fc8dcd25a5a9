/*
 * Splits XML text into start tags, end tags, text and instructions, one per NextElement call.
 * ReadChar supplies characters, pushed-back ones first, and ReadItemChar feeds them to the current
 * item until it is finished or fails. EndTag keeps mSection, the path of open elements: a start
 * tag extends it, and an end tag must match its last part and removes it. A self-closing tag is
 * turned into a start tag plus a pushed-back end tag. NextElement returns false both at the end
 * and on an error, and mHasFailed tells them apart.
 */
#include "framework/resources/XMLParser.h"

namespace Mivo {
namespace {

// The longest path of open elements ("a/b/c"), in characters: far beyond any manifest.
constexpr size_t kMaxSectionLength = 1024;

bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

const wchar_t* EntityText(const std::wstring& name)
{
    static const struct {
        const wchar_t* name;
        const wchar_t* text;
    } entities[] = {
        {L"lt", L"<"}, {L"amp", L"&"}, {L"gt", L">"}, {L"quot", L"\""},
        {L"apos", L"'"}, {L"nbsp", L" "}, {L"cr", L"\n"},
    };
    for (const auto& entity : entities)
        if (name == entity.name)
            return entity.text;
    return L"&";
}

} // namespace

std::wstring XMLDecodeEntities(const std::wstring& text)
{
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        size_t semicolon = text[i] == L'&' ? text.find(L';', i + 1) : std::wstring::npos;
        // Ordinary characters, and an '&' with no ';' after it, are copied unchanged.
        if (semicolon == std::wstring::npos) {
            out += text[i++];
            continue;
        }
        out += EntityText(text.substr(i + 1, semicolon - i - 1));
        // Decoded text is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = semicolon + 1;
    }
    return out;
}

// What one call of NextElement remembers between characters.
struct XMLParser::TagState {
    std::wstring attributeName;  // pending attribute
    std::wstring attributeValue;
    std::wstring lastAttribute;  // entered at the tag's end; may carry the closing '/'
    // Blanks are not stored when read; StoreChar acts on this flag at the next stored character.
    bool blankSeen = false;
    bool inQuotes = false;
    // Tells a finished empty value, as in b="", from a value that has not begun.
    bool quoteClosed = false;
    bool inAttributes = false;
    bool inValue = false;
};

XMLParser::XMLParser() = default;
XMLParser::~XMLParser() = default;

bool XMLParser::OpenFile(const std::string& fileName)
{
    if (!mInput.Open(fileName)) {
        Fail(L"Unable to open file " + std::wstring(fileName.begin(), fileName.end()));
        mLine = 0;
        return false;
    }
    mFileName = fileName;
    Reset();
    return true;
}

void XMLParser::Reset()
{
    mSection.clear();
    mLine = 1;
    mHasFailed = false;
    mErrorText.clear();
    mInput.Reset();
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value)
{
    // When a name occurs twice, the last value wins.
    element->mAttributes.insert_or_assign(name, value);
}

void XMLParser::Fail(const std::wstring& text)
{
    mHasFailed = true;
    mErrorText = text;
}

void XMLParser::PushBack(const std::wstring& text)
{
    // mPushBack is a stack, so the text goes in backwards: for "</a>" the '<' is pushed last and
    // read first.
    for (auto c = text.rbegin(); c != text.rend(); ++c)
        mPushBack.push_back(*c);
}

bool XMLParser::ReadChar(wchar_t& c)
{
    if (!mPushBack.empty()) {
        c = mPushBack.back();
        mPushBack.pop_back();
    } else {
        // False covers both the end of the input and an illegal character; only the latter sets
        // mHasFailed here.
        XMLInput::Result result = mInput.IsOpen() ? mInput.Next(c) : XMLInput::Result::End;
        if (result == XMLInput::Result::Illegal)
            Fail(L"Illegal Character");
        if (result != XMLInput::Result::Char)
            return false;
    }
    if (c == L'\n')
        ++mLine;
    return true;
}

bool XMLParser::NextElement(XMLElement* element)
{
    for (;;) {
        element->mType = XMLElementType::None;
        // Taken before the tag changes the path: in "<a><b></b></a>" the start of b carries "a",
        // but its end carries "a/b".
        element->mSection = mSection;
        element->mValue.clear();
        element->mInstruction.clear();
        element->mAttributes.clear();
        TagState state;
        Step step = Step::More;
        while (step == Step::More) {
            wchar_t c;
            if (!ReadChar(c)) {
                // The input may end only between items, with every element closed.
                if (!mHasFailed && (element->mType != XMLElementType::None || !mSection.empty()))
                    Fail(L"Unexpected End of File");
                return false;
            }
            step = ReadItemChar(element, state, c);
        }
        if (step == Step::Failed)
            return false;
        if (!state.attributeName.empty())
            EnterPendingAttribute(element, state);
        element->mValue = XMLDecodeEntities(element->mValue);
        if (element->mType != XMLElementType::Comment)
            return true;
    }
}

// Comments and instructions end at "-->" and "?>"; anything else is a tag or text.
XMLParser::Step XMLParser::ReadItemChar(XMLElement* element, TagState& state, wchar_t c)
{
    // Tested before quotes and brackets, so within a comment both are plain characters and only
    // "-->" has a meaning.
    if (element->mType == XMLElementType::Comment) {
        std::wstring& text = element->mInstruction;
        text += c;
        if (c == L'>' && text.ends_with(L"-->")) {
            text.resize(text.size() - 3);
            return Step::Finished;
        }
        return Step::More;
    }
    if (element->mType == XMLElementType::Instruction) {
        // The name goes to mValue up to the first blank, and the rest to mInstruction: "<?xml
        // version?>" gives "xml" and " version", with the blank kept.
        std::wstring& text = element->mInstruction.empty() && !IsWhiteSpace(c) ? element->mValue : element->mInstruction;
        text += c;
        if (c == L'>' && text.ends_with(L"?>")) {
            text.resize(text.size() - 2);
            return Step::Finished;
        }
        return Step::More;
    }

    bool inTag = element->mType == XMLElementType::Start || element->mType == XMLElementType::End;
    // Quote marks are dropped inside tags but kept in text. Between them '<', '>', '/' and blanks
    // lose their meaning and are stored as they are.
    if (c == L'"') {
        state.inQuotes = !state.inQuotes;
        if (!state.inQuotes)
            state.quoteClosed = true;
        if (!inTag)
            StoreChar(element, state, c);
        return Step::More;
    }
    if (state.inQuotes) {
        StoreChar(element, state, c);
        return Step::More;
    }
    switch (c) {
    case L'<':
        // The '<' already belongs to the next item, so it goes back for the next call to read.
        if (element->mType == XMLElementType::Text) {
            PushBack(L"<");
            return Step::Finished;
        }
        if (element->mType == XMLElementType::None) {
            element->mType = XMLElementType::Start;
            return Step::More;
        }
        Fail(L"Unexpected '<'");
        return Step::Failed;
    case L'>':
        return EndTag(element, state);
    case L'/':
    case L'?':
        // Only directly after '<' do these change the kind of tag. Later on they are stored like
        // other characters, and EndTag looks for the closing '/'.
        if (element->mType == XMLElementType::Start && element->mValue.empty()) {
            element->mType = c == L'/' ? XMLElementType::End : XMLElementType::Instruction;
            return Step::More;
        }
        break;
    default:
        // Blanks before the value are dropped and a run inside text becomes one space: " a \n b"
        // gives "a b". Blanks at the end vanish as well.
        if (IsWhiteSpace(c)) {
            if (!element->mValue.empty())
                state.blankSeen = true;
            if (element->mType == XMLElementType::Start && element->mValue == L"!--")
                element->mType = XMLElementType::Comment;
            return Step::More;
        }
        if (c <= 0x20) {
            Fail(L"Illegal Character");
            return Step::Failed;
        }
    }
    StoreChar(element, state, c);
    return Step::More;
}

void XMLParser::EnterPendingAttribute(XMLElement* element, TagState& state)
{
    AddAttribute(element, XMLDecodeEntities(state.attributeName), XMLDecodeEntities(state.attributeValue));
    state.attributeName.clear();
    state.attributeValue.clear();
}

void XMLParser::StoreChar(XMLElement* element, TagState& state, wchar_t c)
{
    if (element->mType == XMLElementType::None)
        element->mType = XMLElementType::Text;
    if (element->mType != XMLElementType::Start) {
        if (state.blankSeen)
            element->mValue += L' ';
        state.blankSeen = false;
        element->mValue += c;
        return;
    }
    if (state.blankSeen) {
        state.blankSeen = false;
        // The first blank ends the element name. A later one ends an attribute only if its value
        // is complete or no '=' follows its name: in "<a b = c d>" the blanks around '=' keep b
        // and c together, the one before d enters b=c, and d is then entered with an empty value.
        if (!state.inAttributes) {
            state.inAttributes = true;
            state.inValue = false;
        } else if (state.inValue ? !state.attributeValue.empty() || state.quoteClosed : c != L'=') {
            EnterPendingAttribute(element, state);
            state.lastAttribute.clear();
            state.inValue = false;
        }
    }
    if (!state.inAttributes) {
        element->mValue += c;
    } else if (c == L'=' && !(state.inQuotes && state.inValue)) {
        // An '=' inside a quoted value is part of the value.
        state.inValue = true;
        state.quoteClosed = false;
    } else {
        (state.inValue ? state.attributeValue : state.attributeName) += c;
    }
}

// "<a b=c/>" hands its '/' to the last attribute's value and "<a/>" to the element name;
// each is the self-closing form. In "<a b/>" the '/' stays in the attribute's name and the
// tag is an ordinary start tag ("<a b />" closes itself).
bool XMLParser::TakeClosingSlash(XMLElement* element, const std::wstring& lastAttribute)
{
    // The last attribute was entered just before this call, so operator[] finds it and adds
    // nothing.
    std::wstring& text = lastAttribute.empty() ? element->mValue : element->mAttributes[lastAttribute];
    if (!text.ends_with(L'/'))
        return false;
    text.pop_back();
    return true;
}

XMLParser::Step XMLParser::EndTag(XMLElement* element, TagState& state)
{
    if (element->mType == XMLElementType::Start) {
        state.quoteClosed = false;
        bool selfClosing = state.attributeName == L"/";
        if (!selfClosing) {
            if (!state.attributeName.empty()) {
                state.lastAttribute = XMLDecodeEntities(state.attributeName);
                EnterPendingAttribute(element, state);
            }
            selfClosing = TakeClosingSlash(element, state.lastAttribute);
        }
        if (selfClosing) {
            // The next NextElement call reads this as a normal end tag, so callers see the same
            // pair for "<a/>" as for "<a></a>". The name is already free of its '/', and mSection
            // gains it below.
            PushBack(L"</" + element->mValue + L">");
            state.attributeName.clear();
        }
        // Every item carries the path, so its length bounds the work per item.
        if (mSection.size() + 1 + element->mValue.size() > kMaxSectionLength) {
            // A path of 1000 characters still takes a name of 23, since 1000 + 1 + 23 = 1024; one
            // of 24 fails.
            Fail(L"Elements Nested Too Deep");
            return Step::Failed;
        }
        if (!mSection.empty())
            mSection += L'/';
        mSection += element->mValue;
        return Step::Finished;
    }
    if (element->mType == XMLElementType::End) {
        if (mSection.empty()) {
            Fail(L"Unexpected End");
            return Step::Failed;
        }
        size_t slash = mSection.rfind(L'/');
        size_t start = slash == std::wstring::npos ? 0 : slash + 1;
        // The innermost open element is the part after the last '/': with "a/b" open only "</b>"
        // is accepted, and "a" remains.
        std::wstring open = mSection.substr(start);
        if (open != element->mValue) {
            Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + open + L"'");
            return Step::Failed;
        }
        mSection.erase(slash == std::wstring::npos ? 0 : slash);
        return Step::Finished;
    }
    // Reached when '>' stands in text or where an item should begin, outside quotes.
    Fail(L"Unexpected '>'");
    return Step::Failed;
}

} // namespace Mivo
