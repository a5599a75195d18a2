// Figure parts shared by the avatar, the partner and the seated game figure. Every part is drawn
// in the same canvas (y down, 240 x 300, feet at (120, 290)), so parts from different figures
// line up and a part's picture and its place on the figure are one set of numbers.
#pragma once

#include "art/figures/Rig.h"

#include <initializer_list>

namespace figures {

inline constexpr double CX = 120;     // the figure's centre line
inline constexpr double FEET_Y = 290; // the ground
inline constexpr double HEAD_Y = 105; // head centre
inline constexpr double HEAD_R = 58;  // head radius
inline constexpr double EYE_DX = 23;  // eye centres from the centre line
inline constexpr double EYE_Y = 114;
inline constexpr double SHOULDER_Y = 180;
inline constexpr double ARM_DX = 31;  // shoulder pivots from the centre line
inline constexpr double ARM_LEN = 46; // shoulder pivot to hand centre
inline constexpr double HIP_Y = 236;

// Hair is drawn this light grey so that the slot tint gives the hair colour.
Rgba tintBase();
Rgba skinColour(int tone);

// The outline every figure part gets: darker than its fill.
void part(cairo_t* cr, Rgba c, const art::Path& path, double width = 2.5);

// Heads.
void drawFace(cairo_t* cr, bool woman, int tone);
void drawEars(cairo_t* cr, int tone);
void drawNose(cairo_t* cr, int tone);
void drawEyeWhites(cairo_t* cr);
void drawPupil(cairo_t* cr, double cx, double cy, Rgba iris);
void drawEyeShine(cairo_t* cr);
// kind: "close", "wink", "happy", "half", "frown"
void drawLids(cairo_t* cr, int tone, const std::string& kind);
// kind: "smile", "grin", "o", "flat", "sad", "talk"
void drawMouth(cairo_t* cr, const std::string& kind);
// kind: "normal", "up", "worried", "cross"
void drawBrows(cairo_t* cr, const std::string& kind);
void drawBlush(cairo_t* cr);

// Hair styles 0-11: 0-4 a man's, 5-11 a woman's (the avatar's slot numbers).
void drawHair(cairo_t* cr, int style, bool back, Rgba colour);
inline constexpr int HAIR_STYLES = 12;
inline constexpr Color4 HAIR_0{0.22, 0.15, 0.11, 1}; // the first hair style's colour
inline constexpr Color4 EYE_0{0.22, 0.09, 0.06, 1};

// The face's slots on "head" and "eyes", from the face skins to the front hair, in draw order:
// the avatar and the seated game figure share them.
void addFaceSlots(Rig& rig);
// The pictures of a face's eyes, blush, mouths and brows, named folder + part ("fig/avatar/eyes").
struct FaceRegions {
    std::string folder;
    std::vector<std::string> mouths;
    std::optional<Rgba> iris;     // none: pupils drawn as a tint base the app colours
    std::string pupilFolder = {}; // pupils of a fixed colour need pictures of their own
};
void addFaceRegions(Rig& rig, const std::string& d, const FaceRegions& face);

// Hands, centred on (x, y), pointing down (the arm's direction) in the setup pose.
// kind: "relaxed", "open", "fist", "point"
void drawHand(cairo_t* cr, double x, double y, int tone, const std::string& kind);

// Standing body: the skin showing under clothes (neck, legs).
void drawSkinBody(cairo_t* cr, int tone);

// An outfit, as the figure's clothes: torso, lower half and shoes ("body"), and the sleeves.
enum class Cut {
    Plain,
    Denim,
    Hanbok,
    Suit,
    Spain,
    China,
    GameWin,
    Apron,
    Cardigan,
    Uniform,
    Hoodie,
    Aloha,
    Dress
};
struct Outfit {
    Cut cut = Cut::Plain;
    bool woman = false;
    Rgba top, sleeve, bottom, accent;
    Rgba shoes = art::hex(0x6D4C41);
    bool skirt = false;
};
void drawOutfitBody(cairo_t* cr, const Outfit& o);
// side -1 the figure's left on screen, +1 its right; the sleeve hangs from the shoulder pivot.
void drawSleeve(cairo_t* cr, const Outfit& o, int side);
void drawSleeveBent(cairo_t* cr, const Outfit& o, int side);
inline Box sleeveBox(int side) {
    return {CX + side * ARM_DX - (side < 0 ? 30 : 14), SHOULDER_Y - 10, 44, ARM_LEN + 8};
}

// The avatar's 18 outfits, in the order of the outfit lists (index 8 the game-win costume).
Outfit avatarOutfit(bool woman, int index);
extern const char* const MAN_CLOTHES[9];
extern const char* const WOMAN_CLOTHES[9];

// Decoration items. kind: "head", "face", "breast", "back". drawn worn, in canvas coordinates.
void drawDecoration(cairo_t* cr, const std::string& kind, int index);
// Where a worn item sits on the figure (its picture box).
Box decorationBox(const std::string& kind);
// The lesson rewards that carry a gold star.
bool isRewardItem(const std::string& kind, int index);
// The stage scenery vignette of stage index + 1, in a square of side s at (0, 0).
void drawStageVignette(cairo_t* cr, int index, double s);

// A round-capped polyline through the points x0, y0, x1, y1, ...
void line(cairo_t* cr, Rgba c, double w, std::initializer_list<double> xy);

// A small book held in both hands.
void drawBook(cairo_t* cr);

} // namespace figures
