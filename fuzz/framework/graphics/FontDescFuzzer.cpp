// Font description files in any encoding, run command by command. Pictures are never
// loaded (the font data has no host), so every other command runs on what the input builds.

#include "framework/graphics/FontData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Formats every define afterwards, so deep or odd values are walked too.
class FuzzedFont : public Mivo::FontData {
public:
    void FormatDefines()
    {
        for (const auto& [name, value] : mDefineMap)
            FormatValue(*value);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedFont font;
    font.LoadDescriptionBytes(std::vector<uint8_t>(data, data + size));
    font.FormatDefines();
    return 0;
}
