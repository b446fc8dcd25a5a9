/*
 * Gives the meta screens one place to reach the application, the game and the widget manager
 * through their global pointers. Most functions check those pointers on every call and fall back
 * to a default or do nothing, so callers need no checks of their own. The one piece of state kept
 * here is the sound observer.
 */
#include "game/meta/MetaScreenSupport.h"

#include "framework/app/MivoAppBase.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "game/meta/RecipeCatalog.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

namespace {

// The function-local static is built on first use, so an observer can be set at any point of
// start-up.
std::function<void(const std::string&)>& SoundObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

void SetSoundObserver(std::function<void(const std::string&)> observer) { SoundObserver() = std::move(observer); }

int PlayBaseSound(const std::string& name)
{
    // The observer runs before the check for a game, so names are heard even when nothing can
    // play.
    if (SoundObserver())
        SoundObserver()(name);
    return gGameApp != nullptr ? gGameApp->PlaySoundByName(name, true) : 0;
}

void RestartSong0(const std::string& file)
{
    if (gMivoAppBase == nullptr || gMivoAppBase->mMusicInterface == nullptr)
        return;
    MusicInterface* music = gMivoAppBase->mMusicInterface;
    music->UnloadSong(0);
    music->LoadSong(0, file);
    music->FadeInSong(0, 0, 0.002, false);
}

void SetPointerImage(Image* image)
{
    if (gMivoAppBase != nullptr)
        gMivoAppBase->SetCursorImage(0, image);
}

int ScreenWidth() { return gMivoAppBase != nullptr ? gMivoAppBase->mWidth : 1024; }
int ScreenHeight() { return gMivoAppBase != nullptr ? gMivoAppBase->mHeight : 768; }

bool RunsSmoothUpdates() { return gMivoAppBase != nullptr && gMivoAppBase->mRefreshRateMode; }

bool LastPointer(int& x, int& y)
{
    // On false, x and y keep whatever the caller had in them.
    if (gMivoAppBase == nullptr || gMivoAppBase->mWidgetManager == nullptr)
        return false;
    x = gMivoAppBase->mWidgetManager->mLastMouseX;
    y = gMivoAppBase->mWidgetManager->mLastMouseY;
    return true;
}

std::unique_ptr<Image> MakeRecipePage(const std::string& recipe)
{
    Image* back = Res::IMAGE_POSTBACK;
    if (back == nullptr)
        return nullptr;
    // The text goes onto a fresh image of the same size, because drawing on IMAGE_POSTBACK itself
    // would leave this recipe's text on later pages.
    auto page = std::make_unique<MemoryImage>();
    page->CreateBlank(back->GetWidth(), back->GetHeight());
    Graphics g(page.get());
    g.DrawImage(back, 0, 0);
    if (const Recipe* text = RecipeCatalog::Instance().Get(recipe))
        text->DrawPage(g, page->GetWidth(), Res::FONT_DEFAULT);
    return page;
}

void DetachFromManager(Widget* widget)
{
    if (gMivoAppBase != nullptr && gMivoAppBase->mWidgetManager != nullptr)
        gMivoAppBase->mWidgetManager->RemoveWidget(widget);
}

void AttachToManager(Widget* widget)
{
    if (gMivoAppBase == nullptr || gMivoAppBase->mWidgetManager == nullptr)
        return;
    gMivoAppBase->mWidgetManager->AddWidget(widget);
    gMivoAppBase->mWidgetManager->SetFocus(widget);
}

} // namespace Mivo
