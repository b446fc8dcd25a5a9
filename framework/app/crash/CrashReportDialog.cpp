/*
 * Shows a crash report with a description field and turns button clicks into a choice that the
 * caller polls. The stage decides the texts, the visible buttons and whether the description can
 * be edited; the layout is then worked out from what is visible. A click only stores its choice,
 * and `TakeChoice` hands it out and clears it, so the caller must keep the application's loop
 * running between polls.
 */
#include "framework/app/crash/CrashReportDialog.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

namespace Mivo {

namespace {

constexpr const wchar_t* kHeader = L"An unexpected error has occured!";
constexpr const wchar_t* kAskDetails =
    L"Please help out by providing as much information as you can about this crash.";
constexpr const wchar_t* kFailed = L"Failed to connect to server.";
constexpr const wchar_t* kDescriptionLabel = L"What were you doing when it happened?";
// Layout inside the dialog, in pixels.
constexpr int kMargin = 24;
constexpr int kTop = 112;
constexpr int kLabelHeight = 20; // the description's label above its field
constexpr int kScrollbarWidth = 16;
constexpr int kFieldHeight = 24;
constexpr int kButtonHeight = 28;
constexpr int kGap = 10;
// The progress bar runs round once in this many seconds: the transfer does not tell how
// far it got.
constexpr int kProgressCycle = 10;

} // namespace

// The scrollbar is built from the list, so the class must declare `mReport` before `mScrollbar`:
// members are initialised in the order of declaration, not of this list.
CrashReportDialog::CrashReportDialog(const std::string& reportText, bool canSend)
    : Dialog(nullptr, nullptr, kDialogId, true, kHeader, kAskDetails, L"", 0),
      mReport(new ListWidget(kReportId, nullptr, this)), mScrollbar(new ScrollbarWidget(kScrollbarId, mReport)),
      mDescription(new EditWidget(kDescriptionId, this)), mSend(MakeButton(kSendId, L"Send Report")),
      mClose(MakeButton(kCloseId, L"Close Now")), mAbort(MakeButton(kAbortId, L"Abort")), mCanSend(canSend)
{
    // One list line per report line; the report's CR LF ends are not shown.
    size_t start = 0;
    // A line end at the very end adds no empty line: "a\r\nb\r\n" gives "a" and "b", because
    // `start` then equals the size. Empty lines in between are kept.
    while (start < reportText.size()) {
        size_t end = reportText.find('\n', start);
        if (end == std::string::npos)
            end = reportText.size();
        std::string line = reportText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        mReport->AddLine(StringToWString(line), false);
        start = end + 1;
    }
    mReport->mScrollbar = mScrollbar;
    mReport->mDoFingerWhenHilited = false;
    mDescription->mMaxChars = int(kMaxDescription);
    for (Widget* child : {static_cast<Widget*>(mReport), static_cast<Widget*>(mScrollbar),
                          static_cast<Widget*>(mDescription), static_cast<Widget*>(mSend),
                          static_cast<Widget*>(mClose), static_cast<Widget*>(mAbort)})
        AddWidget(child);
    // Comes last because it sets up and places all the widgets made above.
    ShowStage(Stage::Choosing);
}

CrashReportDialog::~CrashReportDialog()
{
    // The dialog owns its children: each is taken out of the tree before it is deleted, in the
    // reverse order of adding, so the scrollbar goes before the list it was built with.
    for (Widget* child : {static_cast<Widget*>(mAbort), static_cast<Widget*>(mClose), static_cast<Widget*>(mSend),
                          static_cast<Widget*>(mDescription), static_cast<Widget*>(mScrollbar),
                          static_cast<Widget*>(mReport)}) {
        RemoveWidget(child);
        delete child;
    }
}

ButtonWidget* CrashReportDialog::MakeButton(int id, const wchar_t* label)
{
    auto* button = new ButtonWidget(id, this);
    button->mLabel = label;
    return button;
}

// Retry and Cancel are the Send and Close buttons under other labels, so they come back as
// `Choice::Send` and `Choice::Close`. Visibility has to be set before `PlaceWidgets`, which reads
// it to share out the button row.
void CrashReportDialog::ShowStage(Stage stage)
{
    mStage = stage;
    bool choosing = stage == Stage::Choosing;
    bool failed = stage == Stage::Failed;
    mDialogLines = failed ? kFailed : stage == Stage::Sending ? L"Please Wait" : kAskDetails;
    mSend->mLabel = failed ? L"Retry" : L"Send Report";
    mClose->mLabel = failed ? L"Cancel" : L"Close Now";
    mSend->SetVisible(mCanSend && stage != Stage::Sending);
    mClose->SetVisible(stage != Stage::Sending);
    mAbort->SetVisible(stage == Stage::Sending);
    // The text is fetched once, before the first sending; an edit after a failure would not reach
    // the report, so the field stays locked from then on.
    mDescription->SetDisabled(!choosing);
    mSeconds = 0;
    PlaceWidgets();
    InvalidateAll();
}

void CrashReportDialog::ShowProgress(int seconds)
{
    mSeconds = seconds;
    std::wstring text = L"Please Wait";
    // The dots start over every ten seconds: 9 shows nine, 10 none, 13 three.
    for (int i = 0; i < seconds % 10; ++i)
        text += L" .";
    mDialogLines = text;
    InvalidateAll();
}

CrashReportDialog::Choice CrashReportDialog::TakeChoice()
{
    // There is one slot: a later click replaces one not yet taken, and each stored choice is
    // handed out once.
    Choice choice = mChoice;
    mChoice = Choice::None;
    return choice;
}

std::string CrashReportDialog::GetDescription() const
{
    // The limit counts wide characters before the conversion, so the UTF-8 result can have more
    // bytes than `kMaxDescription`.
    return WStringToUtf8(mDescription->mString.substr(0, kMaxDescription));
}

void CrashReportDialog::OnAttached(WidgetManager* manager)
{
    Dialog::OnAttached(manager);
    // The focus belongs to the manager, so it can't be set in the constructor.
    manager->SetFocus(mDescription);
}

void CrashReportDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    PlaceWidgets();
}

// The report fills the middle; below it the description field, then the buttons, which
// share their row with the progress bar while sending.
void CrashReportDialog::PlaceWidgets()
{
    // Worked from the bottom up, the report taking what is left. At 560 by 420, `inner` is 512,
    // the buttons start at 368, the field at 334, and the report gets 334 - 20 - 10 - 112 = 192. A
    // window too low for that gives the report height 0, not a negative one.
    int inner = mWidth - 2 * kMargin;
    int buttonsY = mHeight - kMargin - kButtonHeight;
    int fieldY = buttonsY - kGap - kFieldHeight;
    int reportHeight = std::max(fieldY - kLabelHeight - kGap - kTop, 0);
    mReport->Resize(kMargin, kTop, inner - kScrollbarWidth, reportHeight);
    mScrollbar->Resize(kMargin + inner - kScrollbarWidth, kTop, kScrollbarWidth, reportHeight);
    mDescription->Resize(kMargin, fieldY, inner, kFieldHeight);
    int half = (inner - kGap) / 2;
    if (mSend->mVisible) {
        mSend->Resize(kMargin, buttonsY, half, kButtonHeight);
        mClose->Resize(kMargin + half + kGap, buttonsY, half, kButtonHeight);
    } else {
        // Without a Send button, Close takes the whole row. While sending, both are hidden and
        // this size does not show.
        mClose->Resize(kMargin, buttonsY, inner, kButtonHeight);
    }
    mAbort->Resize(kMargin + half + kGap, buttonsY, half, kButtonHeight);
}

Rect CrashReportDialog::ProgressRect() const
{
    // The left half of the button row, opposite Abort, set in by 6 pixels above and below: 16 high
    // in a row of 28.
    int inner = mWidth - 2 * kMargin;
    return Rect(kMargin, mHeight - kMargin - kButtonHeight + 6, (inner - kGap) / 2, kButtonHeight - 12);
}

void CrashReportDialog::Draw(Graphics* g)
{
    // The dialog fills the reporter's window: its ground goes up to the window's edges.
    g->SetColor(GetColor(5));
    g->FillRect(0, 0, mWidth, mHeight);
    Dialog::Draw(g);
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    g->DrawString(kDescriptionLabel, kMargin, mDescription->mY - 6);
    if (mStage != Stage::Sending)
        return;
    Rect track = ProgressRect();
    g->SetColor(Color(0x40, 0x40, 0x40));
    g->DrawRect(track);
    // The added 1 keeps the bar from being empty at second 0. With a track 251 wide, second 0
    // fills 24 pixels, second 9 all 249, and second 10 is back at 24.
    int filled = (track.mWidth - 2) * (mSeconds % kProgressCycle + 1) / kProgressCycle;
    g->SetColor(Color(0x3C, 0x78, 0xD8));
    g->FillRect(track.mX + 1, track.mY + 1, filled, track.mHeight - 1);
}

void CrashReportDialog::OnButtonClicked(int id)
{
    switch (id) {
    case kSendId: mChoice = Choice::Send; break;
    case kCloseId: mChoice = Choice::Close; break;
    case kAbortId: mChoice = Choice::Abort; break;
    default: Dialog::OnButtonClicked(id); break;
    }
}

} // namespace Mivo
