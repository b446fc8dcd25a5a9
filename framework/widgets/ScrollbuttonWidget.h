#pragma once
// The arrow button at each end of a scroll bar: a grey bevelled box with a small black
// triangle that points away from the bar's middle (grey while disabled). It reports to its
// bar like any button, and its holding ticks drive the bar's arrow auto-repeat.
//
// Ownership: created and deleted by its bar. Threads: main thread only.

#include "framework/widgets/ButtonWidget.h"

namespace Mivo {

class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    bool mHorizontal = false;
    // 0 lets the id choose the direction; 1 keeps the second arrow pointing up, 3 left, and
    // 3 or 4 draw a horizontal arrow on a vertical bar.
    int mType = 0;

private:
    void DrawArrow(Graphics* g, int shift);
};

} // namespace Mivo
