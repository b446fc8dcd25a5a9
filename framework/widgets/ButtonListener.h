#pragma once
// How a button reports to its owner: every operation carries the button's integer id. All
// are empty except the two-argument press, which forwards to the one-argument form, so a
// listener overrides only what it needs. Called on the main thread.

namespace Mivo {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    virtual void OnButtonPressed(int id, int clickCount)
    {
        (void)clickCount;
        OnButtonPressed(id);
    }
    virtual void OnButtonPressed(int id) { (void)id; }
    virtual void OnButtonClicked(int id) { (void)id; }
    virtual void OnButtonHeld(int id) { (void)id; }
    virtual void OnButtonHover(int id) { (void)id; }
    virtual void OnButtonHoverEnd(int id) { (void)id; }
    virtual void OnButtonPointerMove(int id, int x, int y)
    {
        (void)id;
        (void)x;
        (void)y;
    }
};

} // namespace Mivo
