// The commands of font description files. Each command is one row of `kCommands`: its
// name (matched without regard to case), its element count including the command word, and
// the function that reads its parameters and applies it.

#include "framework/graphics/FontData.h"

#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/graphics/FontHost.h"
#include "framework/images/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

namespace Mivo {

namespace {

using Params = std::vector<std::unique_ptr<DataElement>>;

// Returns the false of `Error`, so a command can report and fail in one return statement.
bool TypeError(FontData& data) { return data.Error(L"Invalid Paramater Type"); }

// Gives the word exactly as tokenized, with no define lookup and no quote stripping. A list leaves
// `*word` untouched.
bool ReadWord(const DataElement& param, std::wstring* word)
{
    if (param.mIsList)
        return false;
    *word = static_cast<const SingleDataElementW&>(param).mString;
    return true;
}

// A single integer is read as written: never through a define.
bool ReadInt(const DataElement& param, int* value)
{
    std::wstring word;
    return ReadWord(param, &word) && StringToInt(word, value);
}

// The character code of a text of exactly `length` characters (the first one), or -1.
long CharCode(const std::wstring& text, size_t length)
{
    // The length test runs first, so `text[0]` is read only when the size matches. The unsigned
    // cast also turns a negative `wchar_t` into a huge number, which is refused. With length 1,
    // "A" gives 65 and "AB" gives -1.
    if (text.size() != length || static_cast<unsigned long>(text[0]) >= 65536)
        return -1;
    return static_cast<long>(text[0]);
}

// ---------------------------------------------------------------------------------------
// Definitions and font-wide settings

bool CmdDefine(FontData& data, const Params& p)
{
    std::wstring name;
    // A literal word is never looked up as a define, so a value stored under such a name could not
    // be reached.
    if (!ReadWord(*p[1], &name) || IsLiteralWord(name))
        return TypeError(data);
    // The old define goes before the new value is worked out, so the value cannot refer to the
    // name's earlier meaning. When `ResolveList` then fails, the name stays undefined.
    data.RemoveDefine(name);
    if (p[2]->mIsList) {
        auto list = std::make_unique<ListDataElement>();
        if (!data.ResolveList(static_cast<const ListDataElement&>(*p[2]), list.get()))
            return false;
        data.SetDefine(name, std::move(list));
        return true;
    }
    const std::wstring& word = static_cast<const SingleDataElementW&>(*p[2]).mString;
    // A word that names a define takes a copy of that define's value, because the parser keeps
    // ownership of what `LookupDefine` returns. Changing the other define later does not affect
    // this one. Any other word is stored as it stands.
    DataElement* existing = data.LookupDefine(word);
    data.SetDefine(name, existing ? existing->Duplicate() : std::make_unique<SingleDataElementW>(word));
    return true;
}

// Defines a list of rectangles lying side by side, with y and height from the given rectangle and
// each width from the second list. The rectangle (10, 5, 99, 20) with widths (4, 6) gives ((10, 5,
// 4, 20), (14, 5, 6, 20)); the 99 plays no part.
bool CmdCreateHorzSpanRectList(FontData& data, const Params& p)
{
    std::wstring name;
    std::vector<int> rect, widths;
    if (!ReadWord(*p[1], &name) || !data.ReadIntListArg(*p[2], &rect) || rect.size() != 4 ||
        !data.ReadIntListArg(*p[3], &widths))
        return TypeError(data);
    auto list = std::make_unique<ListDataElement>();
    // Each span starts where the last one ends; an edge past the range of int is an error.
    int x = rect[0];
    for (int width : widths) {
        // The sum is taken in 64 bits because signed `int` overflow would be undefined. The define
        // is set only after the loop, so an error here leaves no partial list behind.
        const int64_t right = int64_t{x} + width;
        if (right < INT32_MIN || right > INT32_MAX)
            return data.Error(L"Number Out of Range");
        auto entry = std::make_unique<ListDataElement>();
        // Numbers go back to text because a define holds words and lists, the same form that
        // parsed input has.
        for (int value : {x, rect[1], width, rect[3]})
            entry->mElementVector.push_back(std::make_unique<SingleDataElementW>(std::to_wstring(value)));
        list->mElementVector.push_back(std::move(entry));
        x = int(right);
    }
    data.SetDefine(name, std::move(list));
    return true;
}

bool CmdSetDefaultPointSize(FontData& data, const Params& p)
{
    if (!ReadInt(*p[1], &data.mDefaultPointSize))
        return TypeError(data);
    return true;
}

// Pairs the two lists by index: with "a" in the first and "A" in the second, `mCharMap[97]`
// becomes 65.
bool CmdSetCharMap(FontData& data, const Params& p)
{
    std::vector<std::wstring> from, to;
    if (!data.ReadTextListArg(*p[1], &from) || !data.ReadTextListArg(*p[2], &to))
        return TypeError(data);
    if (from.size() != to.size())
        return data.Error(L"List Size Mismatch");
    bool skipped = false;
    for (size_t i = 0; i < from.size(); ++i) {
        // An entry that is not exactly one character is passed over, and the remaining pairs still
        // take effect. The command fails only at the end, with one report however many were
        // skipped.
        if (from[i].size() != 1 || to[i].size() != 1) {
            skipped = true;
            continue;
        }
        // The mask keeps the index inside the 256 entries of the map.
        data.mCharMap[from[i][0] & 0xFF] = static_cast<uint8_t>(to[i][0] & 0xFF);
    }
    return skipped ? TypeError(data) : true;
}

// ---------------------------------------------------------------------------------------
// Layers

bool AddLayer(FontData& data, const std::wstring& name, std::unique_ptr<FontLayer> layer)
{
    // The plain pointer is taken before the move, which leaves `layer` empty. The list owns the
    // layer; the name map only borrows it.
    FontLayer* added = layer.get();
    data.mFontLayerList.push_back(std::move(layer));
    std::wstring key = StringToUpper(name);
    if (data.mFontLayerMap.count(key)) {
        // The layer stays in the list without a name; loading goes on.
        data.Error(L"Layer Already Exists");
        return true;
    }
    // Stored in upper case because `GetLayerParam` upper-cases the name before it searches.
    data.mFontLayerMap[key] = added;
    return true;
}

bool CmdCreateLayer(FontData& data, const Params& p)
{
    std::wstring name;
    if (!ReadWord(*p[1], &name))
        return TypeError(data);
    return AddLayer(data, name, std::make_unique<FontLayer>(&data));
}

bool CmdCreateLayerFrom(FontData& data, const Params& p)
{
    std::wstring name;
    FontLayer* source;
    // `GetLayerParam` sets `source` to null when it fails, and the early return keeps that null
    // from being dereferenced below.
    if (!ReadWord(*p[1], &name) || !data.GetLayerParam(*p[2], &source))
        return TypeError(data);
    return AddLayer(data, name, std::make_unique<FontLayer>(*source));
}

// The template argument chooses which tag list of the layer is filled, so the require and exclude
// commands share one body.
template <std::vector<std::wstring> FontLayer::*Tags>
bool CmdLayerTags(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<std::wstring> tags;
    if (!data.GetLayerParam(*p[1], &layer) || !data.ReadTextListArg(*p[2], &tags))
        return TypeError(data);
    // Tags are added to those already there, so repeating the command accumulates them. Upper case
    // makes their spelling uniform.
    for (const auto& tag : tags)
        (layer->*Tags).push_back(StringToUpper(tag));
    return true;
}

// One body for the commands that store a single integer in a layer; the command table names the
// field. The new value replaces the old one.
template <int FontLayer::*Field>
bool CmdLayerInt(FontData& data, const Params& p)
{
    FontLayer* layer;
    int value;
    if (!data.GetLayerParam(*p[1], &layer) || !ReadInt(*p[2], &value))
        return TypeError(data);
    layer->*Field = value;
    return true;
}

bool CmdLayerPointRange(FontData& data, const Params& p)
{
    FontLayer* layer;
    int low, high;
    if (!data.GetLayerParam(*p[1], &layer) || !ReadInt(*p[2], &low) || !ReadInt(*p[3], &high))
        return TypeError(data);
    // Both bounds have been read by now, so a bad second number leaves the layer's former range
    // whole.
    layer->mMinPointSize = low;
    layer->mMaxPointSize = high;
    return true;
}

bool CmdLayerSetImage(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::wstring file;
    if (!data.GetLayerParam(*p[1], &layer) || !data.ReadTextArg(*p[2], &file))
        return TypeError(data);
    // A relative picture path counts from the folder of the description file, which `Load` records
    // in `mSourceFile` before any command runs.
    std::string path = ResolveRelativePath(WStringToString(file), GetFileDir(data.mSourceFile));
    auto found = data.mImageMap.find(path);
    // Layers naming the same resolved path share one picture, loaded and converted once. The image
    // map owns it and the layers hold plain pointers, so an entry must outlive the layers that use
    // it.
    if (found != data.mImageMap.end()) {
        layer->mImage = found->second.get();
        return true;
    }
    // Without a host there is nothing to load through, and the null result takes the same error
    // path as a failed load.
    std::unique_ptr<MemoryImage> image = data.mApp ? data.mApp->GetImage(path, true) : nullptr;
    if (!image)
        return data.Error(L"Failed to Load Image");
    image->ConvertToPalette();
    // The pointer is stored before the move below, which empties `image`.
    layer->mImage = image.get();
    data.mImageMap[path] = std::move(image);
    return true;
}

bool CmdLayerSetDrawMode(FontData& data, const Params& p)
{
    FontLayer* layer;
    int mode;
    // Only 0 and 1 are accepted, the values of `DRAWMODE_NORMAL` and `DRAWMODE_ADDITIVE`. `mode`
    // is compared only after `ReadInt` has succeeded.
    if (!data.GetLayerParam(*p[1], &layer) || !ReadInt(*p[2], &mode) || (mode != 0 && mode != 1))
        return TypeError(data);
    layer->mDrawMode = mode;
    return true;
}

// Serves both the multiply and the add colour; the template argument picks the four-channel array.
template <int (FontLayer::*Channels)[4]>
bool CmdLayerColor(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<double> values;
    if (!data.GetLayerParam(*p[1], &layer) || !data.ReadDoubleListArg(*p[2], &values) || values.size() != 4)
        return TypeError(data);
    // Scales fractions to channel units and truncates toward zero: 1.0 becomes 255 and 0.5 becomes
    // 127. Values are not clamped, so 2.0 becomes 510.
    for (int i = 0; i < 4; ++i)
        (layer->*Channels)[i] = static_cast<int>(values[i] * 255);
    return true;
}

bool CmdLayerSetOffset(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<int> offset;
    // The size test comes last, once the list has been read, and guards the two index accesses
    // below.
    if (!data.GetLayerParam(*p[1], &layer) || !data.ReadIntListArg(*p[2], &offset) || offset.size() != 2)
        return TypeError(data);
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

// ---------------------------------------------------------------------------------------
// Per-character commands: a layer, a list of characters and a list of values of the same
// length. Invalid entries are skipped and reported once all valid ones are applied.

enum class EntryResult { Applied, Skipped, Failed, Stop };
// `Failed` means the error has already been reported, while `SkippedSome` still needs a report.
// `Finish` relies on this difference.
enum class ListResult { Done, SkippedSome, Failed };

// Walks both lists in step and lets `apply` handle one pair at a time. `values` must be at least
// as long as `chars`, which `ReadCharInts` and `ReadCharLists` ensure by comparing sizes.
template <typename Value, typename Apply>
ListResult ApplyEntries(const std::vector<std::wstring>& chars, const std::vector<Value>& values, Apply apply)
{
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        switch (apply(chars[i], values[i])) {
        case EntryResult::Applied:
            break;
        case EntryResult::Skipped:
            // A skip is only remembered, so later valid entries are still applied.
            skipped = true;
            break;
        case EntryResult::Failed:
            return ListResult::Failed;
        // Ends the walk early without an error; the entries after this one are not applied.
        case EntryResult::Stop:
            return ListResult::Done;
        }
    }
    return skipped ? ListResult::SkippedSome : ListResult::Done;
}

// Turns the outcome into the command's result. A failed list returns false without a second
// report, and skipped entries are reported here, once.
bool Finish(FontData& data, ListResult result)
{
    if (result == ListResult::Failed)
        return false;
    return result == ListResult::SkippedSome ? TypeError(data) : true;
}

// Reads the layer, the characters and the integer values; false once reported.
bool ReadCharInts(FontData& data, const Params& p, FontLayer** layer, std::vector<std::wstring>* chars,
                  std::vector<int>* values)
{
    if (!data.GetLayerParam(*p[1], layer) || !data.ReadTextListArg(*p[2], chars) ||
        !data.ReadIntListArg(*p[3], values))
        return TypeError(data);
    // Compared before any glyph is touched: three characters with two values change nothing.
    if (chars->size() != values->size())
        return data.Error(L"List Size Mismatch");
    return true;
}

// Shared by the commands that set one integer per character, widths and orders; the template
// argument names the glyph field.
template <int CharData::*Field>
bool CmdCharInts(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    std::vector<int> values;
    if (!ReadCharInts(data, p, &layer, &chars, &values))
        return false;
    return Finish(data, ApplyEntries(chars, values, [&](const std::wstring& text, int value) {
        long code = CharCode(text, 1);
        if (code < 0)
            return EntryResult::Skipped;
        // Creates the glyph when it is not there yet, so widths and orders can be given before the
        // image map.
        layer->GetOrCreateChar(static_cast<unsigned>(code))->*Field = value;
        return EntryResult::Applied;
    }));
}

// Each entry is a two-character text with an adjustment: "AV" with -2 stores -2 for V in the data
// of A.
bool CmdLayerSetKerningPairs(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<std::wstring> pairs;
    std::vector<int> values;
    if (!ReadCharInts(data, p, &layer, &pairs, &values))
        return false;
    return Finish(data, ApplyEntries(pairs, values, [&](const std::wstring& text, int value) {
        // `CharCode` has confirmed a length of two before `text[1]` is read. It checks only the
        // first character's range, so the second is checked here.
        if (CharCode(text, 2) < 0 || static_cast<unsigned long>(text[1]) >= 65536)
            return EntryResult::Skipped;
        // Kerning is stored with the first character, whose block must already hold data.
        CharData* first = layer->FindChar(static_cast<unsigned>(text[0]));
        if (!first)
            return EntryResult::Stop;
        first->SetKerning(static_cast<unsigned>(text[1]), value);
        return EntryResult::Applied;
    }));
}

// Reads the layer, the characters and a list of integer lists of `size` entries each; an
// entry that is not such a list stays empty and is skipped when applied.
bool ReadCharLists(FontData& data, const Params& p, FontLayer** layer, std::vector<std::wstring>* chars,
                   std::vector<std::vector<int>>* values, size_t size)
{
    ListDataElement lists;
    if (!data.GetLayerParam(*p[1], layer) || !data.ReadTextListArg(*p[2], chars) ||
        !data.ReadListArg(*p[3], &lists))
        return TypeError(data);
    // Keeps the two lists the same length, as `ApplyEntries` needs.
    if (chars->size() != lists.mElementVector.size())
        return data.Error(L"List Size Mismatch");
    for (const auto& element : lists.mElementVector) {
        std::vector<int> entry;
        // A read that fails or has the wrong size may leave numbers behind, so the entry is
        // cleared. Emptiness is the mark the commands test for, which works because `size` is 4 or
        // 2 here and never 0.
        if (!element->mIsList || !data.ReadIntListArg(*element, &entry) || entry.size() != size)
            entry.clear();
        // Bad entries are pushed too; dropping one would shift the later values onto the wrong
        // characters.
        values->push_back(std::move(entry));
    }
    return true;
}

bool CmdLayerSetImageMap(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    std::vector<std::vector<int>> rects;
    if (!ReadCharLists(data, p, &layer, &chars, &rects, 4))
        return false;
    // The rectangles are checked against the picture's size, so `LayerSetImage` must come before
    // this command for the layer.
    if (!layer->mImage)
        return data.Error(L"Layer image not set");
    int pictureWidth = layer->mImage->GetWidth();
    int pictureHeight = layer->mImage->GetHeight();
    ListResult result = ApplyEntries(chars, rects, [&](const std::wstring& text, const std::vector<int>& r) {
        long code = CharCode(text, 1);
        if (code < 0 || r.empty())
            return EntryResult::Skipped;
        // Negative sizes are refused with the other out-of-picture rectangles: a glyph must
        // cover real pixels of the picture.
        int64_t right = int64_t{r[0]} + r[2], bottom = int64_t{r[1]} + r[3];
        // The right and bottom edges are exclusive. In a picture 100 wide, x 90 with width 10 ends
        // at 100 and passes, while width 11 ends at 101 and fails. A size of zero passes. The sums
        // are 64-bit so that large numbers cannot wrap around into range.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || right > pictureWidth || bottom > pictureHeight) {
            // Reported on the spot with its own message, then `Failed` stops the list. Glyphs set
            // by earlier entries keep their new rectangles.
            data.Error(L"Image rectangle out of bounds");
            return EntryResult::Failed;
        }
        layer->GetOrCreateChar(static_cast<unsigned>(code))->mImageRect = Rect(r[0], r[1], r[2], r[3]);
        return EntryResult::Applied;
    });
    // The height is recomputed once after the whole list, also when some entries were skipped.
    // After a failure the layer keeps its former height.
    if (result != ListResult::Failed)
        layer->mHeight = layer->ComputeHeight();
    return Finish(data, result);
}

bool CmdLayerSetCharOffsets(FontData& data, const Params& p)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    std::vector<std::vector<int>> offsets;
    if (!ReadCharLists(data, p, &layer, &chars, &offsets, 2))
        return false;
    return Finish(data, ApplyEntries(chars, offsets, [&](const std::wstring& text, const std::vector<int>& o) {
        long code = CharCode(text, 1);
        if (code < 0 || o.empty())
            return EntryResult::Skipped;
        // An offset may come before the glyph's rectangle or width, since the glyph is created on
        // demand.
        CharData* ch = layer->GetOrCreateChar(static_cast<unsigned>(code));
        ch->mOffsetX = o[0];
        ch->mOffsetY = o[1];
        return EntryResult::Applied;
    }));
}

// ---------------------------------------------------------------------------------------

struct Command {
    // Written in readable mixed case; `RunCommand` upper-cases it for the comparison.
    const wchar_t* name;
    // `Define` has 3: the command word, the name and the value. The functions index `p[1]` up to
    // `p[count - 1]` without checking, so this number must cover the highest index they use.
    size_t count;
    bool (*run)(FontData&, const Params&);
};

// Searched from the top and the first match runs, so names must differ by more than case. For the
// template rows, the argument decides which field the command writes.
const Command kCommands[] = {
    {L"Define", 3, CmdDefine},
    {L"CreateHorzSpanRectList", 4, CmdCreateHorzSpanRectList},
    {L"SetDefaultPointSize", 2, CmdSetDefaultPointSize},
    {L"SetCharMap", 3, CmdSetCharMap},
    {L"CreateLayer", 2, CmdCreateLayer},
    {L"CreateLayerFrom", 3, CmdCreateLayerFrom},
    {L"LayerRequireTags", 3, CmdLayerTags<&FontLayer::mRequiredTags>},
    {L"LayerExcludeTags", 3, CmdLayerTags<&FontLayer::mExcludedTags>},
    {L"LayerPointRange", 4, CmdLayerPointRange},
    {L"LayerSetPointSize", 3, CmdLayerInt<&FontLayer::mPointSize>},
    {L"LayerSetImage", 3, CmdLayerSetImage},
    {L"LayerSetDrawMode", 3, CmdLayerSetDrawMode},
    {L"LayerSetColorMult", 3, CmdLayerColor<&FontLayer::mColorMult>},
    {L"LayerSetColorAdd", 3, CmdLayerColor<&FontLayer::mColorAdd>},
    {L"LayerSetAscent", 3, CmdLayerInt<&FontLayer::mAscent>},
    {L"LayerSetAscentPadding", 3, CmdLayerInt<&FontLayer::mAscentPadding>},
    {L"LayerSetLineSpacingOffset", 3, CmdLayerInt<&FontLayer::mLineSpacingOffset>},
    {L"LayerSetOffset", 3, CmdLayerSetOffset},
    {L"LayerSetCharWidths", 4, CmdCharInts<&CharData::mWidth>},
    {L"LayerSetSpacing", 3, CmdLayerInt<&FontLayer::mSpacing>},
    {L"LayerSetImageMap", 4, CmdLayerSetImageMap},
    {L"LayerSetCharOffsets", 4, CmdLayerSetCharOffsets},
    {L"LayerSetKerningPairs", 4, CmdLayerSetKerningPairs},
    {L"LayerSetBaseOrder", 3, CmdLayerInt<&FontLayer::mBaseOrder>},
    {L"LayerSetCharOrders", 4, CmdCharInts<&CharData::mOrder>},
};

} // namespace

// Dispatches one parsed command to its table row. The return value is what the command's function
// gives, and false stops the loading.
bool FontData::RunCommand(const ListDataElement& params)
{
    // Needs at least one element, and the first must be a word, because the cast does not check
    // its kind.
    std::wstring word = StringToUpper(static_cast<const SingleDataElementW&>(*params.mElementVector[0]).mString);
    for (const Command& command : kCommands) {
        if (StringToUpper(std::wstring(command.name)) != word)
            continue;
        // Must stay ahead of the call, since the functions rely on this exact count when they
        // index their parameters.
        if (params.mElementVector.size() != command.count)
            return Error(L"Invalid Number of Parameters");
        return command.run(*this, params.mElementVector);
    }
    return Error(L"Unknown Command");
}

} // namespace Mivo
