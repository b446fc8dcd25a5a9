/*
 * Turns the sections of an ini file into emitters, then passes ticks, smooth moves and drawing on
 * to them. Load fills the picture maps first, then creates the items and gives them plain pointers
 * into those maps, and last makes the lines and attaches items to them. Items therefore borrow
 * both pictures and lines, which the scene must keep alive while items use them. Update runs the
 * item clocks, while UpdateSmooth carries emitters along their lines.
 */
#include "game/effects/EffectScene_t.h"

#include "framework/images/Image.h"
#include "game/effects/NamedPicture.h"
#include "game/shell/IniFile.h"
#include "platform/Debug.h"

namespace Mivo {
namespace {

constexpr float kTickSeconds = 0.01f;

bool IsItemSection(const std::string& name)
{
    return name.find("Item") != std::string::npos;
}

bool IsLineSection(const std::string& name)
{
    return name.find("Line") != std::string::npos;
}

} // namespace

EffectScene_t::~EffectScene_t()
{
    // The items still exist here, since members are destroyed after this body, and they keep
    // pointers to the freed images. An item's destructor must therefore not touch its pictures.
    FreePictures(mImages);
    FreePictures(mShapes);
}

void EffectScene_t::FreePictures(std::map<std::string, Picture>& pictures)
{
    for (auto& [name, picture] : pictures)
        if (picture.owned)
            delete picture.image;
    pictures.clear();
}

void EffectScene_t::Load(const std::string& fileName)
{
    IniFile file;
    if (!file.Load(fileName, true) || file.SectionCount() == 0) {
        platform::DebugOutput("Effects: cannot read the scene \"" + fileName + "\"\n");
        return;
    }
    Load(file);
}

void EffectScene_t::Load(IniFile& file)
{
    if (file.SectionCount() == 0)
        return;
    const IniSection& main = file.GetSection("Main");
    mX = main.GetFloat("X", 0);
    mY = main.GetFloat("Y", 0);
    mTime = main.GetFloat("Time", 2);
    mItems.clear();
    CollectPictures(file, "Image", mImages);
    CollectPictures(file, "ShapeName", mShapes);
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        if (!IsItemSection(IniFile::SectionName(it)))
            continue;
        auto item = std::make_unique<EffectItem_t>();
        item->Load(IniFile::SectionOf(it));
        // Set after the item has read its section, so the scene's values win. With the default
        // Time of 2 and a step of 0.01, a cycle comes to 200 steps.
        item->mCycleLength = mTime;
        item->mTimeStep = kTickSeconds;
        item->mX = mX;
        item->mY = mY;
        mItems.push_back(std::move(item));
    }
    for (auto& item : mItems)
        ResolveItemPictures(*item);
    LoadLines(file);
}

void EffectScene_t::CollectPictures(IniFile& file, const char* key, std::map<std::string, Picture>& pictures)
{
    std::string name;
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        IniFile::SectionOf(it).GetString(key, "", name);
        // Skipping known names also protects owned pictures kept from an earlier Load: overwriting
        // an entry would lose the pointer needed to free it.
        if (name.empty() || pictures.count(name))
            continue;
        // A name that gives no picture is kept too, so that it is looked up once.
        const NamedPicture picture = LoadNamedPicture(name);
        pictures[name] = {picture.owned, picture.image};
    }
}

void EffectScene_t::ResolveItemPictures(EffectItem_t& item) const
{
    auto image = mImages.find(item.mImageName);
    item.mImage = image != mImages.end() ? image->second.image : nullptr;
    // A width of 0 counts as no source rectangle, so the whole picture is used: one of 64 by 32
    // gives a rectangle of that size.
    if (item.mImage && item.mTextureRect.mWidth == 0) {
        item.mTextureRect.mWidth = item.mImage->GetWidth();
        item.mTextureRect.mHeight = item.mImage->GetHeight();
    }
    auto shape = mShapes.find(item.mShapeName);
    if (shape != mShapes.end())
        item.mShapeImage = shape->second.image;
}

void EffectScene_t::LoadLines(IniFile& file)
{
    ClearLines();
    std::string points;
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        if (!IsLineSection(IniFile::SectionName(it)))
            continue;
        const IniSection& section = IniFile::SectionOf(it);
        std::unique_ptr<EffectLine_t> line = MakeEffectLine(section.GetInt("Type", 0));
        if (!line)
            continue;
        section.GetString("Points", "", points);
        line->Parse(points);
        mLines.push_back(std::move(line));
    }
    // Load filled mItems with this same filter in this same order, so the index must advance for
    // every item section, even one that follows no line.
    size_t index = 0;
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        if (!IsItemSection(IniFile::SectionName(it)))
            continue;
        const IniSection& section = IniFile::SectionOf(it);
        EffectItem_t& item = *mItems[index++];
        const int lineIndex = section.GetInt("LineIndex", -1);
        if (lineIndex >= 0 && size_t(lineIndex) < mLines.size()) {
            item.mMoveParticles = section.GetInt("TrMoveItems", 0) == 1;
            item.mLine = mLines[size_t(lineIndex)].get();
        }
    }
}

void EffectScene_t::SetPosition(float x, float y)
{
    for (auto& item : mItems)
        item->Restart(x, y);
}

void EffectScene_t::MoveTo(float x, float y, bool moveParticles)
{
    for (auto& item : mItems)
        item->SetPosition(x, y, moveParticles);
}

void EffectScene_t::ClearLines()
{
    // Items hold plain pointers to the lines, so they are detached before the lines go.
    for (auto& item : mItems)
        item->mLine = nullptr;
    mLines.clear();
}

void EffectScene_t::UpdateSmooth(float frameTime)
{
    for (auto& item : mItems) {
        if (EffectLine_t* line = item->mLine) {
            const float r = item->CycleFraction();
            // Items can share a line, so the fraction is compared with the line's last one. The
            // speed is set first because the new placement uses it.
            if (r != line->mLastParam) {
                line->mSpeed = item->mGraphs[GRAPH_TRAJECTORY_SPEED].Evaluate(r);
                line->Place(r, true);
            }
            item->SetPosition(float(line->mX), float(line->mY), item->mMoveParticles);
        }
        item->UpdateSmooth(frameTime);
    }
}

bool EffectScene_t::Update()
{
    bool done = true;
    for (auto& item : mItems) {
        // Each item ticks even when an earlier one is unfinished.
        item->Update();
        done = done && item->IsDone();
    }
    mDone = done;
    return mDone;
}

void EffectScene_t::Draw(Graphics& g)
{
    for (auto& item : mItems)
        item->Draw(g);
}

} // namespace Mivo
