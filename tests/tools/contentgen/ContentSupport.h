#pragma once
// What the content tests share: the main.pak the build made from content/, mounted once per
// process, and the resource ids of the checker's list with their manifest sections.

#include "framework/resources/PakInterface.h"
#include "tools/contentcheck/RequiredList.h"

#include <gtest/gtest.h>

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
    for (const auto& fields : ContentCheck::RequiredOfKind(MIVO_REQUIRED_LIST, "resource"))
        ids.emplace_back(fields.at(0), fields.at(1));
    return ids;
}

} // namespace Mivo::test
