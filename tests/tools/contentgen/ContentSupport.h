#pragma once
// What the content tests share: the main.pak the build made from content/, mounted once per
// process, and the resource ids of the checker's list with their manifest sections.

#include "framework/resources/PakInterface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Mivo::test {

inline void MountMainPak()
{
    static bool mounted = static_cast<PakInterface*>(GetPakInterface())->MountPackFile(MIVO_MAIN_PAK);
    ASSERT_TRUE(mounted) << MIVO_MAIN_PAK;
}

// (id, section) of every "[resource]" line, in id order.
inline std::vector<std::pair<std::string, std::string>> RequiredResources()
{
    std::vector<std::pair<std::string, std::string>> ids;
    std::ifstream in(MIVO_REQUIRED_LIST);
    std::string line, kind;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            kind = line;
            continue;
        }
        if (kind == "[resource]") {
            std::istringstream fields(line);
            std::string id, section;
            fields >> id >> section;
            ids.emplace_back(id, section);
        }
    }
    return ids;
}

} // namespace Mivo::test
