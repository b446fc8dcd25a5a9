#include "framework/app/MivoAppResourceHost.h"

#include "framework/app/MivoAppBase.h"
#include "framework/sound/DSoundManager.h"

namespace Mivo {

SoundManager* MivoAppResourceHost::GetSoundManager() { return mApp.mSoundManager; }

} // namespace Mivo
