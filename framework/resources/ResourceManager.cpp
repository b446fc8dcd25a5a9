// Reading the resource manifest into records. Loading, freeing and lookups are in
// ResourceManagerLoad.cpp.

#include "framework/resources/ResourceManager.h"

#include "framework/resources/PakInterface.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/XMLParser.h"

#include <algorithm>
#include <cstdlib>

namespace Mivo {
namespace {

// Changes only A to Z and ignores the locale, so names compare alike on every system; bytes above
// 0x7F pass through unchanged.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of `std::equal` takes no end for `b` and
    // would read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

// Attribute values and texts as 8-bit text: a manifest read as 8-bit text gives back its own
// bytes. A text with a character beyond 0xFF becomes empty.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // `wchar_t` is signed on some platforms, so a negative value has to be refused as well as
        // one above 0xFF.
        if (c < 0 || c > 0xFF)
            return {};
        out += static_cast<char>(c);
    }
    return out;
}

// The result points into the element's own attribute table, so use it before the element is filled
// again. Null means absent, which `Attribute` cannot tell from an empty value.
const std::wstring* FindAttribute(const XMLElement* element, const wchar_t* name)
{
    auto it = element->mAttributes.find(name);
    return it == element->mAttributes.end() ? nullptr : &it->second;
}

// Presence alone counts: nopal="" and nopal="false" both switch the flag on.
bool HasAttribute(const XMLElement* element, const wchar_t* name)
{
    return FindAttribute(element, name) != nullptr;
}

std::string Attribute(const XMLElement* element, const wchar_t* name)
{
    const std::wstring* value = FindAttribute(element, name);
    return value ? Narrow(*value) : std::string();
}

// scanf's %d, %x and %lf: the target keeps its value when the text holds no number.
void ScanInt(const XMLElement* element, const wchar_t* name, int& out)
{
    std::string text = Attribute(element, name);
    char* end = nullptr;
    // Reading stops at the first character that is not a digit, so "12px" gives 12. The clamp
    // matters where `long` has 64 bits: 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number.
    long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str())
        out = static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

void ScanHex(const XMLElement* element, const wchar_t* name, uint32_t& out)
{
    std::string text = Attribute(element, name);
    char* end = nullptr;
    // Base 16 accepts an optional 0x, so "FF8000" and "0xFF8000" give the same value. Of a value
    // wider than 32 bits the low 32 are kept.
    unsigned long long value = std::strtoull(text.c_str(), &end, 16);
    if (end != text.c_str())
        out = static_cast<uint32_t>(value);
}

void ScanDouble(const XMLElement* element, const wchar_t* name, double& out)
{
    std::string text = Attribute(element, name);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str())
        out = value;
}

// "1, 2,3" -> {1, 2, 3}; each piece read like atoi, so an empty value gives one 0.
std::vector<int> ParseIntList(const std::string& text)
{
    std::vector<int> values;
    size_t start = 0;
    // The loop runs once more than there are commas, so the list is never empty and a trailing
    // comma adds a 0: "4,5," gives {4, 5, 0}.
    for (;;) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long value = std::strtol(piece.c_str(), nullptr, 10);
        values.push_back(static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX)));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

// The file name of a path without its folders and extension: "gfx/images/a.png" -> "a".
std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is sought after the folders are cut off, so "gfx.v2/a" gives "a". Only the last
    // extension goes: "a.b.png" gives "a.b".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The position in `kNames` is the value stored as the animation type, so the table's order is tied
// to the ANIM_ constants. `type` is left alone when no name matches.
bool ParseAnimationType(const std::string& text, int& type)
{
    static const char* const kNames[] = {"none", "once", "pingpong", "loop"};
    for (int i = 0; i < 4; ++i) {
        if (EqualsIgnoringCase(text, kNames[i])) {
            type = i;
            return true;
        }
    }
    return false;
}

// A manifest that cannot be opened usually sits in a pack; when that pack was there but
// could not be mounted, the user is told so, not only that the manifest is missing.
std::string ManifestNotFoundText(const std::string& fileName)
{
    if (gPakInterface && !gPakInterface->MountFailures().empty())
        return gPakInterface->MountFailures().front() + " (" + fileName + " cannot be read)";
    return "Resource file not found: " + fileName;
}

} // namespace

// Makes "Init" and "init" one group in `mResGroupMap`; resource ids, kept in plain maps, stay
// case-sensitive. Comparing as unsigned char puts bytes above 0x7F after ASCII whether or not
// `char` is signed.
bool ResourceGroupLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
}

ResourceManager::ResourceManager(MivoAppBase* app, ResourceHost* host) : mApp(app), mHost(host)
{
    if (!mHost) {
        mOwnHost = std::make_unique<ResourceHost>();
        mHost = mOwnHost.get();
    }
}

ResourceManager::~ResourceManager()
{
    // Members are destroyed in reverse order of declaration, so `mOwnHost` and its picture table
    // go before the record maps. Freeing every object here lets go of the pictures while that
    // table still exists. Inside a destructor the virtual call runs this class's version, not an
    // override.
    FreeGroup("");
}

// Returns false so that a caller can record and leave in one statement. Since later errors are
// dropped, code may go on after a failure and report follow-up errors without hiding the cause.
bool ResourceManager::Fail(const std::string& text)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = text;
    // The parser exists only during `LoadManifest`, so errors from loading or lookups carry no
    // line or file.
    if (mXMLParser) {
        int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mError += " on Line " + std::to_string(line);
        std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mError += " in File '" + file + "'";
    }
    return false;
}

// An error recorded before the call is not cleared: its text stays and the result is false even if
// this manifest reads well.
bool ResourceManager::LoadManifest(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
    // There is no early return: the checks below may call `Fail` again, but this first text is the
    // one that stays.
    if (!mXMLParser->OpenFile(fileName))
        Fail(ManifestNotFoundText(fileName));

    XMLElement element;
    bool foundStart = false;
    // Items before the first start tag are skipped; that tag has to be the root.
    while (!mXMLParser->HasFailed()) {
        if (!mXMLParser->NextElement(&element)) {
            if (mXMLParser->HasFailed())
                Fail(Narrow(mXMLParser->GetErrorText()));
            break;
        }
        if (element.mType == XMLElementType::Start) {
            foundStart = true;
            break;
        }
    }
    if (!foundStart || element.mValue != L"ResourceManifest")
        Fail("Expecting ResourceManifest tag");
    if (!mXMLParser->HasFailed())
        ParseManifest();
    if (mXMLParser->HasFailed())
        Fail(Narrow(mXMLParser->GetErrorText()));
    // Dropped only after the last `Fail`, which takes the line and file name from it.
    mXMLParser.reset();
    return !mHasFailed;
}

bool ResourceManager::ParseManifest()
{
    XMLElement element;
    // The loop ends both at the end of the input and on a parser error; `LoadManifest` tells them
    // apart afterwards with `HasFailed`. End tags, such as the root's, match neither branch and
    // are passed over.
    while (mXMLParser->NextElement(&element)) {
        if (element.mType == XMLElementType::Start) {
            if (element.mValue != L"Resources")
                return Fail("Invalid Section '" + Narrow(element.mValue) + "'");
            mCurResGroup = Attribute(&element, L"id");
            if (mCurResGroup.empty())
                return Fail("No id specified.");
            // Indexing enters the group even if its section turns out empty. A second section with
            // the same id, in any letter case, adds to the same list.
            mResGroupMap[mCurResGroup];
            if (!ParseGroup())
                return false;
        } else if (element.mType == XMLElementType::Text) {
            return Fail("Element Not Expected '" + Narrow(element.mValue) + "'");
        }
    }
    return true;
}

// The next item of the manifest. The end of the input inside a section is an error: the
// manifest was cut off.
bool ResourceManager::ReadNextElement(XMLElement* element)
{
    if (mXMLParser->NextElement(element))
        return true;
    // A parser error is not recorded here; `LoadManifest` fetches its text once the false result
    // has travelled back up.
    if (!mXMLParser->HasFailed())
        Fail("Unexpected End of File");
    return false;
}

bool ResourceManager::ParseGroup()
{
    XMLElement element;
    for (;;) {
        if (!ReadNextElement(&element))
            return false;
        // This can only be the end of the section, because each resource's own end tag is consumed
        // at the bottom of the loop.
        if (element.mType == XMLElementType::End)
            return true;
        if (element.mType == XMLElementType::Text)
            return Fail("Element Not Expected '" + Narrow(element.mValue) + "'");
        if (element.mType != XMLElementType::Start)
            continue;

        bool parsed;
        if (element.mValue == L"Image")
            parsed = ParseImageAttributes(&element);
        else if (element.mValue == L"Sound")
            parsed = ParseSoundAttributes(&element);
        else if (element.mValue == L"Font")
            parsed = ParseFontAttributes(&element);
        else if (element.mValue == L"SetDefaults")
            parsed = ParseDefaultsElement(&element);
        else
            return Fail("Invalid Section '" + Narrow(element.mValue) + "'");
        // Each element must be closed at once: text or a nested element inside an Image, Sound,
        // Font or SetDefaults is an error.
        if (!parsed || !ReadNextElement(&element))
            return false;
        if (element.mType != XMLElementType::End)
            return Fail("Unexpected element found.");
    }
}

// The defaults are members that no section resets, so they hold for later sections too until
// another SetDefaults replaces them. An attribute left out keeps its previous default.
bool ResourceManager::ParseDefaultsElement(XMLElement* element)
{
    if (const std::wstring* path = FindAttribute(element, L"path")) {
        mDefaultPath = Narrow(*path);
        // One trailing separator of either kind is dropped before '/' is added, so "gfx", "gfx/"
        // and "gfx\" all become "gfx/" and file names can simply be appended.
        if (!mDefaultPath.empty() && (mDefaultPath.back() == '\\' || mDefaultPath.back() == '/'))
            mDefaultPath.pop_back();
        mDefaultPath += '/';
    }
    if (const std::wstring* prefix = FindAttribute(element, L"idprefix"))
        mDefaultIdPrefix = Narrow(*prefix);
    return true;
}

bool ResourceManager::ParseCommonAttributes(XMLElement* element, std::unique_ptr<BaseRes> record, ResMap& map)
{
    std::string path = Attribute(element, L"path");
    if (path.empty())
        return Fail("No path specified.");
    record->mFromProgram = false;
    // Forms beginning with '!' are not files and get no default folder. Only the exact text
    // "!program" marks a resource the program supplies; "!sys:" is left for `ParseFontAttributes`.
    if (path[0] == '!')
        record->mFromProgram = path == "!program";
    else
        path = mDefaultPath + path;
    record->mPath = path;

    const std::wstring* id = FindAttribute(element, L"id");
    // The prefix applies to given and derived ids alike: with prefix "IMG_", path "gfx/a.png" and
    // no id, the id is "IMG_a".
    record->mId = mDefaultIdPrefix + (id ? Narrow(*id) : BaseName(path));
    record->mResGroup = mCurResGroup;

    // Taken before the move, since the group list needs the pointer after the map has become the
    // owner.
    BaseRes* entered = record.get();
    // Ids are unique per map, so an image and a sound may share one. On a duplicate the first
    // record stays and the new one is deleted when this method returns; the caller's pointer to it
    // is then dead, so callers must return at once on false.
    if (!map.try_emplace(entered->mId, std::move(record)).second)
        return Fail("Resource already defined.");
    // The list does not own its records and keeps manifest order, which is the order in which a
    // group is stepped through.
    mResGroupMap[mCurResGroup].push_back(entered);
    return true;
}

bool ResourceManager::ParseSoundAttributes(XMLElement* element)
{
    auto owned = std::make_unique<SoundRes>();
    // This pointer outlives the transfer of ownership to the map, but is valid only if
    // `ParseCommonAttributes` succeeds.
    SoundRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), mSoundMap))
        return false;
    // Missing or unreadable attributes leave -1 and 0, which stand for the sound manager's
    // defaults.
    ScanDouble(element, L"volume", record->mVolume);
    ScanInt(element, L"pan", record->mPanning);
    return true;
}

bool ResourceManager::ParseImageAttributes(XMLElement* element)
{
    auto owned = std::make_unique<ImageRes>();
    ImageRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), mImageMap))
        return false;

    // The drawing mode is asked once, while the manifest is read; a later switch does not change
    // `mPurgeBits` of records already made.
    bool hardware = mHost->IsHardwareRendering();
    record->mPalletize = !HasAttribute(element, L"nopal");
    record->mA4R4G4B4 = HasAttribute(element, L"a4r4g4b4");
    record->mA8R8G8B8 = HasAttribute(element, L"a8r8g8b8");
    record->mMinimizeSubdivisions = HasAttribute(element, L"minsubdivide");
    record->mDDSurface = HasAttribute(element, L"ddsurface");
    record->mPurgeBits = HasAttribute(element, L"nobits") || (hardware && HasAttribute(element, L"nobits3d")) ||
                         (!hardware && HasAttribute(element, L"nobits2d"));
    // The default folder goes in front even of a name beginning with '!', unlike in `path`. The
    // test for presence keeps the field empty when there is no alpha picture, instead of holding
    // just the folder.
    if (HasAttribute(element, L"alphaimage"))
        record->mAlphaImage = mDefaultPath + Attribute(element, L"alphaimage");
    if (HasAttribute(element, L"alphagrid"))
        record->mAlphaGridImage = mDefaultPath + Attribute(element, L"alphagrid");
    ScanHex(element, L"alphacolor", record->mAlphaColor);
    record->mVariant = Attribute(element, L"variant");
    // A grid of fewer than one row or column would divide by zero later.
    ScanInt(element, L"rows", record->mRows);
    ScanInt(element, L"cols", record->mCols);
    // Clamped after both scans, so rows="0" or a negative number becomes 1, just like a missing
    // attribute.
    record->mRows = std::max(record->mRows, 1);
    record->mCols = std::max(record->mCols, 1);

    ImageAnimation& animation = record->mAnimation;
    // The record is already in the map and its group by now, so it stays registered even when this
    // fails.
    if (HasAttribute(element, L"anim") && !ParseAnimationType(Attribute(element, L"anim"), animation.mType))
        return Fail("Invalid animation type.");
    int beginDelay = 0;
    int endDelay = 0;
    ScanInt(element, L"framedelay", animation.mFrameDelay);
    ScanInt(element, L"begindelay", beginDelay);
    ScanInt(element, L"enddelay", endDelay);
    if (HasAttribute(element, L"perframedelay"))
        animation.mPerFrameDelays = ParseIntList(Attribute(element, L"perframedelay"));
    if (HasAttribute(element, L"framemap"))
        animation.mFrameMap = ParseIntList(Attribute(element, L"framemap"));
    // Runs last, when the frame delay, per-frame delays and frame map are all in place. The larger
    // dimension is the frame count of a strip: rows 1 and cols 8 give 8 frames.
    if (animation.mType != ANIM_NONE)
        animation.Compute(std::max(record->mRows, record->mCols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseFontAttributes(XMLElement* element)
{
    auto owned = std::make_unique<FontRes>();
    FontRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), mFontMap))
        return false;

    record->mImagePath = Attribute(element, L"image");
    record->mTags = Attribute(element, L"tags").substr(0, 1023);
    static const std::string kSysPrefix = "!sys:";
    // The prefix is still at the front because `ParseCommonAttributes` puts no folder before '!'
    // forms. "!sys:Name" leaves "Name" in `mPath`, with `mSysFont` recording what kind of font it
    // was.
    if (record->mPath.starts_with(kSysPrefix)) {
        record->mPath.erase(0, kSysPrefix.size());
        record->mSysFont = true;
        ScanInt(element, L"size", record->mSize);
        // `mSize` starts at -1, so a missing or unreadable size fails here just as 0 does.
        if (record->mSize < 1)
            return Fail("SysFont needs point size");
        // The style flags are read for system fonts only; on other fonts these attributes have no
        // effect.
        record->mBold = HasAttribute(element, L"bold");
        record->mItalic = HasAttribute(element, L"italic");
        record->mUnderline = HasAttribute(element, L"underline");
        record->mShadow = HasAttribute(element, L"shadow");
    }
    return true;
}

} // namespace Mivo
