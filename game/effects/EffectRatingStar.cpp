/*
 * Runs an invisible carrier along a straight line and draws only the motionless sparks it leaves.
 * Arrival and completion are separate: the listener is told when the carrier arrives, but mDone
 * waits until the spark list is empty. UpdateSmooth moves the carrier and passes the sparks to
 * MoveParticles, so the effect needs it as well as Update.
 */
#include "game/effects/EffectRatingStar.h"

#include "game/effects/EffectMath.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/SparkBurst.h"

#include "framework/images/Image.h"

// Included last: it defines the short macro `M`.
#include "framework/app/debug/ModVal.h"

namespace Mivo {

namespace {

const Color kTrailColors[5] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255), Color(255, 0, 255),
                               Color(0, 255, 255)};

} // namespace

EffectRatingStar::EffectRatingStar(int x0, int y0, int x1, int y1, EffectListener* listener) : mListener(listener)
{
    mPath = TrajectorySet::MakeLinePath(x0, y0, x1, y1);
    // The carrier gets a plain pointer to the path, so the path must outlive it. mPath is declared
    // before mCarrier and is therefore destroyed after it.
    mCarrier = std::make_unique<PathAnimSprite>(mPath->mTotalLength, mPath.get(), false);
    mCarrier->LoadFromFile("data/ratingstar.anim");
    if (ImageSheet* sheet = mCarrier->GetSheet()) {
        sheet->mImage = FindResourcePicture("IMAGE_PARTICLES");
        sheet->mActiveCell = Rect(32, 32, 32, 32);
    }
    mCarrier->SetColor(kTrailColors[RandomPick(5)]);
    mCarrier->Restart();
    // With equal ends there is no flight, and the effect counts as done from construction. The
    // listener is still told in the first Update, so that call must not be skipped.
    mDone = x0 == x1 && y0 == y1;
    if (mDone)
        mState = 1;
}

bool EffectRatingStar::Update()
{
    if (mState == 0) {
        // The counter is raised before the test, so sparks fall on ticks 5, 10, 15 and so on.
        if (++mCounter % 5 == 0) {
            Image* particles = FindResourcePicture("IMAGE_PARTICLES");
            const Rect cell = particles ? particles->GetCellRect(0, 3) : Rect();
            const int count = ModValInt(M(1));
            for (int i = 0; i < count; ++i) {
                auto spark = std::make_unique<RectParticle>(0.0f, 0.0f, 0.0f, particles, cell);
                spark->mColor = Color::White;
                spark->mAlpha = 127;
                spark->mX = mCarrier->mX;
                spark->mY = mCarrier->mY;
                mSparks.push_back(std::move(spark));
            }
        }
        mCarrier->Update();
        if (mCarrier->IsAtEnd())
            mState = 1;
    }
    // No else here: the tick in which the carrier arrives goes straight on to tell the listener.
    if (mState != 1)
        return false;
    const bool result = mNotice.Tell(mListener);
    // From the tick after arrival Update returns true even while sparks remain, so its result does
    // not mean that the effect may be deleted; mDone does.
    mDone = mSparks.empty();
    return result;
}

void EffectRatingStar::UpdateSmooth(float frameTime)
{
    if (mState == 0)
        mCarrier->UpdateSmooth(frameTime);
    MoveParticles(mSparks, frameTime);
}

void EffectRatingStar::Draw(Graphics& g)
{
    for (size_t i = 0; i < mSparks.size(); i += SparkDrawStride(4))
        mSparks[i]->Draw(g, 255);
}

} // namespace Mivo
