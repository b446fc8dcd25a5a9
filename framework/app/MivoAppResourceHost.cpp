#include "framework/app/MivoAppResourceHost.h"

#include "framework/app/MivoAppBase.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"
#include "framework/sound/DSoundManager.h"

namespace Mivo {

// The application reads pictures with the process-wide companion colour, which the
// resource manager sets for each of its image resources.
SharedImageHandle MivoAppResourceHost::AcquireSharedImage(const std::string& path, const std::string& variant,
                                                          uint32_t alphaColor, bool* created)
{
    ImageLib::AlphaColor = alphaColor;
    return mApp.AcquireSharedImage(path, variant, created);
}

std::unique_ptr<MemoryImage> MivoAppResourceHost::GetImage(const std::string& path)
{
    // The application's pictures are always memory images.
    return std::unique_ptr<MemoryImage>(static_cast<MemoryImage*>(mApp.GetImage(path, true)));
}

bool MivoAppResourceHost::IsHardwareRendering() const { return mApp.IsHardwareRendering(); }

SoundManager* MivoAppResourceHost::GetSoundManager() { return mApp.mSoundManager; }

} // namespace Mivo
