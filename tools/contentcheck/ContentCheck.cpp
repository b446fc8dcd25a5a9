// The content checker: the required names, then the cross-references the content makes.
//
// Index: [Manifest] [Required names] [Board field] [Tips] [Room backs] [Cross-references]
//        [Line ends] [Reward thresholds] [Entry]

#include "tools/contentcheck/ContentCheck.h"

#include "framework/common/Buffer.h"
#include "framework/common/Strings.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Point.h"
#include "game/meta/ShopCatalogue.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/UILayout.h"
#include "tools/boards/BoardsTool.h"
#include "tools/contentcheck/BoardFit.h"
#include "tools/contentcheck/ContentTree.h"
#include "tools/contentcheck/RequiredList.h"
#include "tools/contentcheck/TipFit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace Mivo::ContentCheck {

namespace {

const char* const kManifest = "properties/resources.xml";
const char* const kDictionary = "data/termins.txt";
const char* const kStyles = "ui/interf.txt";
const char* const kSettings = "data/settings.txt";
const char* const kBoards = "data/boards.dat";
const char* const kStages = "data/stages.txt";
const char* const kBevels = "data/bevels.txt";
const char* const kTipLayout = "ui/tip.txt";
const Rect kScreen(0, 0, 1024, 768); // the game's screen

// The Type values that a "widget" line of the required list accepts. They are matched exactly,
// including case.
const std::set<std::string> kWidgetTypes = {"DialogButton", "Button",  "CheckBox",    "RadioButton", "Slider",
                                            "Link",         "ListBox", "NumberLabel", "Edit"};
// The widgets a player presses.
const std::set<std::string> kButtonTypes = {"DialogButton", "Button", "CheckBox", "RadioButton"};

// Cuts `text` at each separator and trims blanks and tabs from the pieces, but not CR. Empty
// pieces in the middle are kept, while a separator at the very end adds none: "a, ,b," gives "a",
// "" and "b". An empty text gives no piece at all, so callers that index the result must know that
// there is one.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator)) {
        piece.erase(0, piece.find_first_not_of(" \t"));
        // For a piece that is now empty the search gives npos, and npos + 1 wraps to 0, so this
        // erases nothing and stays in range.
        piece.erase(piece.find_last_not_of(" \t") + 1);
        pieces.push_back(piece);
    }
    return pieces;
}

// The lambda takes an unsigned char because `tolower` is undefined for the negative values that
// bytes above 127 can have as plain char.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// -- [Manifest] --

struct ManifestEntry {
    std::string kind; // "Image" or "Font"
    // The id of the "Resources" element read last before this entry.
    std::string group;
    std::string path;
    // At least 1 each, so that a picture's size can be divided by them.
    int columns = 1, rows = 1; // the cells an image is cut into
};

// The value of attribute `name` in one tag's text, or empty.
std::string Attribute(const std::string& tag, const std::string& name)
{
    // The leading space keeps a name from matching the tail of a longer one: "id" is not found
    // inside "grid".
    size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    // The 3 stands for the space, the equals sign and the opening quote. In ` cols="4"` the value
    // starts 4 + 3 = 7 characters after the space.
    size_t start = at + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

// Images and fonts by id; the manifest is the generator's, one element per tag.
std::map<std::string, ManifestEntry> ReadManifest(const ContentTree& tree)
{
    // An unreadable manifest gives an empty map, so every resource looked up later is reported as
    // not declared.
    std::map<std::string, ManifestEntry> entries;
    std::string text;
    if (!tree.Read(kManifest, &text))
        return entries;
    std::string group;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        std::string tag = text.substr(open, text.find('>', open) - open);
        // In a closing tag the slash follows the bracket at once, which makes the name empty and
        // the tag ignored. The group therefore lasts until the next "Resources" tag opens, and the
        // elements need no nesting to be tracked.
        std::string name = tag.substr(1, tag.find_first_of(" />") - 1);
        if (name == "Resources")
            group = Attribute(tag, "id");
        else if (name == "Image" || name == "Font")
            entries[Attribute(tag, "id")] = {name, group, Attribute(tag, "path"),
                                             std::max(1, std::atoi(Attribute(tag, "cols").c_str())),
                                             std::max(1, std::atoi(Attribute(tag, "rows").c_str()))};
    }
    return entries;
}

// Runs the checks over one content tree and gathers what they find. A check that fails adds to
// `mProblems` and the run goes on, so one run shows as many problems as it can. The list is not
// cleared between runs, so each `Checker` is meant for a single `Run`.
class Checker {
public:
    Checker(const std::string& root) : mTree(root), mManifest(ReadManifest(mTree)) {}

    std::vector<Problem> Run(const std::string& requiredList);

private:
    void Report(const std::string& file, const std::string& name, const std::string& what)
    {
        mProblems.push_back({file, name, what});
    }

    // -- [Required names] --
    void Required(const std::string& kind, const std::vector<std::string>& f);
    void RequireResource(const std::string& id, const std::string& group);
    void RequireIni(const std::string& file);
    void RequireLayoutSection(const std::string& file, const std::string& section, bool point);
    void RequireValue(const std::vector<std::string>& f);
    void RequireKey(const std::string& file, const std::string& key);
    void RequireSound(const std::string& name);
    void RequireWave(const std::string& file, const std::string& name);
    void RequireSetting(const std::string& section, const std::string& key);
    void RequireAnim(const std::vector<std::string>& f);
    void RequireAnimRule(const std::string& file, IniSection& main, IniSection& sheet, const std::string& rule);
    IniSection* AnimSheet(const std::string& file, IniSection& main, bool sheetFile);
    void RequireImage(const std::vector<std::string>& f);
    // Width and height of an image resource's PNG picture, or nothing (reported).
    std::optional<std::pair<int, int>> ImageSize(const std::string& id);
    void RequireRewardTexts(const std::vector<std::string>& f);
    std::optional<std::string> DictionaryText(const std::string& key);

    // -- [Board field] --
    void RequireBoardField(const std::vector<std::string>& f);
    bool AddBoardCovers(BoardFit& fit, const std::string& layout, const std::vector<std::string>& covers);

    // -- [Tips] --
    void RequireTip(const std::vector<std::string>& f);
    // The tip window's measure, made on first use; null when the content lacks what it
    // needs (reported once).
    TipFit* Tips();
    // The screen point "<layout> <section> <dx> <dy>" names, or nothing (reported).
    std::optional<Point> LayoutPoint(const std::vector<std::string>& f);
    // The buttons of a screen's layout, each where its Position puts it (reported when the
    // layout is missing).
    std::vector<TipFit::Button> LayoutButtons(const std::string& layout);

    // -- [Room backs] --
    void RequireRoomBacks(const std::string& shopFile);
    // Width and height of a PNG or JPEG picture, or nothing (reported).
    std::optional<std::pair<int, int>> PictureSize(const std::string& file, const std::string& picture);

    // -- [Cross-references] --
    void CrossReferences();
    void CheckLayout(const std::string& file);
    void CheckStyles();
    void CheckPages(const std::string& file, int keyField, int fontField);
    void CheckLogos();
    void CheckPlaylists();
    void CheckItems();
    void CheckDescriptions();
    void RequireImageRef(const std::string& file, const std::string& name);
    void RequireFontRef(const std::string& file, const std::string& name);

    // -- [Line ends] --
    void CheckLineEnds();

    // -- [Reward thresholds] --
    void CheckFallingRewardThresholds();

    // The id is compared with case, and an image id does not pass for a font or the other way
    // round.
    bool IsResource(const std::string& name, const char* kind) const
    {
        auto found = mManifest.find(name);
        return found != mManifest.end() && found->second.kind == kind;
    }

    // Must stay declared before `mManifest`, which the constructor reads out of this tree; members
    // are initialised in the order of declaration.
    ContentTree mTree;
    std::map<std::string, ManifestEntry> mManifest;
    std::vector<Problem> mProblems;
    // Must stay declared before `mTipFit`, which is given a plain pointer to this font. Members
    // are destroyed in reverse order, so the font outlives its user.
    std::unique_ptr<ImageFont> mTipFont;
    std::unique_ptr<TipFit> mTipFit;
    // Set on the first call of `Tips`, whether or not it succeeds, so that a failure is neither
    // retried nor reported again.
    bool mTipFitTried = false;
};

// -- [Required names] --

void Checker::Required(const std::string& kind, const std::vector<std::string>& f)
{
    // Reports a line with the wrong number of fields. It stands after the kind test in each
    // condition, so it runs only for the kind that matched.
    auto need = [&](size_t count) {
        if (f.size() == count)
            return true;
        Report("required.txt", kind + " " + (f.empty() ? "" : f[0]), "malformed line");
        return false;
    };
    // A branch is taken only when its whole condition holds. A known kind whose fields are
    // malformed, or whose file is present, falls through to the last branch, which has to list the
    // known kinds to keep from calling it unknown. A new kind therefore needs both a branch here
    // and an entry in that list.
    if (kind == "resource" && need(2))
        RequireResource(f[0], f[1]);
    else if (kind == "file" && need(1) && !mTree.Exists(f[0]))
        Report(f[0], f[0], "missing file");
    else if (kind == "ini" && need(1))
        RequireIni(f[0]);
    else if ((kind == "widget" || kind == "point") && need(2))
        RequireLayoutSection(f[0], f[1], kind == "point");
    else if (kind == "value" && need(4))
        RequireValue(f);
    else if (kind == "key" && need(1))
        RequireKey(kDictionary, f[0]);
    else if (kind == "sound" && need(1))
        RequireSound(f[0]);
    else if (kind == "wave" && need(1))
        RequireWave("sounds/" + f[0], f[0]);
    else if (kind == "picture" && need(1) && !mTree.HasPicture(f[0]))
        Report(f[0], f[0], "missing picture");
    else if (kind == "setting" && need(2))
        RequireSetting(f[0], f[1]);
    else if (kind == "anim" && !f.empty())
        RequireAnim(f);
    else if (kind == "image" && !f.empty())
        RequireImage(f);
    else if (kind == "boardfield" && f.size() >= 3)
        RequireBoardField(f);
    else if (kind == "reward" && need(3))
        RequireRewardTexts(f);
    else if (kind == "tip" && (f.size() == 1 || f.size() == 3 || f.size() == 4 || need(5)))
        RequireTip(f);
    else if (kind == "roomback" && need(1))
        RequireRoomBacks(f[0]);
    else if (kind != "resource" && kind != "file" && kind != "ini" && kind != "widget" && kind != "point" &&
             kind != "value" && kind != "key" && kind != "sound" && kind != "wave" && kind != "picture" &&
             kind != "setting" && kind != "anim" && kind != "image" && kind != "boardfield" && kind != "reward" &&
             kind != "tip" && kind != "roomback")
        Report("required.txt", kind, "unknown kind");
}

// A resource in the wrong section still has its file checked, so one id can give two problems.
// Images are looked up as pictures, fonts as the exact path the manifest gives.
void Checker::RequireResource(const std::string& id, const std::string& group)
{
    auto found = mManifest.find(id);
    if (found == mManifest.end()) {
        Report(kManifest, id, "resource not declared");
        return;
    }
    const ManifestEntry& entry = found->second;
    if (entry.group != group)
        Report(kManifest, id, "declared in section " + entry.group + ", wanted in " + group);
    bool present = entry.kind == "Image" ? mTree.HasPicture(entry.path) : mTree.Exists(entry.path);
    if (!present)
        Report(entry.path, id, "resource file missing");
}

// A file that can be opened but holds no section is a problem too, since nothing could be read
// from it.
void Checker::RequireIni(const std::string& file)
{
    IniFile* ini = mTree.Ini(file);
    if (!ini)
        Report(file, file, "missing file");
    else if (ini->SectionCount() == 0)
        Report(file, file, "no section");
}

void Checker::RequireLayoutSection(const std::string& file, const std::string& section, bool point)
{
    IniFile* ini = mTree.Ini(file);
    // A layout that cannot be opened is treated like one without the section, so the report names
    // the section that was wanted.
    IniSection* found = ini ? ContentTree::FindSection(*ini, section) : nullptr;
    if (!found) {
        Report(file, section, point ? "missing point" : "missing widget");
        return;
    }
    // A section without a Type gets "", which is neither "Point" nor a widget type, so it is
    // reported in both cases.
    std::string type = ContentTree::Value(*found, "Type").value_or("");
    if (point ? type != "Point" : kWidgetTypes.count(type) == 0)
        Report(file, section, "Type " + type + " is not a " + (point ? "point" : "widget"));
}

void Checker::RequireValue(const std::vector<std::string>& f)
{
    IniFile* ini = mTree.Ini(f[0]);
    IniSection* section = ini ? ContentTree::FindSection(*ini, f[1]) : nullptr;
    std::optional<std::string> value = section ? ContentTree::Value(*section, f[2]) : std::nullopt;
    // This compares an optional with a string. A missing value differs from every string, so a
    // line that wants an empty value is not met by an absent key.
    if (value != f[3])
        Report(f[0], f[1] + " " + f[2], "wanted " + f[3] + ", found " + value.value_or("nothing"));
}

// The dictionary puts every section's keys into one map, compared byte by byte; a key in
// two sections takes the value of the section that sorts last, as the game loads it.
std::optional<std::string> Checker::DictionaryText(const std::string& key)
{
    // The loops run to the end without stopping at a match, because a later section has to
    // overwrite the value of an earlier one.
    std::optional<std::string> text;
    IniFile* dictionary = mTree.Ini(kDictionary);
    if (dictionary)
        for (auto it = dictionary->FirstSection(); it != dictionary->EndSection(); it = IniFile::NextSection(it))
            for (auto k = IniFile::SectionOf(it).FirstKey(); k != IniFile::SectionOf(it).EndKey(); k = IniSection::NextKey(k))
                if (IniSection::KeyName(k) == key)
                    text = IniSection::KeyValue(k);
    return text;
}

// `file` is the file that uses the key and takes the blame in the report. The lookup itself always
// goes to the dictionary.
void Checker::RequireKey(const std::string& file, const std::string& key)
{
    if (!DictionaryText(key))
        Report(file, key, "dictionary key missing from " + std::string(kDictionary));
}

// Checks one sound description: its group must be a known one and its wave must exist. The two are
// tested separately, so a description lacking both is reported twice. If a key is repeated, its
// last line counts.
void Checker::RequireSound(const std::string& name)
{
    std::string file = "sounddescr/" + name, text;
    if (!mTree.Read(file, &text)) {
        Report(file, name, "missing sound description");
        return;
    }
    std::string wave, group;
    for (const std::string& line : Split(text, '\n')) {
        size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string::npos)
            continue;
        std::string key = Lower(Split(line.substr(0, equals), '\r')[0]);
        std::string value = Split(Split(line.substr(equals + 1), '\r')[0], ' ')[0];
        if (key == "wavename")
            wave = value;
        else if (key == "group")
            group = Lower(value);
    }
    static const std::set<std::string> groups = {"dialog", "effect", "world", "music", "interf"};
    // The group was lowered when it was read, so the names in the set must stay in lower case. A
    // description without a group is caught here as well, because "" is not in the set.
    if (groups.count(group) == 0)
        Report(file, name, "no valid Group");
    if (wave.empty())
        Report(file, name, "no WaveName");
    else
        RequireWave(file, wave);
}

// Either format will do. `file` is only the place to blame: the description that names the wave,
// or the wave itself for a "wave" line.
void Checker::RequireWave(const std::string& file, const std::string& name)
{
    if (!mTree.Exists("sounds/" + name + ".ogg") && !mTree.Exists("sounds/" + name + ".wav"))
        Report(file, name, "missing wave in sounds/");
}

// Only the presence of the key is tested; its value is not looked at.
void Checker::RequireSetting(const std::string& section, const std::string& key)
{
    IniFile* settings = mTree.Ini(kSettings);
    IniSection* found = settings ? ContentTree::FindSection(*settings, section) : nullptr;
    if (!found || !found->HasKey(key))
        Report(kSettings, section + " " + key, "missing setting");
}

// An animation's sheet: the file's [Main] itself for a sheet file; otherwise the section its
// "Sprite" names, or the sheet file it names, as the sprite reader takes them.
IniSection* Checker::AnimSheet(const std::string& file, IniSection& main, bool sheetFile)
{
    if (sheetFile)
        return &main;
    const std::string name = ContentTree::Value(main, "Sprite").value_or("");
    IniFile* ini = mTree.Ini(file);
    // The caller has found `main` in this same file, so `ini` is not null here. A section without
    // keys does not count as a sheet, and the name is then tried as a file.
    if (IniSection* section = ContentTree::FindSection(*ini, name); section && section->FirstKey() != section->EndKey())
        return section;
    IniFile* other = name.empty() ? nullptr : mTree.Ini(name);
    IniSection* otherMain = other ? ContentTree::FindSection(*other, "Main") : nullptr;
    // Reported here, so a caller that gets null has only to stop.
    if (!otherMain)
        Report(file, "Sprite", "names neither a section nor a sheet file: " + name);
    return otherMain;
}

// "[anim] <file> <rule>...": the sheet has a picture and a cell, and each rule holds.
void Checker::RequireAnim(const std::vector<std::string>& f)
{
    const std::string& file = f[0];
    IniFile* ini = mTree.Ini(file);
    IniSection* main = ini ? ContentTree::FindSection(*ini, "Main") : nullptr;
    if (!main) {
        Report(file, "Main", ini ? "no [Main] section" : "missing file");
        return;
    }
    // Looked up before the other rules because "sheet" decides which section the rest are tested
    // against. The search starts after the file name, which needs `f` to hold at least one field;
    // `Required` sees to that.
    const bool sheetFile = std::find(f.begin() + 1, f.end(), "sheet") != f.end();
    IniSection* sheet = AnimSheet(file, *main, sheetFile);
    if (!sheet)
        return;
    const std::string picture = ContentTree::Value(*sheet, "ImageFile").value_or("");
    if (!mTree.HasPicture(picture))
        Report(file, "ImageFile", "missing picture " + picture);
    if (ContentTree::Value(*sheet, "Rects").value_or("").empty())
        Report(file, "Rects", "the sheet has no cell");
    // The word "sheet" passes through here as well and is then a rule of its own: such a file must
    // have no "Frames".
    for (size_t i = 1; i < f.size(); ++i)
        RequireAnimRule(file, *main, *sheet, f[i]);
}

// Tests one rule, either a bare word such as "ends" or "name=value" such as "cells=8". Timing
// rules read the file's [Main], while cell and picture rules read the sheet, which may be another
// section or file.
void Checker::RequireAnimRule(const std::string& file, IniSection& main, IniSection& sheet, const std::string& rule)
{
    auto value = [](IniSection& section, const char* key) { return ContentTree::Value(section, key).value_or(""); };
    // Counts the pieces that are not empty, so "0,1,2," holds three.
    auto count = [](const std::string& list, char separator) {
        size_t pieces = 0;
        for (const std::string& piece : Split(list, separator))
            pieces += piece.empty() ? 0 : 1;
        return pieces;
    };
    // Without an equals sign this is npos, and the `substr` below then takes the whole rule as the
    // name.
    const size_t equals = rule.find('=');
    const std::string name = rule.substr(0, equals);
    const std::string wanted = equals == std::string::npos ? "" : rule.substr(equals + 1);
    if (name == "ends") {
        if (value(main, "NeverEnding") != "0")
            Report(file, "NeverEnding", "wanted 0: the effect waits for the sprite to end");
    } else if (name == "holds") {
        if (value(main, "StayOnLast") != "1")
            Report(file, "StayOnLast", "wanted 1: the effect waits for the last frame to hold");
    } else if (name == "scales") {
        if (count(value(main, "Scales"), ',') == 0)
            Report(file, "Scales", "wanted a scale per frame");
    } else if (name == "noframes" || name == "sheet") {
        if (main.HasKey("Frames"))
            Report(file, "Frames", "wanted none: the effect draws the sheet's cells itself");
    } else if (name == "frames") {
        if (count(value(main, "Frames"), ',') < size_t(std::atoi(wanted.c_str())))
            Report(file, "Frames", "wanted at least " + wanted);
    } else if (name == "cells") {
        const int columns = std::atoi(value(sheet, "ColCount").c_str());
        const int rows = std::atoi(value(sheet, "RowCount").c_str());
        // A grid adds its columns times rows less one to the listed rectangles, its first cell
        // being listed already. One rectangle with ColCount 4 and RowCount 2 gives 1 + 7 = 8
        // cells. If either count is missing or 0, only the rectangles count.
        const size_t cells = count(value(sheet, "Rects"), ';') + (columns > 0 && rows > 0 ? size_t(columns * rows - 1) : 0);
        if (cells != size_t(std::atoi(wanted.c_str())))
            Report(file, "Rects", "wanted " + wanted + " cells, found " + std::to_string(cells));
    } else if (name == "cell") {
        // Only the first rectangle is measured. Its third and fourth numbers are the size, so
        // "0,0,64,48" satisfies "cell=64x48".
        const std::vector<std::string> rects = Split(value(sheet, "Rects"), ';');
        const std::vector<std::string> first = rects.empty() ? rects : Split(rects[0], ',');
        if (first.size() != 4 || first[2] + "x" + first[3] != wanted)
            Report(file, "Rects", "wanted cells of " + wanted);
    } else if (name == "picture") {
        // `wanted` is an image id, and the path the manifest gives it must be the sheet's own
        // ImageFile, compared without regard to case.
        auto found = mManifest.find(wanted);
        if (found == mManifest.end() || Lower(found->second.path) != Lower(value(sheet, "ImageFile")))
            Report(file, "ImageFile", "wanted the picture of " + wanted);
    } else {
        Report("required.txt", file + " " + rule, "unknown animation rule");
    }
}

// Width and height from a PNG file's header, or nothing for any other file.
std::optional<std::pair<int, int>> PngSize(const std::string& bytes)
{
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The length is tested first, since the comparison at offset 12 and the reads up to byte 23
    // rely on it. Requiring IHDR there makes sure that the two numbers after it are the width and
    // the height.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // Reads four bytes, the highest first: 00 00 04 00 gives 1024. A value too large for an int is
    // cut to the largest int, so that it cannot turn negative.
    auto number = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return int(std::min<uint32_t>(value, INT32_MAX));
    };
    return std::pair{number(16), number(20)};
}

// Two numbers written "<a>x<b>", or nothing.
std::optional<std::pair<int, int>> Pair(const std::string& text)
{
    int a = 0, b = 0;
    char x = 0, rest = 0;
    // Exactly three conversions must succeed. "64x48" gives three; "64x" gives two, and "64x48a"
    // gives four because the last %c catches the extra character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || x != 'x')
        return std::nullopt;
    return std::pair{a, b};
}

// "[image] <id> <rule>...": the size of an image resource's picture (a PNG file) and of the
// cells the manifest cuts it into.
std::optional<std::pair<int, int>> Checker::ImageSize(const std::string& id)
{
    auto found = mManifest.find(id);
    if (found == mManifest.end() || found->second.kind != "Image") {
        Report(kManifest, id, "image resource not declared");
        return std::nullopt;
    }
    const ManifestEntry& entry = found->second;
    std::string bytes;
    // The path is tried with ".png" added first, then as it stands, so the manifest may give it
    // with or without the extension.
    if (!mTree.Read(entry.path + ".png", &bytes) && !mTree.Read(entry.path, &bytes)) {
        Report(entry.path, id, "missing picture");
        return std::nullopt;
    }
    const std::optional<std::pair<int, int>> size = PngSize(bytes);
    if (!size)
        Report(entry.path, id, "not a PNG picture: its size cannot be checked");
    return size;
}

// Measures the picture once and then tests each rule against it. If the size is unknown,
// `ImageSize` has already reported why and the rules are skipped.
void Checker::RequireImage(const std::vector<std::string>& f)
{
    const std::string& id = f[0];
    const std::optional<std::pair<int, int>> size = ImageSize(id);
    if (!size)
        return;
    // The id is certain to be in the manifest here, because `ImageSize` gave a size for it.
    const ManifestEntry& entry = mManifest.at(id);
    const auto [width, height] = *size;
    // Whole division drops what is left over: a picture 130 wide in 4 columns has cells of 32. The
    // divisors are at least 1, as `ReadManifest` sets them.
    const int cellWidth = width / entry.columns, cellHeight = height / entry.rows;
    const std::string actual = std::to_string(width) + "x" + std::to_string(height) + " in " +
                               std::to_string(entry.columns) + "x" + std::to_string(entry.rows) + " cells";
    for (size_t i = 1; i < f.size(); ++i) {
        const size_t equals = f[i].find('=');
        const std::string rule = f[i].substr(0, equals);
        const std::optional<std::pair<int, int>> wanted =
            equals == std::string::npos ? std::nullopt : Pair(f[i].substr(equals + 1));
        // Stays true for a malformed or unknown rule, so that such a rule gives its own report and
        // no second one about the picture. "cell" wants an exact size, "grid" at least so many
        // columns and rows, "under" cells strictly smaller both ways, and "least" a whole picture
        // of at least that size.
        bool holds = true;
        if (!wanted)
            Report("required.txt", id + " " + f[i], "malformed image rule");
        else if (rule == "cell")
            holds = cellWidth == wanted->first && cellHeight == wanted->second;
        else if (rule == "grid")
            holds = entry.columns >= wanted->first && entry.rows >= wanted->second;
        else if (rule == "under")
            holds = cellWidth < wanted->first && cellHeight < wanted->second;
        else if (rule == "least")
            holds = width >= wanted->first && height >= wanted->second;
        else
            Report("required.txt", id + " " + f[i], "unknown image rule");
        if (!holds)
            Report(entry.path, id, "wanted " + f[i] + ", found " + actual);
    }
}

// "[reward] <criterion> <settings key> <unit>": a player reads a reward's thresholds only in
// its texts, so each "Next:" text ("Get" + criterion + level) names exactly one number, and
// that number times <unit> is the level's threshold in the settings' [Rewards] (a time kept
// in updates is written in minutes, unit 6000). The reward's names ("Got" + criterion +
// level) name no number at all.
void Checker::RequireRewardTexts(const std::vector<std::string>& f)
{
    const std::string& criterion = f[0];
    IniFile* settings = mTree.Ini(kSettings);
    IniSection* rewards = settings ? ContentTree::FindSection(*settings, "Rewards") : nullptr;
    const std::optional<std::string> list = rewards ? ContentTree::Value(*rewards, f[1]) : std::nullopt;
    if (!list) {
        Report(kSettings, "Rewards " + f[1], "missing setting");
        return;
    }
    const std::vector<std::string> thresholds = Split(*list, ',');
    // The factor between the number in the text and the setting: a text that says 5 with a unit of
    // 6000 stands for a threshold of 30000.
    const long unit = std::atol(f[2].c_str());
    // Numbers grouped by commas come first, so "12,000" is read as one number. A comma not
    // followed by three digits separates: "1,5" gives two numbers. Ungrouped digits of any length
    // match the second form.
    static const std::regex number(R"(\d{1,3}(,\d{3})+|\d+)");
    for (int level = 1; level <= 3; ++level) {
        const std::string get = "Get" + criterion + std::to_string(level);
        const std::string got = "Got" + criterion + std::to_string(level);
        // A missing text is reported here, so the lookups below can pass over it without a word.
        for (const std::string& key : {get, got})
            RequireKey(kDictionary, key);
        if (std::optional<std::string> name = DictionaryText(got); name && std::regex_search(*name, number))
            Report(kDictionary, got, "a reward's name names no number");
        const std::optional<std::string> text = DictionaryText(get);
        if (!text)
            continue;
        std::vector<long> numbers;
        for (auto it = std::sregex_iterator(text->begin(), text->end(), number); it != std::sregex_iterator(); ++it) {
            std::string digits = it->str();
            // The commas go before the conversion, because `atol` would stop at the first one and
            // read "12,000" as 12.
            digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
            numbers.push_back(std::atol(digits.c_str()));
        }
        const size_t index = size_t(level - 1);
        // A level the list does not reach gets -1. The numbers found in a text carry no sign, so
        // with a positive unit none can match it and the level is reported.
        const long threshold = index < thresholds.size() ? std::atol(thresholds[index].c_str()) : -1;
        if (numbers.size() != 1)
            Report(kDictionary, get, "names " + std::to_string(numbers.size()) + " numbers, wanted one: the threshold");
        else if (numbers[0] * unit != threshold)
            Report(kDictionary, get, "names " + std::to_string(numbers[0]) + " x " + f[2] + ", but " + f[1] +
                                         " level " + std::to_string(level) + " is " + std::to_string(threshold));
    }
}

// -- [Board field] --

// Each "<point>=<image id>" of `covers`: the image's picture centred on that point of the
// layout, as the board screen draws its plates. False when one cannot be placed (reported).
bool Checker::AddBoardCovers(BoardFit& fit, const std::string& layout, const std::vector<std::string>& covers)
{
    IniFile* file = mTree.Ini(layout);
    if (!file) {
        Report(layout, layout, "missing layout");
        return false;
    }
    // The loop goes on after a failure, so that one run reports every cover that cannot be placed.
    bool placed = true;
    for (const std::string& cover : covers) {
        const size_t equals = cover.find('=');
        // Without an equals sign the whole text is taken for the point's name, and the test below
        // refuses it even if such a section exists.
        IniSection* point = ContentTree::FindSection(*file, cover.substr(0, equals));
        if (equals == std::string::npos || !point) {
            Report(layout, cover.substr(0, equals), "missing point");
            placed = false;
            continue;
        }
        const std::string id = cover.substr(equals + 1);
        const std::optional<std::pair<int, int>> size = ImageSize(id);
        if (!size) {
            placed = false;
            continue;
        }
        const auto [width, height] = *size;
        // The point is the centre, so half the size is taken off each way, rounded down. A picture
        // of 400 x 101 on the point (512, 700) has its corner at (312, 650). The name given here
        // is what `BoardFit` puts after "under".
        fit.AddCover(id + " at " + cover.substr(0, equals),
                     Rect(point->GetInt("X", 0) - width / 2, point->GetInt("Y", 0) - height / 2, width, height));
    }
    return placed;
}

// The boards the stages play, by index in a list of `count` layouts, each with the first
// stage that plays it: a stage plays the boards of its "Boards" range, taken modulo the list.
std::map<int, std::string> PlayedBoards(IniFile& stages, int count)
{
    // With 10 layouts, a stage whose range is "8,11" plays the boards 8, 9, 0 and 1. A single
    // number is a range of one, and a stage without "Boards" counts as playing board 0. If there
    // are no layouts the loop does not start, which also keeps the modulo from dividing by zero.
    std::map<int, std::string> played;
    for (auto it = stages.FirstSection(); it != stages.EndSection() && count > 0; it = IniFile::NextSection(it)) {
        std::vector<std::string> range = Split(ContentTree::Value(IniFile::SectionOf(it), "Boards").value_or(""), ',');
        // Held in 64 bits so that stepping past a last board near the largest int cannot overflow.
        const int64_t first = range.empty() ? 0 : std::atoi(range[0].c_str());
        const int64_t last = range.size() < 2 ? first : std::atoi(range[1].c_str());
        // Stops after `count` boards, since a longer range would only repeat itself. Adding
        // `count` before the second modulo brings negative numbers into the list: with 10 layouts,
        // -1 becomes 9. `emplace` keeps an existing entry, and so the first stage.
        for (int64_t board = first; board <= last && board - first < count; ++board)
            played.emplace(int((board % count + count) % count), IniFile::SectionName(it));
    }
    return played;
}

// "[boardfield] <x> <y> <layout> <point>=<image id>...": every board a stage plays shows
// whole on the field at (x, y), clear of the pictures centred on the layout's points.
void Checker::RequireBoardField(const std::vector<std::string>& f)
{
    BoardFit fit(std::atoi(f[0].c_str()), std::atoi(f[1].c_str()), kScreen);
    // With a cover missing the result would be incomplete, so the boards are not measured at all;
    // the missing cover has been reported.
    if (!AddBoardCovers(fit, f[2], std::vector<std::string>(f.begin() + 3, f.end())))
        return;
    std::string bytes;
    IniFile* stages = mTree.Ini(kStages);
    std::optional<std::string> bevels = mTree.Resolve(kBevels);
    if (!mTree.Read(kBoards, &bytes) || !stages || !bevels) {
        Report(kBoards, kBoards, "the boards, the stages or the bevel sets are missing");
        return;
    }
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    const std::vector<BoardLayout> layouts = BoardsTool::ReadBoardsFile(buffer);
    // The game's own reading of the bevel sets, into its list, which is given back after.
    std::vector<BevelSet*> gameSets;
    // The bevel sets live in one list shared by the whole program. Its contents are set aside here
    // so that only the sets loaded below are measured.
    std::swap(gameSets, BevelSetList());
    LoadBevelSets(*bevels);
    for (const auto& [index, stage] : PlayedBoards(*stages, int(layouts.size()))) {
        // Each board gets a single report, with its first bad cell in full and the others as a
        // number: four bad cells end in "(and 3 more cells)".
        const std::vector<std::string> problems = fit.Check(layouts[size_t(index)], BevelSetList());
        if (!problems.empty())
            Report(kBoards, "board " + std::to_string(index),
                   "played by " + stage + ": " + problems.front() +
                       (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more cells)" : ""));
    }
    // This comes before the swap, so that it works on the sets loaded here and not on those set
    // aside.
    DestroyBevelSets();
    std::swap(gameSets, BevelSetList());
}

// -- [Tips] --

std::string Describe(const Rect& r)
{
    return std::to_string(r.mX) + "," + std::to_string(r.mY) + " " + std::to_string(r.mWidth) + "x" +
           std::to_string(r.mHeight);
}

std::string ScreenText() { return std::to_string(kScreen.mWidth) + " x " + std::to_string(kScreen.mHeight); }

// Builds the measure from three things: the default font, the height of the Ok button in the tip's
// layout and the height of the arrow picture. Whichever is missing first is reported and leaves
// the measure null. From then on the other calls return null at once, and `RequireTip` passes over
// its tips.
TipFit* Checker::Tips()
{
    if (mTipFitTried)
        return mTipFit.get();
    mTipFitTried = true;
    auto font = mManifest.find("FONT_DEFAULT");
    std::optional<std::string> path;
    if (font != mManifest.end() && font->second.kind == "Font")
        path = mTree.Resolve(font->second.path);
    if (path)
        mTipFont = std::make_unique<ImageFont>(static_cast<FontHost*>(nullptr), *path);
    // The first test also covers a font that is not in the manifest or has no file, since
    // `mTipFont` is then not created.
    if (!mTipFont || !mTipFont->GetFontData()->IsLoaded()) {
        Report(kManifest, "FONT_DEFAULT", "the tips' font cannot be loaded");
        return nullptr;
    }
    IniFile* layout = mTree.Ini(kTipLayout);
    IniSection* ok = layout ? ContentTree::FindSection(*layout, "Ok") : nullptr;
    if (!ok || !ContentTree::Value(*ok, "Position")) {
        Report(kTipLayout, "Ok", "no Position: the tip window's height is not known");
        return nullptr;
    }
    const std::optional<std::pair<int, int>> arrow = ImageSize("IMAGE_TIP_ARROW");
    if (!arrow)
        return nullptr;
    // Keeps a plain pointer to the font, which `mTipFont` owns for as long as the checker lives.
    mTipFit = std::make_unique<TipFit>(mTipFont.get(), ReadRect(*ok, "Position").mHeight, arrow->second, kScreen);
    return mTipFit.get();
}

// "<layout> <section> <dx> <dy>": a layout's Point, or the centre of its widget's Position,
// moved by dx and dy; each is a number, or an image resource standing for its picture's
// width (dx) or height (dy).
std::optional<Point> Checker::LayoutPoint(const std::vector<std::string>& f)
{
    // `f` is the whole line of the tip, so `f[0]` is its key and the layout starts at `f[1]`.
    IniFile* layout = mTree.Ini(f[1]);
    IniSection* section = layout ? ContentTree::FindSection(*layout, f[2]) : nullptr;
    if (!section) {
        Report(f[1], f[2], "missing point");
        return std::nullopt;
    }
    // Holds for a section of type Point. For a widget it is replaced below by the centre of its
    // Position: "100,200,80,40", read as x, y, width and height, gives (140, 220).
    Point at(section->GetInt("X", 0), section->GetInt("Y", 0));
    if (ContentTree::Value(*section, "Type") != "Point") {
        if (!ContentTree::Value(*section, "Position")) {
            Report(f[1], f[2], "neither a point nor a widget with a Position");
            return std::nullopt;
        }
        const Rect position = ReadRect(*section, "Position");
        at = Point(position.mX + position.mWidth / 2, position.mY + position.mHeight / 2);
    }
    // A value made only of digits and minus signs is a number, so "-20" moves by 20 to the left or
    // up. Anything else, an empty value included, is looked up as an image, and `ImageSize`
    // reports it when there is none.
    auto offset = [&](const std::string& value, bool height) -> std::optional<int> {
        if (!value.empty() && value.find_first_not_of("-0123456789") == std::string::npos)
            return std::atoi(value.c_str());
        const std::optional<std::pair<int, int>> size = ImageSize(value);
        return size ? std::optional<int>(height ? size->second : size->first) : std::nullopt;
    };
    // Both offsets are worked out before either is tested, so two bad ones are reported together.
    const std::optional<int> dx = offset(f[3], false), dy = offset(f[4], true);
    if (!dx || !dy)
        return std::nullopt;
    return Point(at.mX + *dx, at.mY + *dy);
}

std::vector<TipFit::Button> Checker::LayoutButtons(const std::string& layout)
{
    std::vector<TipFit::Button> buttons;
    IniFile* file = mTree.Ini(layout);
    if (!file) {
        Report(layout, layout, "missing layout");
        return buttons;
    }
    for (auto it = file->FirstSection(); it != file->EndSection(); it = IniFile::NextSection(it)) {
        IniSection& section = IniFile::SectionOf(it);
        // Points, labels and other sections are passed over: a tip may cover those, but not
        // something the player has to press.
        if (kButtonTypes.count(ContentTree::Value(section, "Type").value_or("")) != 0)
            buttons.push_back({IniFile::SectionName(it), ReadRect(section, "Position")});
    }
    return buttons;
}

// "[tip] <key> [<x> <y> [<layout>] | <layout> <section> <dx> <dy>]": the tip window's wrap
// cuts no word of the text; with a point, the window placed beside it lies on the screen,
// and with a layout it covers none of that screen's buttons.
void Checker::RequireTip(const std::vector<std::string>& f)
{
    const std::optional<std::string> text = DictionaryText(f[0]);
    // The measure is made only for a text that exists. A missing key therefore does not load the
    // font, and gives just the report that `RequireKey` makes below.
    TipFit* tips = text ? Tips() : nullptr;
    if (!text)
        RequireKey(kDictionary, f[0]);
    if (!tips)
        return;
    // The game widens the dictionary's bytes one to one, as this does.
    const std::wstring wide = StringToWString(*text);
    // The wrap depends on the text alone, so it is checked for every tip, including those that
    // name no place.
    for (const std::wstring& word : tips->CutWords(wide))
        Report(kDictionary, f[0], "the tip window cuts the word \"" + WStringToString(word) + "\" in two");
    // Stays empty for a line with the key alone, and also when `LayoutPoint` could not find its
    // place. In both cases the check ends after the wrap.
    std::optional<Point> point;
    std::string layout;
    // Three or four fields give the point as plain numbers, the fourth being the layout whose
    // buttons count. Five fields take the point from a layout, which then serves for the buttons
    // as well.
    if (f.size() == 3 || f.size() == 4) {
        point = Point(std::atoi(f[1].c_str()), std::atoi(f[2].c_str()));
        layout = f.size() == 4 ? f[3] : "";
    } else if (f.size() == 5) {
        point = LayoutPoint(f);
        layout = f[1];
    }
    if (!point)
        return;
    const Rect window = tips->Window(wide, point->mX, point->mY);
    const std::string placed = "the tip window at " + std::to_string(point->mX) + "," + std::to_string(point->mY) +
                               " lies at " + Describe(window);
    // Blames the screen's layout when one is given, and the dictionary otherwise, since the text
    // is then the only thing to change.
    if (!tips->OnScreen(window))
        Report(layout.empty() ? kDictionary : layout, f[0], placed + ", off the " + ScreenText() + " screen");
    if (layout.empty())
        return;
    for (const TipFit::Button& button : TipFit::CoveredButtons(window, LayoutButtons(layout)))
        Report(layout, f[0], placed + ", over the button " + button.name + " at " + Describe(button.place));
}

// -- [Room backs] --

// Width and height from a JPEG file's first frame header, or nothing for any other file.
std::optional<std::pair<int, int>> JpegSize(const std::string& bytes)
{
    // Gives 0 past the end, so a file cut short can be read at any offset without going out of
    // bounds.
    auto byte = [&](size_t at) { return at < bytes.size() ? uint8_t(bytes[at]) : 0; };
    auto word = [&](size_t at) { return byte(at) << 8 | byte(at + 1); };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    // Goes from marker to marker. A segment's length counts its own two bytes but not the marker's
    // two, hence the 2 added at the end: a segment at offset 2 with length 16 leads to the next
    // marker at 20. In a frame header the height is 5 bytes after the marker's start and the width
    // 7. Anything but 0xFF where a marker should be ends the search.
    for (size_t at = 2; at + 3 < bytes.size();) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const uint8_t marker = byte(at + 1);
        // Frame headers: every start-of-frame but the tables and the arithmetic conditioning.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::pair{word(at + 7), word(at + 5)};
        at += 2 + size_t(word(at + 2));
    }
    return std::nullopt;
}

// Unlike `ImageSize` it takes a path and not a resource id, and accepts JPEG as well. `file` is
// the file that names the picture and is blamed in the report.
std::optional<std::pair<int, int>> Checker::PictureSize(const std::string& file, const std::string& picture)
{
    std::string bytes;
    if (!mTree.Read(picture, &bytes)) {
        Report(file, picture, "missing picture");
        return std::nullopt;
    }
    std::optional<std::pair<int, int>> size = PngSize(bytes);
    if (!size)
        size = JpegSize(bytes);
    if (!size)
        Report(file, picture, "neither a PNG nor a JPEG picture: its size cannot be checked");
    return size;
}

// "[roomback] <shop file>": the restaurant view draws a room alone on black, the back wall
// (ZOrder 0) first, so each back wall, at one of its placements, covers the whole screen with
// the part of its room picture drawn there (the whole picture when no part is given).
void Checker::RequireRoomBacks(const std::string& shopFile)
{
    IniFile* ini = mTree.Ini(shopFile);
    if (!ini) {
        Report(shopFile, shopFile, "missing file");
        return;
    }
    ShopCatalogue shop;
    shop.Load(*ini);
    for (const std::unique_ptr<ShopItem>& item : shop.Entries()) {
        // Items in front of the back wall may leave parts of the screen free, so they are not
        // measured.
        if (item->zOrder != 0)
            continue;
        const std::string picture = ShopCatalogue::kRoomPictureFolder + item->imageRoom;
        const std::optional<std::pair<int, int>> size = PictureSize(shopFile, picture);
        if (!size)
            continue;
        const Rect whole(0, 0, size->first, size->second);
        // Stays false for an item without placements, which is then reported.
        bool covers = false;
        for (const DrawPlacement& p : item->drawInfo) {
            // A source width of 0 means the whole picture. A given part is cut to the picture's
            // bounds, since pixels outside them cannot cover anything.
            const Rect part = p.srcWidth != 0 ? Rect(p.srcX, p.srcY, p.srcWidth, p.srcHeight).Intersection(whole) : whole;
            // One placement has to cover the screen alone: two halves side by side do not add up.
            // With a screen of 1024 x 768, a part of 1100 x 768 at x -50 covers it, reaching to
            // 1050, while the same part at x 10 leaves a strip on the left.
            covers = covers || Rect(int(p.x), int(p.y), part.mWidth, part.mHeight).Intersection(kScreen) == kScreen;
        }
        if (!covers)
            Report(shopFile, item->name,
                   "a back wall whose picture " + picture + " (" + std::to_string(size->first) + "x" +
                       std::to_string(size->second) + ") leaves part of the " + ScreenText() +
                       " screen black in the restaurant view");
    }
}

// -- [Cross-references] --

void Checker::RequireImageRef(const std::string& file, const std::string& name)
{
    // An empty name means that no picture is asked for, and passes. Otherwise the name may be an
    // image resource's id or the path of a picture.
    if (!name.empty() && !IsResource(name, "Image") && !mTree.HasPicture(name))
        Report(file, name, "neither a picture nor an image resource");
}

void Checker::RequireFontRef(const std::string& file, const std::string& name)
{
    // As for pictures, an empty name passes. A font file has to be given by its exact path, with
    // no extension tried.
    if (!name.empty() && !IsResource(name, "Font") && !mTree.Exists(name))
        Report(file, name, "neither a font resource nor a font file");
}

void Checker::CheckLayout(const std::string& file)
{
    IniFile* layout = mTree.Ini(file);
    IniFile* styles = mTree.Ini(kStyles);
    for (auto it = layout->FirstSection(); it != layout->EndSection(); it = IniFile::NextSection(it)) {
        IniSection& section = IniFile::SectionOf(it);
        std::string type = ContentTree::Value(section, "Type").value_or("");
        if (type.empty())
            continue; // [Main] of a flying window: its Caption is shown as written
        // A caption in a typed section is a dictionary key, not the text itself, so it must be
        // found in the dictionary.
        if (std::string caption = ContentTree::Value(section, "Caption").value_or(""); !caption.empty())
            RequireKey(file, caption);
        // If the style file itself is missing, every style a layout names is reported against that
        // layout.
        if (std::string style = ContentTree::Value(section, "Description").value_or(""); !style.empty())
            if (!styles || !ContentTree::FindSection(*styles, style))
                Report(file, style, "no such style in " + std::string(kStyles));
        RequireImageRef(file, ContentTree::Value(section, "Image").value_or(""));
        RequireFontRef(file, ContentTree::Value(section, "Font").value_or(""));
    }
}

void Checker::CheckStyles()
{
    IniFile* styles = mTree.Ini(kStyles);
    if (!styles)
        return;
    for (auto it = styles->FirstSection(); it != styles->EndSection(); it = IniFile::NextSection(it)) {
        IniSection& section = IniFile::SectionOf(it);
        for (const char* key : {"Image", "OverImage", "DownImage", "DisabledImage", "ImageTrack", "ImageThumb"})
            RequireImageRef(kStyles, ContentTree::Value(section, key).value_or(""));
        // Stricter than for layouts: here the font must be a resource of the manifest, and the
        // path of a font file is not accepted.
        if (std::string font = ContentTree::Value(section, "Font").value_or(""); !font.empty() && !IsResource(font, "Font"))
            Report(kStyles, font, "not a font resource");
    }
}

// Help pages and comic scripts: "Text%d" lines with a dictionary key and an optional font,
// "Image%d" lines with a picture in their third field.
void Checker::CheckPages(const std::string& file, int keyField, int fontField)
{
    // `keyField` and `fontField` count from 0 within the value's comma-separated fields, so 4 is
    // the fifth. They differ between the help and the comics, hence the parameters. A file that is
    // absent passes here without a report.
    IniFile* pages = mTree.Ini(file);
    if (!pages)
        return;
    for (auto it = pages->FirstSection(); it != pages->EndSection(); it = IniFile::NextSection(it)) {
        IniSection& section = IniFile::SectionOf(it);
        for (auto k = section.FirstKey(); k != section.EndKey(); k = IniSection::NextKey(k)) {
            std::vector<std::string> fields = Split(IniSection::KeyValue(k), ',');
            const std::string& key = IniSection::KeyName(k);
            // Only the start of the key is compared, so "Text1" and "Text12" both match. A line
            // too short to hold the dictionary key is passed over, and one that ends before the
            // font field has no font to check.
            if (key.rfind("Text", 0) == 0 && int(fields.size()) > keyField) {
                RequireKey(file, fields[size_t(keyField)]);
                if (int(fields.size()) > fontField && !IsResource(fields[size_t(fontField)], "Font"))
                    Report(file, fields[size_t(fontField)], "not a font resource");
            } else if (key.rfind("Image", 0) == 0 && fields.size() > 2) {
                RequireImageRef(file, fields[2]);
            }
        }
    }
}

void Checker::CheckLogos()
{
    IniFile* logos = mTree.Ini("logos/logos.txt");
    if (!logos)
        return;
    for (auto it = logos->FirstSection(); it != logos->EndSection(); it = IniFile::NextSection(it))
        if (std::string image = ContentTree::Value(IniFile::SectionOf(it), "Image").value_or("");
            !mTree.HasPicture(image))
            Report("logos/logos.txt", image, "missing picture");
}

// Every value of every section is a comma-separated list of track names without folder or
// extension. Only .ogg will do here, while the waves of sound descriptions may also be .wav.
void Checker::CheckPlaylists()
{
    const std::string file = "sounds/music/music.txt";
    IniFile* music = mTree.Ini(file);
    if (!music)
        return;
    for (auto it = music->FirstSection(); it != music->EndSection(); it = IniFile::NextSection(it))
        for (auto k = IniFile::SectionOf(it).FirstKey(); k != IniFile::SectionOf(it).EndKey(); k = IniSection::NextKey(k))
            for (const std::string& track : Split(IniSection::KeyValue(k), ','))
                if (!track.empty() && !mTree.Exists("sounds/music/" + track + ".ogg"))
                    Report(file, track, "missing track in sounds/music/");
}

// Each item's chip picture, the dust strip and broken picture named after it, and its
// secret overlay. Only a line of the hidden item finds a secret part, so the overlay must
// tell the item: no two items share one.
void Checker::CheckItems()
{
    const std::string file = "data/items.txt";
    IniFile* items = mTree.Ini(file);
    if (!items)
        return;
    std::map<std::string, std::string> secrets; // the first item's secret picture, by its bytes
    for (auto it = items->FirstSection(); it != items->EndSection(); it = IniFile::NextSection(it)) {
        IniSection& section = IniFile::SectionOf(it);
        const std::string cursor = ContentTree::Value(section, "Cursor").value_or("");
        const std::string secret = ContentTree::Value(section, "Secret").value_or("");
        std::vector<std::string> pictures = {secret};
        // The other two names are made from the cursor's: "cup" also asks for "cupdust" and
        // "cupbroke". An item without a cursor asks for none of the three.
        if (!cursor.empty())
            pictures.insert(pictures.end(), {cursor, cursor + "dust", cursor + "broke"});
        for (const std::string& picture : pictures)
            if (!picture.empty() && !mTree.HasPicture(picture))
                Report(file, picture, "missing picture");
        const std::optional<std::string> secretFile = secret.empty() ? std::nullopt : mTree.PictureFile(secret);
        std::string bytes;
        // An item without a secret has nothing to compare, and a secret picture that is missing
        // has been reported just above.
        if (!secretFile || !mTree.Read(*secretFile, &bytes))
            continue;
        // The key is the content of the file, so two copies of a picture under different names are
        // found as well as one name used twice. `emplace` leaves the first item's entry in place,
        // and its name goes into the report.
        const auto [first, added] = secrets.emplace(bytes, secret);
        if (!added)
            Report(file, secret,
                   "the same secret picture as " + first->second + ": it does not tell which item hides there");
    }
}

// Takes in every description in the folder, not just those in the required list. The prefix is
// compared in lower case but cut off by its length, so the rest of the name keeps its own case.
void Checker::CheckDescriptions()
{
    for (const std::string& name : mTree.ListFiles())
        if (Lower(name).rfind("sounddescr/", 0) == 0)
            RequireSound(name.substr(std::strlen("sounddescr/")));
}

void Checker::CrossReferences()
{
    for (const std::string& name : mTree.ListFiles()) {
        std::string lower = Lower(name);
        if (lower.rfind("ui/", 0) == 0 && lower != kStyles && lower.size() > 4 &&
            lower.compare(lower.size() - 4, 4, ".txt") == 0)
            CheckLayout(name);
    }
    CheckStyles();
    CheckPages("data/help.txt", 4, 7);
    for (const char* comic : {"data/comix.txt", "data/comix2.txt", "data/comix3.txt"})
        CheckPages(comic, 4, 9);
    CheckLogos();
    CheckPlaylists();
    CheckItems();
    CheckDescriptions();
}

// -- [Line ends] --

} // namespace

// Tells by name alone whether a file is read as sections and keys. The folders are tested first
// and win over the extension, so a .txt under "data/recipes/" is not one. Case makes no
// difference.
bool IsIniFileName(const std::string& name)
{
    for (const char* plain : {"data/recipes/", "data/comments/", "source/"})
        if (Lower(name).rfind(plain, 0) == 0)
            return false;
    // Keeps what follows the last slash. A name without a slash gives npos, and npos + 1 is 0, so
    // it is taken whole.
    std::string lower = Lower(name.substr(name.find_last_of('/') + 1));
    // The name must be longer than the ending, so a file called just ".txt" does not count.
    for (const std::string end : {".txt", ".ini", ".anim", ".spr"})
        if (lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0)
            return true;
    // These have no extension from the list above and are known by their full names, in any folder
    // that was not excluded.
    static const std::set<std::string> numbered = {"menu.1", "menu.2", "menu.3", "shop.1", "shop.2", "shop.3"};
    return numbered.count(lower) != 0;
}

namespace {

// Their lines end in CR LF only: IniFile takes a lone LF or CR for part of a line.
void Checker::CheckLineEnds()
{
    for (const std::string& name : mTree.ListFiles()) {
        std::string bytes;
        if (!IsIniFileName(name) || Lower(name).rfind("licences/", 0) == 0 || !mTree.Read(name, &bytes))
            continue;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // An LF is lone when no CR stands before it, a CR when no LF follows. The first and
            // last bytes are tested separately, so that neither neighbour is read outside the
            // file.
            bool lone = (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ||
                        (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
            if (lone) {
                Report(name, "line " + std::to_string(std::count(bytes.begin(), bytes.begin() + long(i), '\n') + 1),
                       "line end is not CR LF");
                // One report per file is enough: a file saved with the wrong line ends would
                // otherwise give one for every line.
                break;
            }
        }
    }
}

// -- [Reward thresholds] --

// A lower-is-better reward (a time) earns the highest level whose threshold its value is
// within, so its thresholds must fall from level 1 to 3: rising ones would give the top level
// to every time within the largest, and two equal ones leave a level no time earns. They are
// read as the game reads them, a missing one as out of reach.
void Checker::CheckFallingRewardThresholds()
{
    IniFile* settings = mTree.Ini(kSettings);
    IniSection* rewards = settings ? ContentTree::FindSection(*settings, "Rewards") : nullptr;
    for (const RewardCounterSpec& spec : kRewardCounterSpecs) {
        if (!spec.lowerIsBetter)
            continue;
        // Made only to parse the setting, so that the thresholds tested are the ones the game's
        // own counter would hold.
        RewardCounterMin counter(spec.name);
        // Without a [Rewards] section or the key, the counter is given an empty list and the
        // comparison below judges what it makes of that.
        counter.ReadThresholds(rewards ? ContentTree::Value(*rewards, spec.key).value_or("") : "", "");
        const auto& t = counter.mThresholds;
        // Both steps must fall strictly: 3000,2000,1000 passes, while 2000,2000,1000 is reported.
        if (t[0] > t[1] && t[1] > t[2])
            continue;
        Report(kSettings, std::string("Rewards ") + spec.key,
               "lower is better, so the thresholds must fall from level 1 to 3; found " + std::to_string(t[0]) + "," +
                   std::to_string(t[1]) + "," + std::to_string(t[2]));
    }
}

// -- [Entry] --

std::vector<Problem> Checker::Run(const std::string& requiredList)
{
    std::vector<RequiredName> names;
    // Without the list the run ends with this one problem, and the cross-references are not
    // checked either.
    if (!ReadRequiredList(requiredList, &names)) {
        Report(requiredList, requiredList, "cannot read the list of required names");
        return mProblems;
    }
    // The lines are handled in the order of the list, so the problems come out in that order,
    // followed by those of the cross-references, the line ends and the reward thresholds.
    for (const RequiredName& name : names)
        Required(name.kind, name.fields);
    CrossReferences();
    CheckLineEnds();
    CheckFallingRewardThresholds();
    return mProblems;
}

} // namespace

// Makes a new `Checker` for each call, so no problems or cached tip measure carry over from one
// content tree to another.
std::vector<Problem> CheckContent(const std::string& root, const std::string& requiredList)
{
    return Checker(root).Run(requiredList);
}

// Gives one line per problem, each closed by a line end, and "" when there are none.
std::string FormatProblems(const std::vector<Problem>& problems)
{
    std::string text;
    for (const Problem& p : problems)
        text += p.file + ": " + p.name + ": " + p.what + "\n";
    return text;
}

} // namespace Mivo::ContentCheck
