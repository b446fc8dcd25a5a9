#pragma once
// Placing one piece of `Image::BlitPieces` by its frame, shared by the images that draw
// pieces. Inline: a run of glyphs places dozens of pieces of a few pixels each.

#include "framework/images/Image.h"

namespace Mivo {

// Source texel (u, v) of a placed piece lands on destination pixel (u + mX, v + mY).
struct PieceShift {
    int mX = 0;
    int mY = 0;

    Rect ToDest(const Rect& src) const { return Rect(src.mX + mX, src.mY + mY, src.mWidth, src.mHeight); }
    Rect ToSource(const Rect& dest) const { return Rect(dest.mX - mX, dest.mY - mY, dest.mWidth, dest.mHeight); }
};

// The piece's shift under the frame; false when its source rectangle reaches past the
// source's right or bottom edge, and the piece draws nothing.
[[gnu::always_inline]] inline bool PlacePiece(const Image& source, const BlitPiece& piece, const PieceFrame& frame,
                                              PieceShift& shift)
{
    const Rect& src = piece.mSrc;
    if (src.mX + src.mWidth > source.mWidth || src.mY + src.mHeight > source.mHeight)
        return false;
    shift.mX = int(float(piece.mX) + frame.mOffsetX) - src.mX;
    shift.mY = int(float(piece.mY) + frame.mOffsetY) - src.mY;
    return true;
}

// Calls `blit(dest, shift)` for every piece that lands inside the frame's clip, with `dest` the
// piece's `part` (its whole source rectangle or its ink) placed and cut by the clip.
template <class Blit>
[[gnu::always_inline]] inline void ForEachPlacedPiece(const Image& source, const BlitPiece* pieces, int count,
                                                      const PieceFrame& frame, Rect BlitPiece::*part, Blit&& blit)
{
    for (int i = 0; i < count; ++i) {
        PieceShift shift;
        if (!PlacePiece(source, pieces[i], frame, shift))
            continue;
        const Rect dest = shift.ToDest(pieces[i].*part).Intersection(frame.mClip);
        if (dest.mWidth > 0 && dest.mHeight > 0)
            blit(dest, shift);
    }
}

} // namespace Mivo
