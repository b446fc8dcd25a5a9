// Frames, buttons, check boxes, sliders, tips, bars and cursors of the interface.

#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/TextArt.h"

namespace Mivo::ContentGen {

namespace {

using namespace Palette;

// A nine-part frame of 96 x 96: 32-pixel corners, flat middles that tile.
Canvas FramePanel(const Rgba& fill, const Rgba& border)
{
    Canvas frame(96, 96);
    Panel(frame, 6, 4, 84, 84, 20, fill, border, 4);
    // A thin inner line gives the panel a stitched, finished edge.
    frame.Fill(Ring(RoundRect(14, 12, 68, 68, 13), 1.5f), Solid(WithAlpha(border, 0.35f)));
    return frame;
}

// The rewards' hint plate. The dialog draws it as a nine-part frame 100 pixels taller than
// its lines of text with the first line 25 pixels down, and the frame is cut into thirds:
// so the plate starts 12 pixels down, its bottom edge lies in the first rows of the bottom
// third and the rest of that third is empty, and the middle third, repeated as the plate
// grows with a second line, is plain. A plate of one line ends a margin below it.
Canvas RewardHintPlate()
{
    Canvas frame(96, 192);
    // Both the border's and the inner line's bottom curves start at row 128, the bottom third.
    Panel(frame, 4, 12, 88, 126, 10, Hex(0xFFF7C8), kBerry, 3);
    frame.Fill(Ring(RoundRect(10, 18, 76, 116, 6), 1.5f), Solid(WithAlpha(kBerry, 0.35f)));
    return frame;
}

// Four button states stacked: normal, hovered, pressed, disabled; each w x h.
Canvas ButtonStates(int w, int h, const Rgba& base)
{
    Canvas strip(w, h * 4);
    const Rgba states[] = {base, Lighter(base, 0.18f), Darker(base, 0.1f), Hex(0xB9A89A)};
    for (int i = 0; i < 4; ++i) {
        Shape face = RoundRect(2, float(i * h) + 2, float(w - 4), float(h - 6), float(h) / 2 - 4);
        strip.Shadow(face, 0, 2, 2, Rgba{0.25f, 0.1f, 0.05f, 0.45f});
        GlossyFace(strip, i == 2 ? Translate(face, 0, 1) : face, states[i], i == 2);
    }
    return strip;
}

Canvas Checkbox()
{
    Canvas box(64, 32);
    for (int half = 0; half < 2; ++half) {
        Shape square = RoundRect(float(half * 32) + 3, 3, 26, 26, 7);
        box.Shadow(square, 0, 1, 2, Rgba{0.25f, 0.1f, 0.05f, 0.4f});
        box.Fill(square, Solid(kChocolate));
        box.Fill(Grow(square, -2.5f), VerticalGradient(3, Darker(kCream, 0.12f), 29, kCream));
    }
    Shape tick = Union(Capsule(40, 16, 45, 22, 2.6f), Capsule(45, 22, 56, 8, 2.6f));
    box.Fill(Translate(tick, 0, 1), Solid(Rgba{0, 0, 0, 0.25f}));
    box.Fill(tick, VerticalGradient(8, Lighter(kLeaf, 0.2f), 24, Darker(kLeaf, 0.2f)));
    return box;
}

Canvas SliderTrack()
{
    Canvas track(48, 14);
    track.Draw(BarTrough(48, 14), 0, 0);
    return track;
}

Canvas SliderThumb()
{
    Canvas thumb(28, 30);
    Shape knob = Circle(14, 14, 11);
    thumb.Shadow(knob, 0, 2, 2, Rgba{0.2f, 0.1f, 0.05f, 0.5f});
    GlossyFace(thumb, knob, kTomato);
    thumb.Fill(Circle(14, 14, 3.5f), Solid(WithAlpha(kCream, 0.9f)));
    return thumb;
}

// The tail under a tip window: its top merges with the tip's frame, its point is the
// bottom-left corner (the tip window mirrors it for the other corners).
Canvas TipArrow()
{
    Canvas arrow(34, 23);
    Shape tail = Polygon({3, 22, 6, 0, 30, 0});
    arrow.Fill(Grow(tail, 1.5f), Solid(kCaramel));
    arrow.Fill(Intersect(tail, RoundRect(0, 0, 34, 21, 0)), Solid(Hex(0xFFF7C8)));
    return arrow;
}

Canvas Pointer(bool hand, bool dragging)
{
    Canvas cursor(48, 48);
    Shape shape = hand || dragging
                      ? Union(RoundRect(hand ? 21 : 19, hand ? 22 : 25, 16, 15, 6),
                              hand ? RoundRect(22, 11, 6, 18, 3) : RoundRect(20, 22, 15, 6, 3))
                      : Polygon({24, 24, 24, 44, 29, 39, 33, 47, 37, 45, 33, 37, 40, 37});
    cursor.Shadow(shape, 1.5f, 2, 1.5f, Rgba{0, 0, 0, 0.45f});
    cursor.Fill(Grow(shape, 1.5f), Solid(kInk));
    cursor.Fill(shape, VerticalGradient(20, kWhite, 46, Darker(kCream, 0.1f)));
    return cursor;
}

Canvas TextCursor()
{
    Canvas cursor(48, 48);
    Shape beam = Union(RoundRect(23, 13, 2, 22, 1), Union(RoundRect(19, 12, 10, 2, 1), RoundRect(19, 34, 10, 2, 1)));
    cursor.Fill(Grow(beam, 1.2f), Solid(kWhite));
    cursor.Fill(beam, Solid(kInk));
    return cursor;
}

Canvas Trough(int w, int h)
{
    Canvas trough(w, h);
    trough.Draw(BarTrough(w, h), 0, 0);
    return trough;
}

} // namespace

void AddInterfacePictures(std::vector<PictureEntry>& t)
{
    t.push_back({"IMAGE_CUSTOM_POINTER", "Init", "images/cursors/pointer", [] { return Pointer(false, false); }});
    t.push_back({"IMAGE_CUSTOM_HAND", "Init", "images/cursors/hand", [] { return Pointer(true, false); }});
    t.push_back({"IMAGE_CUSTOM_DRAGGING", "Init", "images/cursors/dragging", [] { return Pointer(false, true); }});
    t.push_back({"IMAGE_CUSTOM_TEXT", "Init", "images/cursors/text", TextCursor});
    t.push_back({"IMAGE_TITLE_PROGRESS", "TitleScreen", "images/title/progress", [] { return BarFill(400, 20, kGold); }});
    t.push_back({"", "", "images/title/progressback", [] { return Trough(412, 30); }});

    t.push_back({"IMAGE_CHECKBOX", "Game", "images/ui/checkbox", Checkbox});
    t.push_back({"IMAGE_DIALOG_BOX", "Game", "images/ui/dialogbox", [] { return FramePanel(kCream, kCaramel); }});
    t.push_back({"IMAGE_DIALOG_BUTTON", "Game", "images/ui/dialogbutton", [] {
                     Canvas button(72, 36);
                     GlossyFace(button, RoundRect(2, 2, 68, 30, 14), kTomato);
                     return button;
                 }});
    t.push_back({"IMAGE_SLIDER_TRACK", "Game", "images/ui/slidertrack", SliderTrack});
    t.push_back({"IMAGE_SLIDER_THUMB", "Game", "images/ui/sliderthumb", SliderThumb});
    t.push_back({"IMAGE_TIP", "Game", "images/ui/tip", [] { return FramePanel(Hex(0xFFF7C8), kCaramel); }});
    t.push_back({"IMAGE_TIP_ARROW", "Game", "images/ui/tiparrow", TipArrow});
    t.push_back({"IMAGE_DIALOG_USER", "Game", "images/ui/userpanel", [] { return FramePanel(kCream, kTeal); }});
    t.push_back({"IMAGE_HELP", "Game", "images/ui/helppanel", [] { return FramePanel(kCream, kLeaf); }});
    t.push_back({"IMAGE_LEVEL_COMPLETE_DIALOG", "Game", "images/ui/levelcomplete",
                 [] { return FramePanel(kCream, kGold); }});
    t.push_back({"IMAGE_REWARD_HINT_WINDOW", "Game", "images/ui/rewardhint", RewardHintPlate});

    t.push_back({"IMAGE_PROGRESSBARSTUFF", "Game", "images/ui/barstuff", [] { return BarFill(160, 16, kBerry); }});
    t.push_back({"IMAGE_PROGRESSBARFOOD", "Game", "images/ui/barfood", [] { return BarFill(160, 16, kTomato); }});
    t.push_back({"IMAGE_PROGRESSBARDRINK", "Game", "images/ui/bardrink", [] { return BarFill(160, 16, kTeal); }});
    t.push_back({"IMAGE_PROGRESSBARBACK", "Game", "images/ui/barback", [] { return Trough(160, 16); }});

    // Layout buttons: four states stacked (see ui/interf.txt for their rectangles).
    t.push_back({"", "", "images/ui/button", [] { return ButtonStates(72, 40, kTomato); }});
    t.push_back({"", "", "images/ui/menubutton", [] { return ButtonStates(96, 52, kCaramel); }});
    t.push_back({"", "", "images/ui/greenbutton", [] { return ButtonStates(72, 40, kLeaf); }});
}

} // namespace Mivo::ContentGen
