/*
 * Keeps widgets in drawing order and passes attach, redraw, update and draw calls through their
 * tree. Attaching runs from a parent down to its children, while detaching handles descendants
 * first, with the parent links still in place. Redraw requests climb to the root, where
 * overlapping siblings are marked as well. The update and draw passes share one flag record on the
 * way down, which switches to its over set at the base-modal widget. Below the root, drawing
 * ignores the children's dirty flags.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Mivo {

// The iterator starts at the end so that `Unlink` can compare against it before the first pass;
// this relies on `mWidgets` being declared first.
WidgetContainer::WidgetContainer() : mUpdateIterator(mWidgets.end()) {}

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect()
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    Rect overlap = GetRect().Intersection(other->GetRect());
    return overlap.mWidth > 0 && overlap.mHeight > 0;
}

Widget* WidgetContainer::AsChild()
{
    // Only widgets are ever given a parent, so a node with a parent is a widget.
    return static_cast<Widget*>(this);
}

// From the end this lands on top of the band, from the beginning at its bottom. With z-orders 0,
// 0, 5 and a new 0, the first steps back over 5 and inserts after the second 0; the other inserts
// before the first 0.
void WidgetContainer::InsertByZOrder(Widget* widget, WidgetList::iterator from)
{
    int z = widget->mZOrder;
    auto it = std::find_if(from, mWidgets.end(), [z](Widget* w) { return w->mZOrder >= z; });
    if (it != mWidgets.end() && (it == mWidgets.begin() || (*it)->mZOrder == z)) {
        mWidgets.insert(it, widget);
        return;
    }
    // A larger band (or the end) was reached: go back to the last widget of this band or below.
    while (it != mWidgets.begin()) {
        --it;
        if ((*it)->mZOrder <= z) {
            mWidgets.insert(std::next(it), widget);
            return;
        }
    }
    mWidgets.push_front(widget);
}

WidgetContainer::WidgetList::iterator WidgetContainer::Unlink(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return it;
    // A running pass may stand on this element, and erasing it would leave the iterator dangling.
    // Moving on first and setting the flag tells the pass loop not to step again.
    if (it == mUpdateIterator) {
        mUpdateIterator = std::next(it);
        mUpdateIteratorModified = true;
    }
    return mWidgets.erase(it);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (ContainsChild(widget))
        return;
    InsertByZOrder(widget, mWidgets.end());
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr) {
        widget->OnAttached(mWidgetManager);
        widget->InvalidateDeep();
        mWidgetManager->RefreshHover();
    }
    Invalidate();
}

void WidgetContainer::DetachSubtree(Widget* widget)
{
    WidgetManager* manager = widget->mWidgetManager;
    std::vector<Widget*> children(widget->mWidgets.begin(), widget->mWidgets.end());
    for (Widget* child : children)
        if (child->mWidgetManager != nullptr)
            widget->DetachSubtree(child);
    // The manager drops its references while the parent links still hold, because releasing a held
    // mouse button computes the widget's screen position from them.
    manager->ForgetWidget(widget);
    manager->ForgetModalReferences(widget);
    widget->OnDetached(manager);
    widget->InvalidateDeep();
    widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (!ContainsChild(widget))
        return;
    if (widget->mWidgetManager != nullptr)
        DetachSubtree(widget);
    // The parent link and the list entry go last: invalidation during the detach climbs through
    // `mParent` and searches the root's list to mark what the widget uncovers.
    widget->mParent = nullptr;
    Unlink(widget);
}

bool WidgetContainer::ContainsChild(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::ForgetWidget(Widget*) {}

void WidgetContainer::RemoveAllChildren(bool deleteWidgets, bool recursive)
{
    while (!mWidgets.empty()) {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllChildren(deleteWidgets, recursive);
        if (deleteWidgets)
            delete child;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

// A widget is tested before its descendants, so a parent counts as behind its children. `a` is
// tested before `b`, so equal arguments give true when found.
bool WidgetContainer::IsBehind(Widget* a, Widget* b)
{
    // Depth first in drawing order: 1 when `a` is met first, -1 for `b`, 0 for neither.
    auto walk = [a, b](auto& self, WidgetContainer* node) -> int {
        for (Widget* child : node->mWidgets) {
            if (child == a)
                return 1;
            if (child == b)
                return -1;
            if (int found = self(self, child); found != 0)
                return found;
        }
        return 0;
    };
    return walk(walk, this) == 1;
}

void WidgetContainer::InvalidateAll()
{
    Invalidate();
    for (Widget* child : mWidgets) {
        // With the flag already set, the child's own `Invalidate` returns early at its parent
        // instead of climbing and searching the siblings again.
        child->mDirty = true;
        child->InvalidateAll();
    }
}

void WidgetContainer::BringToFront(Widget* widget)
{
    if (!ContainsChild(widget))
        return;
    // Unlinking moves a running pass on to the next child. If the widget is met again at its new
    // place, the tick count keeps `Update` from running twice.
    Unlink(widget);
    InsertByZOrder(widget, mWidgets.end());
    widget->ZOrderChanged();
}

void WidgetContainer::SendToBack(Widget* widget)
{
    if (!ContainsChild(widget))
        return;
    Unlink(widget);
    InsertByZOrder(widget, mWidgets.begin());
    widget->ZOrderChanged();
}

// An `other` in a lower band puts the widget at the bottom of its own band. One in a higher band,
// or one that is not listed, puts it on top.
void WidgetContainer::PlaceBehind(Widget* widget, Widget* other)
{
    if (!ContainsChild(widget))
        return;
    Unlink(widget);
    auto at = std::find(mWidgets.begin(), mWidgets.end(), other);
    InsertByZOrder(widget, at);
    widget->ZOrderChanged();
}

void WidgetContainer::PlaceInFront(Widget* widget, Widget* other)
{
    if (!ContainsChild(widget))
        return;
    Unlink(widget);
    auto at = std::find(mWidgets.begin(), mWidgets.end(), other);
    InsertByZOrder(widget, at == mWidgets.end() ? at : std::next(at));
    widget->ZOrderChanged();
}

Point WidgetContainer::GetScreenPos()
{
    Point pos(mX, mY);
    if (mParent != nullptr) {
        Point parent = mParent->GetScreenPos();
        pos.mX += parent.mX;
        pos.mY += parent.mY;
    }
    return pos;
}

void WidgetContainer::Invalidate()
{
    if (mParent != nullptr)
        mParent->Invalidate(AsChild());
    else
        mDirty = true;
}

void WidgetContainer::InvalidateDeep()
{
    if (mParent != nullptr)
        mParent->InvalidateDeep(AsChild());
    else
        mDirty = true;
}

void WidgetContainer::Invalidate(Widget* child)
{
    // This test ends the mutual calls between overlapping siblings, so the flag has to be set
    // before the search below starts.
    if (child->mDirty)
        return;
    Invalidate();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    if (child->mHasAlpha)
        InvalidateDeep(child);
    else
        InvalidateAbove(child);
}

// Unlike `Invalidate`, this does not return early for a dirty child: the flag does not tell
// whether the widgets beneath were marked.
void WidgetContainer::InvalidateDeep(Widget* child)
{
    InvalidateDeep();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    InvalidateBelow(child);
    InvalidateAbove(child);
}

void WidgetContainer::InvalidateAbove(Widget* child)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
        return;
    for (++it; it != mWidgets.end(); ++it) {
        Widget* above = *it;
        if (above->mVisible && above->Intersects(child))
            Invalidate(above);
    }
}

void WidgetContainer::InvalidateBelow(Widget* child)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
        return;
    // Only the part inside the root has to be covered. With a root 800 wide and a child at x 790,
    // width 20, `right` is 790 + 10 - 1 = 799.
    Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    int right = area.mX + area.mWidth - 1;
    int bottom = area.mY + area.mHeight - 1;
    while (it != mWidgets.begin()) {
        Widget* below = *--it;
        if (!below->mVisible)
            continue;
        bool covers = !below->mHasTransparencies && !below->mHasAlpha && below->Contains(area.mX, area.mY) &&
                      below->Contains(right, bottom);
        if (covers) {
            // Nothing lower shows through a full cover, so the search can end here.
            below->Invalidate();
            return;
        }
        if (below->Intersects(child))
            Invalidate(below);
    }
}

void WidgetContainer::OnAttached(WidgetManager* manager)
{
    // An override has to call this base version, or attach the descendants itself, for them to get
    // the manager.
    for (Widget* child : mWidgets) {
        child->mWidgetManager = manager;
        child->OnAttached(manager);
    }
    Invalidate();
}

void WidgetContainer::OnDetached(WidgetManager* manager)
{
    std::vector<Widget*> children(mWidgets.begin(), mWidgets.end());
    for (Widget* child : children) {
        manager->ForgetWidget(child);
        child->OnDetached(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

void WidgetContainer::UpdateTree(ModalFlags* flags)
{
    // The scope puts the flag sets back when this node returns but leaves `mIsOver` alone, so
    // widgets visited after the base-modal widget keep the over set.
    ScopedFlagsModifier scope(*flags, mWidgetFlagsMod);
    if (flags->GetFlags() & WIDGETFLAGS_MARK_DIRTY)
        Invalidate();
    if (mWidgetManager == nullptr)
        return;
    if ((flags->GetFlags() & WIDGETFLAGS_UPDATE) && mLastWMUpdateCount != mWidgetManager->mUpdateCount) {
        mLastWMUpdateCount = mWidgetManager->mUpdateCount;
        Update();
    }
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        child->UpdateTree(flags);
        // If child 2 of 3 removes itself, `Unlink` has already moved the iterator to child 3, and
        // a step here would skip that one.
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
}

void WidgetContainer::UpdateSmooth(float) {}

void WidgetContainer::UpdateSmoothTree(ModalFlags* flags, float fraction)
{
    ScopedFlagsModifier scope(*flags, mWidgetFlagsMod);
    if (flags->GetFlags() & WIDGETFLAGS_MARK_DIRTY)
        Invalidate();
    if (mWidgetManager == nullptr)
        return;
    if (flags->GetFlags() & WIDGETFLAGS_UPDATE)
        UpdateSmooth(fraction);
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end()) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        child->UpdateSmoothTree(flags, fraction);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawTree(ModalFlags* flags, Graphics* g)
{
    // Overlays of lower priority go beneath this node. With priority 3 queued and a node of 5 they
    // are drawn now; with an empty queue the minimum is INT_MAX and the test fails.
    if (mWidgetManager != nullptr && mWidgetManager->mMinDeferredOverlayPriority < mPriority)
        mWidgetManager->DrawQueuedOverlays(mPriority);
    ScopedFlagsModifier scope(*flags, mWidgetFlagsMod);
    if (mClip && (flags->GetFlags() & WIDGETFLAGS_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty()) {
        if (flags->GetFlags() & WIDGETFLAGS_DRAW)
            Draw(g);
        return;
    }
    if (flags->GetFlags() & WIDGETFLAGS_DRAW) {
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets) {
        if (!child->mVisible)
            continue;
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        Graphics childContext(*g);
        childContext.Translate(child->mX, child->mY);
        child->DrawTree(flags, &childContext);
        child->mDirty = false;
    }
}

void WidgetContainer::OnSystemColorsChangedTree()
{
    OnSystemColorsChanged();
    for (Widget* child : mWidgets)
        child->OnSystemColorsChangedTree();
}

void WidgetContainer::OnSystemColorsChanged() {}

} // namespace Mivo
