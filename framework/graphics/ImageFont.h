#pragma once
// The bitmap font: glyphs cut from pictures as a font description (`FontData`) says, in one
// or more layers drawn on top of each other. Image fonts made from one description share
// its `FontData`; each has its own point size, scale and tags, which choose its active
// layers: those whose point range holds the point size and whose required and excluded
// tags fit. A layer drawn at another size than its own gets a rescaled copy of its glyphs,
// made when the active layers are next prepared and kept until size, scale or tags change.
//
// Drawing queues every glyph of every active layer into one pool of 4096 render commands
// shared by all image fonts, sorted into 256 order buckets, and then draws bucket by
// bucket: glyphs of lower order lie underneath. The pool is guarded by the image-font lock,
// held from the start to the end of each drawing call, so texts may be drawn from several
// threads; measuring and the size and tag setters take no lock, and one image font object
// is used by one thread at a time.

#include "framework/graphics/Font.h"
#include "framework/graphics/FontLayer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class FontData;
class FontHost;
class Image;

// A layer as one image font uses it at its current size.
class ActiveFontLayer {
public:
    using RectPage = std::array<Rect, 256>;

    ActiveFontLayer() = default;
    // Copies the rectangles; an owned (rescaled) picture is copied through the host.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    ActiveFontLayer(ActiveFontLayer&&) = default;
    virtual ~ActiveFontLayer() = default;

    // The glyph rectangle of `code` in `mImage`, or null when its page does not exist.
    const Rect* FindRect(unsigned code) const;
    // Works out again, when `mImage` is another picture or its pixels changed since, the
    // ink of every glyph: the part of its rectangle outside which the texels are clear.
    // A picture that is not a memory image has no known ink: its glyphs are whole.
    void UpdateInk();
    // The ink of `code`, whose rectangle must exist; valid after `UpdateInk`.
    const Rect& FindInk(unsigned code) const;

    FontLayer* mBaseFontLayer = nullptr;
    Image* mImage = nullptr;               // the layer's picture, or `mOwnedImage`
    bool mOwnImage = false;
    std::unique_ptr<Image> mOwnedImage;    // the rescaled glyphs
    std::array<std::unique_ptr<RectPage>, FontLayer::kPageCount> mGlyphRects;
    // Glyph positions and advances scale by this: scale x point size / the layer's point
    // size, or the scale for a layer of point size 0.
    double mSizeFactor = 1.0;
    // Set by each drawing: the layer's colour applied to the text colour.
    Color mGlyphColor;

private:
    // Beside the glyph rectangles, page for page; a copy with its own picture works them out
    // again.
    std::array<std::unique_ptr<RectPage>, FontLayer::kPageCount> mInkRects;
    bool mInkKnown = false;
    const Image* mInkImage = nullptr; // the picture and pixel change count the ink was
    int mInkChangeCount = 0;          // worked out for
};

class ImageFont : public Font {
public:
    // Loads the description file; a null host uses the default. On failure the font has
    // no layers and measures and draws nothing (`IsLoaded` is false).
    ImageFont(FontHost* host, const std::string& fontDescFileName);
    // One layer from `image` (not owned; must outlive the font) and a legacy width file.
    ImageFont(Image* image, const std::string& widthsFileName);
    // Shares the font data; copies size, scale, tags and the active layers.
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    int StringWidthUnicode(const std::wstring& text) override;
    int CharWidthUnicode(wchar_t ch) override;
    int CharWidthWithKerningUnicode(wchar_t ch, wchar_t previous) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clip) override;
    void DrawStringUnicode(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clip) override;
    Font* Duplicate() override;

    // Rebuilds the active layers and the metrics for the current size, scale and tags.
    virtual void PrepareActiveLayers();
    // Draws like `DrawString`; `rects` (when given) receives one rectangle per queued glyph
    // and `width` the advance of the text. `clip` is not used: the context clips.
    virtual void DrawStringLayered(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                   const Rect& clip, std::vector<Rect>* rects, int* width);
    virtual void DrawStringLayeredUnicode(Graphics* g, int x, int y, const std::wstring& text,
                                          const Color& color, const Rect& clip, std::vector<Rect>* rects,
                                          int* width);
    virtual int ByteCharWidth(unsigned char ch);
    // Advance of `ch` plus spacing and kerning after `previous` (none when it is 0).
    virtual int ByteCharWidthWithKerning(unsigned char ch, unsigned char previous);
    // Size, scale and tag changes take effect at the next measuring or drawing call, or at
    // `EnsureActiveLayers`; the metric getters report the last preparation until then.
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    // Tags are compared upper-cased. False when the tag was already there (or, for
    // `RemoveTag`, was not).
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // The description's define of that name written as text; empty when there is none.
    virtual std::wstring LookupDefine(const std::string& name);
    virtual void EnsureActiveLayers();

    bool IsLoaded() const;
    FontData* GetFontData() const { return mFontData; }

    // Size of the shared render command pool: longer texts are cut off.
    static constexpr int kMaxRenderCommands = 4096;

    FontData* mFontData;
    int mPointSize = 0;
    std::vector<std::wstring> mTagVector;
    bool mActiveListValid = false;
    std::vector<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;

private:
    void ActivateLayer(FontLayer* layer);
    void RescaleLayer(ActiveFontLayer& active, double factor);
    bool LayerWanted(const FontLayer& layer) const;
    int ScaledAdvance(const FontLayer& layer, int width, int kerning, bool hasPrevious) const;
    void DrawLayered(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                     std::vector<Rect>* rects, int* width, bool unicode);
};

} // namespace Mivo
