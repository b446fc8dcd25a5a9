#pragma once
// A parsed font description: the layers of an image font with their glyphs, the char map,
// the default point size and the pictures the description loaded. Filled once, either from
// a description file (`Load`: one command per statement, see the command table in
// FontDataCommands.cpp) or from a picture and a legacy width file (`LoadLegacyWidths`).
//
// Ownership: the font data owns its layers, its defines and the pictures it loaded; a
// picture handed to `LoadLegacyWidths` stays the caller's. Image fonts share one font data
// through `AddRef` / `Release`, which may be called from any thread. Loading happens on one
// thread (the main or the loading thread) before the data is shared.

#include "framework/graphics/DescParserW.h"
#include "framework/graphics/FontLayer.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class FontHost;
class Image;

class FontData : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Reads a description file. False when already loaded; otherwise true, with
    // `IsLoaded` telling whether every command succeeded. A null host uses the default.
    bool Load(FontHost* host, const std::string& fontDescFileName);
    // One layer from `image` (not owned) with its glyphs side by side, as the width file
    // says. False when already loaded, or when the file cannot be opened or is malformed.
    bool LoadLegacyWidths(Image* image, const std::string& widthsFileName);

    // Reports through the host (when there is one): file, message, line and command text.
    bool Error(const std::wstring& message) override;
    bool RunCommand(const ListDataElement& params) override;
    // The named layer; false (and null) for a list, "Undefined Layer" for an unknown name.
    bool GetLayerParam(const DataElement& param, FontLayer** layer);

    bool IsLoaded() const { return mInitialized; }
    // The host pictures are loaded and errors shown through; null for legacy fonts.
    FontHost* GetHost() const { return mApp; }

    // Image fonts sharing this data. `Release` returns true when the caller dropped the
    // last reference and must delete the data.
    void AddRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    bool Release() { return mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int GetRefCount() const { return mRefCount.load(); }

    bool mInitialized = false;
    std::atomic<int> mRefCount{0};
    FontHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    uint8_t mCharMap[256];
    std::map<std::string, std::unique_ptr<Image>> mImageMap;
    std::vector<std::unique_ptr<FontLayer>> mFontLayerList;
    std::map<std::wstring, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;
};

} // namespace Mivo
