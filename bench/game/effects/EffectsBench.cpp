// The effects' hot paths against the bare draws they come down to, in the same run: 1,000
// live 16 x 16 additive image particles moved and drawn on a 1024 x 768 frame against the
// same 1,000 tinted additive blits, and a tiled sprite covering the frame in 64 x 64 cells
// against the same plain blits. Batches of ours and of the baseline alternate and the
// fastest of each counts, so a busy machine slows both alike. Each case reports
// `ours_over_baseline` and `frame_percent` (our time in per cent of a 60 Hz frame); the
// targets are at most 1.25x and 8 % for the particles, 1.1x for the tiled sprite.

#include "game/effects/ImageParticle.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/TiledAnimSprite.h"

#include "SideBySide.h"
#include "framework/graphics/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

using namespace bench;

// A fixed scatter (a linear congruential walk), so every run draws the same frame.
std::vector<std::pair<float, float>> Positions(int count, int size)
{
    std::vector<std::pair<float, float>> positions;
    uint32_t state = 12345;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return float((state >> 8) % uint32_t(range));
    };
    for (int i = 0; i < count; ++i)
        positions.push_back({next(kFrameWidth - size - 4), next(kFrameHeight - size - 4)});
    return positions;
}

void Particles(benchmark::State& state)
{
    constexpr int kCount = 1000;
    const auto picture = MakePicture(64, 16, 4);
    const auto frame = MakeFrame();
    const auto positions = Positions(kCount, 16);
    std::vector<std::unique_ptr<ImageParticle>> particles;
    for (const auto& [x, y] : positions) {
        auto particle = std::make_unique<ImageParticle>(0.001f, -0.001f, 0, picture.get());
        particle->mX = x;
        particle->mY = y;
        particle->mColor = Color::White;
        particle->mAlpha = 200;
        particle->mAlphaLoss = 0; // live for the whole run
        particles.push_back(std::move(particle));
    }
    Graphics g(frame.get());
    SideBySide(
        state,
        [&] {
            for (auto& particle : particles) {
                particle->UpdateSmooth(1);
                particle->Draw(g);
            }
        },
        [&] {
            g.PushState();
            g.SetTintImages(true);
            g.SetColor(Color(255, 255, 255, 200));
            g.SetDrawMode(DRAWMODE_ADDITIVE);
            for (size_t i = 0; i < particles.size(); ++i)
                g.DrawImage(picture.get(), int(positions[i].first), int(positions[i].second),
                            picture->GetCellRect(int(i % 4)));
            g.PopState();
        });
}

void TiledCover(benchmark::State& state)
{
    const auto picture = MakePicture(64, 64, 1);
    const auto frame = MakeFrame();
    ImageSheet sheet;
    sheet.mImage = picture.get();
    sheet.mCells = {{0, 0, 64, 64}};
    sheet.mActiveCell = sheet.mCells[0];
    TiledAnimSprite sprite;
    sprite.SetSheet(&sheet);
    sprite.mWidth = kFrameWidth;
    sprite.mHeight = kFrameHeight;
    sprite.mSpeedX = 0.5f;
    sprite.Restart();
    Graphics g(frame.get());
    SideBySide(
        state,
        [&] {
            sprite.UpdateSmooth(1);
            sprite.Draw(g);
        },
        [&] {
            const int sx = int(sprite.mScrollX) - 64, sy = int(sprite.mScrollY) - 64;
            for (int y = sy; y < kFrameHeight; y += 64)
                for (int x = sx; x < kFrameWidth; x += 64)
                    g.DrawImage(picture.get(), x, y, Rect(0, 0, 64, 64));
        });
}

BENCHMARK(Particles)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(TiledCover)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Mivo

BENCHMARK_MAIN();
