#pragma once
// The notification interface through which the screen switch tells a screen that it is
// about to be shown and that it has been shown. Each notification takes one integer (the
// switch passes 0) and does nothing here; the middle one is part of the interface but no
// caller uses it. Main thread only.

namespace Mivo {

class ListenerBase {
public:
    virtual ~ListenerBase() = default;
    // Before the screen is hidden, resized and shown anew.
    virtual void OnBeforeShowNotice(int value) { (void)value; }
    virtual void OnNotice(int value) { (void)value; }
    // After the screen is visible and has the keyboard focus.
    virtual void OnShownNotice(int value) { (void)value; }
};

} // namespace Mivo
