// Scene kit: the landmarks, buildings, nature and people that the scenes, vignettes and
// backgrounds are composed from, so that every place is drawn the same way everywhere.
#pragma once

#include "art/generator/Draw.h"
#include "art/generator/Picture.h"

#include <string>

namespace art {

// Registration shorthand: logical size, folder and atlas; the recipe is the calling file.
Picture& addPicture(Registry& registry, const std::string& recipe, const std::string& name, double w,
                    double h, const std::string& folder, const std::string& atlas, DrawFunction draw,
                    Trim trim = Trim::Yes);

inline const char* START_ATLAS_FOLDER = "atlas";
// Flags are shown only by the screens of the nation list, the boards and profiles, which ask for
// this folder when they open; the start does not load it.
inline const char* FLAG_ATLAS_FOLDER = "flags";
inline const char* UI_ATLAS = "atlas_ui";
inline const char* SCENE_ATLAS = "atlas_scene";

void sky(cairo_t* cr, double w, double h, Rgba top, Rgba bottom);
// Rolling hills whose top wavers around baseY by amplitude; filled down to bottom.
void hills(cairo_t* cr, double w, double baseY, double amplitude, double bottom, Rgba c, int seed);
void sun(cairo_t* cr, double cx, double cy, double r);
void softCloud(cairo_t* cr, double x, double y, double w, double h, double alpha = 1.0);
void roundTree(cairo_t* cr, double x, double groundY, double size, Rgba leaves);
void pineTree(cairo_t* cr, double x, double groundY, double size);
void tangerineTree(cairo_t* cr, double x, double groundY, double size);
void cherryTree(cairo_t* cr, double x, double groundY, double size);

void building(cairo_t* cr, double x, double groundY, double w, double h, Rgba wall, Rgba window, int seed);
void shopFront(cairo_t* cr, double x, double groundY, double w, double h, Rgba wall, Rgba awning, Rgba sign);
void hanokRoof(cairo_t* cr, double cx, double y, double w, double h, Rgba roof);
void hanok(cairo_t* cr, double cx, double groundY, double w, double h, Rgba roof = hex(0x5B6670));
void palaceGate(cairo_t* cr, double cx, double groundY, double w);
void seoulTower(cairo_t* cr, double cx, double groundY, double h);
void cheomseongdae(cairo_t* cr, double cx, double groundY, double h);
void stonePagoda(cairo_t* cr, double cx, double groundY, double h);
void tombMound(cairo_t* cr, double cx, double groundY, double w, double h);
void suspensionBridge(cairo_t* cr, double x0, double x1, double deckY, double towerH, Rgba c);
void ship(cairo_t* cr, double cx, double waterY, double size, Rgba hull);
void lighthouse(cairo_t* cr, double cx, double groundY, double h);
void hallasan(cairo_t* cr, double cx, double baseY, double w, double h);
void dolHareubang(cairo_t* cr, double cx, double groundY, double h);
void stoneWall(cairo_t* cr, double x0, double x1, double groundY, double h);
void marketStall(cairo_t* cr, double x, double groundY, double w, double h, Rgba awning, int seed);
void hillsideHouses(cairo_t* cr, double x, double y, double w, double h, int seed);
void sea(cairo_t* cr, double w, double y, double h);
void beach(cairo_t* cr, double w, double y, double h);
void bibimbap(cairo_t* cr, double cx, double cy, double r);
void bowl(cairo_t* cr, double cx, double cy, double r, Rgba c);
void lantern(cairo_t* cr, double cx, double topY, double size, Rgba c);

enum class HairStyle { Short, Spiky, Parted, Buzz, Curly, Long, Bob, Ponytail, Bun, TwinTails, Pixie };
struct Person {
    int skin = 0;
    Rgba hair = hex(palette::HAIR[0]);
    HairStyle hairStyle = HairStyle::Short;
    Rgba top = hex(0x4FA3E0);
    Rgba bottom = hex(0x3D4F7A);
    bool skirt = false;
    bool waving = false;
    bool seated = false;
    Rgba accessory = {0, 0, 0, 0}; // a bag or a cap band, when set
    bool cap = false;
};
// A standing (or seated) figure with its feet at (cx, groundY), height h from feet to crown.
void person(cairo_t* cr, double cx, double groundY, double h, const Person& p);
// A head and shoulders only, for buttons and icons.
void bust(cairo_t* cr, double cx, double cy, double size, const Person& p);
void hair(cairo_t* cr, double cx, double cy, double r, const Person& p, bool back);
void face(cairo_t* cr, double cx, double cy, double r, int skin, int expression);

// Clips to a circle and draws a round vignette frame (white ring, soft shadow).
void vignetteBegin(cairo_t* cr, double cx, double cy, double r, Rgba skyTop, Rgba skyBottom);
void vignetteEnd(cairo_t* cr, double cx, double cy, double r, Rgba ring);

// The places: drawn into a w x h box with the ground line at groundY.
enum class Place { Seoul, Gyeongju, Jeonju, Busan, Jeju };
void placeScene(cairo_t* cr, Place place, double w, double h, double groundY, bool withSky);

} // namespace art
