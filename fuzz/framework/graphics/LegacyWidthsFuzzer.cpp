// Width files of legacy picture fonts: a space width and ascent, then one entry per glyph.
// The font is laid over a small picture, as the image font builds it, so glyph rectangles
// that leave the picture are caught too.
#include "framework/graphics/FontData.h"
#include "framework/images/MemoryImage.h"
#include "fuzz/framework/resources/FuzzFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Mivo::MemoryImage picture;
    if (picture.GetWidth() == 0)
        picture.CreateBlank(64, 16);
    const std::string path = Mivo::Fuzz::WriteInputFile("legacy_widths_", data, size);
    Mivo::FontData font;
    font.LoadLegacyWidths(&picture, path);
    return 0;
}
