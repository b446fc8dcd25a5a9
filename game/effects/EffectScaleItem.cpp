/*
 * Gives each occupied active cell of the field its own sprite and starts these at random ticks, so
 * the items animate out of step. Update starts and advances the sprites and reports the end when
 * all of them are held on their last frame. The pictures are taken from the field at construction,
 * so later changes of its items do not show.
 */
#include "game/effects/EffectScaleItem.h"

#include "game/effects/EffectField.h"
#include "game/effects/EffectMath.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"

#include <algorithm>

namespace Mivo {

EffectScaleItem::EffectScaleItem(const EffectField& field, EffectListener* listener) : mListener(listener)
{
    mPlain.mCentred = true;
    const ImageSheet* itemSheet = ImageSheetCache::Get().Find("data/item.anim");
    // With no items the all_of in Update is true at once, so the effect reports its end in the
    // first tick. The same happens when no active cell holds an item.
    if (!itemSheet)
        return;
    AnimSprite templateSprite;
    templateSprite.LoadFromFile("data/scaleitem.anim");
    const Rect area = field.GetActiveArea();
    for (int row = area.mY; row < area.mY + area.mHeight; ++row) {
        for (int column = area.mX; column < area.mX + area.mWidth; ++column) {
            if (!field.IsActive(column, row) || field.GetItemId(column, row) < 0)
                continue;
            Item item;
            item.sprite = std::make_unique<AnimSprite>();
            item.sprite->CopyFrom(templateSprite);
            // Each sprite needs its own sheet, because the next line puts that cell's picture into
            // it.
            item.sprite->CopySheet(*itemSheet);
            item.sprite->GetSheet()->mImage = field.GetItemPicture(column, row);
            item.sprite->SetPos(field.GetCellPixelX(column, row), field.GetCellPixelY(column, row));
            // Gives 2 to 99. Update raises the count to 1 before its first comparison, so each
            // start tick is met exactly once.
            item.startTick = RandomInt(2, 100);
            mItems.push_back(std::move(item));
        }
    }
}

bool EffectScaleItem::Update()
{
    if (mDone)
        return true;
    ++mTickCount;
    for (Item& item : mItems) {
        if (item.startTick == mTickCount)
            item.sprite->Restart();
        item.sprite->Update();
    }
    const bool held =
        std::all_of(mItems.begin(), mItems.end(), [](const Item& item) { return item.sprite->mHeldOnLast; });
    return ReportDone(held, mListener);
}

void EffectScaleItem::Draw(Graphics& g)
{
    for (Item& item : mItems) {
        AnimSprite& sprite = *item.sprite;
        if (!sprite.IsPlaying())
            continue;
        // At scale 1 the item's picture is drawn directly through the shared mPlain, which is set
        // anew for each item; other scales go through the sprite.
        if (sprite.mScale != 1) {
            sprite.DrawOver(g);
            continue;
        }
        mPlain.SetImagePtr(sprite.GetSheet()->mImage);
        mPlain.mX = sprite.mX;
        mPlain.mY = sprite.mY;
        mPlain.Draw(g, 255);
    }
}

} // namespace Mivo
