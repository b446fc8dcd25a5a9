#pragma once
// The common base of the eight board bonuses: an icon of the bonus panel that charges while
// the player scores, blinks when full, is pressed and released to arm it, and is then used
// at once (instant kinds) or on the board cell the player presses next (targeted kinds).
//
// The base holds the charge, the state machine, the mouse handling, the drawing of the icon
// in its states with the charge fill and the rising charge line, the cursor hint, and the
// 10-byte record saved in the player profile. The kinds (BonusKnife.h ... BonusX2.h) add
// their animations; what a use does to the chip field is the owner's work, told through
// `BonusListener`.
//
//   state     event                                      next
//   Charging  `Update` while available, percent >= 100   Ready (`OnCharged`, blink restarts,
//                                                        `OnBonusCharged`)
//   Ready     mouse onto the icon / off it               Hover / Ready
//   Ready,    press on the icon                          Pressed
//   Hover
//   Pressed   release on the icon                        Armed (`OnArm`); instant kinds
//                                                        go on into `Use`
//   Armed     press on the icon, or `Cancel`             Ready (`OnBonusCancelled`)
//   Armed     press elsewhere that `CanApplyBonusAt`     `Use`
//             accepts
//   any       `Use`                                      Running, then Charging at once
//                                                        (base) or when the kind's
//                                                        animation ends
//
// A release off the icon leaves a Pressed bonus Pressed until the next press.
//
// The owner calls, for each bonus: `Update` per logic update, `UpdateSmooth` per frame,
// sets `mAlpha` and calls `Draw` per draw and, after every bonus has drawn, `DrawCursorHint`;
// forwards the mouse in screen pixels; adds scored points with `AddCharge`; and saves and
// loads the record with the profile.
//
// Ownership: the icon and cursor pictures are resources (not owned); the blink sprite is
// owned; the listener, field and highlight list are borrowed from the owner. Threads: main
// thread only.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/board/BonusListener.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class AnimSprite;
class Buffer;
class ChipField;
struct ChipCell;
class EffectList;
class Graphics;
class Image;

// The kind of a bonus, which is also its place in the board's bonus list.
enum BonusKind : int32_t {
    BONUS_KNIFE = 0,
    BONUS_SHUFFLE = 1,
    BONUS_LINEBREAK = 2,
    BONUS_HINT = 3,
    BONUS_TIMER = 4,
    BONUS_LIGHTNING = 5,
    BONUS_REPLACE = 6,
    BONUS_X2 = 7,
    BONUS_KIND_COUNT = 8, // also the kind of a plain `Bonus`
};

enum BonusState : int32_t {
    BONUS_READY = 0,    // charged, waiting for a press; the blink plays
    BONUS_HOVER = 1,    // Ready with the mouse over the icon
    BONUS_PRESSED = 2,  // pressed on the icon, waiting for the release
    BONUS_CHARGING = 3, // not full yet; the icon fills up to the charge
    BONUS_ARMED = 4,    // waiting for a press on the board (targeted kinds)
    BONUS_RUNNING = 5,  // used; the kind's own animation runs
};

class Bonus {
public:
    static constexpr int kSavedBytes = 10;
    // The required charge when the settings do not give a usable one.
    static constexpr float kDefaultRequiredCharge = 600;
    // The cursor hint is shown while the bonus has been used at most this many times.
    static constexpr int kHintUses = 5;
    // A target cell's white blink fades in and out over this many ticks each way.
    static constexpr int kBlinkTicksPerFade = 25;

    // Charging, locked, not available, 80 x 80 at (0, 0); loads "data/bonusblink.anim" and
    // reads the hint colour (settings "Bonuses" "HintColor", white by default).
    Bonus();
    virtual ~Bonus();
    Bonus(const Bonus&) = delete;
    Bonus& operator=(const Bonus&) = delete;

    // -- Drawing; everything at opacity `mAlpha` --
    // By state: the blink (not while Charging) and the state's cel; Charging draws the
    // filled part and, for an unlocked available bonus, the charge line.
    virtual void Draw(Graphics& g);
    virtual void DrawNormal(Graphics& g);
    virtual void DrawHover(Graphics& g);
    // The bottom `percent` of cel 0 (clipped), so the icon fills from the bottom up.
    virtual void DrawCharging(Graphics& g);
    virtual void DrawPressed(Graphics& g);
    virtual void DrawArmed(Graphics& g);
    // Cel `cel` of the icon at the truncated (x, y); nothing without an icon.
    virtual void DrawCel(Graphics& g, int cel);
    // While Armed, used at most `kHintUses` times, with a hint text and the mouse in the
    // window: the text at the mouse + (32, 32) in `FONT_DEFAULT` and the hint colour.
    virtual void DrawCursorHint(Graphics& g);

    // -- Driving --
    // One frame of `frameTime` updates; nothing in the base.
    virtual void UpdateSmooth(float frameTime);
    // One logic update: charging time, the Charging -> Ready check, the blink.
    virtual void Update();
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseDown(int x, int y, int clickCount);
    // Tracks the hover; true while the mouse is over the icon of a bonus that is neither
    // Ready nor Charging after the move (Hover, Pressed, Armed, Running). An unavailable
    // bonus answers false and changes nothing.
    virtual bool MouseMove(int x, int y);
    virtual void StartCharging();
    // Tells the listener the bonus is armed, with `mArmCursor`.
    virtual void OnArm(int x, int y);
    // The base use: counted, Running, charging again, `OnBonusUsed` and `OnBonusApplied`,
    // then charge and percent 0.
    virtual void Use(int x, int y);
    // Recomputes the percentage; on first reaching 100 runs `OnCharged`, restarts the blink
    // at the icon's centre and tells the listener. True when the percentage is 100 or more.
    virtual bool CheckCharged();
    // The kind's charged animation; nothing in the base.
    virtual void OnCharged();
    virtual void AddCharge(float amount);
    // Sets the charge and the percentage (truncated, not clamped).
    virtual void SetCharge(float value);
    // Appends locked, available (one byte each), charge x 1000 and the use count (int32
    // little-endian each): `kSavedBytes` bytes.
    virtual void Save(Buffer& buffer) const;
    // Reads what `Save` wrote (missing bytes read as zeros). The state and percentage are
    // not stored: the next `Update` of an available Charging bonus recomputes them.
    virtual void Load(Buffer& buffer);
    // Ready, and the listener hears `OnBonusCancelled`.
    virtual void Cancel();

    // Whether (px, py) lies on the icon: x <= px < x + width, likewise y.
    bool HitTest(float px, float py) const;
    // Sets width and height to the icon's size and every cel to the whole icon; nothing
    // without an icon.
    void FitCelsToIcon();

    // The required charge of the kind's key in the settings' "Bonuses" section; a missing key
    // or a value of 0 or below gives `kDefaultRequiredCharge`.
    static float ReadRequiredCharge(const std::string& key);

    std::string mName;           // as the stage data names the kind; empty in the base
    bool mInstantUse = false;    // the release on the icon uses it at once
    std::wstring mCursorHint;    // drawn beside the mouse while armed
    int32_t mUseCount = 0;       // uses counted by the base `Use`; saved
    float mX = 0;                // the icon's rectangle in screen pixels, set by the owner
    float mY = 0;
    float mWidth = 80;
    float mHeight = 80;
    Image* mIcon = nullptr;
    int32_t mKind = BONUS_KIND_COUNT;
    Image* mArmCursor = nullptr; // handed to the listener on arming
    bool mAvailable = false;     // offered on the current board; saved
    bool mLocked = true;         // not introduced to the player yet; saved
    int32_t mChargeTicks = 0;    // updates spent charging: the charge line's animation time
    int32_t mPercent = 0;        // charge in percent of the requirement, may exceed 100
    float mCharge = 0;           // saved in thousandths
    float mRequiredCharge = kDefaultRequiredCharge;
    int32_t mState = BONUS_CHARGING;
    int32_t mTargetX = 0;        // the last mouse point, and the point of a targeted use
    int32_t mTargetY = 0;
    // 0 normal, 1 hover, 2 pressed, 3 unused, 4 armed: parts of the icon.
    std::array<Rect, 5> mCels{};
    BonusListener* mListener = nullptr;
    std::unique_ptr<AnimSprite> mBlink;
    bool mBlinkEnabled = true;
    float mAlpha = 255;
    Color mHintColor = Color::White;
    // The board's field and highlight list (white-cell blinks) for the kinds that look at the
    // cells under the cursor; null when the bonus is not on a board (the unlock dialog).
    ChipField* mField = nullptr;
    EffectList* mHighlights = nullptr;

protected:
    // What each kind's constructor fills in: its kind, whether it is instant, its required
    // charge from the settings key, its name, icon and arming cursor (resources, may be null
    // before they are loaded) and its cursor hint from the dictionary key (none when empty).
    void Describe(int kind, bool instantUse, const std::string& settingsKey, const std::string& name, Image* icon,
                  Image* armCursor, const std::string& hintKey);
    // The use of the kinds that do not count their uses (LineBreak, X2): Running, charging
    // again, charge and percent 0, then `OnBonusUsed` and `OnBonusApplied`.
    void UseUncounted(int x, int y);
    // The start of a use that runs an animation (Shuffle, Lightning): Running, charge and
    // percent 0, `OnBonusUsed`; the kind reports `OnBonusApplied` when it ends.
    void BeginRunning(int x, int y);
    // The active cell under (mTargetX, mTargetY) when it holds a chip, else null (also
    // without a field).
    ChipCell* ChipUnderCursor() const;
    // Deletes every highlight.
    void ClearHighlight();
    // One white-cell blink on the cell into the highlight list.
    void HighlightCell(const ChipCell& cell);

private:
    void DrawChargeLine(Graphics& g);
    void DrawBlink(Graphics& g);
};

// The kinds used on a board cell (Knife, LineBreak, Replace): they highlight cells while
// armed, and a cancel clears the highlight.
class TargetedBonus : public Bonus {
public:
    void Cancel() override;
};

} // namespace Mivo
