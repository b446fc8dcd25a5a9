#pragma once
// A scratch folder for sound files, serving as working folder and user data folder, plus
// the Sun audio and tracker module layouts the tests write.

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

inline void PutBig16(std::string& out, uint16_t v)
{
    out += char(v >> 8);
    out += char(v & 0xff);
}

// A four-channel module of two orders, each a pattern of four rows at speed 3 (60 ms a
// row, so 480 ms in all): order 0 plays a square wave at full volume, order 1 the same
// note at a quarter of it. Row 3 of each pattern breaks to the next order.
inline std::string Mod()
{
    std::string out = "test module";
    out.resize(20, '\0');
    auto sample = [&](const char* name, uint16_t words, uint8_t volume, uint16_t loopWords) {
        std::string header = name;
        header.resize(22, '\0');
        PutBig16(header, words);
        header += char(0); // finetune
        header += char(volume);
        PutBig16(header, 0);
        PutBig16(header, loopWords);
        out += header;
    };
    sample("square", 16, 64, 16);
    for (int i = 1; i < 31; ++i)
        sample("", 0, 0, 1);
    out += char(2);   // orders
    out += char(127); // restart
    std::string orders(128, '\0');
    orders[1] = 1;
    out += orders + "M.K.";
    for (int pattern = 0; pattern < 2; ++pattern) {
        std::string cells(64 * 4 * 4, '\0');
        auto cell = [&](int row, int channel, int instrument, int period, int effect, int parameter) {
            size_t at = (size_t(row) * 4 + size_t(channel)) * 4;
            cells[at] = char((instrument & 0xF0) | (period >> 8));
            cells[at + 1] = char(period & 0xFF);
            cells[at + 2] = char(((instrument & 0x0F) << 4) | effect);
            cells[at + 3] = char(parameter);
        };
        cell(0, 0, 1, 214, 0xC, pattern == 0 ? 64 : 16); // the note, with its volume
        cell(0, 1, 0, 0, 0xF, 3);                         // speed 3
        cell(3, 1, 0, 0, 0xD, 0);                         // pattern break
        out += cells;
    }
    for (int i = 0; i < 32; ++i)
        out += char(i < 16 ? 64 : -64);
    return out;
}

} // namespace soundtest
