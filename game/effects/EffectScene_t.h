#pragma once
// An effect scene: a small composition of keyframed emitters (EffectItem_t.h) read from one
// scene file, with the pictures they use and optional trajectory lines (EffectLine_t.h) along
// which emitters travel. The game's sparkles, flashes and glows are scenes. The scene runs,
// draws (layer 0) and finishes as one `Effect`.
//
// Scene file (an IniFile: sections are visited alphabetically ignoring case, not in file
// order, so "Line1", "Line10", "Line2" are lines 0, 1, 2):
//   [Main]      X, Y (where items start before the creator places the scene), Time (the cycle
//               length of every item in seconds, 2 by default)
//   any section Image, ShapeName: picture names (NamedPicture.h), each resolved once
//   *Item*      an emitter (the item keys), LineIndex (the line it follows, by the order of
//               the line sections; none when out of range), TrMoveItems (1: its particles
//               travel with it)
//   *Line*      Type (0 spline, 1 curve round a box, 2 box outline, 3 polyline; others are
//               skipped), Points (the line's text)
// "Item" and "Line" are case-sensitive parts of the section name. "First item" means the
// first item section by that order.
//
// Clocks: `Update` ticks every item and the scene is done after the first tick in which all
// are (a scene without items after its first tick; one with a never-ending item never).
// `UpdateSmooth` moves items that follow a line to the line's point (placing the line anew,
// at the item's TRAJECTORY_SPEED, whenever the item's cycle fraction changed) and then moves
// their particles. Items draw in section order, later ones on top.
//
// Ownership: the scene owns its items, its lines and the pictures it read from files;
// pictures of resource ids are not its own. Loading again replaces the items and lines and
// keeps the pictures. Threads: main thread only.

#include "game/effects/Effect.h"
#include "game/effects/EffectItem_t.h"
#include "game/effects/EffectLine_t.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Image;
class IniFile;

class EffectScene_t : public Effect {
public:
    EffectScene_t() = default;
    ~EffectScene_t() override;

    // Reads a scene file; a file that cannot be read or holds no section changes nothing.
    void Load(const std::string& fileName);
    // The same from a parsed file.
    void Load(IniFile& file);
    // Restarts every item at (x, y) (EffectItem_t::Restart). Creators call it after `Load`.
    void SetPosition(float x, float y);
    // Moves every item's emitter to (x, y), its particles along when `moveParticles`.
    void MoveTo(float x, float y, bool moveParticles);
    // Detaches every item from its line and deletes the lines.
    void ClearLines();

    void Draw(Graphics& g) override;
    // Ticks every item; returns the done flag.
    bool Update() override;
    void UpdateSmooth(float frameTime) override;

    // Item `index` by section order; null out of range.
    EffectItem_t* GetItem(size_t index) const { return index < mItems.size() ? mItems[index].get() : nullptr; }

    // A picture of the scene with its ownership.
    struct Picture {
        bool owned = false;
        Image* image = nullptr;
    };

    float mX = 0;
    float mY = 0;
    // The items' cycle length, seconds.
    float mTime = 2;
    std::vector<std::unique_ptr<EffectItem_t>> mItems;
    std::vector<std::unique_ptr<EffectLine_t>> mLines;
    std::map<std::string, Picture> mImages;
    std::map<std::string, Picture> mShapes;

private:
    // Resolves the non-empty values of `key` of every section not yet in `pictures`.
    static void CollectPictures(IniFile& file, const char* key, std::map<std::string, Picture>& pictures);
    void ResolveItemPictures(EffectItem_t& item) const;
    void LoadLines(IniFile& file);
    void FreePictures(std::map<std::string, Picture>& pictures);
};

} // namespace Mivo
