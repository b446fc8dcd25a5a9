/*
 * Opens a tip beside a point and reports the click that ends it. ShowTip checks the profile,
 * builds the window from the dictionary text and places it before the application takes it over.
 * The constructor fixes the window's size, which PlaceNear needs to choose a side and aim the
 * arrow. Draw later reuses the arrow matrix computed there.
 */
#include "game/shell/TipWindow.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

// Indexed by TipId, so the entries must keep the enum's order. An id added to the enum without a
// name here leaves a null pointer at the end, which GetTipName cannot turn into a string.
const char* const kTipNames[TIP_COUNT] = {
    "TipGame1",           "TipGameTimer",         "TipGameBonusItem",      "TipSecret",
    "TipLockedField",     "TipDoubleField",       "TipKnifeComplete",      "TipShuffleComplete",
    "TipTimeFreezeComplete", "TipBreakLineComplete", "TipHintComplete",    "TipLightningComplete",
    "TipReplaceComplete", "TipX2Complete",        "TipGameItems",          "TipPuzzleRules",
    "TipPuzzleWrongSwap", "TipLevelComplete1",    "TipLevelComplete2",     "TipRoom1",
    "TipRoom2",           "TipRoom3",             "TipRoom4",              "TipRoom5",
    "TipRoom6",           "TipRoom7",             "TipRoom8",
};

constexpr int kArrowBelow = -23; // the arrow's y when the window lies below the point
constexpr int kArrowAbove = 25;  // its distance from the bottom when the window lies above

} // namespace

std::string GetTipName(int tipId) { return tipId >= 0 && tipId < TIP_COUNT ? kTipNames[tipId] : ""; }

TipWindow::TipWindow(const std::wstring& text)
    : Dialog(Res::IMAGE_TIP, nullptr, kDialogId, false, L"", text, L"", 0)
{
    if (Res::FONT_DEFAULT != nullptr) {
        SetTitleFont(Res::FONT_DEFAULT);
        SetBodyFont(Res::FONT_DEFAULT);
        SetButtonsFont(Res::FONT_DEFAULT);
    }
    mBackgroundInsets = {kInset, kInset, kInset, kInset};
    // Passing this window as owner puts the layout's widgets into it and makes it their button
    // listener, so a click on Ok ends in OnButtonClicked.
    mLayout = std::make_unique<UILayout>("ui/tip.txt", this);
    mOkButton = mLayout->GetWidget("Ok");
    if (const Point* textColor = mLayout->GetPoint("TextColor"))
        SetColor(1, Color(textColor->mX));
    // Comes after the button lookup because the height includes Ok. The zero height is ignored;
    // the computed one is what PlaceNear reads as mHeight.
    Resize(0, 0, kWidth, 0);
}

TipWindow::~TipWindow()
{
    // The layout deletes the window's children while the window is still whole.
    mLayout.reset();
}

// A measured text of 160 and a button 40 high give 160 + 40 + 40 = 240. Without a button the
// measured height is used alone.
int TipWindow::ContentHeight()
{
    const int measured = MeasureHeight(kWidth);
    return mOkButton != nullptr ? measured + mOkButton->mHeight + kInset : measured;
}

void TipWindow::Resize(int x, int y, int, int)
{
    const int height = ContentHeight();
    Dialog::Resize(x, y, kWidth, height);
    if (mOkButton != nullptr)
        mOkButton->Move((kWidth - mOkButton->mWidth) / 2,
                        height - mOkButton->mHeight - mBackgroundInsets.mBottom - mContentInsets.mBottom);
}

// On a 1024 x 768 screen, point (900, 700) with height 200, inset 80 and arrow height 48 lies
// right and bottom, giving x = 900 + 80 - 350 = 630 and y = 700 - 48 - 200 = 452.
TipWindow::Placement TipWindow::PlaceBeside(const Point& at, const Rect& screen, int height, int arrowInset,
                                            int arrowHeight)
{
    // The centre itself counts as left and top.
    const bool right = at.mX - screen.mX > screen.mX + screen.mWidth - at.mX;
    const bool bottom = at.mY - screen.mY > screen.mY + screen.mHeight - at.mY;
    const int x = right ? at.mX + arrowInset - kWidth : at.mX - arrowInset;
    const int y = bottom ? at.mY - arrowHeight - height : at.mY + arrowHeight;
    return {right, bottom, Rect(x, y, kWidth, height)};
}

void TipWindow::PlaceNear(int x, int y)
{
    const int screenWidth = gMivoAppBase != nullptr ? gMivoAppBase->mWidth : 0;
    const int screenHeight = gMivoAppBase != nullptr ? gMivoAppBase->mHeight : 0;
    Image* arrow = Res::IMAGE_TIP_ARROW;
    const int arrowWidth = arrow != nullptr ? arrow->GetWidth() : 0;
    const int arrowHeight = arrow != nullptr ? arrow->GetHeight() : 0;
    const Placement place =
        PlaceBeside(Point(x, y), Rect(0, 0, screenWidth, screenHeight), mHeight, mArrowInset, arrowHeight);
    if (mArrowShown) {
        // Both cases put the arrow's outer side exactly at the point's x: the window was shifted
        // by the same inset in PlaceBeside, so the two must use one value.
        mArrowX = place.right ? mWidth - mArrowInset - arrowWidth : mArrowInset;
        mArrowY = place.bottom ? mHeight - kArrowAbove : kArrowBelow;
        // The picture points down, its tip at its left edge; mirroring turns it toward the point.
        mArrowTransform.LoadIdentity();
        mArrowTransform.Scale(place.right ? -1.0f : 1.0f, place.bottom ? 1.0f : -1.0f);
        // The half sizes lead from the arrow's corner to its centre.
        mArrowTransform.Translate(float(mArrowX) + float(arrowWidth) / 2, float(mArrowY) + float(arrowHeight) / 2);
    }
    Move(place.window.mX, place.window.mY);
    if (mPlaySound && gGameApp != nullptr)
        gGameApp->PlaySoundByName("tipwindow", true);
}

void TipWindow::Update()
{
    Dialog::Update();
    ++mOpenUpdates;
}

void TipWindow::Draw(Graphics* g)
{
    Dialog::Draw(g);
    if (!mArrowShown || Res::IMAGE_TIP_ARROW == nullptr)
        return;
    g->PushState();
    // The arrow overhangs the frame, for example starting 23 pixels above it, and would be cut off
    // by the window's clip. The pushed state gives the old clip back afterwards.
    g->ClearClipRect();
    g->DrawImageWithMatrix(Res::IMAGE_TIP_ARROW, mArrowTransform, 0, 0);
    g->PopState();
}

void TipWindow::OnButtonClicked(int id)
{
    if (id == -1)
        return;
    // Stored before the call so that the listener can read it. Nothing may follow the call, since
    // the listener may close this very tip from inside it.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(kDialogId, id);
}

TipWindow* ShowTip(int tipId, int x, int y, DialogListener* listener)
{
    if (gGameApp == nullptr)
        return nullptr;
    // Closing comes before the seen flag is read, so asking for the tip that is already open
    // closes it and opens nothing. The old tip goes even when no new one follows.
    gGameApp->CloseTipWindow(false);
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    // The range tests must stand before the array access, which relies on them.
    if (progress == nullptr || !progress->tipsEnabled || tipId < 0 || tipId >= kTipCount ||
        progress->tipShown[size_t(tipId)])
        return nullptr;
    auto* tip = new TipWindow(Termins::Instance().Lookup(GetTipName(tipId)));
    // Computes the arrow's matrix only while mArrowShown is true, as it is from construction.
    tip->PlaceNear(x, y);
    tip->mArrowShown = true;
    tip->mDialogListener = listener;
    tip->mTipId = tipId;
    // From here the application owns the window; the caller's pointer is borrowed.
    gGameApp->AddDialog(tip);
    return tip;
}

} // namespace Mivo
