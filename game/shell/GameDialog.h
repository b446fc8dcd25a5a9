#pragma once
// The base of every screen and dialog of the game: a framework dialog without frame,
// buttons or texts that also takes every widget report a screen may want (lists, check
// boxes, sliders, edit fields, dialogs), each empty here and accepting every edit, plus the
// three hooks the screen switch calls around showing and hiding a screen.
//
// A screen is created once, attached to and detached from the widget manager by the screen
// switch (or added as a dialog through the application) and deleted by its owner, the
// application. Main thread only, except that screens are constructed on the loading thread
// before they join the widget tree.

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/shell/ListenerBase.h"

namespace Mivo {

class GameDialog : public Dialog,
                   public ListenerBase,
                   public ListListener,
                   public CheckboxListener,
                   public SliderListener,
                   public EditListener,
                   public DialogListener {
public:
    // A dialog of that id and modality with no pictures, texts or buttons.
    GameDialog(int dialogId, bool isModal);
    ~GameDialog() override;

    // Before the switch adds the screen to the widget manager.
    virtual void OnBeforeShow() {}
    // Right after it was added, while it is still hidden.
    virtual void OnShow() {}
    // After it was hidden, before it is removed.
    virtual void OnHide() {}
};

} // namespace Mivo
