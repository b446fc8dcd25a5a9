#pragma once
// A scratch folder for sound files, serving as working folder and user data folder, plus
// the Sun audio layout the tests write.

#include "framework/common/Paths.h"
#include "platform/FileSystem.h"
#include "tests/library/SoundTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace soundtest {

class ScratchFolder {
public:
    ScratchFolder()
    {
        root = (std::filesystem::temp_directory_path() / ("mivo-sound-" + std::to_string(std::random_device()())))
                   .string();
        std::filesystem::create_directories(root);
        previous = platform::WorkingFolder();
        platform::SetWorkingFolder(root);
        Mivo::SetUserDataFolder(root + "/user");
    }
    ~ScratchFolder()
    {
        platform::SetWorkingFolder(previous);
        Mivo::SetUserDataFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
        std::ofstream(root + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(root + "/" + name); }

    std::string root;

private:
    std::string previous;
};

inline void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xff);
}

// A ".au" file: header of six words, then `data`.
inline std::string Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data)
{
    std::string out = ".snd";
    PutBig32(out, 24);
    PutBig32(out, static_cast<uint32_t>(data.size()));
    PutBig32(out, encoding);
    PutBig32(out, rate);
    PutBig32(out, channels);
    return out + data;
}

} // namespace soundtest
