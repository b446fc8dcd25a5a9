/*
 * Runs a bonus icon as a state machine that charges, is pressed, released and used, then charges
 * again. `AddCharge` only accumulates; `Update` turns the sum into a percentage through
 * `CheckCharged` and makes an available bonus Ready. The mouse then leads it to Armed and into
 * `Use`, on the release for instant kinds or on an accepted press elsewhere. Drawing follows the
 * same `mState`, while `mPercent` is both the fill height and the memory that keeps the charged
 * report to one per filling.
 */
#include "game/board/Bonus.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/ChipField.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectList.h"
#include "game/effects/Sprite.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"

#include <climits>

namespace Mivo {

Bonus::Bonus() : mBlink(std::make_unique<AnimSprite>())
{
    mBlink->LoadFromFile("data/bonusblink.anim");
    // The alpha read here does not matter, since `DrawCursorHint` replaces it on each draw.
    mHintColor = Color(GetSettingsFile().GetSection("Bonuses").GetColor("HintColor", 0xFFFFFF));
}

Bonus::~Bonus() = default;

float Bonus::ReadRequiredCharge(const std::string& key)
{
    const int value = GetSettingsFile().GetSection("Bonuses").GetInt(key, int(kDefaultRequiredCharge));
    // The charge is divided by it: a zero or negative value would never fill or divide by 0.
    return value > 0 ? float(value) : kDefaultRequiredCharge;
}

// -- Drawing --

void Bonus::Draw(Graphics& g)
{
    switch (mState) {
    case BONUS_READY:
    case BONUS_RUNNING:
        DrawBlink(g);
        DrawNormal(g);
        break;
    case BONUS_HOVER:
        DrawBlink(g);
        DrawHover(g);
        break;
    case BONUS_PRESSED:
        DrawBlink(g);
        DrawPressed(g);
        break;
    case BONUS_ARMED:
        DrawBlink(g);
        DrawArmed(g);
        break;
    case BONUS_CHARGING:
        DrawCharging(g);
        if (!mLocked && mAvailable)
            DrawChargeLine(g);
        break;
    default:
        break;
    }
}

void Bonus::DrawBlink(Graphics& g)
{
    if (!mBlinkEnabled)
        return;
    mBlink->mAlpha = mAlpha;
    mBlink->Draw(g);
}

void Bonus::DrawNormal(Graphics& g) { DrawCel(g, 0); }

void Bonus::DrawHover(Graphics& g) { DrawCel(g, 1); }

void Bonus::DrawPressed(Graphics& g) { DrawCel(g, 2); }

void Bonus::DrawArmed(Graphics& g) { DrawCel(g, 4); }

void Bonus::DrawCharging(Graphics& g)
{
    const int width = mCels[0].mWidth;
    const int height = mCels[0].mHeight;
    // At 75 percent and a height of 80 this is 25 * 80 / 100 = 20: the top 20 rows are clipped
    // away and the lower 60 show.
    const int empty = (100 - mPercent) * height / 100;
    g.PushState();
    g.SetClipRect(int(mX), int(mY) + empty, width, height - empty);
    DrawCel(g, 0);
    g.PopState();
}

void Bonus::DrawCel(Graphics& g, int cel)
{
    if (mIcon == nullptr || cel < 0 || cel >= int(mCels.size()))
        return;
    Sprite sprite;
    sprite.SetImagePtr(mIcon);
    sprite.mSourceRect = mCels[size_t(cel)];
    // Whole pixels, truncated like the clip in `DrawCharging`, so the picture and its fill edge
    // stay aligned.
    sprite.mX = float(int(mX));
    sprite.mY = float(int(mY));
    sprite.mSmooth = false;
    sprite.mColor = Color(255, 255, 255, int(mAlpha));
    sprite.Draw(g, 255);
}

void Bonus::DrawChargeLine(Graphics& g)
{
    if (mPercent >= 100 || Res::IMAGE_BONUSLINE == nullptr)
        return;
    g.PushState();
    g.SetTintImages(mAlpha < 255);
    if (mAlpha < 255)
        g.SetColor(Color(255, 255, 255, int(mAlpha)));
    // The offset is on a 100-pixel scale whatever the icon's height.
    g.DrawImageAnimated(Res::IMAGE_BONUSLINE, int(mX), int(mY) + 100 - mPercent, mChargeTicks);
    g.PopState();
}

void Bonus::DrawCursorHint(Graphics& g)
{
    if (mState != BONUS_ARMED || mUseCount > kHintUses || mCursorHint.empty())
        return;
    if (gMivoAppBase == nullptr || !gMivoAppBase->mMouseInWindow || gMivoAppBase->mWidgetManager == nullptr)
        return;
    const WidgetManager& widgets = *gMivoAppBase->mWidgetManager;
    Color color = mHintColor;
    color[3] = int(mAlpha);
    g.PushState();
    g.SetColor(color);
    g.SetFont(Res::FONT_DEFAULT);
    g.DrawString(mCursorHint, widgets.mLastMouseX + 32, widgets.mLastMouseY + 32);
    g.PopState();
}

// -- Driving --

void Bonus::UpdateSmooth(float frameTime) { (void)frameTime; }

void Bonus::Update()
{
    if (mState == BONUS_CHARGING)
        ++mChargeTicks;
    // `CheckCharged` has side effects, so it comes last and runs only for an available bonus that
    // is still Charging. An unavailable one keeps its charge until it is offered.
    if (mAvailable && mState == BONUS_CHARGING && CheckCharged()) {
        mChargeTicks = 0;
        mState = BONUS_READY;
    }
    // Tested after the switch to Ready, so a blink restarted by `CheckCharged` already advances in
    // this update.
    if (mState != BONUS_CHARGING && mBlinkEnabled)
        mBlink->Update();
}

bool Bonus::HitTest(float px, float py) const
{
    // The far edges are excluded: with x 0 and width 80, 79.5 hits and 80 misses, so adjoining
    // icons do not share a point.
    return mX <= px && px < mX + mWidth && mY <= py && py < mY + mHeight;
}

void Bonus::MouseDown(int x, int y, int clickCount)
{
    (void)clickCount;
    if (HitTest(float(x), float(y))) {
        if (mState == BONUS_READY || mState == BONUS_HOVER)
            mState = BONUS_PRESSED;
        else if (mState == BONUS_ARMED)
            Cancel();
        // A press on the icon ends here in every state, so it is not offered as a board target
        // even when it has just cancelled the bonus.
        return;
    }
    if (mState != BONUS_ARMED || mListener == nullptr)
        return;
    bool ok = false;
    mListener->CanApplyBonusAt(mKind, ok, x, y);
    // A refused point leaves the bonus Armed, and the player can try another.
    if (!ok)
        return;
    // Stored before `Use`, so that `ChipUnderCursor` looks at the pressed point and not at the
    // last mouse move.
    mTargetX = x;
    mTargetY = y;
    Use(x, y);
}

void Bonus::MouseUp(int x, int y, int clickCount)
{
    (void)clickCount;
    if (mState != BONUS_PRESSED || !HitTest(float(x), float(y)))
        return;
    mState = BONUS_ARMED;
    // Instant kinds pass through Armed too, so arming comes before the use.
    OnArm(x, y);
    if (mInstantUse)
        Use(x, y);
}

bool Bonus::MouseMove(int x, int y)
{
    if (!mAvailable)
        return false;
    mTargetX = x;
    mTargetY = y;
    const bool over = HitTest(float(x), float(y));
    if (over && mState == BONUS_READY)
        mState = BONUS_HOVER;
    else if (!over && mState == BONUS_HOVER)
        mState = BONUS_READY;
    return mState != BONUS_READY && mState != BONUS_CHARGING && over;
}

void Bonus::StartCharging()
{
    mState = BONUS_CHARGING;
    mChargeTicks = 0;
}

void Bonus::OnArm(int x, int y)
{
    (void)x, (void)y;
    if (mListener != nullptr)
        mListener->OnBonusArmed(mKind, mArmCursor);
}

void Bonus::Use(int x, int y)
{
    ++mUseCount;
    // `StartCharging` is virtual: the base replaces Running at once, but an override can hold
    // Running until its animation ends.
    mState = BONUS_RUNNING;
    StartCharging();
    if (mListener != nullptr) {
        mListener->OnBonusUsed(mKind, x, y);
        mListener->OnBonusApplied(mKind);
    }
    // After the listener: a use it cancelled still ends empty, Ready and usable again.
    mPercent = 0;
    mCharge = 0;
}

void Bonus::UseUncounted(int x, int y)
{
    mState = BONUS_RUNNING;
    StartCharging();
    // Cleared before the listener is called, unlike in `Use`, so charge added during these calls
    // is kept.
    mPercent = 0;
    mCharge = 0;
    if (mListener != nullptr) {
        mListener->OnBonusUsed(mKind, x, y);
        mListener->OnBonusApplied(mKind);
    }
}

void Bonus::BeginRunning(int x, int y)
{
    // `StartCharging` is not called here; the kind has to do it when its animation ends, because
    // `Update` checks the charge only while Charging.
    mState = BONUS_RUNNING;
    mPercent = 0;
    mCharge = 0;
    if (mListener != nullptr)
        mListener->OnBonusUsed(mKind, x, y);
}

bool Bonus::CheckCharged()
{
    const int percent = int(mCharge * 100 / mRequiredCharge);
    // `mPercent` still holds the previous result, which makes this a crossing test. With 600
    // required, going from 594 to 606 moves 99 to 101 and reports; the next call finds 101 already
    // stored and stays silent.
    if (percent >= 100 && mPercent < 100) {
        OnCharged();
        if (mBlinkEnabled) {
            mBlink->SetPos(mX + mWidth * 0.5f, mY + mHeight * 0.5f);
            mBlink->Restart();
        }
        if (mListener != nullptr)
            mListener->OnBonusCharged(mKind);
    }
    mPercent = percent;
    return percent >= 100;
}

void Bonus::OnCharged() {}

void Bonus::AddCharge(float amount) { mCharge += amount; }

void Bonus::SetCharge(float value)
{
    mCharge = value;
    // Storing a full percentage here means `CheckCharged` sees no crossing: the bonus can still
    // turn Ready, but without `OnCharged`, the blink restart or the listener's report.
    mPercent = int(value * 100 / mRequiredCharge);
}

void Bonus::Save(Buffer& buffer) const
{
    // Thousandths, truncated; a charge beyond the int range is stored at its limit.
    const double thousandths = double(mCharge) * 1000;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined. A charge of 0.0625 gives 62.5, is stored as 62 and loads as 0.062.
    const int32_t stored = thousandths >= double(INT_MAX)   ? INT_MAX
                           : thousandths <= double(INT_MIN) ? INT_MIN
                                                            : int32_t(thousandths);
    buffer.WriteBool(mLocked);
    buffer.WriteBool(mAvailable);
    buffer.WriteInt32(stored);
    buffer.WriteInt32(mUseCount);
}

void Bonus::Load(Buffer& buffer)
{
    // The fields carry no tags, so the order and widths must match `Save` exactly.
    mLocked = buffer.ReadBool();
    mAvailable = buffer.ReadBool();
    mCharge = float(double(buffer.ReadInt32()) * 0.001);
    mUseCount = buffer.ReadInt32();
}

void Bonus::Cancel()
{
    // The charge is not touched here, so cancelling an armed bonus leaves it full.
    mState = BONUS_READY;
    if (mListener != nullptr)
        mListener->OnBonusCancelled(mKind);
}

void Bonus::FitCelsToIcon()
{
    if (mIcon == nullptr)
        return;
    mWidth = float(mIcon->GetWidth());
    mHeight = float(mIcon->GetHeight());
    // The states then differ only by the blink, and the new size also changes the area `HitTest`
    // accepts.
    mCels.fill(Rect(0, 0, mIcon->GetWidth(), mIcon->GetHeight()));
}

// -- What the kinds share --

void Bonus::Describe(int kind, bool instantUse, const std::string& settingsKey, const std::string& name, Image* icon,
                     Image* armCursor, const std::string& hintKey)
{
    mKind = kind;
    mInstantUse = instantUse;
    mRequiredCharge = ReadRequiredCharge(settingsKey);
    mName = name;
    mIcon = icon;
    mArmCursor = armCursor;
    if (!hintKey.empty())
        mCursorHint = Termins::Instance().Lookup(hintKey);
}

ChipCell* Bonus::ChipUnderCursor() const
{
    if (mField == nullptr)
        return nullptr;
    ChipCell* cell = mField->CellAt(mTargetX, mTargetY);
    // A negative `ItemId` means no chip, so callers need only the null check.
    return cell != nullptr && cell->ItemId >= 0 ? cell : nullptr;
}

void Bonus::ClearHighlight()
{
    if (mHighlights != nullptr)
        mHighlights->Clear();
}

void Bonus::HighlightCell(const ChipCell& cell)
{
    if (mHighlights != nullptr)
        mHighlights->Add(new EffectBlinkImage(cell.TargetX, cell.TargetY, Res::IMAGE_WHITECELL, 0, kBlinkTicksPerFade,
                                              true, 0));
}

void TargetedBonus::Cancel()
{
    // `MouseDown` calls `Cancel` virtually, so a press on the armed icon clears the highlight too.
    Bonus::Cancel();
    ClearHighlight();
}

} // namespace Mivo
