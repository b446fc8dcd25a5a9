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
// The part that needs a device (the test objects, the render tests and their read-back) runs
// on the given device, or, when `mProbeProgram` names the probe program, in a process of its
// own (D3DTestProbe.h): the display does so where the device would load the machine's 3D
// driver into the game for good. Everything else runs here either way.
//
// Ownership: created and owned by the display; every device object it makes lives only
// during `Run`. Threads: main thread, under the display lock.

#include <cstdint>
#include <istream>
#include <memory>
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

    // `app` gives the settings key (below its registry key) and records the results in its
    // demos; null tests without either.
    explicit D3DTester(MivoAppBase* app = nullptr);
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;
    virtual ~D3DTester();

    // What the part of the test that needs the device found.
    struct DeviceOutcome {
        std::string failureReason;
        std::string warning; // empty: the device added none to the card lists' warning
        bool texturesA8R8G8B8 = true;
        // False when the probe gave no answer in time: the failure reason then only says why
        // this start goes without 3D, and says nothing of the device.
        bool answered = true;
    };

    // Runs the test on `device` (or restores it from the cached results) and leaves the
    // failure reason, the warning and the fresh flag set. A null device fails the test.
    // With a probe program, `device` only names the adapter: the probe makes its own. A
    // probe that does not answer in time leaves no result: the failure reason keeps 3D off
    // for this start, but nothing is stored and the result is not fresh, so the stored
    // results and the 3D choice stay as they were and the next start tests again.
    void Run(uintptr_t window, platform::Renderer3D* device);
    // Only the part that needs a device, on `device`: the test objects and the five render
    // tests. The probe program runs it and reports the outcome to `Run`.
    static DeviceOutcome TestDevice(platform::Renderer3D& device);

    const std::string& GetFailureReason() const { return mFailureReason; }
    const std::string& GetWarning() const { return mWarning; }
    bool IsFresh() const { return mFresh; }

    // Megabytes, from the application (6 and 14 by default).
    uint32_t mMinVidMemory = 6;
    uint32_t mRecVidMemory = 14;
    bool mUseCachedResults = true;
    // The probe program that tests the device in a process of its own; empty tests the
    // device given to `Run` in this process.
    std::string mProbeProgram;
    // How long `Run` waits for the probe's answer.
    uint32_t mProbeTimeoutMs;
    // The settings key of the cached results, "SOFTWARE\<application key>\Test3D"; empty
    // keeps no results.
    std::string mSettingsKey;

    // The format of the two test textures: A8R8G8B8 when the device offers it, else A4R4G4B4.
    static bool sTestTexturesA8R8G8B8;

    // Throws a `TestException` "DXError - step: error name" for a failing result.
    static void DXError(int32_t result, const char* step);
    // A pixel of a surface with these channel masks as 0xFF000000 | red | green | blue, each
    // channel moved so that its mask's highest bit lands on bit 23, 15 or 7.
    static uint32_t ExpandPixel(uint32_t pixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // Copies a locked 16- or 32-bit surface into `picture` (already sized); throws "Can't
    // test 24-bit mode." or "Invalid Color Depth" for other depths.
    static void CopySurface(const void* bits, int pitch, int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                            uint32_t blueMask, D3DTestImage& picture);
    // True when a line of the card list, without its surrounding white space, occurs in the
    // description, ignoring case; empty lines never match.
    static bool CardListMatches(std::istream& list, const std::string& description);
    // (dr)^2 + (dg)^2 + (db)^2 of two 0x..RRGGBB colours.
    static int ColorDistance(uint32_t a, uint32_t b);

    // One render test: two fills of a 64 x 64 picture drawn over each other.
    struct BlendTest {
        bool additive;
        uint32_t firstFill;
        uint32_t secondFill;
        uint32_t secondDiffuse;
        uint32_t expected;
        const char* failure;
        const char* notUniform;
    };

private:
    bool RunTests(platform::Renderer3D* device);
    bool HasEnoughVideoMemory();
    void RunDeviceTests();
    void TestDeviceHere();
    void CreateDeviceObjects();
    void RunRenderTests();
    bool TestBlend(const BlendTest& test);
    bool TestClipping();
    void BeginTestScene(bool additive);
    void EndTestScene();
    void DrawPicture(const std::vector<uint32_t>& picture, int x, int y, uint32_t diffuse);
    void UploadTile(const uint32_t* tile);
    void CopyPrimary();
    bool ReadCachedResults();
    bool ReadText(const char* name, std::string& text);
    void WriteResults();
    void ReleaseAll();
    bool IsCardSupported(const std::string& description);

    MivoAppBase* mApp;
    platform::Renderer3D* mDevice = nullptr; // the display's, borrowed
    std::unique_ptr<platform::Texture3D> mRenderSurface;
    std::unique_ptr<platform::Texture3D> mTexture1;
    std::unique_ptr<platform::Texture3D> mTexture2;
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
