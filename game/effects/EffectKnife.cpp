/*
 * Cuts a picture into five strips and drives a knife along the four lines between them. The
 * constructor lays out strips and cuts and starts the first line; from then on Update watches for
 * the knife reaching the end of its line, and Arrive picks the next line and which strips to let
 * go. Strips change only once released, and the effect ends when all have faded.
 */
#include "game/effects/EffectKnife.h"

#include "framework/common/PlaneTransform.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageSheet.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr int kStripCount = 5;

} // namespace

EffectKnife::EffectKnife(const ScoreRecord& record) : mPicture(FindItemPictures(record.value).picture)
{
    mLayer = 1;
    mKnife = std::make_unique<PathAnimSprite>(0.0f, nullptr, false);
    mKnife->LoadFromFile("data/knife.anim");
    const ImageSheet* sheet = mKnife->GetSheet();
    // Without a sheet or cells the knife counts as 0 x 0, and the cuts are placed without its half
    // size.
    const int knifeWidth = sheet && !sheet->mCells.empty() ? sheet->mCells[0].mWidth : 0;
    const int knifeHeight = sheet && !sheet->mCells.empty() ? sheet->mCells[0].mHeight : 0;
    const int width = mPicture ? mPicture->GetWidth() : 0;
    const int height = mPicture ? mPicture->GetHeight() : 0;
    const int strip = width / kStripCount;
    const int overlap = DrawsIn3D() ? 0 : 2;
    // Centre of the first strip. For a picture 60 wide at x 100, strips are 12 wide and their
    // centres lie at 76, 88, 100, 112 and 124.
    const float left = float(record.x - width / 2) + float(strip) / 2;
    for (int i = 0; i < kStripCount; ++i) {
        Strip piece;
        piece.source = Rect(i * strip, 0, strip + overlap, height);
        piece.x = left + float(i * strip);
        piece.y = float(record.y);
        mStrips.push_back(piece);
    }
    for (int k = 0; k < kStripCount - 1; ++k) {
        Cut cut;
        cut.x = int(float(knifeWidth / 2 + record.x - width / 2) + float(strip) / 2 + float(k * strip));
        cut.top = record.y - height / 2 - knifeHeight / 2;
        cut.bottom = record.y + height / 2 - knifeHeight / 2;
        mCuts.push_back(cut);
    }
    // Needs the cuts filled in, since StartLine indexes them.
    StartLine(0, true);
}

void EffectKnife::StartLine(int index, bool down)
{
    const Cut& cut = mCuts[size_t(index)];
    // The assignment destroys the path the knife was last given, so the knife must get the new
    // pointer before anything else uses it.
    mPath = down ? TrajectorySet::MakeLinePath(cut.x, cut.top, cut.x, cut.bottom)
                 : TrajectorySet::MakeLinePath(cut.x, cut.bottom, cut.x, cut.top);
    mKnife->SetPath(mPath.get());
    // The speed grows with the length, so a taller picture does not make the knife take longer.
    mKnife->mSpeed = 6 * mPath->mTotalLength;
    mKnife->Restart();
}

void EffectKnife::Release(size_t strip, float rotationSpeed)
{
    // From 255 at 4 a tick, a released strip is transparent after 64 ticks.
    mStrips[strip].alphaSpeed = -4;
    mStrips[strip].rotationSpeed = rotationSpeed;
    mStrips[strip].fallSpeed = 3;
}

void EffectKnife::Arrive()
{
    ++mArrivals;
    // Eighth arrival: back at the top of the last cut. The knife goes before the path because it
    // was given a bare pointer to it.
    if (mArrivals == 8) {
        mKnife.reset();
        mPath.reset();
        return;
    }
    // Odd arrivals are at the bottom, even ones at the top. Arrival 3 gives cut 1: the knife goes
    // back up and strip 1 is released; arrival 4 starts cut 2 downwards. Arrival 7 releases strips
    // 3 and 4 together, turning opposite ways.
    const int cut = (mArrivals - 1) / 2;
    if (mArrivals % 2 == 1) {
        StartLine(cut, false);
        Release(size_t(cut), 0.1f);
        if (mArrivals == 7)
            Release(kStripCount - 1, -0.1f);
    } else {
        StartLine(mArrivals / 2, true);
    }
}

bool EffectKnife::Update()
{
    if (mKnife) {
        mKnife->Update();
        if (mKnife->IsAtEnd())
            Arrive();
    }
    // A strip not yet released still has alpha 255 and keeps the effect running. Clamping at 0 is
    // what makes the exact comparison below work.
    bool faded = true;
    for (Strip& strip : mStrips) {
        strip.alpha = std::max(strip.alpha + strip.alphaSpeed, 0.0f);
        strip.rotation += strip.rotationSpeed;
        faded = faded && strip.alpha == 0;
    }
    mDone = faded;
    return mDone;
}

void EffectKnife::UpdateSmooth(float frameTime)
{
    if (mKnife)
        mKnife->UpdateSmooth(frameTime);
    // The fall speed is 0 until release, so waiting strips stay in place.
    for (Strip& strip : mStrips)
        strip.y += frameTime * strip.fallSpeed;
}

void EffectKnife::DrawOver(Graphics& g)
{
    // Untinted: the strips' alpha only decides when the effect ends.
    for (const Strip& strip : mStrips) {
        PlaneTransform transform;
        transform.Rotate(strip.rotation);
        transform.Translate(strip.x, strip.y);
        DrawImageTransformedAt(g, mPicture, transform, strip.source);
    }
    if (mKnife)
        mKnife->Draw(g);
}

} // namespace Mivo
