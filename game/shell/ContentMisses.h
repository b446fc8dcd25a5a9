#pragma once
// The names the game looked up in its content and did not find: dictionary keys, layout
// files and their widgets and points, pictures and sounds. A miss is never fatal (the caller
// goes on with a placeholder: the key as text, an empty layout, no picture, silence), but it
// is a fault of the content or of the code that names it, so each one is logged once, naming
// what was looked for, and kept for the tests that play the game through.
//
// Threads: any; the main thread and the loading thread both look names up.

#include <string>
#include <vector>

namespace Mivo {

// Logs "content: no <kind> "<name>"" the first time this kind and name miss, and keeps it.
void NoteContentMiss(const std::string& kind, const std::string& name);
// The misses kept so far, as "<kind> <name>" in the order they first happened. Starts
// afresh: a later miss of the same name is logged and kept again.
std::vector<std::string> TakeContentMisses();

} // namespace Mivo
