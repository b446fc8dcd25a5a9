#pragma once
// The common part of the three comic cut-scenes: a full-screen screen on which a mobile
// phone slides in ringing, a girl and her aunt slide in from the sides, and a
// `PagePresenter` types their dialogue in speech bubbles. Moving the mouse over one of the
// two characters plays her murmur; a press completes the current line; "Skip" or the end of
// the script fades the screen to black, and then the screen switch goes on to the board.
//
// Phases (x is the slide position; `UpdateSmooth` moves by elapsed x speed):
//
//   0  the phone slides in at girl width x 0.02   past its stop line       -> 1, counter 0
//   1  presenter runs; the phone fades             counter reaches 100      -> 2, girl at start
//   2  the girl slides in at the same speed        at her resting place     -> 3
//   3  presenter runs                              text 1 of a page done    -> 4, aunt at start,
//                                                  (in any phase but 6)        speed aunt w x 0.025
//   4  the aunt slides in                          at her resting place     -> 5
//   5  presenter runs                              pages done, or Skip      -> 6
//   6  fade alpha + 2 per update                   past 255: set to 255, the end transition
//
// Each comic gives its pictures, script, sides, phone stop line and fade in a `ComicStyle`
// and adds its own animations through the hooks. Pictures, bubble and script are loaded at
// each showing and freed when hidden.
//
// Ownership: the screen owns its layout, presenter, sprites and pictures; the murmurs are
// handles of the sound library, stopped when hidden. Made once on the loading thread, owned
// by the application; main thread once shown.

#include "game/effects/Sprite.h"
#include "game/shell/GameDialog.h"
#include "game/shell/PagePresenter.h"

#include <memory>
#include <string>

namespace Mivo {

class UILayout;
class Widget;

struct ComicStyle {
    const char* layoutPath;
    const char* scriptPath;
    const char* girlPicture;
    const char* auntPicture;
    const char* girlMurmur;
    const char* auntMurmur;
    int endTransition;
    // The first comic brings the phone and the girl in from the right and the aunt from the
    // left; the others the other way round.
    bool girlFromRight;
    // The phone stops once x has reached this line; `snapPhone` sets it exactly there.
    float phoneStop;
    bool snapPhone;
    // Phase 1: the phone fades from 255 by 255 every `phoneFadeLength` updates once the
    // counter has passed `phoneFadeStart`.
    int phoneFadeStart;
    int phoneFadeLength;
    // Comics 2 and 3 build their layout at each showing, in `OnBeforeShow`.
    bool layoutPerShowing;
};

class ComicCutScene : public GameDialog, public PagePresenterListener {
public:
    static constexpr int kDialogId = 1;
    static constexpr int kSkipButton = 1;
    static constexpr float kPhoneY = 235;
    static constexpr int kPhoneUpdates = 100;
    static constexpr float kGirlSpeedFactor = 0.02f;
    static constexpr float kAuntSpeedFactor = 0.025f;
    static constexpr float kFadeStep = 2;
    static constexpr unsigned kMurmurFadeMs = 50;

    explicit ComicCutScene(const ComicStyle& style);
    ~ComicCutScene() override;

    // Comics 2 and 3: the layout (the previous showing's goes first), pictures and script.
    void OnBeforeShow() override;
    // Starts the comic at phase 0 ("cellphone" rings).
    void OnShow() override;
    // Stops the murmurs and frees pictures, presenter and script.
    void OnHide() override;

    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    using GameDialog::MouseDown;
    // Any press outside the widgets completes the current line.
    void MouseDown(int x, int y, int clickCount) override;
    // Skip (id 1): the fade begins.
    void OnButtonClicked(int id) override;
    // Text 1 of any page brings the aunt in.
    void OnTextDone(int index) override;
    void OnPagesDone() override;

    // Where the slides start and end, from the pictures and the screen's width.
    float PhoneStart() const;
    float GirlStart() const;
    float GirlRest() const;
    float AuntStart() const;
    float AuntRest() const;
    // Whether x lies on the aunt's half of the screen (the half line is the girl's).
    bool OnAuntSide(int x) const;

    ComicStyle mStyle;
    std::unique_ptr<UILayout> mLayout;
    Widget* mSkip = nullptr;
    std::unique_ptr<PagePresenter> mPresenter;
    Sprite mBubble;
    Sprite mGirl;
    Sprite mAunt;
    Sprite mPhone;
    float mSlideSpeed = 0;
    int mCounter = 0;
    int mPhase = 0;
    float mFadeAlpha = 0;
    int mGirlMurmur = 0; // sound handles; 0 for none
    int mAuntMurmur = 0;

protected:
    // Hooks of the comics' own animations; nothing here.
    virtual void LoadExtras() {}
    virtual void ReleaseExtras() {}
    virtual void OnGirlArrived() {}
    virtual void OnAuntArrived() {}
    virtual void OnExtraTextDone(int index) { (void)index; }
    // Once per update, in every phase.
    virtual void UpdateExtras() {}
    // Over the girl, before the aunt is drawn; over the aunt; and the aunt's extras of
    // phases 5 and 6.
    virtual void DrawOverGirl(Graphics& g) { (void)g; }
    virtual void DrawOverAunt(Graphics& g) { (void)g; }
    virtual void DrawAuntExtras(Graphics& g) { (void)g; }

    void BuildLayout();

private:
    void LoadShowing();
    void StartFade();
    // One slide step of `sprite` toward `stop`; true on arrival (x is then `stop` when
    // `snap`).
    bool Slide(Sprite& sprite, float stop, bool snap, float elapsed);
    void PlayMurmur(int& play, int& stop, const char* wave);
    void StopMurmur(int& handle);
    float ScreenWidth() const;
};

} // namespace Mivo
