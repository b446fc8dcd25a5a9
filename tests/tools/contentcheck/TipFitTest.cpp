// Which buttons a tip window covers: a shared pixel covers a button, a shared edge does not.

#include "tools/contentcheck/TipFit.h"

#include <gtest/gtest.h>

namespace Mivo::ContentCheck {
namespace {

TEST(TipFit, AButtonIsCoveredWhenTheWindowSharesAPixelWithIt)
{
    const Rect window(100, 200, 350, 150); // x 100 .. 449, y 200 .. 349
    const struct {
        const char* name;
        Rect place;
        bool covered;
    } cases[] = {
        {"inside", Rect(200, 250, 160, 46), true},
        {"one column in on the right", Rect(449, 250, 160, 46), true},
        {"touching on the right", Rect(450, 250, 160, 46), false},
        {"one row in from above", Rect(200, 155, 160, 46), true},
        {"touching from above", Rect(200, 154, 160, 46), false},
        {"touching below", Rect(200, 350, 160, 46), false},
        {"around the window", Rect(0, 0, 1024, 768), true},
        {"without a size", Rect(200, 250, 0, 0), false},
    };
    for (const auto& c : cases) {
        const std::vector<TipFit::Button> covered = TipFit::CoveredButtons(window, {{c.name, c.place}});
        EXPECT_EQ(covered.size(), c.covered ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace Mivo::ContentCheck
