// The generator's file writers.

#include "tools/contentgen/OutputFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Mivo::ContentGen {

namespace {

// Both writers create the target's parent folders before opening it, and report a failure on
// stderr as well as returning false; WithCrLf is a separate step that the caller applies to text
// beforehand.
bool MakeFolderOf(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        std::fprintf(stderr, "contentgen: cannot make the folder of %s\n", path.c_str());
    return !error;
}

} // namespace

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    if (!MakeFolderOf(path))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the one test below catches a failed open, write
    // or flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) { return WriteBytes(path, text); }

bool WritePicture(const std::string& path, const ImageLib::Image& picture)
{
    if (!MakeFolderOf(path))
        return false;
    // Case matters and something must precede the extension: "a.jpg" gives JPEG, "a.JPG" or a bare
    // ".jpg" gives PNG.
    bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    bool ok = jpeg ? ImageLib::WriteJpegImage(path, picture) : ImageLib::WritePngImage(path, picture);
    if (!ok)
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return ok;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (char c : text) {
        // Input needs bare LF ends: a CR already there is kept, turning CR LF into CR CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace Mivo::ContentGen
