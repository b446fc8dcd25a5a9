#pragma once
// A named point of a demo: playback can jump to the update it names.

#include <string>

namespace Mivo {

struct DemoBookmark {
    std::string mName;
    int mUpdateNumber = 0;
};

} // namespace Mivo
