/*
 * Renders a tracker module on demand through one libopenmpt handle. The handle holds the play
 * position, the repeat count and the gain, so seeking, looping and amplification are calls on it
 * and `Read` simply continues from its state. `OpenMemory` creates the handle and the constructor
 * takes it over; the destructor frees it.
 */
#include "framework/sound/ModuleMusicSource.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Below this a module is as good as silent; the library takes any millibel value.
constexpr int32_t kSilentMillibels = -10000;

} // namespace

std::unique_ptr<ModuleMusicSource> ModuleMusicSource::Open(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return ReadSongFile(path, bytes) ? OpenMemory(bytes) : nullptr;
}

std::unique_ptr<ModuleMusicSource> ModuleMusicSource::OpenMemory(const std::vector<uint8_t>& bytes)
{
    // Opening builds the library's whole player, megabytes of it, before any loader looks at
    // the bytes; the probe refuses what no loader would take from the headers alone.
    if (openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, bytes.data(), bytes.size(), bytes.size(),
                                  openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                  nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_FAILURE)
        return nullptr;
    // The library keeps what it needs from the bytes, so the caller's buffer, a local in `Open`,
    // may go once this returns.
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                                nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                                nullptr, nullptr);
    if (!module)
        return nullptr;
    return std::unique_ptr<ModuleMusicSource>(new ModuleMusicSource(module));
}

ModuleMusicSource::ModuleMusicSource(openmpt_module* module_) : module(module_)
{
    // A repeat count of 0 plays the module once, until `SetLooping` says otherwise.
    openmpt_module_set_repeat_count(module, 0);
}

ModuleMusicSource::~ModuleMusicSource()
{
    openmpt_module_destroy(module);
}

// The library counts in frames of 4 bytes, so a request is rounded down: 4098 bytes ask for 1024
// frames and return 4096. Fewer frames come back at the end of the module, and then 0.
uint32_t ModuleMusicSource::Read(uint8_t* destination, uint32_t bytes)
{
    size_t frames = bytes / format.BlockAlign();
    size_t rendered = openmpt_module_read_interleaved_stereo(module, static_cast<int32_t>(format.samplesPerSec), frames,
                                                             reinterpret_cast<int16_t*>(destination));
    return static_cast<uint32_t>(rendered * format.BlockAlign());
}

bool ModuleMusicSource::Seek(uint64_t position)
{
    // Orders count from 0: a module with 30 of them accepts 29 and refuses 30.
    if (position >= static_cast<uint64_t>(OrderCount()))
        return false;
    openmpt_module_set_position_order_row(module, static_cast<int32_t>(position), 0);
    return true;
}

void ModuleMusicSource::SetLooping(bool loop)
{
    // -1 repeats without end.
    openmpt_module_set_repeat_count(module, loop ? -1 : 0);
}

void ModuleMusicSource::SetAmplification(double factor)
{
    // The gain is in hundredths of a decibel: a factor of 1 gives 0, 2 gives 602 and 0.5 gives
    // -602. Zero and negative factors have no logarithm and take the floor directly, while tiny
    // ones such as 0.000001, at -12000, are raised to it below.
    double millibels = factor > 0 ? 2000 * std::log10(factor) : kSilentMillibels;
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                    static_cast<int32_t>(std::max<double>(millibels, kSilentMillibels)));
}

int ModuleMusicSource::OrderCount() const
{
    return openmpt_module_get_num_orders(module);
}

int ModuleMusicSource::CurrentOrder() const
{
    return openmpt_module_get_current_order(module);
}

} // namespace Mivo
