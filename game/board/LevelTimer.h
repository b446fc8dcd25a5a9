#pragma once
// The board's clock: a dial with a hand that counts a level's time up or down and tells its
// listener the elapsed fraction on every update and when the time is up.
//
// The owner sets `Total`, `Current` and `Step` (any unit, the same for all three; the board
// counts updates), starts the timer, calls `Update` once per logic update and draws it; it may
// stop it by setting `Stopped`. The hand stands at 228 degrees at time 0 and at 310 degrees at
// `Total`, whichever way the timer counts. Pictures: `IMAGE_TIMER` (dial),
// `IMAGE_TIMER_ARROW` (hand) and `IMAGE_TIMER_CIRCLE` (the cap over the hand's pivot), taken
// from the loaded resources when the timer is made. Main thread only.

#include "game/effects/Sprite.h"

namespace Mivo {

class Graphics;

class TimerListener {
public:
    virtual ~TimerListener() = default;
    // Once, when the fraction is exactly 0.9 (counting up) or 0.1 (counting down), compared
    // in single precision.
    virtual void OnTimeWarning() = 0;
    // The time has run out; the timer has stopped.
    virtual void OnTimeUp() = 0;
    // Every update while running, with `Current` / `Total`.
    virtual void OnTimerTick(float fraction) = 0;
};

class LevelTimer {
public:
    // The hand's angles in radians at time 0 (228 degrees) and at `Total` (310 degrees).
    static constexpr float StartAngle = 3.9793506f;
    static constexpr float EndAngle = 5.4105206f;

    // Total 1, current 0, step 1, stopped, the hand at `EndAngle`, opaque.
    LevelTimer();

    // The dial's centre; the hand's pivot is 3 pixels left and 37 below it.
    void SetPosition(float x, float y);
    // The opacity of dial, hand and cap, 0..255.
    void SetAlpha(int alpha);
    // Runs the timer in the given direction; with `reset` the count starts again (at `Total`
    // counting down, at 0 counting up).
    void Start(bool countDown, bool reset);
    // One logic update: counts while running, reports, and stops at the end of the time when
    // a listener has been told; then turns the hand.
    void Update();
    // Dial, hand, cap.
    void Draw(Graphics& g);

    TimerListener* Listener = nullptr; // not owned; the end of the time needs one
    float X = 0;
    float Y = 0;
    int Alpha = 255;
    float HandAngle = EndAngle;
    float Total = 1.0f;
    float Current = 0;
    float Step = 1.0f;
    Sprite Dial;
    Sprite Circle;
    bool Stopped = true;
    bool CountDown = false;
    float PivotX = 0;
    float PivotY = 0;

private:
    // The time is up: reported and stopped when there is a listener.
    void TimeUp();
};

} // namespace Mivo
