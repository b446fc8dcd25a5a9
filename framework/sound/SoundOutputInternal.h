#pragma once
// The one output format the sound manager and the music open the sound system with: both
// feed the same device, so they must agree. Shared inside framework/sound only.

#include <cstdint>

namespace Mivo {

constexpr uint32_t kOutputRate = 44100;
constexpr uint16_t kOutputChannels = 2;

} // namespace Mivo
