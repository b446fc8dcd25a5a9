// mivo-contentgen: writes the game's generated content (pictures, image fonts, the resource
// manifest, sounds and music, the fonts' licences) into the content folder. The hand-written
// data and layout files there are left alone; the flight paths are measured from the map and
// reward layouts found there. Two runs give the same bytes.
//
// usage: mivo-contentgen <content folder> <list of required names>

#include "tools/contentgen/Fonts.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/OutputFiles.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/Sounds.h"
#include "tools/contentgen/Trajectories.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace Mivo::ContentGen;

bool WritePictures(const std::string& folder, const std::vector<PictureEntry>& table)
{
    for (const PictureEntry& entry : table) {
        Canvas canvas = entry.draw();
        std::vector<uint32_t> words = canvas.Pixels();
        Mivo::ImageLib::Image picture;
        picture.mWidth = canvas.Width();
        picture.mHeight = canvas.Height();
        picture.mBits = words.data();
        bool ok = WritePicture(folder + "/" + entry.path + (entry.jpeg ? ".jpg" : ".png"), picture);
        picture.mBits = nullptr; // the vector owns the pixels
        if (!ok)
            return false;
    }
    return true;
}

bool WriteSounds(const std::string& folder)
{
    for (const SoundFile& sound : MakeSounds())
        if (!WriteBytes(folder + "/" + sound.path, sound.bytes))
            return false;
    return true;
}

// The licences of the faces the fonts and icons are made from, as Debian ships them.
bool WriteLicences(const std::string& folder)
{
    const struct {
        const char* from;
        const char* to;
    } licences[] = {{"/usr/share/doc/fonts-dejavu-core/copyright", "licences/DejaVu.txt"},
                    {"/usr/share/doc/fonts-noto-color-emoji/copyright", "licences/NotoColorEmoji.txt"}};
    for (const auto& licence : licences) {
        std::ifstream in(licence.from, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "contentgen: cannot read %s\n", licence.from);
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!WriteTextFile(folder + "/" + licence.to, WithCrLf(text.str())))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <list of required names>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<RequiredResource> required;
    if (!ReadRequiredResources(argv[2], &required))
        return 1;
    std::vector<PictureEntry> pictures = PictureTable();
    std::vector<FontEntry> fonts;
    std::string manifest;
    if (!WriteFonts(folder, &fonts) || !BuildManifest(required, fonts, pictures, &manifest) ||
        !WriteTextFile(folder + "/properties/resources.xml", WithCrLf(manifest)) || !WritePictures(folder, pictures) ||
        !WriteSounds(folder) || !WriteLicences(folder))
        return 1;
    const std::string trajectories = TrajectoryFileBytes(folder);
    if (trajectories.empty() || !WriteBytes(folder + "/data/Trajectories.dat", trajectories))
        return 1;
    return 0;
}
