#pragma once
// A widget with children: the tree operations the application object calls on the root.
// Children are listed, not owned. Main thread only.

#include "framework/widgets/Widget.h"

#include <algorithm>
#include <vector>

namespace Mivo {

class WidgetContainer : public Widget {
public:
    // Appends a child; adding a widget twice keeps one entry.
    virtual void AddWidget(Widget* widget)
    {
        if (std::find(mWidgets.begin(), mWidgets.end(), widget) == mWidgets.end())
            mWidgets.push_back(widget);
    }
    // Removes a child; unknown widgets are ignored.
    virtual void RemoveWidget(Widget* widget) { std::erase(mWidgets, widget); }
    // Marks the whole tree dirty so that the next draw repaints everything.
    virtual void InvalidateAll() { mDirty = true; }
    // The desktop's colours or display changed; each widget may refresh what depends on them.
    virtual void OnSystemColorsChangedTree() {}

    std::vector<Widget*> mWidgets;
    bool mDirty = false;
};

} // namespace Mivo
