#pragma once
// The picture puzzle as a modal dialog (id 6): a secret map's postcard cut into tiles
// (`PuzzleBoard`), and once it is whole the recipe collected, a burst of sparks over the
// picture and the postcard, which turns between the picture and the recipe page at a click.
// The board screen opens it after a completed secret map, the map's postcard board for a
// card not yet collected.
//
//   puzzle (0): the board plays; "Skip" (id 2) shown, "Done" (id 1) hidden
//     solved, or button 3: recipe placed, "Done" instead of "Skip", sparks, "puzzlecomplete"
//     sparks over -> postcard (1): the card turns at a click ("turnrecipe"); a fast enough
//     solution raises the "puzzle" reward and opens the reward dialog over the puzzle
//   any button: reported to the opener's listener as (6, id); the opener closes the dialog
//
// A postcard picture that cannot be read gives a board without tiles: only Skip helps.
// Layout "UI/puzzle.txt": buttons "Done", "Skip", rectangle "Puzzle" (the board's corner;
// 235, 105 without it). Tips 15 and 16 explain the rules and a wrong pick.
//
// Ownership: the dialog owns its board, pictures, sparks and card; the secret map belongs
// to the catalogue; the application owns the dialog. Main thread only.

#include "game/effects/EffectListener.h"
#include "game/effects/ParticleSystem_t.h"
#include "game/effects/Sprite.h"
#include "game/meta/PuzzleBoard.h"
#include "game/shell/GameDialog.h"

#include <memory>

namespace Mivo {

class ImageFlipper;
struct SecretMapInfo;
class UILayout;

class PuzzleDialog : public GameDialog, public PuzzleListener, public EffectListener {
public:
    static constexpr int kDialogId = 6;
    enum State { kPuzzle = 0, kPostcard = 1 };

    PuzzleDialog();
    ~PuzzleDialog() override;

    // Prepares the puzzle of `secretMap` (not owned) with a shuffle from the program's
    // generator; the recipe gets a profile entry, left uncollected.
    void Setup(const SecretMapInfo* secretMap);

    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    using GameDialog::MouseDown;
    void MouseUp(int x, int y, int clickCount) override;
    using GameDialog::MouseUp;
    void MouseDrag(int x, int y) override;
    void OnButtonClicked(int id) override;
    // The tip window and the reward dialog answer here.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;

    void OnWrongPick() override;
    void OnSwapStarted() override;
    void OnPicked() override;
    void OnSolved() override;
    // The card starts a turn.
    bool OnEffectEvent(float x, float y) override;

    std::unique_ptr<UILayout> mLayout;
    PuzzleBoard mBoard;
    const SecretMapInfo* mSecretMap = nullptr;
    std::unique_ptr<Image> mPicture;
    std::unique_ptr<Image> mCardBack;
    Image* mShadow = nullptr;
    std::unique_ptr<ParticleSystem_t> mSolveEffect;
    std::unique_ptr<ImageFlipper> mCard;
    Sprite mPictureSprite;
    Sprite mShadowSprite;
    Sprite mBackSprite;
    int mState = kPuzzle;
    bool mMovedOnce = false;
    int mUpdates = 0;
    Widget* mDoneButton = nullptr;
    Widget* mSkipButton = nullptr;

private:
    void CheckReward();
    void MakeCard();
};

} // namespace Mivo
