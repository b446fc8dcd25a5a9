#pragma once
// The window that introduces a bonus the first time a stage offers it ("UI/BonusUnlock.txt",
// dialog id 0, modal): the bonus's icon at the layout's point "BonusXY", its charged show
// played again and again, and the text of its dictionary key, the bonus's name followed by
// "Hint" ("PepperHint" for the Lightning) in the layout's "Message".
//
//   updates after arriving   the demonstration bonus
//   50                       charged to the full: its charged show plays once
//   500, 950, 1400, ...      charged again: the show repeats
//   button 1, Enter, Escape  the window flies out, the show goes on meanwhile
//
// Once flown out it reports (0, 1) to its listener (the board), which closes it.
//
// Ownership: the window owns its bonus, which has no listener and no field, so the
// demonstration never touches the board. Threads: main thread only.

#include "game/shell/FlyWindow.h"

#include <cstdint>
#include <memory>

namespace Mivo {

class Bonus;

class BonusUnlockDialog : public FlyWindow {
public:
    static constexpr int kDialogId = 0; // the ID its layout gives it
    static constexpr int kCloseButton = 1;
    static constexpr int kDemoDelay = 50;
    static constexpr int kDemoPeriod = 500;

    BonusUnlockDialog();
    ~BonusUnlockDialog() override;

    // Takes `bonus` over (null shows nothing), places it at "BonusXY" with every cel its
    // whole icon, without listener or blink, charged to the full, and looks up its text.
    void SetBonus(std::unique_ptr<Bonus> bonus);
    Bonus* GetBonus() const { return mBonus.get(); }

    // The flight, then the demonstration's count and the bonus's update.
    void Update() override;
    void UpdateSmooth(float elapsed) override;
    // The window, its text, then the bonus, which may reach beyond the window.
    void Draw(Graphics* g) override;
    // Enter or Escape: as button 1. No F6.
    void KeyUp(int keyCode) override;
    // "MouseDown"; button 1 flies the window out with result 1.
    void OnButtonClicked(int id) override;

    Widget* mMessage = nullptr;
    int32_t mDemoCounter = 0;
    int32_t mDemoStarted = 0; // above 0 while the demonstration runs

private:
    // Full charge one percent short of the mark, so the next update shows the charged show.
    void Prime();
    std::unique_ptr<Bonus> mBonus;
};

} // namespace Mivo
