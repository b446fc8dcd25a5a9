#pragma once
// The game's image fonts: the six fonts of the manifest and the layout loader's fallback
// "fonts\_DefaultBold12", each a DejaVu glyph sheet of printable Latin-1 with its
// description, some with an outline or a shadow layer.

#include <string>
#include <vector>

namespace Mivo::ContentGen {

struct FontEntry {
    std::string id;   // manifest id; empty for the fallback font
    std::string path; // description file below content/, without extension
};

// Writes every font below `contentFolder`; false (with a message) when a face or a file
// fails.
bool WriteFonts(const std::string& contentFolder, std::vector<FontEntry>* written);

} // namespace Mivo::ContentGen
