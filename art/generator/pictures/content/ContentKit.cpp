/*
 * Draws the reusable props from which small scenes are put together, directly onto the cairo
 * context that the caller passes in. Some props take a position and size, while others, such as
 * the ticket, the clock face, the receipt and the car, have fixed coordinates and must be moved or
 * scaled through the context's transform. The phone and the window draw a frame around a callback
 * and clip what it paints. The phone hands its callback the screen's rectangle, whereas the window
 * moves the origin, so a view drawn from 0, 0, such as the sea view, fits into it.
 */
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

TextStyle label(double size, Rgba c) {
    return TextStyle{size, c, {}, 0, false};
}

void paperCard(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    shadow(cr, RoundRect(x, y, w, h, 10), 2, 4, 0.16);
    fill(cr, RoundRect(x, y, w, h, 10), c);
}

void ticket(cairo_t* cr, Rgba band, const std::string& title, const std::string& line1,
            const std::string& line2) {
    paperCard(cr, 10, 22, 140, 80);
    // The band's corner radius has to match the 10 used in paperCard, or the card's corners would
    // show beside it.
    fill(cr, TopRoundRect(10, 22, 140, 24, 10), band);
    text(cr, title, 80, 34, label(13, WHITE));
    text(cr, line1, 80, 62, label(15));
    text(cr, line2, 80, 86, label(12, hex(0x78909C)));
    // The notches are painted discs, not holes, centred on the card's left and right edges. They
    // pass for cut-outs on a background of this same pale blue.
    for (double x : {10.0, 150.0}) {
        fill(cr, Circle(x, 74, 6), hex(0xE3F2FD));
    }
}

void phone(cairo_t* cr, double cx, double cy, double h,
           const std::function<void(double, double, double, double)>& screen) {
    // The width follows from the height: h 100 gives w 52 and, with a border of 4 at the sides and
    // 8 above and below, a screen of 44 x 84.
    double w = h * 0.52;
    shadow(cr, RoundRect(cx - w / 2, cy - h / 2, w, h, w * 0.18), 2, 4, 0.18);
    fill(cr, RoundRect(cx - w / 2, cy - h / 2, w, h, w * 0.18), hex(0x263238));
    double sx = cx - w / 2 + 4, sy = cy - h / 2 + 8, sw = w - 8, sh = h - 16;
    fill(cr, RoundRect(sx, sy, sw, sh, 4), WHITE);
    cairo_save(cr);
    // Clearing the path keeps leftovers of earlier drawing out of the clip. The restore after the
    // callback removes the clip and any state the callback changed. The callback must not be
    // empty, since calling an empty std::function throws.
    cairo_new_path(cr);
    roundRect(cr, sx, sy, sw, sh, 4);
    cairo_clip(cr);
    screen(sx, sy, sw, sh);
    cairo_restore(cr);
}

void windowView(cairo_t* cr, double x, double y, double w, double h, const std::function<void()>& view) {
    cairo_save(cr);
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h, 6);
    cairo_clip(cr);
    // The clip is set before the origin moves, because its rectangle is given in the caller's
    // coordinates. The view then paints from 0, 0 to w, h.
    cairo_translate(cr, x, y);
    view();
    cairo_restore(cr);
    // The frame comes after the restore, so the clip does not cut off the outer half of its
    // stroke. That half is 2.5 wide, and the thin line below follows its outer edge.
    stroke(cr, RoundRect(x, y, w, h, 6), hex(0xF5F5F5), 5);
    stroke(cr, RoundRect(x - 2.5, y - 2.5, w + 5, h + 5, 7), hex(0xBCAAA4), 1.5);
}

void seaView(double w, double h, cairo_t* cr) {
    sky(cr, w, h, hex(0x73ACFF), hex(0xCFE6FF));
    // The sea runs from 0.55 h for 0.25 h and so ends at 0.8 h, where the beach begins; changing
    // one share means adjusting the other.
    sea(cr, w, h * 0.55, h * 0.25);
    beach(cr, w, h * 0.8, h * 0.2);
}

void skewer(cairo_t* cr, double x0, double y0, double x1, double y1) {
    stroke(cr, Line(x0, y0, x1, y1), hex(0xC98B55), 3);
}

void clockFace(cairo_t* cr) {
    shadow(cr, Circle(80, 60, 48));
    fill(cr, Circle(80, 60, 48), hex(palette::WOOD));
    fill(cr, Circle(80, 60, 40), WHITE);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Every third mark is larger, which gives the 12, 3, 6 and 9 positions. The marks start at
        // 3 o'clock, and no hands are drawn here.
        fill(cr, Circle(80 + std::cos(a) * 33, 60 + std::sin(a) * 33, i % 3 ? 1.8 : 3), INK);
    }
}

// x is the foot of the leftmost curl, not the middle; the others rise at x + 20 and x + 40, each
// 26 high.
void steam(cairo_t* cr, double x, double y) {
    for (int i = 0; i < 3; ++i) {
        stroke(cr,
               Outline{MoveTo(x + i * 20, y),
                       CurveTo(x - 6 + i * 20, y - 10, x + 6 + i * 20, y - 16, x + i * 20, y - 26)},
               hex(0xFFFFFF, 0.8), 3);
    }
}

void receiptPaper(cairo_t* cr) {
    // The torn lower edge: a zigzag of eight teeth.
    Outline paper{MoveTo(44, 8), LineTo(116, 8), LineTo(116, 104)};
    for (int i = 0; i < 8; ++i) {
        // Eight teeth of 9 cover the width of 72 exactly, from x 116 back to 44, so closing the
        // path draws a vertical left edge.
        paper.add(LineTo(116 - i * 9 - 4.5, 112)).add(LineTo(116 - (i + 1) * 9, 104));
    }
    fill(cr, paper.add(Close()), WHITE);
    stroke(cr, Rect(44, 8, 72, 96), hex(0xE0E0E0), 1.5);
}

void receipt(cairo_t* cr) {
    receiptPaper(cr);
    for (int i = 0; i < 4; ++i) {
        fill(cr, RoundRect(52, 20 + i * 12, 40 - (i % 2) * 10, 5, 2), hex(0xBDBDBD));
    }
    text(cr, "30,000원", 80, 88, label(14, hex(0xE8503A)));
}

void car(cairo_t* cr) {
    fill(cr, RoundRect(10, 50, 120, 36, 14), WHITE);
    fill(cr, Outline{MoveTo(34, 52), CurveTo(42, 26, 98, 26, 108, 52), Close()}, WHITE);
    stroke(cr, RoundRect(10, 50, 120, 36, 14), hex(0xB0BEC5), 2);
    // Both windows are parts of one outline, and the gap between x 68 and 74 leaves the body
    // colour visible as the pillar.
    fill(cr,
         Outline{MoveTo(42, 50), CurveTo(48, 34, 68, 34, 68, 34), LineTo(68, 50), Close(), MoveTo(74, 50),
                 LineTo(74, 34), CurveTo(92, 34, 98, 42, 100, 50), Close()},
         hex(0x90CAF9));
    for (double x : {36.0, 104.0}) {
        fill(cr, Circle(x, 86, 12), hex(0x263238));
        fill(cr, Circle(x, 86, 5), hex(0xB0BEC5));
    }
    fill(cr, RoundRect(128, 84, 22, 30, 6), hex(0x37474F));
    fill(cr, Circle(139, 80, 7), hex(0x9E9E9E));
    fill(cr, Circle(139, 80, 3), WHITE);
}

void roomKey(cairo_t* cr) {
    paperCard(cr, 24, 28, 80, 70, hex(0xFFF3E0));
    cairo_save(cr);
    // The key card is drawn around its own centre, so the turn of 0.25 radians, about 14 degrees,
    // tilts it in place over the paper sleeve.
    cairo_translate(cr, 92, 56);
    cairo_rotate(cr, 0.25);
    fill(cr, RoundRect(-34, -22, 68, 44, 6), hex(palette::KEY_DARK));
    fill(cr, Rect(-34, 6, 68, 6), hex(0x263238));
    fill(cr, Circle(-20, -10, 5), hex(palette::GOLD));
    cairo_restore(cr);
}

void planeIcon(cairo_t* cr, double cx, double cy, double size, Rgba c) {
    const double s = size / 2;
    // Everything is measured from the half size s: at size 40 the body reaches 20 up and down and
    // the wings 19 to each side. The parts share one fill, so a translucent colour does not darken
    // where they overlap.
    fill(cr,
         Outline{RoundRect(cx - s * 0.12, cy - s, s * 0.24, s * 2, s * 0.12),
                 Polygon{cx - s * 0.1, cy - s * 0.25, cx - s * 0.95, cy + s * 0.2, cx - s * 0.95,
                         cy + s * 0.35, cx - s * 0.1, cy + s * 0.1},
                 Polygon{cx + s * 0.1, cy - s * 0.25, cx + s * 0.95, cy + s * 0.2, cx + s * 0.95,
                         cy + s * 0.35, cx + s * 0.1, cy + s * 0.1},
                 Polygon{cx - s * 0.08, cy + s * 0.6, cx - s * 0.45, cy + s * 0.85, cx - s * 0.45,
                         cy + s * 0.95, cx + s * 0.45, cy + s * 0.95, cx + s * 0.45, cy + s * 0.85,
                         cx + s * 0.08, cy + s * 0.6}},
         c);
}

} // namespace art
