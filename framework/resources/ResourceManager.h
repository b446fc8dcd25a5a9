#pragma once
// The resource manager: the images, sounds and fonts of the resource manifest
// ("properties\resources.xml"), by id and by group.
//
// Reading the manifest only records what each resource is; its object (a shared image, a
// sound id, a font) exists from the time its group, or a first request, loads it until its
// group is freed. Groups load whole (`LoadGroup`) or one resource per call (`BeginGroupLoad`,
// then `LoadNextInGroup` until it returns false), which lets a loading thread count progress
// against `CountGroupResources`. The `Require...` lookups throw `ResourceManagerException`
// for a resource that is unknown or not loaded.
//
// Errors: only the first error since the last clear is kept (`GetFailureText`); while the
// manifest is read it carries " on Line <n>" and " in File '<name>'". `LoadGroup` and
// `BeginGroupLoad` clear it.
//
// Ownership: the manager owns every record and every loaded object; handed-out pointers stay
// valid until the resource's group is freed, `DeleteImage` or the manager's destruction.
// Threads: no lock. The manifest is read on the main thread; a group may then be loaded on
// the loading thread while the main thread leaves that group alone.

#include "framework/images/ImageAnimation.h"
#include "framework/images/SharedImage.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Mivo {

class Font;
class Image;
class MemoryImage;
class MivoAppBase;
class ResourceHost;
class SoundManager;
class XMLParser;
struct XMLElement;

// Thrown by the lookups that must succeed; carries the manager's error text.
class ResourceManagerException : public std::runtime_error {
public:
    explicit ResourceManagerException(const std::string& text) : std::runtime_error(text) {}
};

// Orders group names ignoring ASCII case.
struct ResourceGroupLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ResourceManager {
public:
    enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

    struct BaseRes {
        virtual ~BaseRes() = default;
        // Drops the loaded object; the record stays registered and can be loaded again.
        virtual void FreeResource() {}
        virtual bool IsLoaded() const = 0;

        ResType mType = ResType_Image;
        std::string mId;
        std::string mResGroup; // empty for registered images
        std::string mPath;     // a file, or a form beginning with '!'
        bool mFromProgram = false;
    };

    struct ImageRes : BaseRes {
        ImageRes() { mType = ResType_Image; }
        void FreeResource() override { mImage.Release(); }
        bool IsLoaded() const override { return mImage.GetImage() != nullptr; }

        SharedImageHandle mImage;
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinimizeSubdivisions = false;
        int mRows = 1; // at least 1
        int mCols = 1; // at least 1
        uint32_t mAlphaColor = 0xFFFFFF;
        ImageAnimation mAnimation;
    };

    struct SoundRes : BaseRes {
        SoundRes() { mType = ResType_Sound; }
        void FreeResource() override;
        bool IsLoaded() const override { return mSoundId != -1; }

        int mSoundId = -1;
        double mVolume = -1; // below 0: the sound manager's default
        int mPanning = 0;    // 0: the sound manager's default
        SoundManager* mSoundManager = nullptr; // the one the sound was loaded into
    };

    struct FontRes : BaseRes {
        FontRes() { mType = ResType_Font; }
        ~FontRes() override { FontRes::FreeResource(); }
        void FreeResource() override;
        bool IsLoaded() const override { return mFont != nullptr; }

        Font* mFont = nullptr;          // owned
        MemoryImage* mImage = nullptr;  // owned; the picture of a font made from an image
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = -1;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;

    // With a null host the manager serves itself (see ResourceHost.h); a given host is
    // borrowed and must outlive the manager.
    explicit ResourceManager(MivoAppBase* app, ResourceHost* host = nullptr);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // -- The manifest (ResourceManager.cpp) --

    // Reads a manifest; true when no error was recorded. Records read before an error stay.
    bool LoadManifest(const std::string& fileName);

    // -- Loading and freeing (ResourceManagerLoad.cpp) --

    // Loads every resource of the group not yet loaded; false on the first failure.
    virtual bool LoadGroup(const std::string& group);
    // Clears the error and starts the group at its first resource; an unknown group is empty.
    virtual void BeginGroupLoad(const std::string& group);
    // Loads the next resource of the group that is neither loaded nor the program's: true
    // when one was loaded; false at the group's end or on a failure (`HasFailed`), and until
    // the next `BeginGroupLoad` after one.
    virtual bool LoadNextInGroup();
    // With a group name, the group's resources that the program does not supply; with an
    // empty name, every record.
    int CountGroupResources(const std::string& group);
    // Frees the objects of the group's resources (every resource with an empty name).
    virtual void FreeGroup(const std::string& group);

    // -- Lookups (ResourceManagerLoad.cpp) --

    // The image, loaded on first use; empty or null when the id is unknown, the program
    // supplies it, or it cannot be loaded (the error is recorded).
    SharedImageHandle FindImageHandle(const std::string& id);
    Image* FindImage(const std::string& id);
    // The loaded font, or null; nothing is loaded here.
    Font* GetFont(const std::string& id);
    bool HasImage(const std::string& id) const;
    // Frees the image; the next `FindImage` loads it again.
    void DeleteImage(const std::string& id);
    // Registers the picture `path` under the id `path`, outside every group, with flags found
    // in `flags` by substring ("nopal", "a4r4g4b4", "a8r8g8b8", "ddsurface", "minsubdivide",
    // "nobits", "nobits3d", "nobits2d"). A path already registered is left as it is. True.
    bool RegisterImage(const std::string& path, const std::string& alphaImagePath, const std::string& flags);

    // Loaded objects, or `Fail` with "... resource not found: <id>" and a throw.
    virtual SharedImageHandle RequireImage(const std::string& id);
    virtual int RequireSound(const std::string& id);
    virtual Font* RequireFont(const std::string& id);

    // -- Errors --

    // Records `text` unless an error is already recorded; always false.
    bool Fail(const std::string& text);
    bool HasFailed() const { return mHasFailed; }
    std::string GetFailureText() const { return mError; }

protected:
    // Manifest reading; each returns false after recording an error.
    virtual bool ParseCommonAttributes(XMLElement* element, std::unique_ptr<BaseRes> record, ResMap& map);
    virtual bool ParseSoundAttributes(XMLElement* element);
    virtual bool ParseImageAttributes(XMLElement* element);
    virtual bool ParseFontAttributes(XMLElement* element);
    virtual bool ParseDefaultsElement(XMLElement* element);
    virtual bool ParseGroup();
    bool ParseManifest();

    virtual void FreeResourceMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* record);
    virtual bool LoadFontResource(FontRes* record);
    virtual bool LoadSoundResource(SoundRes* record);
    // Called after every successful load.
    virtual void OnResourceLoaded(BaseRes* record) { (void)record; }

    bool ApplyAlphaImage(ImageRes* record, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);

    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser; // while a manifest is read
    std::string mError;
    bool mHasFailed = false;
    MivoAppBase* mApp;
    ResourceHost* mHost;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    std::map<std::string, ResList, ResourceGroupLess> mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    ResList::iterator mCurResGroupListItr;

private:
    bool LoadResource(BaseRes* record);
    bool ReadNextElement(XMLElement* element);

    std::unique_ptr<ResourceHost> mOwnHost;
};

} // namespace Mivo
