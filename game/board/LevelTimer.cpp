/*
 * Advances a level clock by a fixed step, reports to a listener, and derives the hand's angle from
 * the count. Start picks the direction, Update counts and turns the hand, and Draw layers dial,
 * hand and cap.
 */
#include "game/board/LevelTimer.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

LevelTimer::LevelTimer()
{
    Dial.SetImagePtr(Res::IMAGE_TIMER);
    Circle.SetImagePtr(Res::IMAGE_TIMER_CIRCLE);
    Dial.mCentred = Circle.mCentred = true;
}

void LevelTimer::SetPosition(float x, float y)
{
    X = x;
    Y = y;
    Dial.mX = x;
    Dial.mY = y;
    PivotX = x - 3;
    PivotY = y + 37;
    Circle.mX = PivotX;
    Circle.mY = PivotY;
}

void LevelTimer::SetAlpha(int alpha)
{
    Alpha = alpha;
    Dial.SetAlpha(float(alpha));
    Circle.SetAlpha(float(alpha));
}

void LevelTimer::Start(bool countDown, bool reset)
{
    CountDown = countDown;
    Stopped = false;
    // Total must already be set here, as a reset count-down begins from it.
    if (reset)
        Current = countDown ? Total : 0;
}

void LevelTimer::Update()
{
    if (!Stopped) {
        Current += CountDown ? -Step : Step;
        // Taken before the clamp below, so the last tick can pass the end: Total 10 and Step 3
        // report 1.2.
        const float fraction = Current / Total;
        if (Listener) {
            Listener->OnTimerTick(fraction);
            if (fraction == (CountDown ? 0.1f : 0.9f))
                Listener->OnTimeWarning();
        }
        if (CountDown ? Current <= 0 : Current >= Total) {
            Current = CountDown ? 0 : Total;
            TimeUp();
        }
    }
    // Runs while stopped too, so the hand follows a changed Current. A quarter of Total gives 228
    // + 82 / 4 = 248.5 degrees. Total must not be 0.
    HandAngle = StartAngle + (EndAngle - StartAngle) * Current / Total;
}

void LevelTimer::TimeUp()
{
    if (!Listener)
        return;
    Listener->OnTimeUp();
    Stopped = true;
}

void LevelTimer::Draw(Graphics& g)
{
    Dial.mX = X;
    Dial.mY = Y;
    Dial.mCentred = true;
    Dial.Draw(g, 255);
    const bool tint = g.GetTintImages();
    const Color color = g.GetColor();
    if (Alpha != 255) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, Alpha));
    }
    if (Res::IMAGE_TIMER_ARROW)
        g.DrawImageRotated(Res::IMAGE_TIMER_ARROW, int(PivotX), int(PivotY) - 9, -double(HandAngle), 0, 18);
    g.SetTintImages(tint);
    g.SetColor(color);
    Circle.mX = PivotX;
    Circle.mY = PivotY;
    Circle.mCentred = true;
    Circle.Draw(g, 255);
}

} // namespace Mivo
