// A program whose window shows a picture in which every pixel tells its own place: red is
// x mod 256, green y mod 256, blue x / 256 + 16 x (y / 256). Its test moves the window
// about the desktop and reads back what the desktop shows of it. It draws the picture once;
// the display presents it again at every paint and once a second.
#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class PlacePicture : public Mivo::Widget {
public:
    PlacePicture()
    {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[size_t(y * kWidth + x)] = 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
                                                 uint32_t(x >> 8 | (y >> 8) << 4);
        mPicture.SetPixels(pixels.data(), kWidth, kHeight, true);
    }

    void Draw(Mivo::Graphics* g) override { g->DrawImage(&mPicture, 0, 0); }

private:
    Mivo::MemoryImage mPicture;
};

class PlacePictureApp : public Mivo::MivoAppBase {
public:
    PlacePictureApp()
    {
        mProductName = "MivoPlacePicture";
        mRegKey = "MivoPlacePicture";
        mTitle = L"Mivo Place Picture";
        mWidth = kWidth;
        mHeight = kHeight;
        mColorDepth = 32;
    }

    void OnInitDone() override
    {
        mPicture.Resize(0, 0, kWidth, kHeight);
        mWidgetManager->AddWidget(&mPicture);
    }

    void OnShutdown() override { mWidgetManager->RemoveWidget(&mPicture); }

private:
    PlacePicture mPicture;
};

} // namespace

int main()
{
    auto* app = new PlacePictureApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
