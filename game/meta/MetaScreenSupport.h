#pragma once
// Small services the meta screens and dialogs share: sounds of the set "base", the music of
// song 0, the pointer picture, the screen size and the widget manager's last pointer, each a
// no-op (or a default) while no application exists, so models and dialogs run in tests
// without one. Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class Image;
class Widget;

// Plays `name` with the description "base" through the game; nothing without a game. The
// observer, when set, hears every name first (tests follow the sounds through it). Returns
// the instance's handle (0 when nothing plays).
int PlayBaseSound(const std::string& name);
void SetSoundObserver(std::function<void(const std::string&)> observer);
// Song 0 replaced by `file`, faded in from its start by 0.002 per update, looping.
void RestartSong0(const std::string& file);
// The picture of pointer kind 0.
void SetPointerImage(Image* image);
// The application's size; 1024 x 768 without one.
int ScreenWidth();
int ScreenHeight();
// Whether the application runs smooth updates itself (otherwise screens call their own
// `UpdateSmooth(1)` from their update).
bool RunsSmoothUpdates();
// The widget manager's last pointer position; false without one.
bool LastPointer(int& x, int& y);
// The back of a postcard: a copy of `IMAGE_POSTBACK` with the text of recipe `recipe` drawn
// across it in the default font (no text when the catalogue does not hold the recipe); null
// while the picture is not loaded.
std::unique_ptr<Image> MakeRecipePage(const std::string& recipe);
// Takes `widget` out of the widget manager / puts it back with the focus.
void DetachFromManager(Widget* widget);
void AttachToManager(Widget* widget);

} // namespace Mivo
