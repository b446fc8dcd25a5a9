#pragma once
// How a slider reports its value, 0 to 1, with its integer id. Empty by default. Called on
// the main thread from the manager's input dispatch.

namespace Mivo {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    // The value changed during a drag, or a press on the slider was released.
    virtual void OnSliderMoved(int sliderId, double value)
    {
        (void)sliderId;
        (void)value;
    }
};

} // namespace Mivo
