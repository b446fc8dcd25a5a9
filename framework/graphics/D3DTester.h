#pragma once
// The start-up 3D test: decides once per display whether the 3D device can be trusted.
//
// It identifies the adapter, checks its video memory, compares its description with the
// lists of rejected ("vhwb.dat") and accepted ("vhw.dat") cards in the working folder, makes
// a small device of its own and renders five test pictures whose pixels it reads back. The
// outcome is a failure reason (3D must not be used), a warning (3D is doubtful) and whether
// the result is fresh. Results are kept in the settings key "Test3D" below the
// application's key, so a later start on the same adapter with the same video-memory limits
// reuses a passed result instead of testing again.
//
// Ownership: created and owned by the display; every device object it makes lives only
// during `Run`. Threads: main thread, under the display lock.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class Renderer3D;
class Texture3D;
}

namespace Mivo {

class MivoAppBase;

// A copy of the test's render surface as 0xAARRGGBB words.
class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;
    // Frees the pixels and allocates width x height when both are positive, else stays empty.
    void Resize(int width, int height);

    std::vector<uint32_t> mBits;
    int mWidth = 0;
    int mHeight = 0;
};

class D3DTester {
public:
    // The text of a failed test step; it becomes the failure reason.
    class TestException : public std::exception {
    public:
        explicit TestException(std::string text) : mText(std::move(text)) {}
        const char* what() const noexcept override { return mText.c_str(); }

    private:
        std::string mText;
    };

    // `app` gives the settings key, the demo hooks and is where the results are recorded;
    // null tests without either (no cache, no demo).
    explicit D3DTester(MivoAppBase* app = nullptr);
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;
    virtual ~D3DTester();

    // Runs the test on `device` (or restores it from the cached results) and leaves the
    // failure reason, the warning and the fresh flag set. A null device fails the test.
    void Run(uintptr_t window, platform::Renderer3D* device);

    const std::string& GetFailureReason() const { return mFailureReason; }
    const std::string& GetWarning() const { return mWarning; }
    bool IsFresh() const { return mFresh; }

    // Megabytes, from the application (6 and 14 by default).
    uint32_t mMinVidMemory = 6;
    uint32_t mRecVidMemory = 14;
    bool mUseCachedResults = true;

    // The format of the two test textures: A8R8G8B8 when the device offers it, else A4R4G4B4.
    static bool sTestTexturesA8R8G8B8;

    // Throws a `TestException` "DXError - step: error name" for a failing result.
    static void DXError(int32_t result, const char* step);
    // The read-back pixel of a 16- or 32-bit surface with the given masks as 0xFFRRGGBB.
    static uint32_t ExpandPixel(uint32_t pixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // (dr)^2 + (dg)^2 + (db)^2 of two 0x..RRGGBB colours.
    static int ColorDistance(uint32_t a, uint32_t b);

private:
    bool RunTests(uintptr_t window, platform::Renderer3D* device);
    void RunRenderTests();
    bool ReadCachedResults();
    void WriteResults();
    void ReleaseAll();
    bool IsCardSupported(const std::string& description);
    std::string SettingsKey() const;

    MivoAppBase* mApp;
    platform::Renderer3D* mDevice = nullptr;
    platform::Texture3D* mRenderSurface = nullptr;
    platform::Texture3D* mTexture1 = nullptr;
    platform::Texture3D* mTexture2 = nullptr;
    bool mHaveKey = false;
    uint8_t mAdapterGuid[16] = {};
    std::string mDriver;
    std::string mDescription;
    D3DTestImage mPicture;
    std::string mFailureReason;
    std::string mWarning;
    bool mWriteResults = false;
    bool mFresh = false;
    int mDriverYear = 0;
};

} // namespace Mivo
