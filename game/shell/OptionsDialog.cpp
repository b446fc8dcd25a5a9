/*
 * Shows the sound and display settings and applies them in two ways. Slider moves act at once on
 * the application, the sound groups and the current user's record; the checkboxes take effect when
 * Ok is pressed, which changes the display mode, starts the fly-out and saves the users. A toggle
 * that the machine or the application cannot honour is set back with a message.
 */
#include "game/shell/OptionsDialog.h"

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"
#include "library/Sound.h"

namespace Mivo {

namespace {

constexpr int kNotSupportedBox = 5;
constexpr int kNotRecommendedBox = 6;
constexpr int kNoWindowBox = 7;

// Null when there is no current user; the constructor then shows the application's volumes.
UserRecord* CurrentUser()
{
    UserManager& users = UserManager::Instance();
    return users.GetUser(users.GetCurrentIndex());
}

// Turns a fraction into a percentage: 0.5 becomes 50.
int GroupLevel(double volume) { return int(volume * 100); }

} // namespace

OptionsDialog::OptionsDialog(const std::string& layoutPath, GameApp* app) : FlyWindow(layoutPath, 0, true), mApp(app)
{
    mContentInsets = Insets();
    mBackgroundInsets = Insets();
    mMusicSlider = mLayout->RequireWidget<Slider>("MusicVolume");
    mEffectsSlider = mLayout->RequireWidget<Slider>("EffectVolume");
    m3DBox = mLayout->RequireWidget<Checkbox>("3DMode");
    mFullScreenBox = mLayout->RequireWidget<Checkbox>("FullScreen");

    const UserRecord* user = CurrentUser();
    if (mMusicSlider != nullptr)
        mMusicSlider->SetValue(user != nullptr ? user->musicVolume : app->GetMusicVolume());
    if (mEffectsSlider != nullptr)
        mEffectsSlider->SetValue(user != nullptr ? user->sfxVolume : app->GetSfxVolume());
    Sound::SetGroupVolume(Sound::Effect, GroupLevel(app->GetSfxVolume()));
    Sound::SetGroupVolume(Sound::Music, GroupLevel(app->GetMusicVolume()));
    if (m3DBox != nullptr)
        m3DBox->SetChecked(app->IsHardwareRendering(), false);
    if (mFullScreenBox != nullptr)
        mFullScreenBox->SetChecked(!app->mIsWindowed, false);
}

void OptionsDialog::OnSliderMoved(int sliderId, double value)
{
    UserRecord* user = CurrentUser();
    if (sliderId == kMusicSlider) {
        if (user != nullptr)
            user->musicVolume = float(value);
        mApp->SetMusicVolume(value);
        // The level is read back from the application, so the group follows the value held there
        // and not the raw slider position.
        Sound::SetGroupVolume(Sound::Music, GroupLevel(mApp->GetMusicVolume()));
    } else if (sliderId == kEffectsSlider) {
        if (user != nullptr)
            user->sfxVolume = float(value);
        mApp->SetSfxVolume(value);
        Sound::SetGroupVolume(Sound::Effect, GroupLevel(mApp->GetSfxVolume()));
        // A drag reports each step and the release once more: the sample sounds at the end.
        if (mEffectsSlider == nullptr || !mEffectsSlider->mDragging)
            mApp->PlaySoundByName("MouseEnter", true);
    }
}

void OptionsDialog::OnCheckboxToggled(int id, bool checked)
{
    mApp->PlaySoundByName("MouseDown", true);
    if (id == k3DBox && checked) {
        if (!mApp->IsHardwareRenderingSupported()) {
            // Should this report back here, checked is false and neither branch runs again.
            m3DBox->SetChecked(false, true);
            mApp->ShowMessageBox(kNotSupportedBox);
        } else if (!mApp->IsHardwareRenderingRecommended()) {
            // Only a warning: the box stays checked and Ok will ask for 3D.
            mApp->ShowMessageBox(kNotRecommendedBox);
        }
    } else if (id == kFullScreenBox && !checked && mApp->mFullScreenForced) {
        mApp->ShowMessageBox(kNoWindowBox);
        mFullScreenBox->SetChecked(true, true);
    }
}

void OptionsDialog::OnButtonClicked(int id)
{
    mApp->PlaySoundByName("MouseDown", true);
    if (id != kOkButton)
        return;
    // A checkbox missing from the layout leaves its setting as it is now.
    const bool fullScreen = mFullScreenBox != nullptr ? mFullScreenBox->IsChecked() : !mApp->mIsWindowed;
    const bool use3D = m3DBox != nullptr ? m3DBox->IsChecked() : mApp->IsHardwareRendering();
    mApp->ChangeDisplayMode(!fullScreen, use3D, false);
    mPendingResult = kOkButton;
    mState = kFlyingOut;
    // The volumes went into the user's record while the sliders moved; this is where the dialog
    // has them saved.
    UserManager::Instance().Save();
}

} // namespace Mivo
