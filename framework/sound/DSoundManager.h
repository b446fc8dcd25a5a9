#pragma once
// The sound manager on the platform's sound-buffer service. Created by the application's
// `Init` with the main window (0 when sound is off) and the use-FMOD flag.
//
// Ownership: the application owns it. Threads: main thread only.

#include "framework/sound/SoundManager.h"

#include <cstdint>

namespace Mivo {

class DSoundManager : public SoundManager {
public:
    DSoundManager(uintptr_t window, bool useFMod) : mWindow(window), mUseFMod(useFMod) {}

    void AttachWindow(uintptr_t window, bool windowed) override
    {
        (void)windowed;
        mWindow = window;
    }

    uintptr_t mWindow;
    bool mUseFMod;
};

} // namespace Mivo
