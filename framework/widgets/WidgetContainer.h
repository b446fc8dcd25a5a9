#pragma once
// A node of the widget tree. Every widget is a container, and the widget manager is the
// root. A container lists its children back to front, grouped in bands of rising z-order;
// it attaches and detaches subtrees to and from the manager, tracks what must be redrawn,
// and runs the update and draw passes over its subtree.
//
// Ownership: a container never owns its children (`RemoveAllChildren` with `deleteWidgets`
// is the one exception); removing a child before deleting it is the owner's business.
// Threads: main thread only, except that a detached subtree may be built and sized on
// another thread before it joins the tree.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetFlags.h"

#include <list>

namespace Mivo {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Neither deletes nor detaches the children.
    virtual ~WidgetContainer();

    // (x, y, width, height) in the parent's coordinates.
    virtual Rect GetRect();
    // True when both rectangles, in the parent's coordinates, share at least one pixel.
    virtual bool Intersects(WidgetContainer* other);

    // Inserts `widget` at the top of its z-order band and attaches it when this container
    // is in the manager's tree; nothing when it already is a child.
    virtual void AddWidget(Widget* widget);
    // Detaches `widget` and takes it out of the list; nothing when it is not a child. Safe
    // during the update pass, also for the child being updated.
    virtual void RemoveWidget(Widget* widget);
    virtual bool ContainsChild(Widget* widget);
    // The manager drops every link to `widget`; empty here.
    virtual void ForgetWidget(Widget* widget);
    // Removes every child; `recursive` empties their subtrees too, `deleteWidgets` deletes them.
    virtual void RemoveAllChildren(bool deleteWidgets = false, bool recursive = false);
    // Gives `widget` the keyboard focus; empty here, the manager fills it.
    virtual void SetFocus(Widget* widget);
    // True when `a` comes before `b` in drawing order within this subtree.
    virtual bool IsBehind(Widget* a, Widget* b);
    // Marks the whole subtree dirty.
    virtual void InvalidateAll();

    // Reorder a direct child within its band; no dirty flag changes (the caller invalidates).
    virtual void BringToFront(Widget* widget);
    virtual void SendToBack(Widget* widget);
    virtual void PlaceBehind(Widget* widget, Widget* other);
    virtual void PlaceInFront(Widget* widget, Widget* other);

    // The position on the root: the positions summed up the parent chain.
    virtual Point GetScreenPos();

    // A child must be redrawn; at the root this also finds the overlapping siblings.
    virtual void Invalidate(Widget* child);
    virtual void Invalidate();
    // As `Invalidate`, and what lies below the child must be redrawn as well.
    virtual void InvalidateDeep(Widget* child);
    virtual void InvalidateDeep();

    virtual void OnAttached(WidgetManager* manager);
    virtual void OnDetached(WidgetManager* manager);

    // One logic tick of this node; the base counts it.
    virtual void Update();
    virtual void UpdateTree(ModalFlags* flags);
    // A fraction of a tick between two logic ticks; empty here.
    virtual void UpdateSmooth(float fraction);
    virtual void UpdateSmoothTree(ModalFlags* flags, float fraction);
    // Draws this node alone in its own coordinates; empty here.
    virtual void Draw(Graphics* g);
    virtual void DrawTree(ModalFlags* flags, Graphics* g);
    virtual void OnSystemColorsChangedTree();
    virtual void OnSystemColorsChanged();

    WidgetList mWidgets; // children, back to front
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    WidgetList::iterator mUpdateIterator;
    bool mUpdateIteratorModified = false;
    int mLastWMUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagsModifier mWidgetFlagsMod;
    int mPriority = 0;
    int mZOrder = 0;

protected:
    // Inserts `widget` into its band, starting the search at `from`.
    void InsertByZOrder(Widget* widget, WidgetList::iterator from);
    // Takes a direct child out of the list; the end when it is not a child.
    WidgetList::iterator Unlink(Widget* widget);
    // Detaches a subtree from the manager, each descendant before its parent.
    void DetachSubtree(Widget* widget);
    // At the root: the widgets above `child` that overlap it.
    void InvalidateAbove(Widget* child);
    // At the root: the widgets below `child` down to the first opaque cover.
    void InvalidateBelow(Widget* child);
    // This node as the widget its parent lists; only widgets ever have a parent.
    Widget* AsChild();
};

} // namespace Mivo
