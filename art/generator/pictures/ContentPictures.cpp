// Content pictures named by the lessons (thought balloons and grammar cards), each a clear
// icon-like drawing in 160 x 120 units.
#include "art/generator/Shapes.h"
#include "art/generator/pictures/ChapterScenes.h"
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

const Rgba WHITE = hex(0xFFFFFF);
// Dark grey used for text and line work; it is also the default colour of label, so changing it
// recolours every caption that names no colour.
const Rgba INK = hex(0x37474F);
using Map = std::map<std::string, std::function<void(cairo_t*)>>;

// Fills TextStyle by position, so reordering that struct's members would change the meaning of
// these values. Callers give a size and, if needed, a colour.
TextStyle label(double size, Rgba c = INK) {
    return TextStyle{size, c, {}, 0, false};
}

// The shadow uses the same outline as the card and has to be painted first, since it would
// otherwise darken the paper. The paper is white unless a colour is passed.
void paperCard(cairo_t* cr, double x, double y, double w, double h, Rgba c = WHITE) {
    shadow(cr, RoundRect(x, y, w, h, 10), 2, 4, 0.16);
    fill(cr, RoundRect(x, y, w, h, 10), c);
}

// Shared layout for the travel and entry tickets: a coloured band with the title, a main line and
// a smaller grey line. The card spans 10 to 150, so x = 80 is its middle, and the title's y = 34
// is the middle of the band from 22 to 46.
void ticket(cairo_t* cr, Rgba band, const std::string& title, const std::string& line1,
            const std::string& line2) {
    paperCard(cr, 10, 22, 140, 80);
    fill(cr, TopRoundRect(10, 22, 140, 24, 10), band);
    text(cr, title, 80, 34, label(13, WHITE));
    text(cr, line1, 80, 62, label(15));
    text(cr, line2, 80, 86, label(12, hex(0x78909C)));
    // The punched notches are not real holes but pale blue discs painted over the two side edges.
    // They look like cut-outs just on a background of that same colour.
    for (double x : {10.0, 150.0}) {
        fill(cr, Circle(x, 74, 6), hex(0xE3F2FD));
    }
}

// Draws a phone around its centre and calls the screen function once, before returning, so a
// callback may hold references to locals. The callback gets the screen rectangle in picture
// coordinates, not from (0, 0), and must add x and y itself. For cx = 80, cy = 60 and h = 112 it
// receives about 54.9, 12, 50.2 and 96.
void phone(cairo_t* cr, double cx, double cy, double h,
           const std::function<void(double, double, double, double)>& screen) {
    double w = h * 0.52;
    shadow(cr, RoundRect(cx - w / 2, cy - h / 2, w, h, w * 0.18), 2, 4, 0.18);
    fill(cr, RoundRect(cx - w / 2, cy - h / 2, w, h, w * 0.18), hex(0x263238));
    double sx = cx - w / 2 + 4, sy = cy - h / 2 + 8, sw = w - 8, sh = h - 16;
    fill(cr, RoundRect(sx, sy, sw, sh, 4), WHITE);
    cairo_save(cr);
    // The current path survives cairo_save, so it is emptied first; otherwise leftovers would
    // widen the clip. The clip lets screen contents run past the edge without touching the phone's
    // body.
    cairo_new_path(cr);
    roundRect(cr, sx, sy, sw, sh, 4);
    cairo_clip(cr);
    screen(sx, sy, sw, sh);
    cairo_restore(cr);
}

// Like phone, but with a translation as well: the view draws with its origin at the window's
// corner. It is told no size, so a caller has to give its drawing the same w and h it passes here.
void windowView(cairo_t* cr, double x, double y, double w, double h, const std::function<void()>& view) {
    cairo_save(cr);
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h, 6);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    view();
    cairo_restore(cr);
    // The frame waits until the clip is gone because half of the stroke lies outside the
    // rectangle. The thin brown line is offset by 2.5, half the width of the light stroke, so it
    // runs along that stroke's outer edge.
    stroke(cr, RoundRect(x, y, w, h, 6), hex(0xF5F5F5), 5);
    stroke(cr, RoundRect(x - 2.5, y - 2.5, w + 5, h + 5, 7), hex(0xBCAAA4), 1.5);
}

// Sea and beach split the height without a gap: water from 0.55 h to 0.8 h, sand from there to the
// bottom. In a window 92 tall the shore is at 73.6. The context comes last in the argument list,
// unlike in the other helpers.
void seaView(double w, double h, cairo_t* cr) {
    sky(cr, w, h, hex(0x73ACFF), hex(0xCFE6FF));
    sea(cr, w, h * 0.55, h * 0.25);
    beach(cr, w, h * 0.8, h * 0.2);
}

void hillView(double w, double h, cairo_t* cr) {
    sky(cr, w, h, hex(0x73ACFF), hex(0xCFE6FF));
    hills(cr, w, h * 0.5, h * 0.15, h, hex(0x86B7A0), 5);
    hills(cr, w, h * 0.75, h * 0.1, h, hex(palette::GRASS), 6);
}

void umbrellaOpen(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    fill(cr, Outline{Arc(cx, cy, r, M_PI, 2 * M_PI), Close()}, c);
    // Four half discs of radius r / 4 hang along the lower edge and together span its full width.
    // With cx = 80 and r = 54 their centres are 39.5, 66.5, 93.5 and 120.5.
    for (int i = 0; i < 4; ++i) {
        fill(cr, Arc(cx - r + r / 4 + i * r / 2, cy, r / 4, 0, M_PI), hex(0xE3F2FD));
    }
    fill(cr, Polygon{cx, cy - r, cx - r * 0.3, cy, cx + r * 0.3, cy}, shade(c, 0.2));
    // The handle's arc is centred 7 units left of the shaft with radius 7, so it starts at the
    // shaft's lower end and the stroke continues without a break.
    stroke(cr,
           Outline{MoveTo(cx, cy - r - 6), LineTo(cx, cy + r * 0.9),
                   ArcNegative(cx - 7, cy + r * 0.9, 7, 0, M_PI)},
           hex(0x5D4037), 4);
}

// Draws a fish facing left, with measures scaled by len. It is not centred: the nose is 0.42 len
// to the left of cx and the tail tip 0.55 len to the right. The tail begins at 0.36 len, inside
// the body, so no seam shows. For len = 100 it covers cx - 42 to cx + 55.
void fishShape(cairo_t* cr, double cx, double cy, double len, Rgba c) {
    fill(cr,
         Outline{Ellipse(cx, cy, len * 0.42, len * 0.16),
                 Polygon{cx + len * 0.36, cy, cx + len * 0.55, cy - len * 0.14, cx + len * 0.55,
                         cy + len * 0.14}},
         c);
    fill(cr, Ellipse(cx, cy + len * 0.05, len * 0.36, len * 0.07), shade(c, 0.35));
    for (int i = 0; i < 3; ++i) {
        stroke(cr,
               Line(cx - len * 0.05 + i * len * 0.1, cy - len * 0.14, cx + i * len * 0.1, cy - len * 0.05),
               shade(c, -0.3), 1.5);
    }
    fill(cr, Circle(cx - len * 0.3, cy - len * 0.03, len * 0.03), hex(0x212121));
}

// The bottle stands on bottom and is h tall, with its width fixed at 0.34 h. The outline goes up
// the left side and down the right with mirrored control points, so an edit on one side must be
// repeated on the other.
void bottle(cairo_t* cr, double cx, double bottom, double h, Rgba body, Rgba labelColour) {
    double w = h * 0.34;
    fill(cr,
         Outline{MoveTo(cx - w / 2, bottom), LineTo(cx - w / 2, bottom - h * 0.6),
                 CurveTo(cx - w / 2, bottom - h * 0.75, cx - w * 0.2, bottom - h * 0.78, cx - w * 0.2,
                         bottom - h * 0.88),
                 LineTo(cx + w * 0.2, bottom - h * 0.88),
                 CurveTo(cx + w * 0.2, bottom - h * 0.78, cx + w / 2, bottom - h * 0.75, cx + w / 2,
                         bottom - h * 0.6),
                 LineTo(cx + w / 2, bottom), Close()},
         body);
    // The cap reaches down to 0.86 h and the neck ends at 0.88 h, so the two overlap slightly and
    // no background shows between them.
    fill(cr, RoundRect(cx - w * 0.24, bottom - h, w * 0.48, h * 0.14, 2), hex(0x2E7D32));
    fill(cr, Rect(cx - w / 2, bottom - h * 0.45, w, h * 0.25), labelColour);
    fill(cr, RoundRect(cx - w * 0.36, bottom - h * 0.56, w * 0.14, h * 0.5, 2), withAlpha(WHITE, 0.35));
}

void skewer(cairo_t* cr, double x0, double y0, double x1, double y1) {
    stroke(cr, Line(x0, y0, x1, y1), hex(0xC98B55), 3);
}

// The bubble does not measure its words: the text height follows h alone, so the caller must
// choose w wide enough. The tail starts 2 units above the lower edge so that it merges with the
// bubble in the same fill.
void speechBubbleWith(cairo_t* cr, double x, double y, double w, double h, const std::string& words, Rgba c) {
    fill(cr,
         Outline{RoundRect(x, y, w, h, h / 2.5),
                 Polygon{x + w * 0.2, y + h - 2, x + w * 0.32, y + h - 2, x + w * 0.14, y + h + 10}},
         c);
    text(cr, words, x + w / 2, y + h / 2, label(h * 0.38));
}

// A wooden wall clock without its hands, centred at (80, 60).
void clockFace(cairo_t* cr) {
    // Shared by the wall clock pictures, which add their own hands afterwards and finish with a
    // small disc over the joint at (80, 60).
    shadow(cr, Circle(80, 60, 48));
    fill(cr, Circle(80, 60, 48), hex(palette::WOOD));
    fill(cr, Circle(80, 60, 40), WHITE);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Angle 0 points to three o'clock, and i % 3 is zero at steps 0, 3, 6 and 9, so the larger
        // dots mark 3, 6, 9 and 12.
        fill(cr, Circle(80 + std::cos(a) * 33, 60 + std::sin(a) * 33, i % 3 ? 1.8 : 3), INK);
    }
}

Map build() {
    // Each entry stores a function and nothing is painted while the map is filled. Names with a
    // suffix after # are separate keys, not variants the map knows about. Assigning to a name
    // twice would silently keep the later picture.
    Map m;
    // ---- Lesson 3 ----
    m["clock"] = [](cairo_t* cr) {
        clockFace(cr);
        // Six o'clock: both hands on the vertical.
        stroke(cr, Line(80, 60, 80, 30), INK, 4);
        stroke(cr, Line(80, 60, 80, 84), hex(0xE8503A), 5);
        fill(cr, Circle(80, 60, 4), INK);
    };
    m["hanbok"] = [](cairo_t* cr) {
        // The hanger is a single stroke. The second MoveTo lifts the pen from the hook to the left
        // shoulder.
        stroke(cr, Outline{MoveTo(80, 8), LineTo(80, 16), MoveTo(50, 30), LineTo(80, 16), LineTo(110, 30)},
               hex(0x8D6E63), 3.5);
        fill(cr, Polygon{66, 44, 94, 44, 128, 116, 32, 116}, hex(0xE53935));
        // The jacket is drawn after the skirt and reaches down to 54, hiding the skirt's waist
        // that starts at 44. The collar, ribbon and cuffs follow because they lie on the jacket.
        fill(cr, Polygon{66, 24, 42, 34, 48, 50, 64, 46, 66, 54, 94, 54, 96, 46, 112, 50, 118, 34, 94, 24},
             hex(0xFFD54F));
        fill(cr, Polygon{68, 24, 82, 44, 92, 24}, WHITE);
        fill(cr, Polygon{80, 42, 90, 74, 95, 72, 86, 42}, hex(0xC62828));
        for (double x : {42.0, 112.0}) {
            fill(cr, Rect(x - 5, 36, 10, 12), hex(0x42A5F5));
        }
    };
    m["map"] = [](cairo_t* cr) {
        Rgba panels[] = {hex(0xFFF8E1), hex(0xF3E5C0), hex(0xFFF8E1)};
        for (int i = 0; i < 3; ++i) {
            // The sheet looks folded because the edges alternate between two heights. Panel 0
            // falls from 20 to 28, panel 1 rises from 28 to 20 and panel 2 falls again, so
            // neighbours meet at the same height.
            fill(cr,
                 Polygon{20 + i * 40.0, 20 + (i % 2) * 8.0, 60 + i * 40.0, 20 + ((i + 1) % 2) * 8.0,
                         60 + i * 40.0, 100 + ((i + 1) % 2) * 8.0, 20 + i * 40.0, 100 + (i % 2) * 8.0},
                 panels[i]);
        }
        fill(cr, Polygon{140, 20, 140, 100, 140, 100}, WHITE);
        // The road is the same curve stroked twice: first 5 wide in white, then 2 wide in grey,
        // which leaves a white border on both sides.
        stroke(cr, Outline{MoveTo(26, 80), CurveTo(60, 60, 90, 90, 130, 50)}, hex(0xFFFFFF), 5);
        stroke(cr, Outline{MoveTo(26, 80), CurveTo(60, 60, 90, 90, 130, 50)}, hex(0xBDB3A3), 2);
        for (int i = 0; i < 4; ++i) {
            fill(cr, Rect(36 + i * 24, 34 + (i % 2) * 40, 12, 8), hex(0x8D6E63));
        }
        // The triangle's upper edge lies inside the circle, so disc and point merge into one map
        // pin.
        fill(cr, Outline{Circle(96, 46, 10), Polygon{88, 50, 104, 50, 96, 66}}, hex(0xE53935));
        fill(cr, Circle(96, 46, 4), WHITE);
    };
    m["folding_umbrella"] = [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 80, 60);
        // The folded umbrella is described upright around (0, 0) and leans 36 degrees to the left
        // as a whole. The sleeve beside it is drawn after the restore, so it stays upright.
        cairo_rotate(cr, -M_PI / 5);
        fill(cr, RoundRect(-12, -40, 24, 70, 10), hex(0x3949AB));
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(-10, -28 + i * 20),
                           CurveTo(0, -22 + i * 20, 4, -32 + i * 20, 10, -26 + i * 20)},
                   hex(0x5C6BC0), 2.5);
        }
        fill(cr, RoundRect(-6, 28, 12, 20, 4), hex(0x5D4037));
        fill(cr, RoundRect(-14, -18, 28, 8, 3), hex(0xFFB135));
        cairo_restore(cr);
        fill(cr, RoundRect(110, 30, 22, 66, 10), hex(0x5C6BC0));
        stroke(cr, Outline{MoveTo(116, 30), CurveTo(116, 18, 126, 18, 126, 30)}, hex(0x3949AB), 2.5);
    };
    m["rain"] = [](cairo_t* cr) {
        fill(cr, Cloud(20, 10, 120, 56), hex(0x607D8B));
        fill(cr, Cloud(30, 8, 100, 44), hex(0x78909C));
        for (int i = 0; i < 9; ++i) {
            // The drops fall in three staggered heights, 74, 84 and 94. With a length of 14 the
            // lowest end at 108, inside the 120 units of the picture.
            double x = 34 + i * 12, y = 74 + (i % 3) * 10;
            fill(cr,
                 Outline{MoveTo(x, y), CurveTo(x - 5, y + 8, x - 4, y + 14, x, y + 14),
                         CurveTo(x + 4, y + 14, x + 5, y + 8, x, y), Close()},
                 hex(0x42A5F5));
        }
    };
    m["umbrella"] = [](cairo_t* cr) {
        umbrellaOpen(cr, 80, 58, 54, hex(0xE8503A));
    };
    m["bibimbap"] = [](cairo_t* cr) {
        fill(cr, Circle(80, 60, 36), hex(0x3D3D3D));
        fill(cr, Circle(80, 60, 30), hex(0xF8F4EA));
        Rgba toppings[] = {hex(0xE8503A), hex(0x6DB34A), hex(0xFF9A1F),
                           hex(0x8A5A3B), hex(0xFFD54F), hex(0x3E9B5A)};
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            // Toppings start every 60 degrees but sweep M_PI / 3.3, about 54.5 degrees, so a thin
            // wedge of rice shows between neighbours. The egg yolk then covers the point where all
            // the wedges meet.
            fill(cr, Outline{MoveTo(80, 60), Arc(80, 60, 28, a, a + M_PI / 3.3), Close()}, toppings[i]);
        }
        fill(cr, Circle(80, 60, 9), hex(0xFFB300));
        Rgba sides[] = {hex(0xE57373), hex(0x81C784), hex(0xFFF176), hex(0xA1887F)};
        double pos[][2] = {{24, 24}, {136, 24}, {24, 96}, {136, 96}};
        for (int i = 0; i < 4; ++i) {
            fill(cr, Circle(pos[i][0], pos[i][1], 15), WHITE);
            fill(cr, Circle(pos[i][0], pos[i][1], 9), sides[i]);
        }
    };
    m["bibimbap_bowl"] = [](cairo_t* cr) {
        bowl(cr, 80, 60, 56, hex(0xD4A437));
        fill(cr, Ellipse(80, 60, 56, 16), hex(0xF8F4EA));
        Rgba toppings[] = {hex(0xE8503A), hex(0x6DB34A), hex(0xFF9A1F),
                           hex(0x8A5A3B), hex(0xFFD54F), hex(0x3E9B5A)};
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            // The same six angles as in the view from above, but on an ellipse of 32 by 8, which
            // makes the ring look tilted. The yolk is drawn last to stay on top.
            fill(cr, Ellipse(80 + std::cos(a) * 32, 60 + std::sin(a) * 8, 14, 6), toppings[i]);
        }
        fill(cr, Ellipse(80, 57, 10, 6), hex(0xFFB300));
    };
    m["receipt"] = [](cairo_t* cr) {
        // The torn lower edge: a zigzag of eight teeth.
        Outline paper{MoveTo(44, 8), LineTo(116, 8), LineTo(116, 104)};
        // Goes from right to left in steps of 9. Tooth 0 runs from 116 to a tip at 111.5 and back
        // up at 107; tooth 7 ends at 44, the left edge, so closing the path draws a straight side.
        // Eight teeth times 9 must equal the paper's width of 72.
        for (int i = 0; i < 8; ++i) {
            paper.add(LineTo(116 - i * 9 - 4.5, 112)).add(LineTo(116 - (i + 1) * 9, 104));
        }
        fill(cr, paper.add(Close()), WHITE);
        stroke(cr, Rect(44, 8, 72, 96), hex(0xE0E0E0), 1.5);
        for (int i = 0; i < 4; ++i) {
            fill(cr, RoundRect(52, 20 + i * 12, 40 - (i % 2) * 10, 5, 2), hex(0xBDBDBD));
        }
        // The other receipt picture paints over this amount at the same position, so moving the
        // text here requires moving the patch there.
        text(cr, "30,000원", 80, 88, label(14, hex(0xE8503A)));
    };
    m["hanji"] = [](cairo_t* cr) {
        stroke(cr, Rect(16, 18, 128, 86), hex(palette::WOOD), 6);
        // Sheets of 34 on a pitch of 40 leave gaps of 6, so the three do not touch. The middle one
        // is tinted pink to tell the sheets apart.
        for (int i = 0; i < 3; ++i) {
            fill(cr, Rect(24 + i * 40, 26, 34, 70), i == 1 ? hex(0xFCE4EC) : hex(0xFFF8E1));
        }
    };
    m["hanji_fan"] = [](cairo_t* cr) {
        // The handle goes first so that the round fan covers its upper end.
        stroke(cr, Line(80, 70, 80, 114), hex(palette::WOOD), 6);
        fill(cr, Circle(80, 50, 44), hex(0x8A5A3B));
        fill(cr, Circle(80, 50, 40), hex(0xFFF8E1));
        // The emblem is built from one large half circle of radius 18 per colour, the upper for
        // red and the lower for blue, combined with arcs of radius 9 centred at 71 and 89, which
        // is 80 plus and minus 9.
        fill(cr,
             Outline{Arc(80, 50, 18, M_PI, 2 * M_PI), ArcNegative(71, 50, 9, 0, M_PI),
                     Arc(89, 50, 9, M_PI, 2 * M_PI), Close()},
             hex(0xCD2E3A));
        fill(cr,
             Outline{Arc(80, 50, 18, 0, M_PI), ArcNegative(71, 50, 9, M_PI, 0), Arc(89, 50, 9, 0, M_PI),
                     Close()},
             hex(0x0047A0));
        for (int i = 0; i < 3; ++i) {
            fill(cr, Ellipse(56 + i * 24, 82, 5, 3), hex(0xF48FB1));
        }
    };
    m["hanji_paper"] = [](cairo_t* cr) {
        Rgba sheets[] = {hex(0xF8E1E7), hex(0xEFE3C8), hex(0xFFFDF5)};
        for (int i = 0; i < 3; ++i) {
            // Saving inside the loop gives each sheet its own rotation of -0.06, 0 or 0.06
            // radians. Without it the turns and shifts would add up from sheet to sheet. Later
            // sheets lie 10 units higher and on top.
            cairo_save(cr);
            cairo_translate(cr, 80, 72 - i * 10);
            cairo_rotate(cr, (i - 1) * 0.06);
            paperCard(cr, -56, -30, 112, 60, sheets[i]);
            cairo_restore(cr);
        }
    };
    m["bottle_box"] = [](cairo_t* cr) {
        // The bottles are drawn before the carton. They reach from 8 to 72, and the carton's rim
        // and front cover them from 50 down, so they look as if they stand inside.
        for (int i = 0; i < 4; ++i) {
            bottle(cr, 38 + i * 28, 72, 64, hex(0xF5F5F5), hex(0x43A047));
        }
        fill(cr, Polygon{16, 60, 144, 60, 136, 112, 24, 112}, hex(0xC8A165));
        fill(cr, Polygon{16, 60, 144, 60, 150, 50, 10, 50}, hex(0xD9B987));
        for (int i = 1; i < 4; ++i) {
            stroke(cr, Line(24 + i * 28, 52, 24 + i * 28, 62), hex(0xFFF8E1), 3);
        }
    };
    m["causative_chart"] = [](cairo_t* cr) {
        paperCard(cr, 8, 4, 144, 112);
        const char* rows[] = {"먹다 → 먹이다", "앉다 → 앉히다", "알다 → 알리다", "웃다 → 웃기다",
                              "자다 → 재우다"};
        for (int i = 0; i < 5; ++i) {
            text(cr, rows[i], 80, 18 + i * 21, label(14));
            // Rules separate rows, so the last row gets none: five rows, four lines. Rows are 21
            // apart, from 18 to 102, which fills the card from 4 to 116.
            if (i < 4) {
                fill(cr, Rect(18, 28.5 + i * 21, 124, 1), hex(palette::LINE));
            }
        }
    };
    m["fridge"] = [](cairo_t* cr) {
        fill(cr, RoundRect(30, 6, 76, 108, 8), hex(0xCFD8DC));
        fill(cr, RoundRect(36, 12, 64, 96, 4), hex(0xF1F8FB));
        fill(cr, Polygon{106, 8, 136, 18, 136, 112, 106, 114}, hex(0xB0BEC5));
        for (int row = 0; row < 2; ++row) {
            // The shelf's y is also the bottles' bottom, so they stand on it. At 40 tall they use
            // 16 to 56 and 64 to 104, leaving 8 units between the upper shelf line and the lower
            // bottles.
            fill(cr, Rect(36, 56 + row * 48, 64, 3), hex(0xB0BEC5));
            for (int i = 0; i < 3; ++i) {
                bottle(cr, 48 + i * 20, 56 + row * 48, 40, hex(0xF5F5F5), hex(0x43A047));
            }
        }
    };
    m["makgeolli"] = [](cairo_t* cr) {
        Rgba brass = hex(0xD4A437);
        fill(cr, RoundRect(20, 30, 60, 54, 14), brass);
        fill(cr, Polygon{80, 44, 98, 30, 102, 34, 84, 54}, brass);
        stroke(cr, Arc(50, 30, 18, M_PI, 2 * M_PI), hex(0xB8892B), 4);
        // Each cup is a darker brass ellipse with a smaller pale one 2 units higher; the offset
        // makes the lower rim look thicker, as seen from above.
        for (double x : {104.0, 136.0}) {
            fill(cr, Ellipse(x, 86, 16, 6), hex(0xB8892B));
            fill(cr, Ellipse(x, 84, 14, 4.5), hex(0xF3EEDF));
        }
        fill(cr, Ellipse(60, 106, 22, 7), WHITE);
        fill(cr, Ellipse(60, 104, 14, 4), hex(0xE57373));
        fill(cr, Ellipse(112, 108, 20, 6), WHITE);
        fill(cr, Ellipse(112, 106, 13, 3.5), hex(0x81C784));
    };
    m["makgeolli_bottle"] = [](cairo_t* cr) {
        bottle(cr, 80, 114, 108, hex(0xF5F5F0), hex(0x43A047));
    };
    m["night_market"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x4A5A8C));
        marketStall(cr, 8, 112, 68, 80, hex(0xE8503A), 3);
        marketStall(cr, 84, 112, 68, 80, hex(0x00A5DE), 5);
        stroke(cr, Outline{MoveTo(0, 16), CurveTo(50, 28, 110, 28, 160, 16)}, hex(0x5A4A3F), 1.5);
        for (int i = 0; i < 5; ++i) {
            // The colours alternate with the index, and odd lanterns hang 3 units lower, so the
            // string does not look ruled.
            lantern(cr, 16 + i * 32, 18 + (i % 2) * 3, 16, i % 2 ? hex(0xFFB135) : hex(0xE8503A));
        }
    };
    m["shoes_off"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 20, 160, 50), hex(0xF5EBD8));
        // The wooden step overlaps the room floor above it and ends exactly where the ground
        // begins, at 78. The shoes are drawn last, on the ground side of the step.
        fill(cr, Rect(0, 62, 160, 16), hex(palette::WOOD));
        fill(cr, Rect(0, 78, 160, 42), hex(0xB9B2A6));
        for (double x : {62.0, 98.0}) {
            fill(cr, RoundRect(x - 13, 88, 26, 16, 8), hex(0x5D4037));
            fill(cr, Ellipse(x, 93, 8, 4), hex(0x3E2723));
        }
    };
    m["shrimp_skewer"] = [](cairo_t* cr) {
        skewer(cr, 20, 104, 140, 16);
        for (int i = 0; i < 3; ++i) {
            // The centres follow the stick. It falls 88 over 120 units of width, so at x = 50, 82
            // and 114 it is at about 82, 58.5 and 35, and the formula gives 82, 59 and 36.
            // Changing the stick's ends means changing this slope.
            double cx = 50 + i * 32, cy = 82 - i * 23;
            // The curled body is a ring segment: the outer arc runs forwards and the inner one
            // backwards between the same two angles, so the outline closes into a C and not across
            // itself.
            fill(cr,
                 Outline{Arc(cx, cy, 16, 0.3, M_PI * 1.6), ArcNegative(cx, cy, 7, M_PI * 1.6, 0.3), Close()},
                 hex(0xFF7043));
            fill(cr, Polygon{cx + 14, cy + 6, cx + 24, cy + 2, cx + 22, cy + 14}, hex(0xFF8A65));
        }
    };
    m["stage"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x3A4A7C));
        fill(cr, Rect(10, 84, 140, 20), hex(0x8D6E63));
        stroke(cr, Outline{MoveTo(4, 14), CurveTo(50, 30, 110, 30, 156, 14)}, hex(0x5A4A3F), 1.5);
        for (int i = 0; i < 9; ++i) {
            // The divisor 8.0 matters: with whole numbers i / 8 would be 0 for the first eight
            // bulbs and the string would be flat. As written, the bulbs sag from 18 at the ends to
            // 26 in the middle.
            fill(cr, Circle(10 + i * 17.5, 18 + std::sin(i / 8.0 * M_PI) * 8, 3), hex(0xFFE082));
        }
        Person singer;
        singer.hairStyle = HairStyle::Long;
        singer.top = hex(0xE91E63);
        singer.skirt = true;
        singer.bottom = hex(0x212121);
        person(cr, 80, 86, 54, singer);
        // The microphone stand comes after the singer so that it stands in front.
        stroke(cr, Line(96, 86, 96, 56), hex(0x90A4AE), 2);
    };
    m["bus_app"] = [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            fill(cr, Rect(x, y, w, 16), hex(palette::TEAL));
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 3; ++c) {
                    // Marks seats 1, 5, 9 and 13 of the fifteen as taken. The picked seat, row 2
                    // and column 2, is number 8 and therefore free. The taken test is made first,
                    // so a pattern that included 8 would turn the orange seat grey.
                    bool taken = (r * 3 + c) % 4 == 1;
                    // The last column is pushed 4 units to the right, which opens an aisle. It
                    // then ends at x + 49, just within the screen width of about 50.
                    fill(cr, RoundRect(x + 7 + c * 14 + (c == 2 ? 4 : 0), y + 22 + r * 14, 10, 10, 2),
                         taken ? hex(0xBDBDBD) : (r == 2 && c == 2 ? hex(palette::ORANGE) : hex(0x80DEEA)));
                }
            }
        });
    };
    m["bus_ticket"] = [](cairo_t* cr) {
        ticket(cr, hex(0x00897B), "고속버스", "전주 → 부산", "15:30 · 창가 좌석");
    };
    m["locker"] = [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            double x = 12 + i * 35;
            fill(cr, RoundRect(x, 14, 32, 92, 3), hex(0x90A4AE));
            // The third locker stands open, showing a dark inside and an orange bag, while the
            // others get a door outline and a knob. The lower door is drawn for all four after
            // this choice.
            if (i == 2) {
                fill(cr, RoundRect(x + 3, 18, 26, 40, 2), hex(0x37474F));
                fill(cr, RoundRect(x + 6, 34, 20, 22, 4), hex(palette::ORANGE));
                fill(cr, Polygon{x + 32, 16, x + 44, 22, x + 44, 56, x + 32, 60}, hex(0xB0BEC5));
            } else {
                stroke(cr, RoundRect(x + 3, 18, 26, 40, 2), hex(0x78909C), 1.5);
                fill(cr, Circle(x + 24, 38, 2), INK);
            }
            stroke(cr, RoundRect(x + 3, 62, 26, 40, 2), hex(0x78909C), 1.5);
        }
    };
    m["lost_phone"] = [](cairo_t* cr) {
        fill(cr, RoundRect(14, 20, 132, 60, 14), hex(0x00A8B3));
        fill(cr, RoundRect(8, 70, 144, 34, 12), hex(0x00838F));
        cairo_save(cr);
        cairo_translate(cr, 86, 82);
        // A turn of 1.3 radians, about 74 degrees, lays the phone almost flat on the seat.
        cairo_rotate(cr, 1.3);
        fill(cr, RoundRect(-10, -18, 20, 36, 4), hex(0x263238));
        fill(cr, RoundRect(-8, -15, 16, 30, 2), hex(0x4FC3F7));
        cairo_restore(cr);
        text(cr, "?", 120, 44, label(30, WHITE));
    };
    m["phone"] = [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            Rgba tiles[] = {hex(0x81D4FA), hex(0xA5D6A7), hex(0xFFCC80),
                            hex(0xF48FB1), hex(0xCE93D8), hex(0xFFF59D)};
            for (int i = 0; i < 9; ++i) {
                // Nine tiles share six colours, so the last row repeats the first three. i % 3
                // gives the column and the whole-number division i / 3 the row.
                fill(cr, Rect(x + 2 + (i % 3) * (w - 4) / 3, y + 4 + (i / 3) * 22, (w - 4) / 3 - 2, 20),
                     tiles[i % 6]);
            }
        });
    };
    m["phone_drop"] = [](cairo_t* cr) {
        Rgba skin = hex(palette::SKIN[1]);
        fill(cr, RoundRect(10, 10, 46, 26, 12), skin);
        cairo_save(cr);
        cairo_translate(cr, 92, 70);
        cairo_rotate(cr, 0.5);
        fill(cr, RoundRect(-14, -26, 28, 52, 5), hex(0x263238));
        fill(cr, RoundRect(-11, -22, 22, 44, 3), hex(0x4FC3F7));
        // The crack is given in the phone's own rotated coordinates, so it turns with the screen
        // and keeps within the glass of 22 by 44.
        stroke(cr, Outline{MoveTo(-8, -12), LineTo(2, -2), LineTo(-4, 6), LineTo(8, 16)}, WHITE, 1.8);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            stroke(cr, Line(52 + i * 12, 22 + i * 4, 60 + i * 12, 34 + i * 4), hex(0x90A4AE), 2.5);
        }
        fill(cr, Star(130, 100, 14, 5, 6), hex(0xFFD54F));
    };
    m["phone_strap"] = [](cairo_t* cr) {
        phone(cr, 70, 60, 104, [cr](double x, double y, double w, double h) {
            // The sky is painted from the picture's origin, so its size must reach the screen's
            // far corner: x + w and y + h, about 93 and 104 here. The clip set by phone removes
            // the part outside the screen.
            sky(cr, x + w, y + h, hex(0x80DEEA), hex(0xB2EBF2));
        });
        // The strap is drawn after the phone returns, when the screen clip is gone; inside the
        // callback it would be cut off at the glass.
        stroke(
            cr,
            Outline{MoveTo(92, 100), CurveTo(120, 110, 140, 90, 128, 70), CurveTo(118, 56, 100, 80, 94, 96)},
            hex(palette::ORANGE), 4);
    };

    // ---- Lesson 4 ----
    m["fishcake"] = [](cairo_t* cr) {
        fill(cr, RoundRect(14, 70, 132, 44, 10), hex(0x90A4AE));
        fill(cr, RoundRect(18, 70, 124, 14, 6), hex(0xFFE0B2));
        for (int i = 0; i < 4; ++i) {
            double x = 36 + i * 30;
            skewer(cr, x, 20, x + 4, 82);
            for (int k = 0; k < 3; ++k) {
                // The pieces shift by 4 units in turn, as folded fishcake does on a stick. The
                // third ends at 68, just above the broth line at 70, while the stick itself runs
                // on to 82.
                fill(cr, RoundRect(x - 9 + (k % 2) * 4, 34 + k * 12, 18, 10, 5), hex(0xE0A75E));
            }
        }
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(30 + i * 40, 18), CurveTo(24 + i * 40, 10, 36 + i * 40, 6, 30 + i * 40, -2)},
                hex(0xFFFFFF, 0.7), 3);
        }
    };
    m["subway_train"] = [](cairo_t* cr) {
        // A subway car at the platform, doors open: teal stripe, light grey body.
        fill(cr, Rect(0, 100, 160, 20), hex(0xB9B2A6));
        fill(cr, RoundRect(8, 22, 144, 78, 14), hex(0xECEFF1));
        fill(cr, Rect(8, 70, 144, 8), hex(0x00A8B3));
        for (int i = 0; i < 3; ++i) {
            const double x = 20 + i * 44;
            fill(cr, RoundRect(x, 34, 32, 26, 5), hex(0x37474F));
        }
        // The open doorway in the middle.
        fill(cr, Rect(68, 34, 24, 66), hex(0xFFF3C4));
        fill(cr, Rect(0, 112, 160, 8), hex(0xFFD54F));
    };
    m["subway_card"] = [](cairo_t* cr) {
        paperCard(cr, 20, 20, 120, 78, hex(0x1E88E5));
        stroke(cr, Outline{MoveTo(20, 76), CurveTo(50, 60, 80, 92, 140, 66)}, hex(0x90CAF9), 6);
        fill(cr, RoundRect(32, 34, 22, 16, 3), hex(0xFFD54F));
    };
    m["train"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 96, 160, 24), hex(0xB0BEC5));
        fill(cr,
             Outline{MoveTo(10, 92), LineTo(110, 92), CurveTo(150, 92, 156, 70, 140, 56), LineTo(10, 40),
                     Close()},
             WHITE);
        fill(cr,
             Outline{MoveTo(106, 52), LineTo(138, 56), CurveTo(146, 62, 146, 70, 140, 72), LineTo(106, 70),
                     Close()},
             hex(0x37474F));
        fill(cr, Rect(10, 76, 130, 6), hex(0x0D47A1));
        for (int i = 0; i < 4; ++i) {
            // The four side windows end at x = 100, just before the dark windscreen that starts at
            // 106.
            fill(cr, RoundRect(18 + i * 22, 52, 16, 12, 3), hex(0x90CAF9));
        }
    };
    // Used by the three hotel view pictures, which choose position, width and side. It is a local
    // of build, so those entries capture it by value: they run long after build has returned, when
    // a reference would point to nothing.
    auto hotelWindow = [](cairo_t* cr, double x, double w, bool seaSide) {
        // The view size passed on is w by 92, the same as the window. windowView moves the origin
        // to the window's corner, so x is not needed inside.
        windowView(cr, x, 14, w, 92, [cr, w, seaSide] {
            if (seaSide) {
                seaView(w, 92, cr);
            } else {
                hillView(w, 92, cr);
            }
        });
    };
    m["mountain_view"] = [hotelWindow](cairo_t* cr) {
        hotelWindow(cr, 20, 120, false);
    };
    m["sea_view"] = [hotelWindow](cairo_t* cr) {
        hotelWindow(cr, 20, 120, true);
    };
    m["sea_mountain_room"] = [hotelWindow](cairo_t* cr) {
        // Two windows of 68 with a gap of 8 between them; the margins are 8 as well, which centres
        // the pair in 160.
        hotelWindow(cr, 8, 68, true);
        hotelWindow(cr, 84, 68, false);
    };
    m["clams"] = [](cairo_t* cr) {
        fill(cr, RoundRect(10, 60, 140, 50, 10), hex(0x37474F));
        for (int i = 0; i < 7; ++i) {
            stroke(cr, Line(18 + i * 20, 60, 18 + i * 20, 110), hex(0x607D8B), 2);
        }
        for (int i = 0; i < 4; ++i) {
            double x = 36 + i * 30;
            // The shell is the upper half of a disc, closed along y = 66, and the flesh is an
            // ellipse on that line, drawn after the shell so that it shows in the opening.
            fill(cr, Outline{Arc(x, 66, 14, M_PI, 2 * M_PI), Close()}, hex(0xD7CCC8));
            fill(cr, Ellipse(x, 66, 12, 4), hex(0xFFAB91));
        }
        fill(cr, Ellipse(80, 112, 60, 6), hex(0xFF7043, 0.6));
    };
    m["room_key"] = [](cairo_t* cr) {
        paperCard(cr, 24, 28, 80, 70, hex(0xFFF3E0));
        cairo_save(cr);
        // The key card turns about its own centre at (92, 56). The picture with the room number
        // draws this whole entry again and then writes over the card, so moving the card affects
        // that one as well.
        cairo_translate(cr, 92, 56);
        cairo_rotate(cr, 0.25);
        fill(cr, RoundRect(-34, -22, 68, 44, 6), hex(palette::KEY_DARK));
        fill(cr, Rect(-34, 6, 68, 6), hex(0x263238));
        fill(cr, Circle(-20, -10, 5), hex(palette::GOLD));
        cairo_restore(cr);
    };
    m["fish_market"] = [](cairo_t* cr) {
        marketStall(cr, 10, 116, 140, 100, hex(0x00A5DE), 4);
        fill(cr, RoundRect(14, 70, 132, 26, 5), hex(0xE1F5FE));
        for (int i = 0; i < 4; ++i) {
            // A fish of length 30 covers about 29 units, so a pitch of 32 leaves a small gap
            // between neighbours.
            fishShape(cr, 34 + i * 32, 82, 30, hex(0x78909C));
        }
    };
    m["grilled_fish"] = [](cairo_t* cr) {
        fill(cr, Ellipse(70, 70, 62, 30), WHITE);
        fishShape(cr, 70, 68, 100, hex(0xA1887F));
        for (int i = 0; i < 3; ++i) {
            stroke(cr, Line(48 + i * 18, 58, 40 + i * 18, 78), hex(0x5D4037), 2.5);
        }
        fill(cr, Circle(138, 90, 18), WHITE);
        fill(cr, Circle(138, 86, 13), hex(0xFAFAFA));
        fill(cr, Circle(138, 34, 13), WHITE);
        fill(cr, Circle(138, 34, 8), hex(0xE57373));
    };
    m["mackerel"] = [](cairo_t* cr) {
        fishShape(cr, 76, 64, 120, hex(0x4F7FA8));
        for (int i = 0; i < 5; ++i) {
            stroke(
                cr,
                Outline{MoveTo(44 + i * 14, 52), CurveTo(48 + i * 14, 56, 44 + i * 14, 60, 48 + i * 14, 64)},
                hex(0x263F5A), 2);
        }
        // The hand comes last because it holds the tail, which lies between about 119 and 142; the
        // hand covers 112 to 146.
        fill(cr, RoundRect(112, 44, 34, 30, 12), hex(palette::SKIN[1]));
    };
    m["mackerel_price"] = [](cairo_t* cr) {
        fill(cr, RoundRect(8, 50, 144, 40, 8), hex(0xE1F5FE));
        for (int i = 0; i < 3; ++i) {
            fishShape(cr, 40 + i * 40, 70, 40, hex(0x4F7FA8));
        }
        paperCard(cr, 30, 92, 100, 24, hex(0xFFF59D));
        text(cr, "3마리 10,000원", 80, 104, label(12));
    };
    m["camera"] = [](cairo_t* cr) {
        // The strap is drawn before the body, so its ends disappear behind the case that starts at
        // y = 40.
        stroke(cr, Outline{MoveTo(36, 44), CurveTo(40, 4, 120, 4, 124, 44)}, hex(0x5D4037), 3.5);
        fill(cr, RoundRect(26, 40, 108, 64, 12), hex(0x37474F));
        fill(cr, RoundRect(40, 32, 30, 12, 4), hex(0x455A64));
        fill(cr, Circle(80, 72, 24), hex(0x90A4AE));
        fill(cr, Circle(80, 72, 16), hex(0x263238));
        fill(cr, Circle(74, 66, 5), withAlpha(WHITE, 0.6));
        fill(cr, Circle(120, 52, 4), hex(0xFFD54F));
    };
    m["taxi"] = [](cairo_t* cr) {
        Rgba orange = hex(0xFF8F00);
        fill(cr, RoundRect(12, 54, 136, 40, 14), orange);
        // The roof uses the same orange as the body and reaches 2 units into it, so the two read
        // as one shape without a seam.
        fill(cr, Outline{MoveTo(40, 56), CurveTo(48, 28, 112, 28, 120, 56), Close()}, orange);
        fill(cr,
             Outline{MoveTo(50, 54), CurveTo(56, 36, 78, 36, 78, 36), LineTo(78, 54), Close(), MoveTo(84, 54),
                     LineTo(84, 36), CurveTo(104, 36, 108, 44, 110, 54), Close()},
             hex(0x90CAF9));
        fill(cr, RoundRect(64, 16, 32, 14, 4), WHITE);
        text(cr, "TAXI", 80, 23, label(9, hex(0xFF8F00)));
        for (double x : {42.0, 118.0}) {
            fill(cr, Circle(x, 94, 14), hex(0x263238));
            fill(cr, Circle(x, 94, 6), hex(0xB0BEC5));
        }
    };
    m["village"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 96, 24);
        // The houses fill 16 to 96, ending exactly where the sea begins, so the village comes down
        // to the water.
        hillsideHouses(cr, 0, 16, 160, 80, 17);
    };
    // Draws a ship of any size around its water line; positions and lengths are fractions of size.
    // The hull reaches 0.06 of size below waterY, and the decks and funnel stack upwards from it.
    // With size 120 at cx = 80 the deck line spans 14 to 152, nearly the whole picture.
    auto ferryShip = [](cairo_t* cr, double cx, double waterY, double size) {
        fill(cr,
             Polygon{cx - size * 0.55, waterY - size * 0.18, cx + size * 0.6, waterY - size * 0.18,
                     cx + size * 0.45, waterY + size * 0.06, cx - size * 0.45, waterY + size * 0.06},
             WHITE);
        fill(cr, Rect(cx - size * 0.5, waterY - size * 0.06, size * 1.05, size * 0.05), hex(0x1565C0));
        fill(cr, RoundRect(cx - size * 0.35, waterY - size * 0.4, size * 0.6, size * 0.22, 3), WHITE);
        fill(cr, RoundRect(cx - size * 0.2, waterY - size * 0.55, size * 0.34, size * 0.16, 3), WHITE);
        for (int i = 0; i < 5; ++i) {
            // Five portholes at steps of 0.11 run from -0.28 to 0.16 of size, which keeps them
            // inside the lower deck from -0.35 to 0.25.
            fill(cr, Circle(cx - size * 0.28 + i * size * 0.11, waterY - size * 0.3, size * 0.025),
                 hex(0x1565C0));
        }
        fill(cr, Rect(cx + size * 0.02, waterY - size * 0.7, size * 0.08, size * 0.16), hex(0xE53935));
    };
    m["ferry"] = [ferryShip](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 80, 40);
        ferryShip(cr, 80, 86, 120);
    };
    m["ferry_leaving"] = [ferryShip](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 60, 60);
        // Half the size of the ship in the other ferry picture and placed higher, so it seems
        // further away. The pier is drawn afterwards, as the nearest object.
        ferryShip(cr, 104, 64, 60);
        fill(cr, Polygon{0, 84, 70, 84, 80, 120, 0, 120}, hex(0x8D6E63));
        stroke(cr, Outline{MoveTo(74, 70), CurveTo(90, 74, 110, 72, 136, 68)}, hex(0xFFFFFF, 0.8), 3);
    };
    m["ferry_schedule"] = [](cairo_t* cr) {
        fill(cr, RoundRect(10, 16, 140, 88, 10), hex(0x263238));
        text(cr, "출발", 80, 32, label(13, hex(0x80DEEA)));
        fill(cr, Rect(20, 44, 120, 1.5), hex(0x546E7A));
        text(cr, "제주  19:00", 80, 64, label(18, hex(0xFFB135)));
        text(cr, "1일 1회", 80, 88, label(12, hex(0xB0BEC5)));
    };
    m["ferry_ticket"] = [](cairo_t* cr) {
        ticket(cr, hex(0x1565C0), "여객선", "부산 → 제주", "19:00");
    };
    m["bridge"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x3F4E8C), hex(0xFF9E7A));
        sea(cr, 160, 80, 40);
        suspensionBridge(cr, -10, 170, 78, 34, hex(0xFFF3C4));
        for (int i = 0; i < 12; ++i) {
            // The lights sit on y = 78, the same value passed to the bridge, so both must be
            // changed together. They run from 6 to 154.5.
            fill(cr, Circle(6 + i * 13.5, 78, 1.6), hex(0xFFE082));
        }
    };
    m["cake"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 96, 64, 16), WHITE);
        fill(cr, Polygon{36, 90, 124, 90, 124, 58, 36, 70}, hex(0xFFF3E0));
        // The cake's top shares the edge from (36, 70) to (124, 58) with the side drawn before it.
        // Moving one of these corners in just one polygon would open a gap.
        fill(cr, Polygon{36, 70, 124, 58, 112, 40}, hex(0xFFFDF7));
        fill(cr, Polygon{36, 80, 124, 74, 124, 78, 36, 84}, hex(0xF48FB1));
        fill(cr, Circle(100, 44, 10), hex(0xE53935));
        fill(cr, Polygon{96, 34, 104, 34, 100, 40}, hex(0x43A047));
    };
    m["drone_show"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x141B3A), hex(0x2B3A67));
        sea(cr, 160, 100, 20);
        suspensionBridge(cr, -10, 170, 98, 20, hex(0x90A4AE));
        for (int i = 0; i < 40; ++i) {
            double t = i * 2 * M_PI / 40;
            // The 40 drones lie on a heart-shaped curve. The formula has y pointing up, so it is
            // subtracted when placed. At t = 0 it gives y = 5, the notch at (80, 31); at i = 20 it
            // gives -17, the lower tip at about (80, 88), still above the sea at 100.
            double x = 16 * std::pow(std::sin(t), 3),
                   y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            fill(cr, Circle(80 + x * 2.6, 44 - y * 2.6, 1.8), hex(0xFF80AB));
        }
    };
    m["gift_box"] = [](cairo_t* cr) {
        giftBox(cr, 80, 66, 100, hex(0x42A5F5), hex(0xFFD54F));
    };
    m["phone_message"] = [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            fill(cr, Rect(x, y, w, h), hex(0xE3F2FD));
            fill(cr, RoundRect(x + 4, y + 8, w * 0.7, 36, 5), WHITE);
            fill(cr, RoundRect(x + 8, y + 12, w * 0.7 - 8, 28, 3), hex(0xE57373));
            fill(cr, RoundRect(x + w * 0.4, y + 54, w * 0.55, 18, 6), hex(0xFFE082));
            // The middle of the reply bubble, which spans 0.4 w to 0.95 w and 54 to 72 below the
            // screen's top. The heart is made of two discs and a triangle that overlap in one
            // fill.
            double hx = x + w * 0.67, hy = y + 63;
            fill(cr,
                 Outline{Circle(hx - 3, hy - 2, 3.2), Circle(hx + 3, hy - 2, 3.2),
                         Polygon{hx - 6, hy - 1, hx + 6, hy - 1, hx, hy + 6}},
                 hex(0xE53935));
        });
    };
    m["reported_speech"] = [](cairo_t* cr) {
        // The first bubble holds the words as spoken; the second repeats them as reported speech,
        // where the ending becomes -다고 followed by 했어요.
        speechBubbleWith(cr, 6, 10, 70, 36, "비싸요.", WHITE);
        stroke(cr, Outline{MoveTo(62, 62), CurveTo(70, 80, 80, 84, 92, 84)}, hex(palette::ORANGE), 3);
        fill(cr, Polygon{92, 78, 100, 84, 92, 90}, hex(palette::ORANGE));
        speechBubbleWith(cr, 62, 70, 94, 28, "비싸다고 했어요", hex(0xE3F6F8));
    };
    // The cloth, stripes and fringe scale with s, including the line widths, so one helper serves
    // the large scarf and the three small ones. The entries capture it by value because build's
    // locals are gone when they draw.
    auto scarf = [](cairo_t* cr, double cx, double cy, double s, Rgba c) {
        fill(cr, RoundRect(cx - s * 0.5, cy - s * 0.3, s, s * 0.6, s * 0.12), c);
        for (int i = 0; i < 4; ++i) {
            stroke(cr,
                   Line(cx - s * 0.5, cy - s * 0.2 + i * s * 0.13, cx + s * 0.5, cy - s * 0.2 + i * s * 0.13),
                   shade(c, -0.12), s * 0.03);
        }
        for (int i = 0; i < 6; ++i) {
            stroke(
                cr,
                Line(cx - s * 0.4 + i * s * 0.16, cy + s * 0.3, cx - s * 0.4 + i * s * 0.16, cy + s * 0.42),
                c, s * 0.04);
        }
    };
    m["scarf"] = [scarf](cairo_t* cr) {
        fill(cr, RoundRect(6, 84, 148, 30, 6), hex(palette::WOOD));
        scarf(cr, 80, 60, 100, hex(0xE57373));
    };
    m["scarf_colors"] = [scarf](cairo_t* cr) {
        Rgba colours[] = {hex(0xE53935), hex(0x9E9E9E), hex(0xD7C4A3)};
        for (int i = 0; i < 3; ++i) {
            scarf(cr, 30 + i * 50, 60, 44, colours[i]);
        }
    };
    m["sunset"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xFF8A65), hex(0xFFE0B2));
        sun(cr, 80, 74, 20);
        // The sea is drawn over the sun, whose centre is just 6 units above the water line, so the
        // lower part of the disc seems to have set.
        sea(cr, 160, 80, 40);
        hanokRoof(cr, 40, 54, 80, 22, hex(0x3F4A52));
    };
    m["temple"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73CAFF), hex(0xCFE6FF));
        sea(cr, 160, 76, 44);
        fill(cr, Outline{MoveTo(20, 120), CurveTo(40, 66, 130, 60, 150, 120), Close()}, hex(0x8A8178));
        hanok(cr, 86, 74, 80, 50, hex(0x3F6B5E));
    };
    m["temple_sign"] = [](cairo_t* cr) {
        stroke(cr, Outline{MoveTo(50, 80), LineTo(50, 118), MoveTo(110, 80), LineTo(110, 118)}, hex(0x6D4C41),
               6);
        fill(cr, RoundRect(26, 10, 108, 76, 6), hex(0xA1887F));
        fill(cr, RoundRect(32, 16, 96, 64, 4), hex(0xF3E5D0));
        fill(cr, RoundRect(64, 38, 32, 22, 4), INK);
        fill(cr, Circle(80, 49, 7), hex(0xF3E5D0));
        // The slash runs from (66, 34) to (94, 62), through the ring's centre at (80, 48). Its
        // ends are about 19.8 from the centre, which meets the ring of radius 20.
        stroke(cr, Outline{Circle(80, 48, 20), MoveTo(66, 34), LineTo(94, 62)}, hex(0xE53935), 4);
    };
    m["wish_stone"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 110, 60, 8), hex(0x000000, 0.12));
        fill(cr, Ellipse(80, 70, 44, 40), hex(0x9E9E9E));
        fill(cr, Ellipse(66, 56, 16, 10), withAlpha(WHITE, 0.45));
        stroke(cr, Outline{MoveTo(112, 50), CurveTo(130, 56, 132, 80, 140, 96)}, hex(0xE53935), 4);
        fill(cr, Polygon{136, 92, 148, 100, 136, 106}, hex(0xE53935));
    };

    // ---- Lesson 1 ----
    m["hanok"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(0xD9D2C5));
        hanok(cr, 80, 100, 130, 90);
        // The door is laid over the finished house and ends at 100, the house's base line.
        fill(cr, RoundRect(68, 66, 24, 34, 2), hex(0x8A5A3B));
        stroke(cr, Line(80, 66, 80, 100), hex(0x5D4037), 1.5);
    };
    m["bicycle"] = [](cairo_t* cr) {
        Rgba frame = hex(0x43A047);
        for (double x : {40.0, 120.0}) {
            stroke(cr, Circle(x, 84, 24), INK, 5);
            stroke(cr, Circle(x, 84, 3), INK, 3);
        }
        // One stroke for the whole frame: each MoveTo starts another tube at a joint already used,
        // such as (70, 84) at the pedals or (106, 52) at the front. The wheel hubs at (40, 84) and
        // (120, 84) are the frame's end points.
        stroke(cr,
               Outline{MoveTo(40, 84), LineTo(70, 84), LineTo(106, 52), LineTo(62, 52), LineTo(40, 84),
                       MoveTo(70, 84), LineTo(58, 40), MoveTo(106, 52), LineTo(120, 84), MoveTo(106, 52),
                       LineTo(102, 36), LineTo(114, 34)},
               frame, 5);
        fill(cr, RoundRect(48, 34, 22, 8, 4), INK);
        fill(cr, RoundRect(110, 30, 30, 20, 4), hex(0xC98B55));
    };
    m["bicycle#2"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x3F4E8C), hex(0xFFB07C));
        // The other picture is looked up when this one is drawn, not while the map is being built.
        // That matters: calling contentPictures from build itself would re-enter the
        // initialisation of its static map, which is undefined behaviour. The lookup throws
        // std::out_of_range if the name is missing.
        contentPictures().at("bicycle")(cr);
        fill(cr, Polygon{140, 40, 160, 30, 160, 56}, hex(0xFFF59D, 0.7));
        fill(cr, Circle(140, 42, 5), hex(0xFFF59D));
    };
    m["chicken"] = [](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
            // Six stripes of 27 make 162 units, just enough to cover the 160 of the picture.
            fill(cr, Rect(i * 27, 80, 27, 40), i % 2 ? hex(0xE53935) : WHITE);
        }
        fill(cr, RoundRect(20, 40, 90, 50, 6), hex(0xFFB300));
        fill(cr, RoundRect(26, 34, 78, 14, 4), hex(0xFFCA28));
        for (int i = 0; i < 5; ++i) {
            fill(cr, Ellipse(38 + i * 14, 36 - (i % 2) * 6, 10, 8), hex(0xC77B30));
        }
        fill(cr, RoundRect(118, 42, 26, 50, 6), hex(0xE53935));
        fill(cr, RoundRect(118, 56, 26, 14, 2), WHITE);
    };
    m["sunset#1"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xE8503A), hex(0xFFB07C));
        sun(cr, 80, 70, 20);
        sea(cr, 160, 78, 42);
        suspensionBridge(cr, -10, 170, 76, 24, hex(0x5D4037));
    };
    m["cosmetics"] = [](cairo_t* cr) {
        fill(cr, RoundRect(8, 10, 144, 100, 8), hex(0xFCE4EC));
        Rgba c[] = {hex(0xF8BBD0), hex(0xB2EBF2), hex(0xFFF9C4), hex(0xD1C4E9), hex(0xC8E6C9)};
        for (int row = 0; row < 2; ++row) {
            fill(cr, Rect(8, 56 + row * 48, 144, 5), hex(0xE0B8C4));
            for (int i = 0; i < 6; ++i) {
                // Heights cycle through 22, 30 and 38 and colours through five values. The row is
                // added to both, so the lower shelf starts one step further on and does not repeat
                // the upper one.
                double x = 18 + i * 22, h = 22 + (i + row) % 3 * 8;
                fill(cr, RoundRect(x, 56 + row * 48 - h, 14, h, 4), c[(i + row) % 5]);
                // The cap begins 6 above the jar and is 7 tall, so it overlaps the jar by 1 and no
                // line of background shows.
                fill(cr, RoundRect(x + 3, 56 + row * 48 - h - 6, 8, 7, 2), hex(0xB0BEC5));
            }
        }
    };
    m["cream"] = [](cairo_t* cr) {
        fill(cr, RoundRect(30, 56, 80, 50, 12), hex(0xF8BBD0));
        fill(cr, Ellipse(70, 56, 40, 10), hex(0xFFF8F0));
        fill(cr, Outline{MoveTo(56, 56), CurveTo(60, 44, 80, 44, 84, 56), Close()}, WHITE);
        fill(cr, Outline{Ellipse(124, 90, 26, 8), RoundRect(98, 74, 52, 16, 6)}, hex(0xF48FB1));
    };
    m["receipt#1"] = [](cairo_t* cr) {
        contentPictures().at("receipt")(cr);
        // Hides the amount of the base receipt before the new one is written at the same spot. The
        // patch covers 46 to 114, staying inside the paper's outline at 44 and 116, and its colour
        // has to match the paper.
        fill(cr, Rect(46, 78, 68, 20), WHITE);
        text(cr, "63,000원", 80, 88, label(14, hex(0xE8503A)));
    };
    m["palace"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 50, 14, 120, hex(0x86B7A0), 4);
        fill(cr, Rect(0, 84, 160, 36), hex(0xE8DCC4));
        fill(cr, Rect(30, 74, 100, 12), hex(0xC9C0B0));
        fill(cr, Rect(40, 52, 80, 24), hex(0xB8433A));
        // The wide lower roof comes before the smaller upper one, so the upper tier overlaps it
        // and looks stacked on top.
        hanokRoof(cr, 80, 36, 124, 22, hex(0x4E5A63));
        hanokRoof(cr, 80, 20, 80, 16, hex(0x4E5A63));
        fill(cr, Polygon{70, 86, 90, 86, 100, 120, 60, 120}, hex(0xD9CDB3));
    };
    m["samgyetang"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 80, 60, 30), hex(0x424242));
        // The soup is built in layers from the pot outwards: dark pot, broth, chicken, legs,
        // garnish and finally the steam. Each ellipse is smaller than the one it lies on, which
        // leaves the pot's rim visible.
        fill(cr, Ellipse(80, 70, 56, 20), hex(0xFFF8E1));
        fill(cr, Ellipse(80, 66, 30, 14), hex(0xF5DEB3));
        fill(cr, Outline{Ellipse(58, 62, 8, 6), Ellipse(102, 62, 8, 6)}, hex(0xEBCB96));
        fill(cr, Outline{Circle(110, 74, 4), Circle(52, 76, 3)}, hex(0xC62828));
        fill(cr, Ellipse(74, 76, 6, 2.5), hex(0x8BC34A));
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(60 + i * 20, 40), CurveTo(54 + i * 20, 30, 66 + i * 20, 24, 60 + i * 20, 14)},
                hex(0xFFFFFF, 0.8), 3);
        }
    };
    m["tower"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        seoulTower(cr, 80, 120, 116);
    };
    m["cablecar"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        for (int i = 0; i < 6; ++i) {
            roundTree(cr, 10 + i * 28, 124, 40, hex(0x5FA33E));
        }
        stroke(cr, Line(0, 20, 160, 50), INK, 2);
        // The cable falls from 20 to 50 across the picture, so at x = 80 it is at 35, where the
        // hanger starts. The cabin's top at 48 covers the hanger's end.
        stroke(cr, Line(80, 35, 80, 50), INK, 3);
        fill(cr, RoundRect(58, 48, 44, 40, 10), hex(0xE53935));
        fill(cr, RoundRect(64, 54, 32, 16, 4), hex(0xBBDEFB));
    };
    m["card"] = [](cairo_t* cr) {
        fill(cr, RoundRect(70, 10, 80, 104, 10), hex(0x90A4AE));
        fill(cr, RoundRect(82, 22, 56, 30, 4), hex(0x263238));
        text(cr, "충전", 110, 37, label(12, hex(0x80DEEA)));
        fill(cr, RoundRect(86, 64, 48, 26, 6), hex(0xFFB135));
        cairo_save(cr);
        cairo_translate(cr, 60, 78);
        // Just the card and its wave are tilted, by 0.3 radians. The hand is drawn after the
        // restore, upright and over the card's corner, so it appears to hold the card.
        cairo_rotate(cr, -0.3);
        paperCard(cr, -36, -22, 72, 44, hex(0x1E88E5));
        stroke(cr, Outline{MoveTo(-36, 10), CurveTo(-10, -4, 10, 18, 36, 2)}, hex(0x90CAF9), 4);
        cairo_restore(cr);
        fill(cr, RoundRect(16, 80, 30, 24, 10), hex(palette::SKIN[0]));
    };
    m["guitar"] = [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 80, 60);
        cairo_rotate(cr, -0.6);
        Rgba wood = hex(0xD08A4E);
        // The two discs overlap between y = -4 and 11, which makes the waist of the body. They
        // share one fill, so no edge shows where they cross.
        fill(cr, Outline{Circle(0, 22, 26), Circle(0, -8, 19)}, wood);
        fill(cr, Circle(0, 8, 8), hex(0x3E2723));
        fill(cr, RoundRect(-4, -64, 8, 56, 2), hex(0x5D4037));
        fill(cr, RoundRect(-7, -76, 14, 14, 3), hex(0x3E2723));
        fill(cr, RoundRect(-9, 30, 18, 5, 2), hex(0x3E2723));
        for (int i = -1; i <= 1; ++i) {
            // The strings come last because they pass over the head, neck, sound hole and bridge.
            // At -2, 0 and 2 they fit on the neck, which is 8 wide.
            stroke(cr, Line(i * 2, -70, i * 2, 32), hex(0xECEFF1), 0.8);
        }
        cairo_restore(cr);
    };
    m["close_call"] = [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            // Each step starts 30 further right and 18 higher, and its width shrinks by the same
            // 30, so all of them end at x = 160 and form a staircase.
            fill(cr, Rect(10 + i * 30, 96 - i * 18, 150 - i * 30, 18), hex(0xBDB3A3));
        }
        stroke(cr, Line(20, 60, 150, 4), hex(0x78909C), 4);
        Person someone;
        someone.top = hex(0x4FA3E0);
        cairo_save(cr);
        cairo_translate(cr, 64, 94);
        // The origin is moved to the feet and the person is drawn at (0, 0), so the tilt of 0.35
        // radians pivots on the step and the feet stay where they are.
        cairo_rotate(cr, -0.35);
        person(cr, 0, 0, 70, someone);
        cairo_restore(cr);
        fill(cr, Circle(78, 40, 5), hex(palette::SKIN[0]));
        text(cr, "!", 110, 30, label(26, hex(0xE8503A)));
    };
    m["bindaetteok"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 74, 70, 34), hex(0x424242));
        fill(cr, Ellipse(80, 68, 46, 24), hex(0xE3A73A));
        fill(cr, Ellipse(80, 66, 40, 20), hex(0xF0BE55));
        Rgba bits[] = {hex(0x8BC34A), hex(0xC62828), hex(0x8D6E63)};
        for (int i = 0; i < 9; ++i) {
            // The remainders scatter the bits in a repeatable way. Horizontally they give 0, 17,
            // 34, 1, 18 and so on; vertically i * 11 % 22 is either 0 or 11, so the bits lie in
            // two rows at 56 and 67.
            fill(cr, Ellipse(56 + (i * 17) % 50, 56 + (i * 11) % 22, 4, 2.5), bits[i % 3]);
        }
    };
    m["kimbab"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 72, 72, 36), WHITE);
        for (int i = 0; i < 6; ++i) {
            // Two rows of three slices, at x = 34, 68 and 102 and y = 60 and 84. The fillings are
            // placed relative to the slice, so they move with it.
            double x = 34 + (i % 3) * 34, y = 60 + (i / 3) * 24;
            fill(cr, Circle(x, y, 13), hex(0x1B2A1B));
            fill(cr, Circle(x, y, 10), hex(0xFAFAFA));
            fill(cr, Circle(x - 3, y - 2, 3), hex(0xFF9800));
            fill(cr, Circle(x + 3, y - 1, 2.5), hex(0x43A047));
            fill(cr, Circle(x, y + 3, 2.5), hex(0xFFEB3B));
        }
        fill(cr, Circle(138, 94, 12), hex(0xEEEEEE));
        fill(cr, Circle(138, 94, 8), hex(0x6D4C41));
    };

    // ---- Lesson 2 ----
    m["clock#2"] = [](cairo_t* cr) {
        clockFace(cr);
        // Half past two: the minute hand down, the hour hand between two and three.
        stroke(cr, Line(80, 60, 80, 90), INK, 4);
        // Hours are 30 degrees apart and -M_PI / 2 is twelve o'clock. Two and a half hours give
        // -90 + 75 = -15 degrees, so the hand ends at about (99.3, 54.8), slightly above the three
        // o'clock direction.
        double a = -M_PI / 2 + 2.5 * M_PI / 6;
        stroke(cr, Line(80, 60, 80 + std::cos(a) * 20, 60 + std::sin(a) * 20), hex(0xE8503A), 5);
        fill(cr, Circle(80, 60, 4), INK);
    };
    m["car"] = [](cairo_t* cr) {
        fill(cr, RoundRect(10, 50, 120, 36, 14), WHITE);
        fill(cr, Outline{MoveTo(34, 52), CurveTo(42, 26, 98, 26, 108, 52), Close()}, WHITE);
        // The outline is needed because the body is white and would vanish on a white card. The
        // wheels follow, so they overlap it.
        stroke(cr, RoundRect(10, 50, 120, 36, 14), hex(0xB0BEC5), 2);
        fill(cr,
             Outline{MoveTo(42, 50), CurveTo(48, 34, 68, 34, 68, 34), LineTo(68, 50), Close(), MoveTo(74, 50),
                     LineTo(74, 34), CurveTo(92, 34, 98, 42, 100, 50), Close()},
             hex(0x90CAF9));
        for (double x : {36.0, 104.0}) {
            fill(cr, Circle(x, 86, 12), hex(0x263238));
            fill(cr, Circle(x, 86, 5), hex(0xB0BEC5));
        }
        // The key at the lower right belongs to this entry, so the small car picture, which draws
        // this one scaled down, shows it as well.
        fill(cr, RoundRect(128, 84, 22, 30, 6), hex(0x37474F));
        fill(cr, Circle(139, 80, 7), hex(0x9E9E9E));
        fill(cr, Circle(139, 80, 3), WHITE);
    };
    m["lake"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 50, 10, 120, hex(0x9CC8A6), 8);
        fill(cr, Ellipse(80, 86, 74, 22), hex(palette::SEA));
        for (int i = 0; i < 5; ++i) {
            // The trees stand at 72 or 68, around the far shore, and are drawn after the water so
            // that their trunks are not covered.
            cherryTree(cr, 10 + i * 35, 72 - (i % 2) * 4, 40);
        }
    };
    m["temple#2"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 40, 10, 120, hex(0x86B7A0), 12);
        fill(cr, Rect(20, 76, 120, 44), hex(0xC9C0B0));
        for (int i = 0; i < 5; ++i) {
            // Five lighter gaps would need a redraw if the platform moved: the steps start at 84
            // and are 7 apart, so the last ends at 116, inside the platform that goes down to 120.
            fill(cr, Rect(50, 84 + i * 7, 60, 4), hex(0xB0A697));
        }
        hanok(cr, 80, 78, 110, 60, hex(0x4E5A63));
        fill(cr, Rect(38, 44, 84, 4), hex(0x3F9C8F));
    };
    m["pagoda"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 104, 160, 16), hex(0xE8DCC4));
        stonePagoda(cr, 48, 108, 96);
        // The ornate one: stacked railings and a lotus top.
        Rgba stone = hex(0xC4BCB0);
        // This pagoda is assembled from the ground up: base, railed storey, roof, upper storey,
        // second roof and spire. Adjoining parts share an edge, such as y = 64 between railing and
        // roof, so a change in height has to be carried upwards.
        fill(cr, Rect(96, 92, 44, 16), stone);
        fill(cr, Rect(102, 64, 32, 28), shade(stone, 0.08));
        for (int i = 0; i < 4; ++i) {
            stroke(cr, Line(105 + i * 9, 64, 105 + i * 9, 92), shade(hex(0xC4BCB0), -0.2), 2);
        }
        fill(cr, Polygon{96, 64, 140, 64, 132, 56, 104, 56}, shade(stone, -0.1));
        fill(cr, Rect(108, 36, 20, 20), shade(stone, 0.08));
        fill(cr, Polygon{102, 36, 134, 36, 118, 24}, shade(stone, -0.1));
        fill(cr, Rect(116, 10, 4, 16), shade(stone, -0.2));
    };
    m["hanokhotel"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0x3A4A7C));
        hanok(cr, 80, 96, 150, 80);
        // The courtyard is drawn after the house and starts at the house's base line of 96, so
        // nothing of the house hangs over it. The lanterns follow as the front layer.
        fill(cr, Rect(0, 96, 160, 24), hex(0xD9D2C5));
        for (int i = 0; i < 4; ++i) {
            lantern(cr, 24 + i * 37, 52, 18, hex(0xFFE082));
        }
    };
    m["luggage"] = [](cairo_t* cr) {
        fill(cr, RoundRect(30, 30, 60, 80, 10), hex(0x1E88E5));
        stroke(cr, Outline{MoveTo(48, 30), LineTo(48, 18), LineTo(72, 18), LineTo(72, 30)}, INK, 4);
        for (int i = 0; i < 2; ++i) {
            fill(cr, Rect(44 + i * 28, 36, 4, 70), hex(0x1565C0));
        }
        fill(cr, RoundRect(96, 50, 44, 60, 14), hex(0xFF8A65));
        fill(cr, RoundRect(104, 76, 28, 22, 6), hex(0xF4511E));
        stroke(cr, Line(88, 60, 78, 74), hex(0x9E9E9E), 1.5);
        fill(cr, RoundRect(68, 72, 18, 24, 3), hex(0xFFF59D));
    };
    m["observatory"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x4A5A8C));
        for (int i = 0; i < 14; ++i) {
            // The second remainder keeps the stars in the top 60 units, away from the tower's
            // lower half. As all factors are constant, the sky looks the same on each run.
            fill(cr, Circle((i * 47) % 160, (i * 29) % 60, 1.5), hex(0xFFF8E1));
        }
        // The glow is painted before the tower and so lies behind it, which keeps the stone's own
        // colour.
        fill(cr, Ellipse(80, 80, 50, 44), hex(0xFFE082, 0.18));
        cheomseongdae(cr, 80, 116, 100);
    };
    m["museum"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(16, 40, 128, 70), hex(0xEFEBE9));
        fill(cr, Polygon{10, 40, 150, 40, 80, 14}, hex(0xBCAAA4));
        for (int i = 0; i < 5; ++i) {
            fill(cr, Rect(24 + i * 26, 48, 8, 56), WHITE);
        }
        // The entrance comes after the columns because it covers the lower part of the middle one,
        // at 76 to 84.
        fill(cr, RoundRect(64, 70, 32, 40, 4), hex(0x5D4037));
        fill(cr, Rect(110, 44, 24, 50), hex(palette::ORANGE));
        fill(cr, Circle(122, 60, 7), hex(0xFFD54F));
        fill(cr, Rect(0, 108, 160, 12), hex(0xBDB3A3));
    };
    m["ticket"] = [](cairo_t* cr) {
        ticket(cr, hex(0x6D4C41), "박물관", "입장권", "");
        // The stamp lies over the card's lower right corner area, so it has to follow ticket,
        // which paints the white card.
        stroke(cr, Circle(116, 80, 16), hex(0xE53935, 0.8), 2.5);
        text(cr, "15:00", 116, 80, label(9, hex(0xE53935)));
    };
    m["bell"] = [](cairo_t* cr) {
        fill(cr, Outline{Rect(20, 18, 8, 96), Rect(132, 18, 8, 96)}, hex(0xB8433A));
        hanokRoof(cr, 80, 2, 156, 20, hex(0x4E5A63));
        Rgba bronze = hex(0x7D8F69);
        // The bell widens from 44 units at the top to 72 at the rim. The two sides use mirrored
        // control points around x = 80, so they need to be edited as a pair.
        fill(cr,
             Outline{MoveTo(58, 30), CurveTo(54, 60, 46, 92, 44, 100), LineTo(116, 100),
                     CurveTo(114, 92, 106, 60, 102, 30), Close()},
             bronze);
        fill(cr, Outline{Rect(48, 88, 64, 4), Rect(56, 40, 48, 3)}, shade(bronze, -0.2));
        fill(cr, Circle(80, 76, 6), shade(bronze, 0.2));
        fill(cr, RoundRect(70, 22, 20, 10, 4), shade(bronze, -0.2));
    };
    m["sit_states"] = [](cairo_t* cr) {
        for (int panel = 0; panel < 2; ++panel) {
            double x0 = panel * 80;
            fill(cr, RoundRect(x0 + 3, 3, 74, 114, 8), WHITE);
            stroke(cr, RoundRect(x0 + 3, 3, 74, 114, 8), hex(palette::LINE), 2);
            fill(cr,
                 Outline{RoundRect(x0 + 40, 58, 28, 6, 2), Rect(x0 + 42, 64, 4, 26), Rect(x0 + 62, 64, 4, 26),
                         Rect(x0 + 62, 30, 4, 30)},
                 hex(palette::WOOD));
            Person someone;
            someone.top = hex(0x4FA3E0);
            // The two panels contrast an action with a state: in the first the person is still
            // upright, for 앉고 있다, and in the second already seated, for 앉아 있다. The panel number
            // decides the pose, the height and the caption together.
            someone.seated = panel == 1;
            person(cr, x0 + 50, 90, panel == 0 ? 68 : 58, someone);
            text(cr, panel == 0 ? "앉고 있다" : "앉아 있다", x0 + 40, 104, label(11, hex(palette::KEY_DARK)));
        }
        // The downward arrow is drawn once, after the loop. At x = 26 it falls in the first panel,
        // where the sitting down is still under way.
        stroke(cr, Line(26, 30, 26, 52), hex(palette::ORANGE), 2.5);
        fill(cr, Polygon{21, 50, 31, 50, 26, 58}, hex(palette::ORANGE));
    };
    m["tomb"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(palette::GRASS));
        tombMound(cr, 46, 98, 84, 40);
        tombMound(cr, 122, 98, 70, 30);
        fill(cr, Polygon{76, 98, 92, 98, 104, 120, 66, 120}, hex(0xE8DCC4));
    };
    m["camera#2-6"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(palette::GRASS));
        tombMound(cr, 24, 98, 60, 30);
        tombMound(cr, 136, 98, 60, 30);
        roundTree(cr, 80, 100, 70, hex(0xF8BBD0));
        phone(cr, 80, 66, 70, [cr](double x, double y, double w, double h) {
            // As in the phone strap picture, the sky starts at the origin and must reach the
            // screen's far corner. The pink disc repeats the crown of the tree behind the phone,
            // as if seen through its camera.
            sky(cr, x + w, y + h, hex(0xCFE6FF), hex(0xCFE6FF));
            fill(cr, Circle(x + w / 2, y + h * 0.45, w * 0.32), hex(0xF8BBD0));
        });
    };
    m["school_route"] = [](cairo_t* cr) {
        for (int panel = 0; panel < 2; ++panel) {
            double x0 = panel * 80;
            fill(cr, RoundRect(x0 + 3, 3, 74, 114, 8), WHITE);
            stroke(cr, RoundRect(x0 + 3, 3, 74, 114, 8), hex(palette::LINE), 2);
            fill(cr, Polygon{x0 + 10, 96, x0 + 10, 84, x0 + 18, 76, x0 + 26, 84, x0 + 26, 96}, hex(0xFF8A65));
            fill(cr, Outline{Rect(x0 + 50, 18, 22, 20), Polygon{x0 + 48, 18, x0 + 74, 18, x0 + 61, 8}},
                 hex(0x7FAFEB));
            stroke(cr, Outline{MoveTo(x0 + 22, 78), CurveTo(x0 + 30, 50, x0 + 50, 60, x0 + 58, 40)},
                   hex(0xBDB3A3), 5);
            Rgba arrow = hex(palette::ORANGE);
            if (panel == 0) {
                // In the first panel the arrow turns round at x0 + 42, before the school that
                // starts at x0 + 50, so the trip is broken off halfway.
                stroke(cr,
                       Outline{MoveTo(x0 + 24, 72), CurveTo(x0 + 30, 58, x0 + 38, 56, x0 + 42, 56),
                               CurveTo(x0 + 48, 60, x0 + 40, 70, x0 + 30, 74)},
                       arrow, 2.5);
                fill(cr, Polygon{x0 + 32, 70, x0 + 26, 78, x0 + 36, 78}, arrow);
            } else {
                // Here the orange arrow goes all the way to the school, and a second one in blue
                // leads home again. The two colours separate the way there from the way back.
                stroke(cr, Outline{MoveTo(x0 + 24, 72), CurveTo(x0 + 32, 48, x0 + 50, 56, x0 + 56, 42)},
                       arrow, 2.5);
                stroke(cr, Outline{MoveTo(x0 + 62, 44), CurveTo(x0 + 56, 62, x0 + 38, 62, x0 + 30, 84)},
                       hex(palette::KEY_BLUE), 2.5);
                fill(cr, Polygon{x0 + 27, 80, x0 + 36, 82, x0 + 28, 90}, hex(palette::KEY_BLUE));
            }
        }
    };
    m["souvenir"] = [](cairo_t* cr) {
        fill(cr, RoundRect(6, 6, 148, 108, 8), hex(0xC98B55));
        fill(cr, RoundRect(12, 12, 136, 96, 4), hex(0xF3E5D0));
        for (int i = 0; i < 4; ++i) {
            fill(cr, Rect(18 + i * 22, 18, 18, 26), i % 2 ? hex(0x90CAF9) : hex(0xFFCC80));
        }
        fill(cr, Outline{Rect(12, 56, 136, 4), Rect(12, 104, 136, 4)}, hex(0xC98B55));
        for (int i = 0; i < 4; ++i) {
            // Four rings in a two by two grid at x = 112 and 128 and y = 24 and 38, using the
            // remainder for the column and the whole-number division for the row.
            stroke(cr, Circle(112 + (i % 2) * 16, 24 + (i / 2) * 14, 4), hex(palette::GOLD), 2);
        }
        for (int i = 0; i < 4; ++i) {
            bowl(cr, 28 + i * 34, 90, 14, i % 2 ? hex(0x9CCFB6) : hex(0xE0E0E0));
        }
    };
    m["keyring"] = [](cairo_t* cr) {
        stroke(cr, Circle(80, 22, 14), hex(0xB0BEC5), 4);
        stroke(cr, Line(80, 36, 80, 46), hex(0xB0BEC5), 3);
        cheomseongdae(cr, 80, 116, 70);
    };
    m["teacup"] = [](cairo_t* cr) {
        Rgba celadon = hex(0x9CCFB6);
        fill(cr, Ellipse(80, 98, 56, 12), shade(celadon, -0.1));
        fill(cr, Outline{MoveTo(44, 50), CurveTo(44, 96, 116, 96, 116, 50), Close()}, celadon);
        // The dark ellipse is the rim and the slightly smaller one 2 units lower is the tea, so a
        // ring of the rim stays visible all round. Both must come after the cup's body.
        fill(cr, Ellipse(80, 50, 36, 8), shade(celadon, -0.2));
        fill(cr, Ellipse(80, 52, 32, 6), hex(0xC8E6C9));
        for (int i = 0; i < 3; ++i) {
            stroke(cr, Arc(66 + i * 14, 72, 5, M_PI, 2 * M_PI), shade(hex(0x9CCFB6), -0.25), 1.5);
        }
    };

    // ---- Lesson 5 ----
    m["airplane"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 92, 28);
        fill(cr, Rect(0, 100, 160, 20), hex(0x9E9E9E));
        for (double x : {20.0, 140.0}) {
            stroke(cr, Line(x, 100, x + 2, 70), hex(0x8D6E63), 3);
            for (int k = -2; k <= 2; ++k) {
                // The fronds droop evenly to both sides, because the absolute value of k lowers
                // the outer ones: 0, 3 and 6 units below the middle.
                fill(cr, Ellipse(x + 2 + k * 6, 70 + std::abs(k) * 3, 8, 3), hex(0x43A047));
            }
        }
        cairo_save(cr);
        cairo_translate(cr, 80, 44);
        // Positive angles turn clockwise on screen, so the aircraft points about 7 degrees down to
        // the right, towards the runway. Wings and windows use the same rotated coordinates.
        cairo_rotate(cr, 0.12);
        fill(cr, RoundRect(-50, -8, 100, 16, 8), WHITE);
        fill(cr,
             Outline{Polygon{-6, 0, 18, 0, -14, 30, -26, 30}, Polygon{-40, -4, -30, -4, -44, -22, -50, -22}},
             hex(0xCFD8DC));
        for (int i = 0; i < 6; ++i) {
            fill(cr, Circle(-24 + i * 10, -2, 2), hex(0x1E88E5));
        }
        cairo_restore(cr);
    };
    m["car_key"] = [](cairo_t* cr) {
        stroke(cr, Circle(50, 40, 16), hex(0xB0BEC5), 4);
        fill(cr, RoundRect(62, 48, 40, 56, 14), hex(0x263238));
        fill(cr, Outline{Circle(82, 66, 6), Circle(82, 86, 6)}, hex(0x546E7A));
        stroke(cr, Line(40, 54, 30, 80), hex(0x9E9E9E), 1.5);
        fill(cr, RoundRect(14, 78, 34, 24, 4), hex(0xFFB135));
        fill(cr, Circle(20, 84, 2.5), WHITE);
    };
    m["navigation"] = [](cairo_t* cr) {
        fill(cr, RoundRect(12, 14, 136, 92, 10), hex(0x263238));
        cairo_save(cr);
        // Emptying the path keeps earlier outlines out of the clip. The map, water and route can
        // then run up to or past the screen's edge, and the dark casing stays untouched until the
        // restore.
        cairo_new_path(cr);
        roundRect(cr, 18, 20, 124, 80, 5);
        cairo_clip(cr);
        fill(cr, Rect(18, 20, 124, 80), hex(0xDDEED3));
        fill(cr,
             Outline{MoveTo(100, 20), CurveTo(90, 50, 120, 70, 100, 100), LineTo(142, 100), LineTo(142, 20),
                     Close()},
             hex(0x81D4FA));
        stroke(cr, Outline{MoveTo(40, 100), CurveTo(60, 70, 80, 60, 92, 20)}, hex(0x1E88E5), 6);
        fill(cr, Polygon{56, 80, 64, 66, 72, 80, 64, 76}, hex(0xE53935));
        cairo_restore(cr);
    };
    m["small_car"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 96, 160, 24), hex(0xB0BEC5));
        for (int i = 0; i < 4; ++i) {
            fill(cr, Rect(8 + i * 44, 108, 24, 3), WHITE);
        }
        cairo_save(cr);
        cairo_translate(cr, 14, 10);
        // The reused car keeps its own coordinates and is scaled to 85 percent after the shift.
        // Its wheels end at 98 * 0.85 + 10, about 93, close to the road that starts at 96. A
        // change to the car picture changes this one too.
        cairo_scale(cr, 0.85, 0.85);
        contentPictures().at("car")(cr);
        cairo_restore(cr);
    };
    m["ocean_room"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0xFFF8E1));
        // The view is given 128 by 72, the window's own size; the two pairs have to agree, or the
        // sea would not fill the frame.
        windowView(cr, 16, 10, 128, 72, [cr] { seaView(128, 72, cr); });
        fill(cr, RoundRect(30, 90, 100, 24, 6), WHITE);
        fill(cr, RoundRect(30, 86, 30, 12, 5), hex(0x80DEEA));
    };
    m["pool"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xCFD8DC));
        fill(cr, RoundRect(14, 74, 132, 38, 8), hex(0x4FC3F7));
        stroke(cr, RoundRect(14, 74, 132, 38, 8), WHITE, 4);
        for (double x : {24.0, 136.0}) {
            stroke(cr, Outline{MoveTo(x, 74), CurveTo(x, 50, x + 10, 30, x + 18, 20)}, hex(0x8D6E63), 3);
            for (int k = 0; k < 4; ++k) {
                fill(cr, Ellipse(x + 24 + k * 3, 18 + k * 4, 10, 3), hex(0x43A047));
            }
        }
        fill(cr, RoundRect(56, 40, 48, 22, 4), hex(0xE53935));
        stroke(cr, Line(80, 62, 80, 76), hex(0x616161), 3);
        // The white cross on the red board is what says the pool is closed. It is centred on the
        // board, whose middle is (80, 51), and must be drawn after it.
        crossMark(cr, 80, 51, 18, WHITE, 3.5);
    };
    m["room_card"] = [](cairo_t* cr) {
        contentPictures().at("room_key")(cr);
        // Written over the finished key card near its centre at (92, 56). The base picture
        // restores its transform, so the number is upright although the card is tilted.
        text(cr, "702", 92, 62, label(13, WHITE));
    };
    m["spa"] = [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0xF3E5D0));
        fill(cr, Ellipse(70, 86, 60, 18), hex(0x80DEEA));
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(50 + i * 20, 60), CurveTo(44 + i * 20, 50, 56 + i * 20, 44, 50 + i * 20, 34)},
                hex(0xFFFFFF, 0.8), 3);
        }
        for (int i = 0; i < 3; ++i) {
            // Towels 10 tall are stacked at a step of 10, so they touch without overlapping; the
            // middle one is white, which separates them.
            fill(cr, RoundRect(124, 84 - i * 10, 30, 10, 4), i % 2 ? hex(0xFFFFFF) : hex(0xB2DFDB));
        }
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(30 + i * 50, 16, 6), hex(0xFFE082, 0.8));
        }
    };
    m["thanks_card"] = [](cairo_t* cr) {
        paperCard(cr, 20, 14, 120, 92, hex(0xFFF3E0));
        // The triangle's upper corners at 63 and 97 lie just within the two discs, which reach
        // from 62 to 98, so the heart's sides stay smooth.
        fill(cr, Outline{Circle(72, 42, 10), Circle(88, 42, 10), Polygon{63, 46, 97, 46, 80, 64}},
             hex(0xE53935));
        text(cr, "고마워요", 80, 84, label(16, hex(0x6D4C41)));
    };
    m["black_pork"] = [](cairo_t* cr) {
        fill(cr, Circle(72, 62, 50), hex(0x424242));
        for (int i = -3; i <= 3; ++i) {
            stroke(cr, Line(72 + i * 12, 16, 72 + i * 12, 108), hex(0x616161), 2);
        }
        for (int i = 0; i < 4; ++i) {
            fill(cr, RoundRect(44 + (i % 2) * 30, 40 + (i / 2) * 26, 26, 16, 4), hex(0xC07A5A));
            // The dark strip has the same origin and width as the piece of meat and is 4 tall: it
            // is the crust on its upper edge.
            fill(cr, RoundRect(44 + (i % 2) * 30, 40 + (i / 2) * 26, 26, 4, 2), hex(0x3E2723));
        }
        fill(cr, Outline{Circle(140, 30, 14), Circle(140, 90, 14)}, WHITE);
        fill(cr, Circle(140, 30, 9), hex(0x81C784));
        fill(cr, Circle(140, 90, 9), hex(0xE57373));
    };
    m["coffee"] = [](cairo_t* cr) {
        fill(cr, Polygon{20, 80, 140, 80, 132, 112, 28, 112}, hex(0xC8A165));
        for (double x : {56.0, 104.0}) {
            // The cups narrow towards the bottom and are drawn over the tray. The lid is 3 units
            // wider than the cup on each side, and the sleeve lies between 52 and 70.
            fill(cr, Polygon{x - 18, 30, x + 18, 30, x + 14, 96, x - 14, 96}, WHITE);
            fill(cr, RoundRect(x - 21, 22, 42, 10, 4), hex(0x5D4037));
            fill(cr, Rect(x - 16, 52, 32, 18), hex(0x8D6E63));
        }
    };
    m["olle_sign"] = [](cairo_t* cr) {
        stroke(cr, Outline{MoveTo(10, 30), CurveTo(50, 20, 90, 30, 120, 20)}, hex(0x6D4C41), 6);
        stroke(cr, Outline{MoveTo(60, 26), CurveTo(56, 50, 66, 70, 58, 92)}, hex(0x1E88E5), 6);
        stroke(cr, Outline{MoveTo(70, 26), CurveTo(74, 50, 66, 70, 76, 94)}, hex(0xFF8F00), 6);
        fill(cr, Rect(118, 60, 8, 56), hex(0x8D6E63));
        fill(cr, Polygon{100, 56, 140, 56, 152, 66, 140, 76, 100, 76}, hex(0x1E88E5));
    };
    m["parcel_box"] = [](cairo_t* cr) {
        fill(cr, Polygon{20, 44, 140, 44, 132, 110, 28, 110}, hex(0xC8A165));
        fill(cr, Polygon{20, 44, 140, 44, 150, 30, 10, 30}, hex(0xD9B987));
        // The tape starts at 30, the flap's upper edge, and runs to 110, the bottom of the box, so
        // it crosses flap and front in one piece.
        fill(cr, Rect(72, 30, 16, 80), hex(0xE6D3A8));
        paperCard(cr, 96, 70, 34, 26, WHITE);
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(40 + i * 14, 26, 8), hex(0xFF9A1F));
        }
    };
    m["scissors"] = [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 80, 60);
        cairo_rotate(cr, -0.5);
        fill(cr, Outline{Polygon{-4, -6, 50, -2, -4, 4}, Polygon{-4, 6, 46, 8, -4, -2}}, hex(0xB0BEC5));
        // The value of side mirrors the two handles around the blade axis: at 14 above and 14
        // below. The white inner ellipse makes each look like a loop.
        for (int side : {-1, 1}) {
            fill(cr, Ellipse(-30, side * 14, 16, 10), hex(0xE53935));
            fill(cr, Ellipse(-30, side * 14, 8, 4), WHITE);
        }
        fill(cr, Circle(0, 0, 4), INK);
        cairo_restore(cr);
    };
    m["tangerine"] = [](cairo_t* cr) {
        fill(cr, Ellipse(80, 70, 44, 38), hex(0xFF9A1F));
        fill(cr, Ellipse(66, 58, 12, 8), hex(0xFFC06B));
        fill(cr, Rect(78, 24, 4, 12), hex(0x6D4C41));
        fill(cr, Ellipse(64, 26, 16, 7), hex(0x4E9F3D));
        fill(cr, Ellipse(98, 24, 16, 7), hex(0x3E8B30));
    };
    m["baengnokdam"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Ellipse(80, 90, 90, 40), hex(0x8D7B68));
        // Three nested ellipses form the crater: the mountain, the green inner slope and the lake.
        // Each is smaller than the last, so a rim of the previous one remains.
        fill(cr, Ellipse(80, 84, 56, 18), hex(0x6D8F5A));
        fill(cr, Ellipse(80, 86, 36, 10), hex(0x4FB3E8));
        fill(cr, Rect(0, 104, 160, 16), hex(0x9E8B76));
    };
    m["hallasan"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hallasan(cr, 80, 112, 170, 70);
        fill(cr, Rect(0, 110, 160, 10), hex(palette::GRASS));
    };
    // x and y mark the heel's lower corner, and the toe points right, 56 units further. The sole
    // is drawn after the upper and covers its lower edge. The helper is captured by value by both
    // shoe pictures.
    auto shoe = [](cairo_t* cr, double x, double y, Rgba upper, Rgba sole) {
        fill(cr,
             Outline{MoveTo(x, y), LineTo(x, y - 30), LineTo(x + 20, y - 30),
                     CurveTo(x + 24, y - 14, x + 50, y - 16, x + 56, y - 4), LineTo(x + 56, y), Close()},
             upper);
        fill(cr, RoundRect(x - 2, y - 4, 60, 8, 4), sole);
    };
    m["hiking_boots"] = [shoe](cairo_t* cr) {
        shoe(cr, 14, 100, hex(0x8D6E63), hex(0x3E2723));
        shoe(cr, 86, 100, hex(0x795548), hex(0x3E2723));
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(20, 76 + i * 7), LineTo(32, 76 + i * 7), MoveTo(92, 76 + i * 7),
                           LineTo(104, 76 + i * 7)},
                   hex(0xFFB135), 2);
        }
    };
    m["sneakers"] = [shoe](cairo_t* cr) {
        shoe(cr, 14, 100, WHITE, hex(0xBDBDBD));
        shoe(cr, 86, 100, WHITE, hex(0xBDBDBD));
        stroke(cr, Outline{MoveTo(14, 78), LineTo(40, 92), MoveTo(86, 78), LineTo(112, 92)}, hex(0x42A5F5),
               3);
    };
    m["jacket"] = [](cairo_t* cr) {
        Rgba c = hex(0x26A69A);
        // Body and sleeves are one outline, walked from the left collar down the left sleeve,
        // along the hem and up the right side.
        fill(cr, Polygon{60,  20,  30,  34, 20,  96, 36,  98, 44,  60, 44,  110,
                         116, 110, 116, 60, 124, 98, 140, 96, 130, 34, 100, 20},
             c);
        fill(cr,
             Outline{MoveTo(58, 22), CurveTo(60, 0, 100, 0, 102, 22), CurveTo(90, 30, 70, 30, 58, 22),
                     Close()},
             shade(c, -0.15));
        stroke(cr, Line(80, 28, 80, 110), hex(0xE0F2F1), 2.5);
    };
    m["water_bottle"] = [](cairo_t* cr) {
        fill(cr, RoundRect(58, 26, 44, 86, 12), hex(0xE1F5FE, 0.9));
        fill(cr, RoundRect(58, 70, 44, 42, 12), hex(0x4FC3F7));
        // The outline is stroked after the water so that it stays visible over the filled lower
        // part. The water uses the bottle's width and corner radius, which makes it fit the
        // rounded base.
        stroke(cr, RoundRect(58, 26, 44, 86, 12), hex(0x81D4FA), 2);
        fill(cr, RoundRect(66, 12, 28, 16, 4), hex(0x1E88E5));
    };
    m["alarm_clock"] = [](cairo_t* cr) {
        for (int side : {-1, 1}) {
            fill(cr, Circle(80 + side * 28, 24, 12), hex(0xE53935));
            stroke(cr,
                   Outline{MoveTo(80 + side * 46, 20), LineTo(80 + side * 54, 14), MoveTo(80 + side * 48, 32),
                           LineTo(80 + side * 58, 32)},
                   hex(0xFFB135), 3);
        }
        fill(cr, Circle(80, 64, 40), hex(0xE53935));
        fill(cr, Circle(80, 64, 32), WHITE);
        // Four o'clock.
        stroke(cr, Line(80, 64, 80, 40), INK, 3.5);
        // Four hours from the top are 120 degrees, and -90 + 120 = 30 degrees, so the hand ends at
        // about (95.6, 73), down to the right.
        double a = -M_PI / 2 + 4 * M_PI / 6;
        stroke(cr, Line(80, 64, 80 + std::cos(a) * 18, 64 + std::sin(a) * 18), INK, 4.5);
        stroke(cr, Outline{MoveTo(56, 104), LineTo(62, 96), MoveTo(104, 104), LineTo(98, 96)}, INK, 4);
    };
    m["clouds"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xFFCCBC));
        sea(cr, 160, 84, 36);
        fill(cr, Cloud(0, 30, 90, 40), hex(0x78909C));
        fill(cr, Cloud(70, 40, 100, 40), hex(0x607D8B));
    };
    // Builds the peak from its left foot at (x, baseY), with w and h as its full extent. The top
    // is flat from 0.35 w to 0.7 w; for x = 20 and w = 124 that is about 63 to 107. The pale path
    // up the slope uses the same fractions, so it scales along.
    auto seongsanPeak = [](cairo_t* cr, double x, double baseY, double w, double h) {
        fill(cr,
             Outline{MoveTo(x, baseY),
                     CurveTo(x + w * 0.1, baseY - h, x + w * 0.2, baseY - h, x + w * 0.35, baseY - h),
                     LineTo(x + w * 0.7, baseY - h),
                     CurveTo(x + w * 0.85, baseY - h, x + w * 0.95, baseY - h * 0.6, x + w, baseY), Close()},
             hex(0x6D8F5A));
        stroke(cr,
               Outline{MoveTo(x + w * 0.2, baseY), LineTo(x + w * 0.3, baseY - h * 0.5),
                       LineTo(x + w * 0.25, baseY - h * 0.8)},
               hex(0xE8DCC4), 2.5);
    };
    m["seongsan"] = [seongsanPeak](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 86, 34);
        seongsanPeak(cr, 20, 92, 124, 60);
    };
    m["sunrise"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xFF8A65), hex(0xFFE0B2));
        sun(cr, 80, 76, 22);
        // The sea begins at 76, the sun's centre, so it hides the lower half of the disc and the
        // sun looks half risen.
        sea(cr, 160, 76, 44);
        fill(cr, Outline{MoveTo(0, 120), LineTo(0, 92), CurveTo(40, 100, 60, 110, 80, 120), Close()},
             hex(0x4E6E44));
    };
    m["ferry#5"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 80, 40);
        // The pier is drawn over the water and before the ship, and ends at x = 40, leaving open
        // water between the two.
        fill(cr, Rect(0, 70, 40, 50), hex(0x8D6E63));
        ship(cr, 100, 86, 70, WHITE);
        for (int i = 0; i < 4; ++i) {
            fill(cr, Circle(60 + i * 20, 92, 5), WHITE);
        }
    };
    m["hat"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        cairo_save(cr);
        cairo_translate(cr, 96, 50);
        // The hat is described level around (0, 0) and tilted as a whole, as though blown upwards.
        // Brim, crown and band go in that order, so the band lies over the crown and meets the
        // brim.
        cairo_rotate(cr, -0.4);
        fill(cr, Ellipse(0, 8, 44, 12), hex(0xE6C77A));
        fill(cr, Outline{MoveTo(-22, 6), CurveTo(-20, -22, 20, -22, 22, 6), Close()}, hex(0xF0D58E));
        fill(cr, Rect(-22, 0, 44, 6), hex(0xE53935));
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(10, 40 + i * 18), CurveTo(30, 30 + i * 18, 50, 50 + i * 18, 66, 40 + i * 18)},
                hex(0xFFFFFF, 0.9), 3);
        }
    };
    m["seopjikoji"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 70, 50);
        fill(cr,
             Outline{MoveTo(30, 120), LineTo(50, 70), CurveTo(80, 56, 130, 60, 150, 74), LineTo(160, 120),
                     Close()},
             hex(0x6D6259));
        // The grass follows the cliff's upper line but ends lower, so it forms a green cap over
        // the rock. It has to be drawn after the rock and before the lighthouse that stands on it.
        fill(cr,
             Outline{MoveTo(50, 72), CurveTo(80, 56, 130, 60, 150, 76), CurveTo(120, 70, 80, 70, 50, 80),
                     Close()},
             hex(0x6DB34A));
        lighthouse(cr, 112, 66, 42);
    };
    m["wind"] = [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(10, 30 + i * 30),
                           CurveTo(60, 20 + i * 30, 100, 40 + i * 30, 130, 28 + i * 30),
                           ArcNegative(130, 18 + i * 30, 10, M_PI / 2, -M_PI / 2)},
                   hex(0x90CAF9), 5);
        }
        for (int i = 0; i < 3; ++i) {
            fill(cr, Ellipse(40 + i * 40, 24 + i * 34, 8, 4), hex(0x66BB6A));
        }
    };
    m["windy_tree"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xCFD8DC));
        fill(cr, Rect(0, 106, 160, 14), hex(palette::SAND));
        stroke(cr, Outline{MoveTo(60, 108), CurveTo(62, 70, 80, 40, 110, 26)}, hex(0x8D6E63), 6);
        for (int k = 0; k < 5; ++k) {
            // All fronds start at the trunk's tip, (110, 26), and k spreads their ends downwards
            // in steps of 10. They all point right, the way the trunk bends, which shows the wind.
            stroke(cr, Outline{MoveTo(110, 26), CurveTo(124, 20 + k * 6, 140, 24 + k * 8, 152, 30 + k * 10)},
                   hex(0x43A047), 5);
        }
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(4, 30 + i * 24), CurveTo(20, 24 + i * 24, 34, 36 + i * 24, 50, 30 + i * 24)},
                hex(0xFFFFFF, 0.9), 3);
        }
    };
    m["card_reader"] = [](cairo_t* cr) {
        fill(cr, RoundRect(44, 14, 72, 96, 12), hex(0x37474F));
        fill(cr, RoundRect(52, 22, 56, 34, 4), hex(0xE0F7FA));
        crossMark(cr, 80, 39, 26, hex(0xE53935), 5);
        for (int i = 0; i < 9; ++i) {
            // Nine keys in three rows, 14 wide on a pitch of 18 and 10 tall on a pitch of 14, so
            // all gaps are 4.
            fill(cr, RoundRect(54 + (i % 3) * 18, 62 + (i / 3) * 14, 14, 10, 3), hex(0x90A4AE));
        }
    };
    m["dol_hareubang"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 108, 160, 12), hex(palette::GRASS));
        dolHareubang(cr, 80, 112, 100);
    };
    m["key_ring"] = [](cairo_t* cr) {
        stroke(cr, Circle(60, 22, 14), hex(0xB0BEC5), 4);
        stroke(cr, Line(60, 36, 60, 46), hex(0xB0BEC5), 3);
        dolHareubang(cr, 60, 112, 64);
        stroke(cr, Line(70, 30, 106, 54), hex(0x9E9E9E), 1.5);
        paperCard(cr, 96, 50, 46, 28, hex(0xFFF59D));
    };
    m["mug"] = [](cairo_t* cr) {
        // The handle is stroked before the mug so that the body covers both of its ends: the arc's
        // centre is at 114 and the body reaches 116.
        stroke(cr, Arc(114, 64, 18, -M_PI / 2, M_PI / 2), WHITE, 8);
        stroke(cr, Arc(114, 64, 18, -M_PI / 2, M_PI / 2), hex(0xE0E0E0), 1.5);
        fill(cr, RoundRect(40, 30, 76, 80, 10), WHITE);
        stroke(cr, RoundRect(40, 30, 76, 80, 10), hex(0xE0E0E0), 1.5);
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(58 + i * 20, 66 + (i % 2) * 10, 8), hex(0xFF9A1F));
            // Each leaf keeps a fixed offset from its tangerine and repeats the same (i % 2) * 10
            // shift, so fruit and leaf move down together.
            fill(cr, Ellipse(62 + i * 20, 57 + (i % 2) * 10, 5, 2.5), hex(0x43A047));
        }
    };
    m["tangerine_chocolate"] = [](cairo_t* cr) {
        paperCard(cr, 20, 30, 120, 76, hex(0xFF9A1F));
        fill(cr, RoundRect(30, 40, 100, 56, 6), hex(0xFFB74D));
        fill(cr, Circle(56, 68, 16), hex(0xFF8F00));
        fill(cr, Ellipse(60, 52, 8, 4), hex(0x43A047));
        for (int i = 0; i < 4; ++i) {
            // Four chocolates in a two by two grid of 16-unit squares on a pitch of 20, placed to
            // the right of the large tangerine.
            fill(cr, RoundRect(84 + (i % 2) * 20, 52 + (i / 2) * 20, 16, 16, 4), hex(0x5D4037));
        }
    };
    m["photo_album"] = [](cairo_t* cr) {
        fill(cr, RoundRect(6, 16, 148, 92, 8), hex(0x8D6E63));
        for (int side = 0; side < 2; ++side) {
            double x0 = 12 + side * 72;
            fill(cr, Rect(x0, 22, 64, 80), hex(0xFFF8E1));
        }
        // Each photo is a framed view with its own origin, so the drawings use the photo's size
        // and not their place on the page. The four are layered over both album pages, which is
        // why the pages are drawn first.
        windowView(cr, 18, 30, 50, 34, [cr] { seaView(50, 34, cr); });
        windowView(cr, 92, 30, 50, 34, [cr] {
            sky(cr, 50, 34, hex(0x73ACFF), hex(0xCFE6FF));
            hallasan(cr, 25, 34, 50, 22);
        });
        windowView(cr, 30, 70, 40, 26, [cr] {
            sky(cr, 40, 26, hex(0xFF8A65), hex(0xFFE0B2));
            sun(cr, 20, 20, 7);
        });
        windowView(cr, 96, 70, 44, 26, [cr] {
            sky(cr, 44, 26, hex(0x73ACFF), hex(0xCFE6FF));
            // The ground line passed is 28 although the photo is 26 tall, so the foot of the trunk
            // falls outside and is trimmed by the frame's clip.
            tangerineTree(cr, 22, 28, 24);
        });
    };
    m["sunset_beach"] = [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xF48FB1), hex(0xFFCCBC));
        sun(cr, 110, 66, 14);
        sea(cr, 160, 66, 30);
        // The sand starts at 94, a little above the water's end at 66 + 30 = 96, so the two
        // overlap and no sky shows between them.
        beach(cr, 160, 94, 26);
        for (int i = 0; i < 5; ++i) {
            fill(cr, Ellipse(16 + i * 30, 104 + (i % 2) * 6, 12, 7), hex(0x37383C));
        }
    };
    return m;
}

} // namespace

// The map is filled on the first call, and since C++11 concurrent first calls wait for that one to
// finish. Callers get a reference to the shared map, which lives until the program ends, so they
// need not copy it.
const std::map<std::string, std::function<void(cairo_t*)>>& contentPictures() {
    static const Map pictures = build(); // built once, read-only afterwards
    return pictures;
}

} // namespace art
