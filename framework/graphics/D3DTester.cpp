/*
 * Decides at start-up whether the 3D device is fit for use, leaving a failure reason (empty for a
 * pass), a warning and a fresh flag. `Run` first lets `RunTests` settle what needs no drawing:
 * video memory, stored results and card lists. If that leaves the question open, `RunDeviceTests`
 * has the device part done by the probe or in this process, where small textured squares are drawn
 * into an off-screen target, read back and compared with expected colours. Failing device steps
 * travel as `TestException` up to the test that made them. Results are stored before `ReleaseAll`,
 * which forgets the settings key.
 */
#include "framework/graphics/D3DTester.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/DirectXErrors.h"
#include "framework/graphics/D3DTestProbe.h"
#include "platform/DisplaySurface.h"
#include "platform/File.h"
#include "platform/Renderer3D.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <sstream>

namespace Mivo {

namespace {

// Stored with the results; `ReadCachedResults` ignores a store with another number, so raising it
// makes each machine test again.
constexpr uint32_t kResultsVersion = 2;
constexpr int kRenderSurfaceSize = 100;
constexpr int kTileSize = 64;
constexpr int kCheckedSize = 10;
// A sum of squared channel differences: 16 off in all three channels is 3 * 256 = 768 and still
// passes, as does 27 off in a single channel (729), while 28 (784) fails.
constexpr int kMaxDistance = 768;
constexpr size_t kMaxCachedText = 4096;
constexpr size_t kMaxListLine = 3999;

// Each row is drawn as `firstFill` over black, then `secondFill` tinted by `secondDiffuse`. In the
// first, red at alpha 0x80 over blue leaves about half of both, 0x7F007F. In the third, 0x80
// scaled by alpha 0x80 is about 0x40, and added to 0x40 gives 0x80.
const D3DTester::BlendTest kBlendTests[] = {
    {false, 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0x7F007F, "Alpha blend Not Supported",
     "Alpha blend test not uniform."},
    // The device's additive mode scales by the source alpha; with opaque fills that is the
    // plain sum the test is after.
    {true, 0xFF404040, 0xFF404040, 0xFFFFFFFF, 0x808080, "Additive blend not supported.",
     "Additive blend test not uniform."},
    {true, 0xFF404040, 0x80808080, 0xFFFFFFFF, 0x808080, "AlphaAdd blend not supported.",
     "AlphaAdd blend test not uniform."},
    {false, 0xFF0000FF, 0xFFFF0000, 0x80FFFFFF, 0x7F007F, "AlphaModulated blend not supported.",
     "AlphaModulated blend test not uniform."},
};

std::string Lower(std::string text)
{
    // The parameter is an unsigned char because `tolower` is undefined for negative values, which
    // a plain char above 0x7F may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// 1 = a line of the list occurs in the description, 0 = none does, -1 = the list cannot be
// opened.
int ListMatches(const char* fileName, const std::string& description)
{
    // Only a regular file is read: a pipe under the list's name would hold the start up.
    std::optional<std::string> text = platform::ReadRegularFile(fileName);
    if (!text)
        return -1;
    std::istringstream list(*text);
    return D3DTester::CardListMatches(list, description) ? 1 : 0;
}

int HighestBit(uint32_t mask)
{
    // Gives -1 for an empty mask, 15 for 0xF800.
    int bit = -1;
    for (; mask; mask >>= 1)
        ++bit;
    return bit;
}

uint32_t MoveChannel(uint32_t pixel, uint32_t mask, int topBit)
{
    // Aligns the channel's highest bit with `topBit`. For 16-bit red, mask 0xF800 and `topBit` 23,
    // the shift is 8 and 0xF800 becomes 0xF80000. The low bits stay zero, so full 5-bit red reads
    // as 0xF8, well inside the tolerance.
    const int shift = topBit - HighestBit(mask);
    const uint32_t channel = pixel & mask;
    return shift >= 0 ? channel << shift : channel >> -shift;
}

} // namespace

// Shared by the whole process: `CreateDeviceObjects` sets it from the device's formats, or
// `RunDeviceTests` from the probe's answer. `UploadTile` picks its texel size by it.
bool D3DTester::sTestTexturesA8R8G8B8 = true;

void D3DTestImage::Resize(int width, int height)
{
    // Emptied first, so a width or height of zero or less leaves a consistent 0 x 0 picture rather
    // than the old one.
    mBits.clear();
    mWidth = 0;
    mHeight = 0;
    if (width > 0 && height > 0) {
        mBits.assign(size_t(width) * size_t(height), 0);
        mWidth = width;
        mHeight = height;
    }
}

D3DTester::D3DTester(MivoAppBase* app) : mProbeTimeoutMs(D3DTestProbe::kTimeoutMs), mApp(app)
{
    if (!app)
        return;
    // Trailing separators go, so that "Game\" gives "SOFTWARE\Game\Test3D" without a doubled one.
    // A key with nothing else in it sets no settings key.
    std::string key = app->mRegKey;
    while (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    if (!key.empty())
        mSettingsKey = "SOFTWARE\\" + key + "\\Test3D";
}

D3DTester::~D3DTester() { ReleaseAll(); }

void D3DTester::Run(uintptr_t window, platform::Renderer3D* device)
{
    (void)window;
    // While `mPlaying` is set no test runs and the device is not touched; the outcome fields still
    // go through the demo calls below.
    if (!(mApp && mApp->mPlaying)) {
        mWriteResults = false;
        const bool ok = RunTests(device);
        if (ok)
            RunDeviceTests();
        // Reached when `RunTests` stopped early: no device, too little memory, or a stored pass.
        // The result counts as fresh if no failure reason, not even an empty one, was stored
        // before. This must come before `WriteResults`, which would create that value.
        if (!ok && mUseCachedResults && !mWriteResults) {
            platform::SettingValue value;
            mFresh = !(mHaveKey && platform::ReadSetting(mSettingsKey, "FailureReason", &value));
            mWriteResults = true;
        }
        if (mWriteResults)
            WriteResults();
        ReleaseAll();
    }
    if (mApp) {
        // Both a tested and a skipped run make these three calls, in this order; a demo depends on
        // the order staying the same.
        mApp->DemoPassString(mFailureReason);
        mApp->DemoPassString(mWarning);
        mApp->DemoPassBool(mFresh);
    }
}

void D3DTester::DXError(int32_t result, const char* step)
{
    // Negative results are failures; zero and positive ones pass. Callers need a surrounding
    // handler, which `TestDeviceHere`, `TestBlend` and `TestClipping` provide.
    if (result < 0)
        throw TestException(std::string("DXError - ") + step + ": " + GetDirectXErrorString(uint32_t(result)));
}

// Everything before the device is used: true when the device is to be tested. Naming the
// adapter and asking for its video memory load no driver.
bool D3DTester::RunTests(platform::Renderer3D* device)
{
    ReleaseAll();
    mDriverYear = 0;
    mHaveKey = mUseCachedResults && !mSettingsKey.empty();
    if (!device) {
        mFailureReason = "No DirectDrawCreateEx";
        return false;
    }
    mDevice = device;
    const platform::AdapterIdentity3D identity = device->GetIdentity();
    std::memcpy(mAdapterGuid, identity.guid, sizeof mAdapterGuid);
    mDriver = identity.driver;
    mDescription = identity.description;
    // Checked ahead of the stored results, so a stored pass does not hide a device that now
    // reports too little memory.
    if (!HasEnoughVideoMemory()) {
        mFailureReason = "Not enough video memory.";
        return false;
    }
    // A stored pass ends the run here with false, meaning that there is nothing left to test. A
    // stored failure does not: the device is tested again.
    if (mUseCachedResults && ReadCachedResults())
        return false;
    mWriteResults = true;
    // `ReadCachedResults` may have filled in the stored texts before answering false; left in
    // place, an old reason would make `TestDeviceHere` skip its drawing.
    mFailureReason.clear();
    mWarning.clear();
    mDriverYear = identity.driverYear;
    // An unsupported card earns a warning and is tested all the same.
    if (!IsCardSupported(mDescription))
        mWarning = "Unsupported video card: " + mDescription;
    return true;
}

// A warning of the device's replaces the card lists' one, as a later test's warning
// replaces an earlier one. A probe without an answer (a machine too busy to let it finish
// in time) tells nothing of the device: this start goes without 3D, and neither the stored
// results nor, through the fresh flag, the stored 3D choice learn anything from it.
void D3DTester::RunDeviceTests()
{
    if (mProbeProgram.empty()) {
        TestDeviceHere();
        return;
    }
    const DeviceOutcome outcome = D3DTestProbe::Run(mProbeProgram, mProbeTimeoutMs);
    mFailureReason = outcome.failureReason;
    if (!outcome.answered) {
        mWriteResults = false;
        mFresh = false;
        return;
    }
    if (!outcome.warning.empty())
        mWarning = outcome.warning;
    // The probe set this flag in its own process, so its answer has to be copied into this one.
    sTestTexturesA8R8G8B8 = outcome.texturesA8R8G8B8;
}

void D3DTester::TestDeviceHere()
{
    try {
        CreateDeviceObjects();
    } catch (const TestException& e) {
        mFailureReason = e.what();
    }
    // The reason is asked rather than the exception, since `CreateDeviceObjects` also fails by
    // setting it and returning, with no textures made.
    if (mFailureReason.empty())
        RunRenderTests();
}

D3DTester::DeviceOutcome D3DTester::TestDevice(platform::Renderer3D& device)
{
    // A tester without an application has no settings key, and `RunTests` is bypassed, so neither
    // stored results nor card lists are involved. Its destructor releases the textures on return,
    // while the caller's device still exists.
    D3DTester tester;
    tester.mDevice = &device;
    tester.TestDeviceHere();
    return {tester.mFailureReason, tester.mWarning, sTestTexturesA8R8G8B8};
}

// Video memory plus the desktop's picture, in megabytes, against the minimum. Without an
// answer from the device no check is made.
bool D3DTester::HasEnoughVideoMemory()
{
    uint64_t videoBytes = 0;
    if (!mDevice->GetVideoMemory(&videoBytes))
        return true;
    platform::DisplayBackend& screen = platform::ActiveDisplayBackend();
    // A 1024 x 768 desktop at 32 bits adds 4 * 1024 * 768 bytes, exactly 3 MB. The sum is cut down
    // to whole megabytes before the comparison.
    const uint64_t desktopBytes = uint64_t(screen.GetScreenFormat().bitsPerPixel / 8) *
                                  uint64_t(screen.GetScreenWidth()) * uint64_t(screen.GetScreenHeight());
    return ((videoBytes + desktopBytes) >> 20) >= mMinVidMemory;
}

void D3DTester::CreateDeviceObjects()
{
    DXError(mDevice->CreateTexture(kRenderSurfaceSize, kRenderSurfaceSize, platform::kTexA8R8G8B8, true,
                                   &mRenderSurface),
            "CreateSurface (Primary)");
    // Sized by what the surface reports, because `CopySurface` reads as many rows and columns as
    // the picture has.
    mPicture.Resize(mRenderSurface->Width(), mRenderSurface->Height());
    DXError(mDevice->SetRenderTarget(mRenderSurface.get()), "CreateDevice");
    const uint32_t formats = mDevice->GetCaps().textureFormats;
    if (!(formats & platform::kTexA8R8G8B8)) {
        // Lacking A8R8G8B8 is a warning as long as A4R4G4B4 can replace it; lacking both is a
        // failure.
        mWarning = "A8R8G8B8 texture format not supported.";
        if (!(formats & platform::kTexA4R4G4B4)) {
            mFailureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
            return;
        }
    }
    sTestTexturesA8R8G8B8 = formats & platform::kTexA8R8G8B8;
    const uint32_t format = sTestTexturesA8R8G8B8 ? platform::kTexA8R8G8B8 : platform::kTexA4R4G4B4;
    DXError(mDevice->CreateTexture(kTileSize, kTileSize, format, false, &mTexture1), "CreateSurface (TextureSurface1)");
    DXError(mDevice->CreateTexture(kTileSize, kTileSize, format, false, &mTexture2), "CreateSurface (TextureSurfacd2)");
}

bool D3DTester::CardListMatches(std::istream& list, const std::string& description)
{
    const std::string haystack = Lower(description);
    std::string line;
    while (std::getline(list, line)) {
        if (line.size() > kMaxListLine)
            line.resize(kMaxListLine);
        // Trimming also takes the carriage return that `getline` leaves on lines ending in CR LF.
        const std::string pattern = Lower(Trim(line));
        // Blank lines must be skipped: an empty pattern is found in every text and would match any
        // card.
        if (!pattern.empty() && haystack.find(pattern) != std::string::npos)
            return true;
    }
    return false;
}

bool D3DTester::IsCardSupported(const std::string& description)
{
    // The order matters: a match in this list rejects the card whatever the second list says. The
    // second list, if it can be opened, then decides alone, and the year and name checks below
    // serve when it cannot.
    if (ListMatches("vhwb.dat", description) == 1)
        return false;
    const int accepted = ListMatches("vhw.dat", description);
    if (accepted >= 0)
        return accepted == 1;
    // A driver whose date the platform cannot tell is taken as current: the renderers it
    // offers are all of this century.
    if (mDriverYear == 0 || mDriverYear >= 2002)
        return true;
    // The blank in "ati " keeps words such as "compatible" from counting as a match.
    const std::string lower = Lower(description);
    return lower.find("nvidia") != std::string::npos || lower.find("radeon") != std::string::npos ||
           lower.find("ati ") != std::string::npos;
}

// -- Render tests --

void D3DTester::RunRenderTests()
{
    // The first failing blend ends the tests, so its reason is the one reported. Clipping comes
    // last and its answer is not needed: what it finds is already in the warning or the failure
    // reason.
    for (const BlendTest& test : kBlendTests)
        if (!TestBlend(test))
            return;
    TestClipping();
}

void D3DTester::BeginTestScene(bool additive)
{
    // Black is the base that the additive rows rely on: their first fill is added to zero and so
    // arrives unchanged. Filtering is off so that neighbouring texels do not mix.
    DXError(mDevice->BeginScene(), "");
    DXError(mDevice->Clear(0xFF000000), "Clear");
    mDevice->SetBlend(additive ? platform::Blend3D::Additive : platform::Blend3D::Normal);
    DXError(mDevice->SetLinearFilter(false), "SetTextureStageState Point");
}

void D3DTester::EndTestScene() { mDevice->EndScene(); }

bool D3DTester::TestBlend(const BlendTest& test)
{
    try {
        BeginTestScene(test.additive);
        std::vector<uint32_t> picture(kTileSize * kTileSize, test.firstFill);
        DrawPicture(picture, 0, 0, 0xFFFFFFFF);
        std::fill(picture.begin(), picture.end(), test.secondFill);
        DrawPicture(picture, 0, 0, test.secondDiffuse);
        EndTestScene();
        // Read back after the scene has ended, so that both squares are part of the picture.
        CopyPrimary();
    } catch (const TestException& e) {
        // The scene is closed on failure too, so that it does not stay open on a device the caller
        // goes on holding.
        EndTestScene();
        mFailureReason = e.what();
        return false;
    }
    bool uniform = true;
    for (int y = 0; y < kCheckedSize; ++y) {
        for (int x = 0; x < kCheckedSize; ++x) {
            const uint32_t pixel = mPicture.mBits[size_t(y * mPicture.mWidth + x)];
            if (ColorDistance(pixel, test.expected) > kMaxDistance) {
                mFailureReason = test.failure;
                return false;
            }
            // Compared exactly, without the tolerance. `ExpandPixel` gives all pixels the same
            // alpha, so just the colours count. A difference leaves a warning and the test still
            // passes.
            uniform = uniform && pixel == mPicture.mBits[0];
        }
    }
    if (!uniform)
        mWarning = test.notUniform;
    return true;
}

bool D3DTester::TestClipping()
{
    try {
        BeginTestScene(false);
        std::vector<uint32_t> stripes(kTileSize * kTileSize);
        // The tile is 64 wide, an even number, so odd and even indices fall into the same columns
        // in each row: vertical stripes one texel wide.
        for (size_t i = 0; i < stripes.size(); ++i)
            stripes[i] = i % 2 ? 0xFFFFFFFF : 0xFF000000;
        // Two rows and two columns lie outside the target. The shift is even, so target column x
        // shows texel column x + 2 of the same colour; a device that clips one column wrongly
        // swaps black and white. That leaves 62 x 62 pixels to check.
        DrawPicture(stripes, -2, -2, 0xFFFFFFFF);
        EndTestScene();
        CopyPrimary();
    } catch (const TestException& e) {
        EndTestScene();
        mFailureReason = e.what();
        return false;
    }
    for (int y = 0; y < kTileSize - 2; ++y) {
        for (int x = 0; x < kTileSize - 2; ++x) {
            const uint32_t expected = x % 2 ? 0xFFFFFF : 0;
            if (ColorDistance(mPicture.mBits[size_t(y * mPicture.mWidth + x)], expected) > kMaxDistance) {
                mWarning = "Clip problem detected.";
                return true;
            }
        }
    }
    return true;
}

// The test pictures are one tile each.
void D3DTester::DrawPicture(const std::vector<uint32_t>& picture, int x, int y, uint32_t diffuse)
{
    UploadTile(picture.data());
    // At x = 0 the square runs from -0.5 to 63.5, which puts the whole coordinates 0 to 63 at the
    // middles of the texels instead of on their edges.
    const float left = float(x) - 0.5f, top = float(y) - 0.5f;
    const float right = left + kTileSize, bottom = top + kTileSize;
    const platform::Vertex3D quad[4] = {{left, top, diffuse, 0, 0},
                                        {left, bottom, diffuse, 0, 1},
                                        {right, top, diffuse, 1, 0},
                                        {right, bottom, diffuse, 1, 1}};
    DXError(mDevice->SetTexture(mTexture1.get()), "SetTexture theTexture");
    DXError(mDevice->Draw(platform::Primitive3D::TriangleStrip, quad, 4), "DrawPrimitive");
    // The next `DrawPicture` locks and refills this same texture, so it is unbound first.
    DXError(mDevice->SetTexture(nullptr), "SetTexture NULL");
}

void D3DTester::UploadTile(const uint32_t* tile)
{
    void* texels = nullptr;
    int pitch = 0;
    DXError(mTexture1->Lock(&texels, &pitch, false), "Lock Texture");
    for (int y = 0; y < kTileSize; ++y) {
        // Rows are stepped by the pitch, in bytes, since a texture row may be longer than its 64
        // texels.
        uint8_t* row = static_cast<uint8_t*>(texels) + size_t(y) * size_t(pitch);
        const uint32_t* from = tile + y * kTileSize;
        for (int x = 0; x < kTileSize; ++x) {
            if (sTestTexturesA8R8G8B8) {
                reinterpret_cast<uint32_t*>(row)[x] = from[x];
            } else {
                // Keeps the top four bits of each channel: 0x80FF0000 becomes 0x8F00. The loss is
                // covered by the tolerance: 0x40 comes back as 0x44, and two of them add up to
                // 0x88 instead of 0x80, a distance of 3 * 64 = 192.
                const uint32_t p = from[x];
                reinterpret_cast<uint16_t*>(row)[x] =
                    uint16_t((p >> 16 & 0xF000) | (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) | (p >> 4 & 0x000F));
            }
        }
    }
    DXError(mTexture1->Unlock(), "Texture Unlock");
}

void D3DTester::CopyPrimary()
{
    void* texels = nullptr;
    int pitch = 0;
    DXError(mRenderSurface->Lock(&texels, &pitch, true), "CopyPrimary Lock");
    // The surface must be unlocked on both ways out; a thrown exception is passed on to the
    // running test afterwards.
    try {
        CopySurface(texels, pitch, 32, 0xFF0000, 0xFF00, 0xFF, mPicture);
    } catch (const TestException&) {
        mRenderSurface->Unlock();
        throw;
    }
    mRenderSurface->Unlock();
}

void D3DTester::CopySurface(const void* bits, int pitch, int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                            uint32_t blueMask, D3DTestImage& picture)
{
    if (bitsPerPixel == 24)
        throw TestException("Can't test 24-bit mode.");
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
        throw TestException("Invalid Color Depth");
    // `bits` must hold at least the picture's height in rows and its width in pixels. The signed
    // row offset lets a negative pitch work as well.
    for (int y = 0; y < picture.mHeight; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(bits) + ptrdiff_t(y) * pitch;
        for (int x = 0; x < picture.mWidth; ++x) {
            const uint32_t pixel = bitsPerPixel == 32 ? reinterpret_cast<const uint32_t*>(row)[x]
                                                      : reinterpret_cast<const uint16_t*>(row)[x];
            picture.mBits[size_t(y * picture.mWidth + x)] = ExpandPixel(pixel, redMask, greenMask, blueMask);
        }
    }
}

uint32_t D3DTester::ExpandPixel(uint32_t pixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    // Alpha is forced to opaque, whatever the target held, so whole words can be compared in the
    // uniformity check.
    return 0xFF000000u | MoveChannel(pixel, redMask, 23) | MoveChannel(pixel, greenMask, 15) |
           MoveChannel(pixel, blueMask, 7);
}

int D3DTester::ColorDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    // Stops before the alpha byte, because the expected colours carry none. If blending did
    // nothing, red 0xFF0000 against 0x7F007F would give 128 * 128 + 127 * 127 = 32513, far over
    // the limit.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
        sum += d * d;
    }
    return sum;
}

// -- Cached results --

bool D3DTester::ReadCachedResults()
{
    // Assumed fresh until a complete store for this adapter has been read. A stored failure clears
    // the flag and still returns false, so the repeated test reports its result as not fresh.
    mFresh = true;
    if (!mHaveKey)
        return false;
    platform::SettingValue value;
    auto dword = [&](const char* name, uint32_t expected) {
        return platform::ReadSetting(mSettingsKey, name, &value) && value.data.size() == 4 &&
               (uint32_t(value.data[0]) | uint32_t(value.data[1]) << 8 | uint32_t(value.data[2]) << 16 |
                uint32_t(value.data[3]) << 24) == expected;
    };
    // A changed version or memory limit makes the stored results void, as does another adapter
    // below. The bytes are put together lowest first, matching `WriteResults`.
    if (!dword("Version", kResultsVersion) || !dword("MinVidMemory", mMinVidMemory) ||
        !dword("RecVidMemory", mRecVidMemory))
        return false;
    if (!platform::ReadSetting(mSettingsKey, "DisplayGUID", &value) || value.data.size() != sizeof mAdapterGuid ||
        std::memcmp(value.data.data(), mAdapterGuid, sizeof mAdapterGuid) != 0)
        return false;
    if (!ReadText("FailureReason", mFailureReason) || !ReadText("Warning", mWarning))
        return false;
    mFresh = false;
    return mFailureReason.empty();
}

bool D3DTester::ReadText(const char* name, std::string& text)
{
    platform::SettingValue value;
    if (!platform::ReadSetting(mSettingsKey, name, &value))
        return false;
    // Cut at the length limit and then at the first zero byte, so a stored terminator does not
    // become part of the text.
    const size_t length = std::min(value.data.size(), kMaxCachedText);
    text.assign(value.data.begin(), value.data.begin() + ptrdiff_t(length));
    text.resize(std::strlen(text.c_str()));
    return true;
}

void D3DTester::WriteResults()
{
    // `mHaveKey` is set by `RunTests` when caching is on and there is a settings key; otherwise
    // nothing is stored.
    if (!mHaveKey)
        return;
    auto dword = [](uint32_t v) {
        return platform::SettingValue{platform::kSettingDword,
                                      {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
    };
    auto text = [](const std::string& s) {
        return platform::SettingValue{platform::kSettingString, std::vector<uint8_t>(s.begin(), s.end())};
    };
    platform::WriteSetting(mSettingsKey, "Version", dword(kResultsVersion));
    platform::WriteSetting(mSettingsKey, "MinVidMemory", dword(mMinVidMemory));
    platform::WriteSetting(mSettingsKey, "RecVidMemory", dword(mRecVidMemory));
    platform::WriteSetting(mSettingsKey, "DisplayGUID",
                           {platform::kSettingBinary, std::vector<uint8_t>(mAdapterGuid, mAdapterGuid + 16)});
    // A pass is stored as an empty reason; the value must exist even then, or `ReadCachedResults`
    // finds the store incomplete.
    platform::WriteSetting(mSettingsKey, "FailureReason", text(mFailureReason));
    platform::WriteSetting(mSettingsKey, "Warning", text(mWarning));
}

void D3DTester::ReleaseAll()
{
    // The textures go while the device is still there. The device itself is borrowed, so just the
    // pointer is dropped; the reason, warning and fresh flag stay for the caller.
    mTexture1.reset();
    mTexture2.reset();
    mRenderSurface.reset();
    mDevice = nullptr;
    mHaveKey = false;
}

} // namespace Mivo
