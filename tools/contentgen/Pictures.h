#pragma once
// Every picture the generator writes, in one table: where it goes, whether the manifest
// declares it (and in which section), its cel grid and the function that draws it. Later
// pictures join the table with one row each.

#include "tools/contentgen/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace Mivo::ContentGen {

struct PictureEntry {
    std::string id;    // manifest id; empty for a picture the code reads by path
    std::string group; // manifest section of an id
    std::string path;  // below content/, without extension
    std::function<Canvas()> draw;
    int rows = 1;
    int cols = 1;
    bool jpeg = false; // large opaque pictures are stored as JPEG
    int frameDelay = 0; // above 0: the cels are a loop, each shown this many updates
};

// The whole table, in manifest order within each section.
std::vector<PictureEntry> PictureTable();

// The parts of the table, by the screens that use them.
void AddInterfacePictures(std::vector<PictureEntry>& table); // frames, buttons, bars, cursors
void AddScenePictures(std::vector<PictureEntry>& table);     // full-screen pictures and comics
void AddComicPictures(std::vector<PictureEntry>& table);     // the comics' animation strips
void AddBoardPictures(std::vector<PictureEntry>& table);     // bonuses, board and meta stand-ins
Canvas BonusPlate(); // the plate under the bonus panel, with the place of each icon
void AddMapPictures(std::vector<PictureEntry>& table);       // rewards, secret maps, postcards, map

// Pictures of MapArt.cpp that rows of other parts declare to the manifest.
Canvas PostcardStrip(bool collected); // the fifteen postcard thumbnails, "PostRects" order
Canvas PostcardBack();                // the back of a postcard, as large as its front
Canvas PostcardShadow();
Canvas RewardBackdrop();              // the reward dialog's full-screen background
void AddItemPictures(std::vector<PictureEntry>& table);      // the chips and their effect pictures
// Pictures of EffectArt.cpp: the named effects' sheets and their pictures read by path.
Canvas ParticleSheet(); // 4 x 4 cells of 32: sparkles, glows, dust and stars in four colours
void AddEffectPictures(std::vector<PictureEntry>& table);
void AddRoomPictures(std::vector<PictureEntry>& table);      // furniture, dishes, shop and menu cells
void AddBoardScreenPictures(std::vector<PictureEntry>& table); // restaurant backs, tip arrows
void AddBonusPictures(std::vector<PictureEntry>& table);       // what the bonuses read by path
// The board frame's sheets (BoardScreenArt.cpp), declared to the manifest by the board part.
Canvas BevelSheet(const Rgba& rim);      // rims: edges and corners of the outer pieces
Canvas BevelNotchSheet(const Rgba& rim); // the inner pieces filling the notches

} // namespace Mivo::ContentGen
