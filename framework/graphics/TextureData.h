#pragma once
// Texture pieces: a memory image cut into a grid of device textures whose sides are powers
// of two within the device's limits, so the 3D renderer can draw it.
//
// A set is made on the image's first textured draw, uploaded again whenever the image's
// change count moves, made anew when its size, texture format or texture flags change, and
// dropped when the image's textures must go. The pieces can be read back into the image's
// 32-bit pixels, which lets an image free its pixels once they are uploaded.
//
// Pieces narrower or lower than their texture repeat their last texel column and row into
// the texture's next ones, so that filtering at the picture's edge reads no stray texels.
//
// Ownership: the image owns its set (`MemoryImage::mTextureSet`); the set owns its textures,
// which belong to the renderer's device. Threads: main thread.

#include "platform/Renderer3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {

class Matrix3x3;
class MemoryImage;
class Rect;
struct RasterVertex;

// A polygon being clipped: room for 100 vertices in the list itself, on the heap beyond.
class ClipVertexList {
public:
    static constexpr int kInlineCapacity = 100;

    int Size() const { return mCount; }
    const platform::Vertex3D* Data() const { return mHeap.empty() ? mInline : mHeap.data(); }
    platform::Vertex3D& operator[](int index) { return (mHeap.empty() ? mInline : mHeap.data())[index]; }
    void Clear() { mCount = 0; }
    void Add(const platform::Vertex3D& vertex);

    // The components a pass clips on.
    enum Component { X, Y, U, V };
    // Keeps the part with values >= `bound` (lower) or < `bound` (upper) into `out`.
    void ClipLower(Component component, float bound, ClipVertexList& out) const;
    void ClipUpper(Component component, float bound, ClipVertexList& out) const;

private:
    template <typename Inside>
    void Clip(Component component, float bound, Inside inside, ClipVertexList& out) const;

    platform::Vertex3D mInline[kInlineCapacity];
    std::vector<platform::Vertex3D> mHeap;
    int mCount = 0;
};

// Clips the polygon to [left, right) x [top, bottom) of `clip` (left, top, right, bottom
// in turn) into `out`.
void ClipToRect(const platform::Vertex3D* vertices, int count, const Rect& clip, ClipVertexList& out);

// The point where the edge a -> b crosses `bound` in `component`: position and texture
// coordinates interpolated, the diffuse colour per channel unless both ends agree.
platform::Vertex3D ClipCrossing(const platform::Vertex3D& a, const platform::Vertex3D& b,
                                ClipVertexList::Component component, float bound);

// The device's texture limits and formats, set by the renderer's `Init`.
struct TextureLimits {
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 64;
    int maxHeight = 64;
    int maxAspect = 1;       // longest side over shortest
    uint32_t formats = 0;    // set of platform::TextureFormat3D bits
};

// The process-wide limits (one renderer exists).
TextureLimits& GetTextureLimits();
// Takes the device's limits: sides capped at 1024, at least 1, any aspect as 65536; a device
// that states no maximum gets 64 x 64 pieces of aspect 1.
void SetTextureLimits(const platform::Renderer3DCaps& caps);

// The piece size for a dimension below 1024: one power of two when that wastes at most 64
// pixels, else a smaller power of two whose last remainder is at most 63 pixels or itself
// a power of two.
int TexturePieceTableEntry(int dimension);
// Turns an image's (or a remainder's) size into a piece size within the limits. Edge pieces
// and images with TEXTURE_MIN_SUBDIVIDE round each side up to a power of two.
void GetTexturePieceSize(int& width, int& height, bool edgePiece, uint32_t textureFlags);

struct TexturePiece {
    std::unique_ptr<platform::Texture3D> texture;
    int width = 64;
    int height = 64;
};

class ImageTextureSet {
public:
    ImageTextureSet() = default;
    ImageTextureSet(const ImageTextureSet&) = delete;
    ImageTextureSet& operator=(const ImageTextureSet&) = delete;

    // Lays out the grid for a picture of this size: piece size, the last column's and row's
    // sizes, the corner, and the extents.
    void ComputeLayout(int imageWidth, int imageHeight, uint32_t textureFlags);
    // Chooses the format, (re)makes the pieces when needed and uploads the image's pixels.
    // A failing piece leaves the format 0.
    void CreateTextures(platform::Renderer3D& device, MemoryImage& image);
    // Copies the pieces back into `pixels` (the image's width x height words).
    bool ReadBack(uint32_t* pixels);
    // Frees every piece and the palette.
    void Release();

    // The piece under source point (x, y); `width` and `height` come back limited to that
    // piece, with the texture coordinates of the part.
    platform::Texture3D* GetPiece(int x, int y, int& width, int& height, float& left, float& top, float& right,
                                  float& bottom);
    TexturePiece& PieceAt(int column, int row) { return mPieces[size_t(row * mColumns + column)]; }

    // -- Drawing (TextureDataDraw.cpp); the device's scene, blend and filter are set. --

    // The source rectangle unscaled at (x, y), piece by piece.
    void BlitPieces(platform::Renderer3D& device, float x, float y, const Rect& srcRect, uint32_t color);
    // The source rectangle through `matrix`, moved by (x, y); `clip` null draws unclipped.
    void BlitPiecesTransformed(platform::Renderer3D& device, const Rect* clip, uint32_t color, const Rect& srcRect,
                               const Matrix3x3& matrix, float x, float y, bool centered);
    // Triangles whose texture coordinates span the picture from 0 to 1, moved by (x, y).
    void BlitPiecesTriangles(platform::Renderer3D& device, const RasterVertex* triangles, int count, uint32_t color,
                             float x, float y);

    std::vector<TexturePiece> mPieces; // row-major
    std::vector<uint32_t> mPalette;    // 256 entries for PAL8 pieces, else empty
    int mWidth = 0;
    int mHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mPieceWidth = 64;
    int mPieceHeight = 64;
    int mChangeCount = 0;
    int mTextureBytes = 0;
    float mUExtent = 0.0f;
    float mVExtent = 0.0f;
    int mFormat = 0;
    uint32_t mTextureFlags = 0;

private:
    int ChooseFormat(MemoryImage& image);
    bool MakePieces(platform::Renderer3D& device);
    void Upload(MemoryImage& image, const TexturePiece& piece, int x, int y);
    void DrawTrianglesAcrossPieces(platform::Renderer3D& device, const platform::Vertex3D* triangle);
};

} // namespace Mivo
