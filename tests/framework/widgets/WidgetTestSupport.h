#pragma once
// Shared fixtures of the widget tests: solid pictures, pixel reads, a listener that records
// every call and a manager sized like a small screen.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/images/MemoryImage.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo::test {

// A width x height picture of one 0xAARRGGBB colour.
inline std::unique_ptr<MemoryImage> SolidImage(int width, int height, uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> words(size_t(width) * size_t(height), argb);
    image->SetPixels(words.data(), width, height, true);
    return image;
}

// A picture font that draws onto memory images (system fonts only reach display surfaces).
inline std::unique_ptr<Font> FixtureFont()
{
    return std::make_unique<ImageFont>(static_cast<FontHost*>(nullptr),
                                       std::string(MIVO_TEST_DATA_DIR) + "/fonts/fixture.txt");
}

inline uint32_t PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetPixels()[y * image.GetWidth() + x] | 0xFF000000u;
}

// Records every listener call as text, e.g. "pressed 3 1", "clicked 3".
class RecordingListener : public ButtonListener, public CheckboxListener, public SliderListener {
public:
    void OnButtonPressed(int id, int clickCount) override { Log("pressed", id, clickCount); }
    void OnButtonClicked(int id) override { Log("clicked", id); }
    void OnButtonHeld(int id) override { Log("held", id); }
    void OnButtonHover(int id) override { Log("hover", id); }
    void OnButtonHoverEnd(int id) override { Log("hoverend", id); }
    void OnCheckboxToggled(int id, bool checked) override { Log("toggled", id, checked); }
    void OnSliderMoved(int id, double value) override
    {
        mCalls.push_back("moved " + std::to_string(id) + " " + std::to_string(value));
    }

    std::vector<std::string> mCalls;

private:
    void Log(const char* what, int id, int extra = -99)
    {
        std::string call = std::string(what) + " " + std::to_string(id);
        if (extra != -99)
            call += " " + std::to_string(extra);
        mCalls.push_back(call);
    }
};

// A plain widget placed at (x, y, w, h).
inline std::unique_ptr<Widget> MakeWidget(int x, int y, int w, int h, int zOrder = 0)
{
    auto widget = std::make_unique<Widget>();
    widget->mZOrder = zOrder;
    widget->Resize(x, y, w, h);
    return widget;
}

// A manager of a 200 x 150 screen.
inline std::unique_ptr<WidgetManager> MakeManager()
{
    auto manager = std::make_unique<WidgetManager>(nullptr);
    manager->Resize(Rect(0, 0, 200, 150), Rect(0, 0, 200, 150));
    return manager;
}

} // namespace Mivo::test
