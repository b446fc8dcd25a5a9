#pragma once
// The desktop's notification sounds: a WAV file played once, in the background.
//
// The file is looked up through the file layer (either separator, any letter case); a
// missing file or one that is not 8- or 16-bit PCM plays nothing. A new sound replaces the
// one still playing. Without an audio device nothing is heard. The output stays open from
// the first sound until `StopSystemSound`.
//
// Threads: any; calls are serialised.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Starts playing `path` and returns at once.
void PlaySystemSound(std::string_view path);
// Stops the sound still playing and lets go of the audio output, whose device closes here
// when nothing else plays: the program's exit calls it so that no audio thread of this
// service outlives the program's own. A later sound opens the output again.
void StopSystemSound();

// Tests: `handler` receives every path in place of the player; an empty one restores it.
void SetSystemSoundHandler(std::function<void(const std::string&)> handler);

} // namespace platform
