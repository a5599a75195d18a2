// Drawing kit shared by every picture: palette, shapes, soft shadows, gradients and outlined text.
#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, double alpha = 1.0);
// amount in [-1, 1]: positive mixes towards white, negative towards black.
Rgba shade(Rgba c, double amount);
Rgba mix(Rgba a, Rgba b, double t);
Rgba withAlpha(Rgba c, double alpha);

namespace palette {
inline const unsigned SKY = 0x73ACFF, TEAL = 0x00BCD4, TEXT_TEAL = 0x00A8B3, KEY_BLUE = 0x54A6BB,
                      KEY_DARK = 0x1E888C, ORANGE = 0xF19143, GAME_ORANGE = 0xE87A00, GOLD = 0xFFB135,
                      PAPER = 0xFFFFFF, CARD = 0xFBF8F3, LINE = 0xE6E0D6, MUTED = 0xAEA494,
                      MUTED_DARK = 0x998B75, DARK = 0x333333, GRASS = 0x8CCB5E, GRASS_DARK = 0x6DB34A,
                      SAND = 0xF2D49B, SEA = 0x4FB3E8, SEA_DARK = 0x2E8FD1, STONE = 0xB9B2A6, WOOD = 0xC98B55,
                      LOCKED = 0xD0D0D0;
// Subway line colours, one per line of the stage map.
inline const unsigned LINES[6] = {0x00A5DE, 0xEF7C1C, 0xCD7C2F, 0xF06A00, 0xA6D92A, 0x7FAFEB};
inline const unsigned SKIN[3] = {0xFBE3CF, 0xEFC3A0, 0xB9805A};
inline const unsigned HAIR[5] = {0x38261C, 0x543017, 0xD14F2E, 0xDE7D30, 0xEDBD70};
inline const unsigned EYES[4] = {0x38170F, 0x993626, 0x006694, 0x458C45};
} // namespace palette

void setColor(cairo_t* cr, Rgba c);
using Path = std::function<void(cairo_t*)>;

// Path builders (they only build the path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void topRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void bottomRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void polygon(cairo_t* cr, const std::vector<double>& xy);
void cloud(cairo_t* cr, double x, double y, double w, double h);

void fill(cairo_t* cr, const Path& path, Rgba c);
void fillVertical(cairo_t* cr, const Path& path, Rgba top, Rgba bottom, double y0, double y1);
void stroke(cairo_t* cr, const Path& path, Rgba c, double width);
void fillStroke(cairo_t* cr, const Path& path, Rgba fillColor, Rgba strokeColor, double width);

// One soft drop shadow under a shape (offset 0,4, blur 8, black 18 % by default).
void shadow(cairo_t* cr, const Path& path, double dy = 4, double blur = 8, double alpha = 0.18);

// A button face: rounded rectangle (radius 35 % of the height), lighter top half, darker outline.
void buttonFace(cairo_t* cr, double x, double y, double w, double h, Rgba base, bool withShadow = true);
// A round plate for icons.
void plate(cairo_t* cr, double cx, double cy, double r, Rgba base, bool withShadow = true);
// A white card with the shadow kept inside the picture.
void card(cairo_t* cr, double x, double y, double w, double h, double r, Rgba base = hex(palette::PAPER));

enum class Align { Left, Centre, Right };
struct TextStyle {
    double size = 24;
    Rgba color = hex(palette::DARK);
    Rgba outline = {0, 0, 0, 0};
    double outlineWidth = 0;
    bool heavy = true;
    Align align = Align::Centre;
    double letterSpacing = 0;
};
// Draws text with its centre line at y (vertically centred on the ink).
void text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style);

// Glyph icons drawn as strokes on a plate or alone.
void checkMark(cairo_t* cr, double cx, double cy, double size, Rgba c, double width);
void crossMark(cairo_t* cr, double cx, double cy, double size, Rgba c, double width);
void ringMark(cairo_t* cr, double cx, double cy, double r, Rgba c, double width);
void chevron(cairo_t* cr, double cx, double cy, double size, Rgba c, double width, bool left);
void padlock(cairo_t* cr, double cx, double cy, double size, Rgba body, bool open);
void coin(cairo_t* cr, double cx, double cy, double r);
void gem(cairo_t* cr, double cx, double cy, double r);
void medal(cairo_t* cr, double cx, double cy, double r, Rgba base);
void giftBox(cairo_t* cr, double cx, double cy, double size, Rgba box, Rgba ribbon);

} // namespace art
