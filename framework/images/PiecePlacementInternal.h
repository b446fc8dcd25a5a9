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

} // namespace Mivo
