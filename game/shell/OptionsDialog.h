#pragma once
// The settings window ("UI/options.txt"), opened from the main menu and the in-game menu:
// the music ("MusicVolume", slider 1) and effects ("EffectVolume", slider 2) volumes, which
// act at once and are kept in the current player's profile, and the 3D ("3DMode", box 1)
// and full-screen ("FullScreen", box 2) choices, applied when Ok (1) is clicked; Ok also
// saves the players. There is no cancel: the volumes are already applied.
//
// Owned by the application's dialogs, closed by it when Ok reports. Main thread only.

#include "game/shell/FlyWindow.h"

#include <string>

namespace Mivo {

class Checkbox;
class GameApp;
class Slider;

class OptionsDialog : public FlyWindow {
public:
    enum { kMusicSlider = 1, kEffectsSlider = 2 };
    enum { k3DBox = 1, kFullScreenBox = 2 };
    static constexpr int kOkButton = 1;

    OptionsDialog(const std::string& layoutPath, GameApp* app);

    // "MouseDown"; Ok changes the display mode, flies out and saves.
    void OnButtonClicked(int id) override;
    // A volume, its sound group, the profile; the effects sound a sample when released.
    void OnSliderMoved(int sliderId, double value) override;
    // Refuses 3D the machine cannot do and a window while full screen is forced.
    void OnCheckboxToggled(int id, bool checked) override;

    Slider* mMusicSlider = nullptr;
    Slider* mEffectsSlider = nullptr;
    Checkbox* m3DBox = nullptr;
    Checkbox* mFullScreenBox = nullptr;

private:
    GameApp* mApp;
};

} // namespace Mivo
