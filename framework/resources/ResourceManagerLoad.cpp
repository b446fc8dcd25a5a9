// Loading, freeing and looking up the resources the manifest or `RegisterImage` recorded.

#include "framework/resources/ResourceManager.h"

#include "framework/graphics/ImageFont.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"
#include "framework/resources/ResourceHost.h"
#include "framework/sound/SoundManager.h"

namespace Mivo {
namespace {

constexpr uint32_t kDefaultAlphaColor = 0xFFFFFF;

// Copies the low byte (blue) of each `alpha` pixel into the alpha byte of the `width` x
// `height` block of `pixels` (row length `stride`) whose top-left pixel is `first`.
void CopyAlpha(uint32_t* pixels, int stride, int first, const ImageLib::Image& alpha)
{
    // Nothing here checks bounds, so the caller must make sure the block fits. The shift keeps
    // only the low byte: pixel 0x00123456 with alpha pixel 0xFF808080 becomes 0x80123456.
    for (int y = 0; y < alpha.mHeight; ++y) {
        uint32_t* row = pixels + first + static_cast<ptrdiff_t>(y) * stride;
        const uint32_t* from = alpha.mBits + static_cast<ptrdiff_t>(y) * alpha.mWidth;
        for (int x = 0; x < alpha.mWidth; ++x)
            row[x] = (row[x] & 0x00FFFFFF) | (from[x] << 24);
    }
}

// The tags of an image font's "tags" attribute.
std::vector<std::string> SplitTags(const std::string& text)
{
    std::vector<std::string> tags;
    size_t start = 0;
    while ((start = text.find_first_not_of(", \t\r\n", start)) != std::string::npos) {
        // For a tag that ends the text `end` is npos: substr takes the rest, and the next search
        // from npos ends the loop.
        size_t end = text.find_first_of(", \t\r\n", start);
        tags.push_back(text.substr(start, end - start));
        start = end;
    }
    return tags;
}

} // namespace

// ---- Records ----

void ResourceManager::SoundRes::FreeResource()
{
    if (mSoundId != -1 && mSoundManager)
        mSoundManager->ReleaseSound(static_cast<unsigned>(mSoundId));
    mSoundId = -1;
}

void ResourceManager::FontRes::FreeResource()
{
    // The font may draw from the picture, so it goes first.
    delete mFont;
    mFont = nullptr;
    delete mImage;
    mImage = nullptr;
}

// ---- Groups ----

bool ResourceManager::LoadGroup(const std::string& group)
{
    // LoadNextInGroup returns false both at the end of the list and on failure, so the result
    // comes from mHasFailed. A group without records succeeds.
    BeginGroupLoad(group);
    while (LoadNextInGroup()) {
    }
    return !mHasFailed;
}

// Must run before LoadNextInGroup: it clears the last error and rewinds to the start of the group.
// It also serves to resume after a failure, since records that are already loaded get skipped. For
// an unknown group operator[] adds an empty list.
void ResourceManager::BeginGroupLoad(const std::string& group)
{
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupListItr = mCurResGroupList->begin();
}

// Loads at most one record per call. False means either that nothing is left or that a load
// failed; mHasFailed tells which.
bool ResourceManager::LoadNextInGroup()
{
    if (mHasFailed || !mCurResGroupList)
        return false;
    while (mCurResGroupListItr != mCurResGroupList->end()) {
        BaseRes* record = *mCurResGroupListItr++;
        if (!record->mFromProgram && !record->IsLoaded())
            return LoadResource(record);
    }
    return false;
}

bool ResourceManager::LoadResource(BaseRes* record)
{
    switch (record->mType) {
    case ResType_Image: return LoadImageResource(static_cast<ImageRes*>(record));
    case ResType_Sound: return LoadSoundResource(static_cast<SoundRes*>(record));
    case ResType_Font: return LoadFontResource(static_cast<FontRes*>(record));
    }
    return false;
}

// A named group leaves out mFromProgram records, as LoadNextInGroup does, but includes those
// already loaded: five records, one of them from the program, give 4. An empty name counts all
// three maps in full.
int ResourceManager::CountGroupResources(const std::string& group)
{
    int count = 0;
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (const auto& [id, record] : *map)
            if (group.empty() || (record->mResGroup == group && !record->mFromProgram))
                ++count;
    return count;
}

void ResourceManager::FreeGroup(const std::string& group)
{
    FreeResourceMap(mImageMap, group);
    FreeResourceMap(mSoundMap, group);
    FreeResourceMap(mFontMap, group);
}

// Frees the resources but keeps the records, so they can be loaded again later. Unlike loading by
// group, this does not skip mFromProgram records.
void ResourceManager::FreeResourceMap(ResMap& map, const std::string& group)
{
    for (auto& [id, record] : map)
        if (group.empty() || record->mResGroup == group)
            record->FreeResource();
}

// ---- Loading one resource ----

bool ResourceManager::LoadImageResource(ImageRes* record)
{
    bool created = false;
    SharedImageHandle handle = mHost->AcquireSharedImage(record->mPath, record->mVariant, record->mAlphaColor, &created);
    Image* image = handle.GetImage();
    if (!image)
        return Fail("Failed to load image: " + record->mPath);
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    // Alpha is merged only into a picture this call created; one that was already shared is taken
    // as it is.
    if (created && memoryImage) {
        if (!record->mAlphaImage.empty() && !ApplyAlphaImage(record, memoryImage))
            return false;
        if (!record->mAlphaGridImage.empty() && !ApplyAlphaGrid(record, memoryImage))
            return false;
    }
    // Stored only after the alpha steps, so a failure there leaves the record without this
    // picture.
    record->mImage = handle;

    if (memoryImage) {
        // Must follow the alpha merge, which rewrites the alpha bytes, and come before the
        // mHasAlpha test below.
        memoryImage->UpdateAlphaFlags();
        // The picture may be shared with other records: mReleaseBits is set afresh by each load,
        // while the texture flags below add up.
        memoryImage->mReleaseBits = record->mPurgeBits;
        // Without display surfaces an opaque picture only gives up its pixels.
        if (record->mDDSurface && !memoryImage->mHasAlpha)
            memoryImage->mReleaseBits = true;
        if (record->mPalletize)
            memoryImage->ConvertToPalette();
        if (record->mA4R4G4B4)
            memoryImage->mTextureFlags |= TEXTURE_A4R4G4B4;
        if (record->mA8R8G8B8)
            memoryImage->mTextureFlags |= TEXTURE_A8R8G8B8;
        if (record->mMinimizeSubdivisions)
            memoryImage->mTextureFlags |= TEXTURE_MIN_SUBDIVIDE;
    }
    if (record->mAnimation.mType != ANIM_NONE)
        image->mAnimation = std::make_unique<ImageAnimation>(record->mAnimation);
    image->mRows = record->mRows;
    image->mColumns = record->mCols;
    // The pixels go last, because the alpha check and the palette conversion above work on them.
    if (memoryImage && memoryImage->mReleaseBits)
        memoryImage->ReleasePixels();
    OnResourceLoaded(record);
    return true;
}

bool ResourceManager::ApplyAlphaImage(ImageRes* record, MemoryImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha = ImageLib::LoadImageByExtension(record->mAlphaImage, true, kDefaultAlphaColor);
    if (!alpha)
        return Fail("Failed to load image: " + record->mAlphaImage);
    // CopyAlpha trusts the alpha picture's size, so a larger one would write outside the rows or
    // the buffer.
    if (alpha->mWidth != image->mWidth || alpha->mHeight != image->mHeight)
        return Fail("AlphaImage size mismatch between " + record->mPath + " and " + record->mAlphaImage);
    CopyAlpha(image->GetPixels(), image->mWidth, 0, *alpha);
    image->MarkPixelsChanged();
    return true;
}

bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha =
        ImageLib::LoadImageByExtension(record->mAlphaGridImage, true, kDefaultAlphaColor);
    if (!alpha)
        return Fail("Failed to load image: " + record->mAlphaGridImage);
    // The division drops a remainder: a picture 130 wide with 4 columns has 32-pixel cells, and
    // its last 2 pixel columns keep their alpha. mCols and mRows must not be zero.
    int celWidth = image->mWidth / record->mCols;
    int celHeight = image->mHeight / record->mRows;
    if (alpha->mWidth != celWidth || alpha->mHeight != celHeight)
        return Fail("GridAlphaImage size mismatch between " + record->mPath + " and " + record->mAlphaGridImage);
    uint32_t* pixels = image->GetPixels();
    // Each cell gets the same alpha picture. In an image 128 wide with 32 x 32 cells, row 1,
    // column 2 starts at pixel 1 * 32 * 128 + 2 * 32 = 4160.
    for (int row = 0; row < record->mRows; ++row)
        for (int col = 0; col < record->mCols; ++col)
            CopyAlpha(pixels, image->mWidth, row * celHeight * image->mWidth + col * celWidth, *alpha);
    image->MarkPixelsChanged();
    return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* record)
{
    SoundManager* sounds = mHost->GetSoundManager();
    int id = sounds ? sounds->FindUnusedSoundId() : -1;
    if (id == -1)
        return Fail("Out of free sound ids");
    if (!sounds->LoadSound(static_cast<unsigned>(id), record->mPath))
        return Fail("Failed to load sound: " + record->mPath);
    // A negative volume means none was given, while 0 is passed on as a real volume. For panning,
    // 0 is the value that is not passed on.
    if (record->mVolume >= 0)
        sounds->SetDefaultVolume(static_cast<unsigned>(id), record->mVolume);
    if (record->mPanning != 0)
        sounds->SetDefaultPan(static_cast<unsigned>(id), record->mPanning);
    // Set only once the sound has loaded. FreeResource needs both the id and its manager to
    // release the sound.
    record->mSoundId = id;
    record->mSoundManager = sounds;
    OnResourceLoaded(record);
    return true;
}

// Tries the font's sources in a fixed order: a system font, an image font with its own picture, a
// copy of another font, and last an image font from mPath alone. So mSysFont wins even when a
// picture path is set.
bool ResourceManager::LoadFontResource(FontRes* record)
{
    static const std::string kRefPrefix = "!ref:";
    Font* font = nullptr;
    if (record->mSysFont) {
        auto* sysFont = new SysFont(record->mPath, record->mSize, record->mBold, record->mItalic, record->mUnderline);
        sysFont->mDrawShadow = record->mShadow;
        font = sysFont;
    } else if (!record->mImagePath.empty()) {
        std::unique_ptr<MemoryImage> picture = mHost->GetImage(record->mImagePath);
        if (!picture)
            return Fail("Failed to load image: " + record->mImagePath);
        // An earlier failed attempt can leave a picture here, since the error path below deletes
        // only the font. The record owns the picture.
        delete record->mImage;
        record->mImage = picture.release();
        font = new ImageFont(record->mImage, record->mPath);
    } else if (record->mPath.starts_with(kRefPrefix)) {
        // "!ref:Title" gives "Title". GetFont loads nothing, so the other font must be loaded
        // already, for example by standing earlier in the group's list.
        std::string refId = record->mPath.substr(kRefPrefix.size());
        Font* original = GetFont(refId);
        if (!original)
            return Fail("Ref font not found: " + refId);
        font = original->Duplicate();
    } else {
        font = new ImageFont(static_cast<FontHost*>(nullptr), record->mPath);
    }

    if (auto* imageFont = dynamic_cast<ImageFont*>(font)) {
        if (!imageFont->IsLoaded()) {
            delete font;
            return Fail("Failed to load font: " + record->mPath);
        }
        std::vector<std::string> tags = SplitTags(record->mTags);
        for (const std::string& tag : tags)
            imageFont->AddTag(tag);
        // Runs once, after all the tags are in.
        if (!tags.empty())
            imageFont->EnsureActiveLayers();
    }
    record->mFont = font;
    OnResourceLoaded(record);
    return true;
}

// ---- Lookups ----

SharedImageHandle ResourceManager::FindImageHandle(const std::string& id)
{
    // Loads the picture on first use. An unknown id, an mFromProgram record and a failed load all
    // give an empty handle.
    auto it = mImageMap.find(id);
    if (it == mImageMap.end() || it->second->mFromProgram)
        return {};
    auto* record = static_cast<ImageRes*>(it->second.get());
    if (!record->IsLoaded() && !LoadImageResource(record))
        return {};
    return record->mImage;
}

Image* ResourceManager::FindImage(const std::string& id)
{
    // The temporary handle ends with this statement; the record's own handle keeps the picture, so
    // the pointer must not be used after the resource is freed.
    return FindImageHandle(id).GetImage();
}

Font* ResourceManager::GetFont(const std::string& id)
{
    auto it = mFontMap.find(id);
    return it == mFontMap.end() ? nullptr : static_cast<FontRes*>(it->second.get())->mFont;
}

bool ResourceManager::HasImage(const std::string& id) const
{
    return mImageMap.count(id) != 0;
}

void ResourceManager::DeleteImage(const std::string& id)
{
    // The record stays, so HasImage still finds the id and a later FindImage can load the picture
    // again.
    auto it = mImageMap.find(id);
    if (it != mImageMap.end())
        it->second->FreeResource();
}

bool ResourceManager::RegisterImage(const std::string& path, const std::string& alphaImagePath,
                                    const std::string& flags)
{
    // The path serves as the id. Registering it again changes nothing: the first alpha path and
    // flags stand.
    if (mImageMap.count(path))
        return true;
    auto record = std::make_unique<ImageRes>();
    record->mId = path;
    record->mPath = path;
    record->mAlphaImage = alphaImagePath;
    auto has = [&flags](const char* word) { return flags.find(word) != std::string::npos; };
    // The palette is on unless "nopal" appears; the other options are off unless named. The search
    // is case-sensitive.
    record->mPalletize = !has("nopal");
    record->mA4R4G4B4 = has("a4r4g4b4");
    record->mA8R8G8B8 = has("a8r8g8b8");
    record->mDDSurface = has("ddsurface");
    record->mMinimizeSubdivisions = has("minsubdivide");
    // "nobits" is also found inside "nobits3d" and "nobits2d".
    record->mPurgeBits = has("nobits") || (mHost->IsHardwareRendering() ? has("nobits3d") : has("nobits2d"));
    // Nothing is loaded yet, and the record joins no group list: the first FindImageHandle call
    // for this path loads the picture.
    mImageMap.emplace(path, std::move(record));
    return true;
}

SharedImageHandle ResourceManager::RequireImage(const std::string& id)
{
    // Unlike FindImageHandle this never loads: a known but unloaded image throws just like an
    // unknown id. mFromProgram records are accepted here.
    auto it = mImageMap.find(id);
    if (it != mImageMap.end() && it->second->IsLoaded())
        return static_cast<ImageRes*>(it->second.get())->mImage;
    Fail("Image resource not found: " + id);
    throw ResourceManagerException(mError);
}

int ResourceManager::RequireSound(const std::string& id)
{
    auto it = mSoundMap.find(id);
    if (it != mSoundMap.end() && it->second->IsLoaded())
        return static_cast<SoundRes*>(it->second.get())->mSoundId;
    Fail("Sound resource not found: " + id);
    throw ResourceManagerException(mError);
}

Font* ResourceManager::RequireFont(const std::string& id)
{
    auto it = mFontMap.find(id);
    if (it != mFontMap.end() && it->second->IsLoaded())
        return static_cast<FontRes*>(it->second.get())->mFont;
    Fail("Font resource not found: " + id);
    throw ResourceManagerException(mError);
}

} // namespace Mivo
