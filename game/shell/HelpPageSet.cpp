/*
 * Reads the help pages from a text data file and draws the current one. Load takes the page count
 * from the main section and builds each page from its numbered text and image values, skipping
 * those with too few fields. NextPage moves the index, which may run past the end, and Draw then
 * paints nothing. Captions are looked up and the player's name filled in at each draw, so the
 * pages hold only keys.
 */
#include "game/shell/HelpPageSet.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "game/meta/UserManager.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/IniFile.h"
#include "game/shell/PageScriptInternal.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"

#include <cstdio>
#include <cstdlib>

namespace Mivo {

namespace {

std::wstring CurrentPlayerName()
{
    // Without a current user the name is empty, and "%s" simply vanishes from the text.
    UserManager& users = UserManager::Instance();
    const UserRecord* user = users.GetUser(users.GetCurrentIndex());
    return user != nullptr ? user->name : std::wstring();
}

} // namespace

void HelpPageSet::Load(const std::string& path)
{
    mCurrentPage = 0;
    IniFile file;
    file.Load(path);
    // The section count is tested first because GetSection would add an empty "Main" to a file
    // that gave nothing.
    const int count = file.SectionCount() > 0 ? file.GetSection("Main").GetInt("PagesCount", 0) : 0;
    for (int i = 0; i < count; ++i) {
        auto page = std::make_unique<HelpPage>();
        // A missing section comes back empty, so its page is still added, blank, and the number of
        // pages added matches PagesCount.
        const IniSection& section = file.GetSection("Page" + std::to_string(i));
        ReadTexts(section, *page);
        ReadImages(section, *page);
        mPages.push_back(std::move(page));
    }
}

void HelpPageSet::ReadTexts(const IniSection& section, HelpPage& page)
{
    for (const std::string& value : NumberedValues(section, "Text")) {
        const std::vector<std::string> fields = SplitFields(value, ',');
        // Only this entry is dropped; the ones after it are still read.
        if (fields.size() < 7)
            continue;
        HelpText text;
        text.mBox = Rect(FieldToInt(fields[0]), FieldToInt(fields[1]),
                         FieldToInt(fields[2]), FieldToInt(fields[3]));
        text.mKey = fields[4];
        // "FF8000" becomes 0x00FF8000, whose alpha of 0 counts as opaque. The step through
        // uint32_t keeps the low 32 bits, so "FFFF0000" fits as a negative int.
        text.mColor = Color(int(uint32_t(std::strtoul(fields[5].c_str(), nullptr, 16))));
        text.mJustification = FieldToInt(fields[6]);
        // Without an eighth field the font stays null, and Draw picks the default.
        if (fields.size() > 7)
            text.mFont = GetResourceById(GetResourceIdByName(fields[7])).font;
        page.mTexts.push_back(text);
    }
}

void HelpPageSet::ReadImages(const IniSection& section, HelpPage& page)
{
    for (const std::string& value : NumberedValues(section, "Image")) {
        const std::vector<std::string> fields = SplitFields(value, ',');
        if (fields.size() < 3)
            continue;
        auto sprite = std::make_unique<Sprite>();
        // The field is tried as a resource id first; RESOURCE_ID_MAX means no such id, and the
        // field is then taken as a picture path.
        const int id = GetResourceIdByName(fields[2]);
        if (id != RESOURCE_ID_MAX)
            sprite->SetImagePtr(GetResourceById(id).image);
        else
            sprite->SetImage(fields[2]);
        if (sprite->mImage == nullptr)
            NoteContentMiss("picture", fields[2]);
        if (fields.size() > 3) {
            // Semicolons, since commas already part the outer fields: "0;0;64;32" is one field
            // with four numbers. With any other count the sprite keeps its source rectangle.
            const std::vector<std::string> rect = SplitFields(fields[3], ';');
            if (rect.size() == 4)
                sprite->mSourceRect = Rect(FieldToInt(rect[0]), FieldToInt(rect[1]),
                                           FieldToInt(rect[2]), FieldToInt(rect[3]));
        }
        sprite->mX = float(FieldToInt(fields[0]));
        sprite->mY = float(FieldToInt(fields[1]));
        page.mSprites.push_back(std::move(sprite));
    }
}

bool HelpPageSet::NextPage()
{
    // The index moves even when no page is left, so further calls keep returning false. With 2
    // pages, the first call gives 1 and true, the second 2 and false.
    ++mCurrentPage;
    if (mCurrentPage < GetPageCount())
        return true;
    mFinished = true;
    return false;
}

void HelpPageSet::Draw(Graphics& g) const
{
    // Covers an empty set as well as an index that NextPage has moved past the end.
    if (mCurrentPage < 0 || mCurrentPage >= GetPageCount())
        return;
    const HelpPage& page = *mPages[size_t(mCurrentPage)];
    const std::wstring name = CurrentPlayerName();
    for (const HelpText& text : page.mTexts) {
        g.SetFont(text.mFont != nullptr ? text.mFont : Res::FONT_DEFAULT);
        g.SetColor(text.mColor);
        g.DrawWrappedText(text.mBox, FillPlayerName(Termins::Instance().Lookup(text.mKey), name), -1,
                          text.mJustification);
    }
    for (const auto& sprite : page.mSprites)
        sprite->Draw(g, 255);
}

std::wstring HelpPageSet::FillPlayerName(const std::wstring& text, const std::wstring& name)
{
    return FillField(text, L's', name);
}

} // namespace Mivo
