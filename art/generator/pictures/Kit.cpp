/*
 * Draws the reusable scenery, food and people that pictures are assembled from, using cairo, and
 * adds picture records to a registry. Each drawing routine turns a position and a size into
 * proportional coordinates and hands path callbacks to fill or stroke helpers, painting from back
 * to front so that later shapes hide the joints of earlier ones. Y grows downwards, so heights are
 * subtracted from a ground line. Variation comes from a small seeded generator, which makes the
 * order of its rolls part of the picture. Larger routines reuse smaller ones: place scenes combine
 * hills, trees and landmarks, and figures wrap a face between two hair passes. The vignette pair
 * must enclose whatever is drawn inside the circle, because the first call leaves a clip open that
 * the second one removes.
 */
#include "art/generator/pictures/Kit.h"

#include <cmath>
#include <vector>

namespace art {

namespace {

// Small deterministic noise so scenes vary without changing between builds.
struct Dice {
    // Holds the whole generator state, so two instances with the same seed give the same sequence.
    // An extra roll, or two rolls swapped, changes each value drawn after it.
    unsigned state;
    // The multiplication spreads neighbouring seeds far apart before the first roll. Casting to
    // unsigned first makes negative seeds and overflow well defined, because unsigned arithmetic
    // wraps.
    explicit Dice(int seed)
        : state(static_cast<unsigned>(seed) * 2654435761u + 12345u) {}
    // Returns a value from 0 to 1 with both ends included: the 16 bits taken can be 0xFFFF, and
    // 65535 / 65535.0 is exactly 1. Code that turns a roll into an array index must therefore
    // scale by slightly less than the array length.
    double next() {
        state = state * 1664525u + 1013904223u;
        // Skips the lowest eight bits, since the low bits of this kind of generator repeat after
        // short cycles.
        return ((state >> 8) & 0xFFFF) / 65535.0;
    }
};

const Rgba WHITE = hex(0xFFFFFF);

} // namespace

// Copies the description into a new record and hands it to the registry, returning the reference
// the registry gives back so that the caller can go on adjusting the entry. Nothing is drawn here;
// the draw function is just stored.
Picture& addPicture(Registry& registry, const std::string& recipe, const std::string& name, double w,
                    double h, const std::string& folder, const std::string& atlas, DrawFunction draw,
                    Trim trim) {
    Picture p;
    p.name = name;
    p.folder = folder;
    p.atlas = atlas;
    p.width = w;
    p.height = h;
    // The callable is moved because it may own captured data, and the by-value parameter is not
    // needed again.
    p.draw = std::move(draw);
    p.trim = trim;
    p.recipe = recipe;
    return registry.add(std::move(p));
}

void sky(cairo_t* cr, double w, double h, Rgba top, Rgba bottom) {
    fillVertical(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 0, w, h); }, top, bottom, 0, h);
}

// Builds one closed silhouette from left to right. Valley points lie between baseY - amplitude and
// baseY, and each hump rises from one valley to the next, so the same seed and size give the same
// skyline.
void hills(cairo_t* cr, double w, double baseY, double amplitude, double bottom, Rgba c, int seed) {
    Dice dice(seed);
    fill(
        cr,
        [&](cairo_t* p) {
            // Starting two units left of the picture and ending two units right of it keeps the
            // slanted or antialiased side edges out of view.
            cairo_move_to(p, -2, bottom);
            // Gives 3 or 4 humps, or 5 in the rare case that the roll is exactly 1. The roll
            // happens inside the path callback, so running the callback again would continue the
            // sequence and give another outline.
            int bumps = 3 + static_cast<int>(dice.next() * 2);
            // The step covers w plus both two-unit margins, so the last hump ends exactly at w +
            // 2, where the closing edge goes down.
            double step = (w + 4) / bumps;
            double y = baseY - amplitude * dice.next();
            cairo_line_to(p, -2, y);
            for (int i = 0; i < bumps; ++i) {
                double x0 = -2 + i * step;
                double ny = baseY - amplitude * dice.next();
                // Both control points share this height, at least 0.4 amplitude above the higher
                // valley, so each section bulges upwards. With both valleys at baseY - amplitude
                // and a roll of 1, the control height is baseY - 2 * amplitude and the curve tops
                // out at baseY - 1.75 * amplitude, since a cubic covers three quarters of the way
                // to level controls.
                double peak = std::min(y, ny) - amplitude * (0.4 + dice.next() * 0.6);
                cairo_curve_to(p, x0 + step * 0.3, peak, x0 + step * 0.7, peak, x0 + step, ny);
                // The end of this hump becomes the start of the next, which keeps the ridge
                // continuous.
                y = ny;
            }
            cairo_line_to(p, w + 2, bottom);
            cairo_close_path(p);
        },
        c);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    // The translucent halo goes first, so that the opaque disc covers its middle and only the ring
    // from r to 1.5r shows.
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r * 1.5); }, hex(0xFFF3B0, 0.35));
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, hex(0xFFE27A));
}

// Paints the same cloud outline twice. The bluish copy sits 6% of the height lower and shows as a
// rim under the white one; with alpha below 1 it also tints the white from behind.
void softCloud(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    fill(
        cr, [&](cairo_t* p) { cloud(p, x, y + h * 0.06, w, h); }, hex(0xD6E9FF, alpha * 0.8));
    fill(
        cr, [&](cairo_t* p) { cloud(p, x, y, w, h); }, hex(0xFFFFFF, alpha));
}

// Here x is the middle of the trunk, not a left edge. The crown is centred 0.72 size above the
// ground with radius 0.36 size, so it reaches from 0.36 to 1.08 size: it covers the top of the
// trunk, and the tree stands slightly taller than size.
void roundTree(cairo_t* cr, double x, double groundY, double size, Rgba leaves) {
    fill(
        cr,
        [&](cairo_t* p) { roundRect(p, x - size * 0.07, groundY - size * 0.5, size * 0.14, size * 0.5, 2); },
        hex(0x8A5A3B));
    fill(
        cr, [&](cairo_t* p) { circle(p, x, groundY - size * 0.72, size * 0.36); }, leaves);
    fill(
        cr, [&](cairo_t* p) { circle(p, x - size * 0.1, groundY - size * 0.82, size * 0.16); },
        shade(leaves, 0.15));
}

void pineTree(cairo_t* cr, double x, double groundY, double size) {
    Rgba green = hex(0x3E9B5A);
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_rectangle(p, x - size * 0.05, groundY - size * 0.3, size * 0.1, size * 0.3);
        },
        hex(0x7A4E31));
    // Tiers are painted from top to bottom, each wider than the last. Their tips are at 1.0, 0.78
    // and 0.56 of the height and their bases at 0.64, 0.42 and 0.20, so each tip overlaps the tier
    // above and the trunk, 0.3 high, disappears into the lowest tier.
    for (int i = 0; i < 3; ++i) {
        double top = groundY - size * (1.0 - i * 0.22);
        double half = size * (0.2 + i * 0.08);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {x, top, x + half, top + size * 0.36, x - half, top + size * 0.36});
            },
            shade(green, i * 0.05));
    }
}

void tangerineTree(cairo_t* cr, double x, double groundY, double size) {
    roundTree(cr, x, groundY, size, hex(0x4E9F3D));
    // The seed comes from the position, so trees in different places usually carry different fruit
    // patterns while redrawing one in the same place repeats it. The cast drops the fraction: x =
    // 32.1 gives 224.
    Dice dice(static_cast<int>(x * 7));
    for (int i = 0; i < 7; ++i) {
        // Fruit centres stay within 0.26 size of the crown's centre. Adding the fruit radius of
        // 0.055 gives 0.315, inside the crown's 0.36, so no fruit hangs in the air.
        double a = dice.next() * 2 * M_PI, d = dice.next() * size * 0.26;
        double fx = x + std::cos(a) * d, fy = groundY - size * 0.72 + std::sin(a) * d;
        fill(
            cr, [&](cairo_t* p) { circle(p, fx, fy, size * 0.055); }, hex(0xFF9A1F));
    }
}

void cherryTree(cairo_t* cr, double x, double groundY, double size) {
    roundTree(cr, x, groundY, size, hex(0xF7B8C8));
    // The second blossom tone stays within the crown: its centre is about 0.134 size from the
    // crown's centre and its radius is 0.14, together 0.274 against 0.36.
    fill(
        cr, [&](cairo_t* p) { circle(p, x + size * 0.12, groundY - size * 0.66, size * 0.14); },
        hex(0xFBD3DD));
}

// Here x is the left edge and groundY the foot of the wall. The wall and its side strip come
// before the windows, because the last window column can overlap the strip. The seed decides which
// windows take the other shade.
void building(cairo_t* cr, double x, double groundY, double w, double h, Rgba wall, Rgba window, int seed) {
    Dice dice(seed);
    fill(
        cr, [&](cairo_t* p) { topRoundRect(p, x, groundY - h, w, h, 3); }, wall);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x + w * 0.82, groundY - h, w * 0.18, h); },
        shade(wall, -0.08));
    // Window spacing follows the width but not below 6 units, which keeps the loops advancing and
    // stops narrow buildings from getting specks. For w = 45 a cell is 10, and columns start 4.5,
    // 14.5, 24.5 and 34.5 from the left edge.
    double cell = std::max(6.0, w / 4.5);
    // The upper bounds allow for the size of a window: a pane 0.55 cell high that starts more than
    // 0.8 cell above the ground ends at least a quarter cell above it. Walls too small for one
    // pane simply get none.
    for (double wy = groundY - h + cell * 0.6; wy < groundY - cell * 0.8; wy += cell) {
        for (double wx = x + cell * 0.45; wx < x + w - cell * 0.7; wx += cell) {
            // Rolled once per window in row order, so changing the size of the grid also changes
            // the pattern. About three windows in four take the plain colour.
            bool lit = dice.next() > 0.25;
            fill(
                cr, [&](cairo_t* p) { roundRect(p, wx, wy, cell * 0.5, cell * 0.55, 1.2); },
                lit ? window : shade(window, -0.15));
        }
    }
}

// The front is laid out from the left edge x. The awning line at 0.62 of the height separates the
// sign above from the window and door below.
void shopFront(cairo_t* cr, double x, double groundY, double w, double h, Rgba wall, Rgba awning, Rgba sign) {
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x, groundY - h, w, h); }, wall);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x + w * 0.12, groundY - h + h * 0.08, w * 0.76, h * 0.16, 3); },
        sign);
    // Striped awning.
    double ay = groundY - h * 0.62;
    int stripes = 6;
    // Each stripe is a rectangle plus a half disc of the same colour. In cairo an arc from 0 to pi
    // runs through the lower side, because y points down, so the half discs hang as scallops. Even
    // stripes take the awning colour and odd ones are white.
    for (int i = 0; i < stripes; ++i) {
        double sx = x + i * w / stripes;
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, sx, ay, w / stripes, h * 0.1); },
            i % 2 ? WHITE : awning);
        fill(
            cr,
            [&](cairo_t* p) { cairo_arc(p, sx + w / stripes / 2, ay + h * 0.1, w / stripes / 2, 0, M_PI); },
            i % 2 ? WHITE : awning);
    }
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x + w * 0.1, ay + h * 0.2, w * 0.5, h * 0.4, 2); }, hex(0xBFE6F5));
    // The door meets the ground exactly: its top is 0.62h - 0.2h = 0.42h above the ground, and it
    // is 0.42h high. The window before it stops 0.02h short, which leaves a sill.
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x + w * 0.66, ay + h * 0.2, w * 0.24, h * 0.42, 2); },
        shade(wall, -0.3));
}

// Here y is the top of the roof slope and w the distance between the eave tips. The ridge cap
// rises another 0.12h above y, so callers who align y with a total height get slightly more than
// that.
void hanokRoof(cairo_t* cr, double cx, double y, double w, double h, Rgba roof) {
    // The eaves curve up at both ends: the one shape that makes a roof read as Korean.
    auto shape = [&](cairo_t* p) {
        double half = w / 2;
        // The outline starts at the left tip, 0.55h down, dips to the full h near the middle and
        // rises again at the right tip. The difference of 0.45h is the upward curl. The right half
        // mirrors the left, so change both together.
        cairo_move_to(p, cx - half, y + h * 0.55);
        cairo_curve_to(p, cx - half * 0.7, y + h * 0.95, cx - half * 0.4, y + h * 0.85, cx - half * 0.3,
                       y + h);
        cairo_line_to(p, cx + half * 0.3, y + h);
        cairo_curve_to(p, cx + half * 0.4, y + h * 0.85, cx + half * 0.7, y + h * 0.95, cx + half,
                       y + h * 0.55);
        cairo_curve_to(p, cx + half * 0.75, y + h * 0.45, cx + half * 0.55, y + h * 0.2, cx + half * 0.45, y);
        cairo_line_to(p, cx - half * 0.45, y);
        cairo_curve_to(p, cx - half * 0.55, y + h * 0.2, cx - half * 0.75, y + h * 0.45, cx - half,
                       y + h * 0.55);
        cairo_close_path(p);
    };
    fill(cr, shape, roof);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - w * 0.24, y - h * 0.12, w * 0.48, h * 0.2, h * 0.08); },
        shade(roof, -0.2));
    // Seven tile lines run from -0.225w to +0.225w around the centre, 0.075w apart. Each foot
    // moves outwards by 15% of its offset, so the lines fan out with the slope while the middle
    // one, at i = 4, stays vertical.
    for (int i = 1; i < 8; ++i) {
        double lx = cx - w * 0.3 + i * w * 0.6 / 8;
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, lx, y + h * 0.15);
                cairo_line_to(p, lx + (lx - cx) * 0.15, y + h * 0.9);
            },
            shade(roof, -0.12), std::max(0.6, w * 0.006));
    }
}

void hanok(cairo_t* cr, double cx, double groundY, double w, double h, Rgba roof) {
    double wallTop = groundY - h * 0.55;
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.38, groundY - h * 0.12, w * 0.76, h * 0.12); },
        hex(0xB9B2A6));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.34, wallTop, w * 0.68, h * 0.45); },
        hex(0xF5EBD8));
    // Dividing by 3 puts four posts at the two wall ends and at the thirds between them. Each is
    // centred on its position, so the outer ones stick out by 0.015w.
    for (int i = 0; i < 4; ++i) {
        double px = cx - w * 0.34 + i * w * 0.68 / 3;
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, px - w * 0.015, wallTop, w * 0.03, h * 0.45); },
            hex(0x8A5A3B));
    }
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.1, wallTop + h * 0.1, w * 0.2, h * 0.3); },
        hex(0xE9D3A8));
    // The roof comes last because its lower edge, 0.52h above the ground in the middle, has to
    // cover the wall top at 0.55h.
    hanokRoof(cr, cx, groundY - h, w, h * 0.48, roof);
}

// The height follows from the width, so the proportions stay fixed: w = 100 gives h = 62.
void palaceGate(cairo_t* cr, double cx, double groundY, double w) {
    double h = w * 0.62;
    Rgba stone = hex(0xC9C0B0);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.42, groundY - h * 0.38, w * 0.84, h * 0.38); },
        stone);
    // Three openings, with the middle one wider. Each goes up one side, over the top with an arc
    // from pi to 2 pi, and down the other. The middle top is at 0.2h + 0.13w, about 0.254w,
    // slightly above the stone base at 0.236w; the red storey painted next covers that tip, so it
    // must come later.
    for (int i = -1; i <= 1; ++i) {
        double ax = cx + i * w * 0.22, aw = (i == 0 ? 0.13 : 0.1) * w;
        fill(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, ax - aw, groundY);
                cairo_line_to(p, ax - aw, groundY - h * 0.2);
                cairo_arc(p, ax, groundY - h * 0.2, aw, M_PI, 2 * M_PI);
                cairo_line_to(p, ax + aw, groundY);
                cairo_close_path(p);
            },
            hex(0x5A4A3F));
    }
    // Red pillars and green-blue dancheong beams under a two-tier roof.
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.3, groundY - h * 0.58, w * 0.6, h * 0.2); },
        hex(0xB8433A));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.32, groundY - h * 0.62, w * 0.64, h * 0.05); },
        hex(0x3F9C8F));
    // The tiers are built upwards. The upper storey starts 0.76h above the ground, below the top
    // of this lower roof at 0.78h, and the second roof then covers the top of that storey.
    hanokRoof(cr, cx, groundY - h * 0.78, w * 0.9, h * 0.2, hex(0x4E5A63));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w * 0.2, groundY - h * 0.86, w * 0.4, h * 0.1); },
        hex(0xB8433A));
    hanokRoof(cr, cx, groundY - h, w * 0.62, h * 0.18, hex(0x4E5A63));
}

// The mound is a whole ellipse centred on the ground line, so its lower half lies below groundY.
// Callers should paint the ground afterwards, as the Seoul scene does.
void seoulTower(cairo_t* cr, double cx, double groundY, double h) {
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, groundY, h * 0.5, h * 0.16); }, hex(0x5FAE4E));
    // The shaft starts 0.1h up, inside the mound that is 0.16h high at its centre, and tapers from
    // 0.06h to 0.036h in width. It ends inside the round platform, which spans 0.7h to 0.8h.
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - h * 0.03, groundY - h * 0.1, cx + h * 0.03, groundY - h * 0.1, cx + h * 0.018,
                        groundY - h * 0.72, cx - h * 0.018, groundY - h * 0.72});
        },
        hex(0xF2F2F2));
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - h * 0.09, groundY - h * 0.8, h * 0.18, h * 0.1, h * 0.03); },
        hex(0xE8E8EE));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.09, groundY - h * 0.76, h * 0.18, h * 0.025); },
        hex(0x54A6BB));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.008, groundY - h, h * 0.016, h * 0.2); },
        hex(0xDDDDDD));
    fill(
        cr, [&](cairo_t* p) { circle(p, cx, groundY - h, h * 0.014); }, hex(0xF06A00));
}

void cheomseongdae(cairo_t* cr, double cx, double groundY, double h) {
    Rgba stone = hex(0xD9C7A3);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.32, groundY - h * 0.07, h * 0.64, h * 0.07); },
        shade(stone, -0.1));
    // The outline is kept as a callable because it is needed twice: once to fill the body and once
    // as the clip for the stone courses. Sharing it keeps both edges identical.
    auto body = [&](cairo_t* p) {
        cairo_move_to(p, cx - h * 0.26, groundY - h * 0.07);
        cairo_curve_to(p, cx - h * 0.24, groundY - h * 0.5, cx - h * 0.12, groundY - h * 0.7, cx - h * 0.13,
                       groundY - h * 0.86);
        cairo_line_to(p, cx + h * 0.13, groundY - h * 0.86);
        cairo_curve_to(p, cx + h * 0.12, groundY - h * 0.7, cx + h * 0.24, groundY - h * 0.5, cx + h * 0.26,
                       groundY - h * 0.07);
        cairo_close_path(p);
    };
    fill(cr, body, stone);
    // The course lines reach 0.3h to each side, wider than the body, and the clip cuts them to its
    // curved flanks. Save and restore confine the clip to these lines; without them the door and
    // the top slabs would be cut off too.
    cairo_save(cr);
    // Drops any path still current, so that the clip consists of the body alone.
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    // Thirteen courses, 0.057h apart. The last is at 0.07h + 13 * 0.057h = 0.811h, just below the
    // body's top at 0.86h.
    for (int i = 1; i < 14; ++i) {
        double ly = groundY - h * 0.07 - i * h * 0.057;
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, cx - h * 0.3, ly);
                cairo_line_to(p, cx + h * 0.3, ly);
            },
            shade(stone, -0.15), std::max(0.5, h * 0.008));
    }
    cairo_restore(cr);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.05, groundY - h * 0.5, h * 0.1, h * 0.1); },
        hex(0x4A3B30));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.17, groundY - h, h * 0.34, h * 0.06); },
        shade(stone, -0.08));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.17, groundY - h * 0.92, h * 0.34, h * 0.06); },
        shade(stone, -0.08));
}

void stonePagoda(cairo_t* cr, double cx, double groundY, double h) {
    Rgba stone = hex(0xC4BCB0);
    // A cursor for the top of what has been stacked so far. It moves up after each part is
    // painted, so the order of the fills and the subtractions is what keeps the parts touching.
    double y = groundY;
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.3, y - h * 0.12, h * 0.6, h * 0.12); }, stone);
    y -= h * 0.12;
    // Each storey is a block and a wider roof slab, both shrinking upwards: blocks are 0.20h,
    // 0.16h and 0.12h wide and roofs 0.44h, 0.36h and 0.28h. With the base, the stack reaches
    // 0.12h + 0.39h + 0.15h = 0.66h.
    for (int i = 0; i < 3; ++i) {
        double bw = h * (0.2 - i * 0.04), bh = h * (0.16 - i * 0.03);
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, cx - bw / 2, y - bh, bw, bh); }, shade(stone, 0.08));
        y -= bh;
        double rw = h * (0.44 - i * 0.08);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - rw / 2, y, cx + rw / 2, y, cx + rw * 0.4, y - h * 0.05, cx - rw * 0.4,
                            y - h * 0.05});
            },
            shade(stone, -0.1));
        y -= h * 0.05;
    }
    fill(
        cr,
        [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.015, groundY - h, h * 0.03, groundY - h - y + 1); },
        shade(stone, -0.2));
}

void tombMound(cairo_t* cr, double cx, double groundY, double w, double h) {
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx - w / 2, groundY);
            // The controls are set above the wanted height because the curve covers only three
            // quarters of the distance to them: 0.75 * 1.3h = 0.975h, so the mound is close to h
            // high.
            cairo_curve_to(p, cx - w * 0.35, groundY - h * 1.3, cx + w * 0.35, groundY - h * 1.3, cx + w / 2,
                           groundY);
            cairo_close_path(p);
        },
        hex(0x6DB34A));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - w * 0.12, groundY - h * 0.7, w * 0.16, h * 0.12); },
        hex(0x8CCB5E));
}

// Towers stand at 30% and 70% of the span. Cable, hangers, towers and deck are painted in that
// order, so the towers cover the cable's peaks and the deck crosses in front of the towers.
void suspensionBridge(cairo_t* cr, double x0, double x1, double deckY, double towerH, Rgba c) {
    double span = x1 - x0;
    double t1 = x0 + span * 0.3, t2 = x0 + span * 0.7;
    double lineWidth = std::max(0.8, towerH * 0.035);
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, x0, deckY - towerH * 0.15);
            // Three curves share end points at the tower tops. The side sections put their
            // tower-end control on the tower top itself, and the middle one sags to 0.25 * 1 +
            // 0.75 * 0.2 = 0.4 of the tower height above the deck.
            cairo_curve_to(p, x0 + span * 0.15, deckY - towerH * 0.3, t1, deckY - towerH, t1, deckY - towerH);
            cairo_curve_to(p, t1 + span * 0.1, deckY - towerH * 0.2, t2 - span * 0.1, deckY - towerH * 0.2,
                           t2, deckY - towerH);
            cairo_curve_to(p, t2, deckY - towerH, x1 - span * 0.15, deckY - towerH * 0.3, x1,
                           deckY - towerH * 0.15);
        },
        c, lineWidth);
    // Hangers have a fixed height of a quarter tower and do not follow the cable. They run from 5%
    // to 97% of the span in steps of 4%. If x1 is not greater than x0, the loop does not run.
    for (double x = x0 + span * 0.05; x < x1; x += span * 0.04) {
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, x, deckY);
                cairo_line_to(p, x, deckY - towerH * 0.25);
            },
            withAlpha(c, 0.5), lineWidth * 0.4);
    }
    // The towers reach from 1.05 tower heights above the deck line to 0.1 below it. The deck is
    // 0.09 thick, so their feet show just under it.
    for (double t : {t1, t2}) {
        fill(
            cr,
            [&](cairo_t* p) {
                roundRect(p, t - towerH * 0.05, deckY - towerH * 1.05, towerH * 0.1, towerH * 1.15,
                          towerH * 0.03);
            },
            c);
    }
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x0, deckY, span, towerH * 0.09); }, shade(c, -0.15));
}

// The hull sinks 0.05 size below waterY, and the cabin and funnel each overlap the part below them
// by 0.01 size to avoid seams. The right end reaches further, 0.55 against 0.5, which gives the
// ship its direction.
void ship(cairo_t* cr, double cx, double waterY, double size, Rgba hull) {
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - size * 0.5, waterY - size * 0.2, cx + size * 0.55, waterY - size * 0.2,
                        cx + size * 0.38, waterY + size * 0.05, cx - size * 0.38, waterY + size * 0.05});
        },
        hull);
    fill(
        cr,
        [&](cairo_t* p) { roundRect(p, cx - size * 0.3, waterY - size * 0.45, size * 0.5, size * 0.26, 2); },
        WHITE);
    for (int i = 0; i < 3; ++i) {
        fill(
            cr,
            [&](cairo_t* p) {
                circle(p, cx - size * 0.2 + i * size * 0.15, waterY - size * 0.32, size * 0.04);
            },
            hex(0x54A6BB));
    }
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_rectangle(p, cx + size * 0.02, waterY - size * 0.62, size * 0.1, size * 0.18);
        },
        hex(0xF06A00));
}

// The white tower narrows up to 0.75h, the lamp room fills 0.75h to 0.9h and the pointed roof ends
// at exactly h. The red bands start at 0.2h and 0.48h and are 0.1h high.
void lighthouse(cairo_t* cr, double cx, double groundY, double h) {
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - h * 0.12, groundY, cx + h * 0.12, groundY, cx + h * 0.08, groundY - h * 0.75,
                        cx - h * 0.08, groundY - h * 0.75});
        },
        WHITE);
    for (int i = 0; i < 2; ++i) {
        double y = groundY - h * (0.2 + i * 0.28);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - h * 0.115, y, cx + h * 0.115, y, cx + h * 0.11, y - h * 0.1, cx - h * 0.11,
                            y - h * 0.1});
            },
            hex(0xE8503A));
    }
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - h * 0.07, groundY - h * 0.9, h * 0.14, h * 0.15); },
        hex(0xFFE27A));
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {cx - h * 0.1, groundY - h * 0.9, cx + h * 0.1, groundY - h * 0.9, cx, groundY - h});
        },
        hex(0xE8503A));
}

void hallasan(cairo_t* cr, double cx, double baseY, double w, double h) {
    // Used for both the fill and the clip, so the snow edge matches the slopes. The flat top spans
    // 0.16w.
    auto mountain = [&](cairo_t* p) {
        cairo_move_to(p, cx - w / 2, baseY);
        cairo_curve_to(p, cx - w * 0.3, baseY - h * 0.4, cx - w * 0.18, baseY - h, cx - w * 0.08, baseY - h);
        cairo_line_to(p, cx + w * 0.08, baseY - h);
        cairo_curve_to(p, cx + w * 0.18, baseY - h, cx + w * 0.3, baseY - h * 0.4, cx + w / 2, baseY);
        cairo_close_path(p);
    };
    fill(cr, mountain, hex(0x5E9E6E));
    // Inside the clip, a plain rectangle over the top fifth becomes a snow cap with sloping sides.
    // The grey ellipse is centred on the summit line, so its upper half is cut away and the rest
    // looks like a dip in the rim. The restore afterwards frees later drawing.
    cairo_save(cr);
    cairo_new_path(cr);
    mountain(cr);
    cairo_clip(cr);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, cx - w / 2, baseY - h, w, h * 0.2); }, hex(0xF4F7FA));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, baseY - h, w * 0.06, h * 0.05); }, hex(0xC7D3DC));
    cairo_restore(cr);
}

// Body, head and hat overlap from bottom to top: the body ends at 0.62h, the head spans 0.52h to
// 0.92h and the hat 0.82h to h. Hat and features must follow the head, which would otherwise hide
// them.
void dolHareubang(cairo_t* cr, double cx, double groundY, double h) {
    Rgba basalt = hex(0x6B6E72);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - h * 0.2, groundY - h * 0.62, h * 0.4, h * 0.62, h * 0.12); },
        basalt);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, groundY - h * 0.72, h * 0.2, h * 0.2); }, basalt);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - h * 0.17, groundY - h * 1.0, h * 0.34, h * 0.18, h * 0.09); },
        shade(basalt, -0.15));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - h * 0.08, groundY - h * 0.76, h * 0.05, h * 0.035); },
        shade(basalt, -0.35));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx + h * 0.08, groundY - h * 0.76, h * 0.05, h * 0.035); },
        shade(basalt, -0.35));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, groundY - h * 0.67, h * 0.06, h * 0.06); }, shade(basalt, 0.1));
    // The hands overlap in the middle and sit at different heights: for side = -1 the top edge is
    // 0.38h above the ground, for side = 1 it is 0.46h.
    for (int side : {-1, 1}) {
        fill(
            cr,
            [&](cairo_t* p) {
                roundRect(p, cx + side * h * 0.05 - h * 0.07, groundY - h * 0.42 - side * h * 0.04, h * 0.14,
                          h * 0.06, h * 0.03);
            },
            shade(basalt, 0.12));
    }
    // Dotted texture of the volcanic stone.
    Dice dice(static_cast<int>(cx));
    for (int i = 0; i < 14; ++i) {
        fill(
            cr,
            [&](cairo_t* p) {
                circle(p, cx + (dice.next() - 0.5) * h * 0.32, groundY - dice.next() * h * 0.6, h * 0.012);
            },
            shade(basalt, -0.3));
    }
}

// Lays two rows of irregular stones from x0 towards x1. The height h also sets the step, so it
// must be above zero for the loop to advance. Stones are centred on their positions and the second
// row is shifted, so the wall runs a little past both ends.
void stoneWall(cairo_t* cr, double x0, double x1, double groundY, double h) {
    Dice dice(static_cast<int>(x0 + x1));
    for (double x = x0; x < x1; x += h * 0.55) {
        for (int row = 0; row < 2; ++row) {
            // Shifting the upper row by about half of the 0.55h step places its stones over the
            // joints of the lower row.
            double sx = x + (row ? h * 0.27 : 0);
            // The radius is rolled before the shade, so each stone uses two rolls. At 0.24h to
            // 0.30h, neighbours may leave a small gap or overlap, which gives the rough look.
            double r = h * (0.24 + dice.next() * 0.06);
            fill(
                cr, [&](cairo_t* p) { ellipse(p, sx, groundY - h * 0.25 - row * h * 0.45, r, r * 0.85); },
                shade(hex(0x4B4E54), dice.next() * 0.15));
        }
    }
}

// The posts and counter stand within the width w, while the awning overhangs it by 5% on each
// side. The awning comes after the goods and posts and so covers the post tops.
void marketStall(cairo_t* cr, double x, double groundY, double w, double h, Rgba awning, int seed) {
    Dice dice(seed);
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x + w * 0.06, groundY - h * 0.7, w * 0.04, h * 0.7); },
        hex(0x8A5A3B));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x + w * 0.9, groundY - h * 0.7, w * 0.04, h * 0.7); },
        hex(0x8A5A3B));
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x, groundY - h * 0.36, w, h * 0.36, 3); }, hex(0xC98B55));
    for (int i = 0; i < 5; ++i) {
        double gx = x + w * (0.14 + i * 0.18);
        Rgba goods[] = {hex(0xFF9A1F), hex(0xE8503A), hex(0x8CCB5E), hex(0xFFD54F), hex(0xB06AB3)};
        for (int k = 0; k < 3; ++k) {
            fill(
                cr, [&](cairo_t* p) { circle(p, gx + (k - 1) * w * 0.035, groundY - h * 0.4, w * 0.035); },
                goods[static_cast<int>(dice.next() * 4.99)]);
        }
    }
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, x - w * 0.05, groundY - h * 0.7);
            cairo_line_to(p, x + w * 0.1, groundY - h);
            cairo_line_to(p, x + w * 0.9, groundY - h);
            cairo_line_to(p, x + w * 1.05, groundY - h * 0.7);
            cairo_close_path(p);
        },
        awning);
    for (int i = 0; i < 6; ++i) {
        // Six scallops share the full awning width of 1.1w, so the last one ends at x - 0.05w +
        // 1.1w = x + 1.05w, the awning's right corner.
        double sx = x - w * 0.05 + i * w * 1.1 / 6;
        fill(
            cr,
            [&](cairo_t* p) { cairo_arc(p, sx + w * 1.1 / 12, groundY - h * 0.7, w * 1.1 / 12, 0, M_PI); },
            i % 2 ? WHITE : shade(awning, -0.1));
    }
}

// Fills the box from x and y with four terraces of houses. Each house takes its width, height and
// colour from the dice in that order, so adding a roll in the middle reshuffles the rest of the
// hillside.
void hillsideHouses(cairo_t* cr, double x, double y, double w, double h, int seed) {
    Dice dice(seed);
    Rgba colours[] = {hex(0xFFD54F), hex(0x7FAFEB), hex(0xF48FB1), hex(0x8CCB5E),
                      hex(0xFF9A5C), hex(0x80DEEA), hex(0xFFFFFF), hex(0xB39DDB)};
    int rows = 4;
    for (int r = 0; r < rows; ++r) {
        double rowY = y + r * h / rows;
        // Rows widen downwards and are centred: the top one is 0.6625w wide and the fourth is the
        // full w, which gives the slope its shape.
        double rowW = w * (0.55 + 0.45 * (r + 1) / rows);
        double left = x + (w - rowW) / 2;
        // Houses start every 0.09w and are 0.07w to 0.09w wide, so they touch at most. Stopping 6
        // units before the end avoids starting a house right at the edge, though the last one may
        // still extend past it.
        for (double hx = left; hx < left + rowW - 6; hx += w * 0.09) {
            double hw = w * (0.07 + dice.next() * 0.02), hh = h / rows * (0.7 + dice.next() * 0.3);
            // As with the market goods, 7.99 keeps a roll of exactly 1 on the eighth colour, index
            // 7.
            Rgba c = colours[static_cast<int>(dice.next() * 7.99)];
            // Subtracting the house height from the row's bottom edge lines up the feet on one
            // terrace while the roofs vary.
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, hx, rowY + h / rows - hh, hw, hh); }, c);
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, hx, rowY + h / rows - hh, hw, hh * 0.14); },
                shade(c, -0.2));
            fill(
                cr,
                [&](cairo_t* p) {
                    cairo_rectangle(p, hx + hw * 0.3, rowY + h / rows - hh * 0.6, hw * 0.3, hh * 0.28);
                },
                hex(0x5C8FB5));
        }
    }
}

void sea(cairo_t* cr, double w, double y, double h) {
    fillVertical(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, y, w, h); }, hex(palette::SEA), hex(palette::SEA_DARK), y,
        y + h);
    for (int row = 0; row < 3; ++row) {
        double wy = y + h * (0.25 + row * 0.25);
        // Wave marks have a fixed size of 12 units and repeat every 44, whatever the scale. Rows
        // begin at 0, 14 and 28, so the marks do not line up in columns.
        for (double wx = row * 14.0; wx < w; wx += 44) {
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, wx, wy);
                    cairo_curve_to(p, wx + 4, wy - 3, wx + 8, wy - 3, wx + 12, wy);
                },
                hex(0xFFFFFF, 0.55), 1.4);
        }
    }
}

// The sand fills the full width below a gently waved shoreline. The curve is written twice, once
// for the sand and once for the foam, and both copies must change together.
void beach(cairo_t* cr, double w, double y, double h) {
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, 0, y);
            cairo_curve_to(p, w * 0.3, y - h * 0.15, w * 0.7, y + h * 0.1, w, y - h * 0.05);
            cairo_line_to(p, w, y + h);
            cairo_line_to(p, 0, y + h);
            cairo_close_path(p);
        },
        hex(palette::SAND));
    // Follows the shoreline one unit lower, so that the line, 2 units wide, lies along the edge of
    // the sand without leaving a gap.
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, 0, y + 1);
            cairo_curve_to(p, w * 0.3, y - h * 0.15 + 1, w * 0.7, y + h * 0.1 + 1, w, y - h * 0.05 + 1);
        },
        hex(0xFFFFFF, 0.8), 2);
}

// Here cy is the height of the rim, not the middle. The belly goes down 0.75 * 0.9r = 0.675r, and
// the foot starts at 0.62r so that it joins the belly.
void bowl(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx - r, cy);
            cairo_curve_to(p, cx - r, cy + r * 0.9, cx + r, cy + r * 0.9, cx + r, cy);
            cairo_close_path(p);
        },
        c);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - r * 0.35, cy + r * 0.62, r * 0.7, r * 0.15, r * 0.05); },
        shade(c, -0.2));
}

// The rice ellipse is centred on the rim, so its upper half rises above the bowl and its lower
// half hides the straight edge. Toppings and egg follow on top of it.
void bibimbap(cairo_t* cr, double cx, double cy, double r) {
    bowl(cr, cx, cy, r, hex(0x3D3D3D));
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy, r, r * 0.28); }, hex(0xF8F4EA));
    Rgba toppings[] = {hex(0xE8503A), hex(0x6DB34A), hex(0xFF9A1F),
                       hex(0x8A5A3B), hex(0xFFD54F), hex(0x3E9B5A)};
    // Six toppings sit 60 degrees apart on a flattened ring, which gives the tilted view. Their
    // outer reach is 0.55r + 0.26r = 0.81r, within the rice. The loop count must match the array
    // length.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        fill(
            cr,
            [&](cairo_t* p) {
                ellipse(p, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.14, r * 0.26, r * 0.1);
            },
            toppings[i]);
    }
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy - r * 0.02, r * 0.22, r * 0.1); }, WHITE);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy - r * 0.03, r * 0.1, r * 0.06); }, hex(0xFFB300));
}

// Hangs downwards from topY: the cord ends at 0.2 size, just inside the body that spans 0.19 to
// 0.91. The two caps are painted last to cover the body's ends, and the whole lantern is 0.93 size
// long.
void lantern(cairo_t* cr, double cx, double topY, double size, Rgba c) {
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx, topY);
            cairo_line_to(p, cx, topY + size * 0.2);
        },
        hex(0x5A4A3F), size * 0.05);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, topY + size * 0.55, size * 0.32, size * 0.36); }, c);
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_rectangle(p, cx - size * 0.16, topY + size * 0.17, size * 0.32, size * 0.06);
        },
        hex(0x5A4A3F));
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_rectangle(p, cx - size * 0.16, topY + size * 0.87, size * 0.32, size * 0.06);
        },
        hex(0x5A4A3F));
}

// ---- People ----

void face(cairo_t* cr, double cx, double cy, double r, int skin, int expression) {
    // The remainder maps larger skin numbers onto three tones, for example 4 onto index 1. The
    // number must not be negative, because the remainder would then be negative too.
    Rgba skinColour = hex(palette::SKIN[skin % 3]);
    Rgba dark = hex(0x3A2A22);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy, r, r * 1.02); }, skinColour);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - r * 0.98, cy + r * 0.08, r * 0.16, r * 0.22); }, skinColour);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx + r * 0.98, cy + r * 0.08, r * 0.16, r * 0.22); }, skinColour);
    double eyeY = cy + r * 0.08, eyeDx = r * 0.38;
    for (int side : {-1, 1}) {
        double ex = cx + side * eyeDx;
        bool wink = expression == 4 && side == 1;
        if (wink || expression == 1) {
            // The arc from 1.1 pi to 1.9 pi passes through the top of its circle, so a closed eye
            // bends upwards.
            stroke(
                cr, [&](cairo_t* p) { cairo_arc(p, ex, eyeY + r * 0.05, r * 0.13, M_PI * 1.1, M_PI * 1.9); },
                dark, r * 0.07);
        } else {
            double eyeR = expression == 2 ? r * 0.17 : r * 0.14;
            fill(
                cr, [&](cairo_t* p) { ellipse(p, ex, eyeY, eyeR * 0.9, eyeR * 1.1); }, dark);
            fill(
                cr, [&](cairo_t* p) { circle(p, ex + eyeR * 0.3, eyeY - eyeR * 0.4, eyeR * 0.38); }, WHITE);
        }
        fill(
            cr, [&](cairo_t* p) { ellipse(p, cx + side * r * 0.6, cy + r * 0.38, r * 0.16, r * 0.09); },
            hex(0xFF8A80, 0.45));
    }
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy + r * 0.3, r * 0.07, r * 0.05); }, shade(skinColour, -0.15));
    if (expression == 2) {
        fill(
            cr, [&](cairo_t* p) { ellipse(p, cx, cy + r * 0.56, r * 0.11, r * 0.13); }, hex(0xA0433B));
    } else if (expression == 3) {
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, cx - r * 0.14, cy + r * 0.56);
                cairo_line_to(p, cx + r * 0.14, cy + r * 0.52);
            },
            hex(0xA0433B), r * 0.07);
    } else if (expression == 1) {
        fill(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, cx - r * 0.24, cy + r * 0.46);
                cairo_curve_to(p, cx - r * 0.2, cy + r * 0.78, cx + r * 0.2, cy + r * 0.78, cx + r * 0.24,
                               cy + r * 0.46);
                cairo_close_path(p);
            },
            hex(0xA0433B));
    } else {
        // From 0.2 pi to 0.8 pi the arc passes through the bottom of its circle, which makes the
        // smile. Its lowest point is 0.56r below the centre of the face.
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, cx, cy + r * 0.36, r * 0.2, M_PI * 0.2, M_PI * 0.8); },
            hex(0xA0433B), r * 0.07);
    }
}

// Called twice per head: with back set before the face is drawn and without it afterwards. The
// first pass paints just the hair that hangs behind, the second the fringe, shine and cap. Both
// calls need the same centre and radius, or the layers separate.
void hair(cairo_t* cr, double cx, double cy, double r, const Person& person, bool back) {
    Rgba c = person.hair;
    switch (person.hairStyle) {
    case HairStyle::Long:
        if (back) {
            fill(
                cr,
                [&](cairo_t* p) { roundRect(p, cx - r * 1.12, cy - r * 0.6, r * 2.24, r * 2.0, r * 0.8); },
                c);
        }
        break;
    case HairStyle::Ponytail:
        if (back) {
            fill(
                cr, [&](cairo_t* p) { ellipse(p, cx + r * 1.05, cy + r * 0.2, r * 0.32, r * 0.7); }, c);
        }
        break;
    case HairStyle::Bun:
        if (back) {
            fill(
                cr, [&](cairo_t* p) { circle(p, cx, cy - r * 1.02, r * 0.42); }, c);
        }
        break;
    case HairStyle::Bob:
        if (back) {
            fill(
                cr, [&](cairo_t* p) { roundRect(p, cx - r * 1.15, cy - r * 0.7, r * 2.3, r * 1.6, r * 0.7); },
                c);
        }
        break;
    case HairStyle::TwinTails:
        if (back) {
            for (int side : {-1, 1}) {
                fill(
                    cr,
                    [&](cairo_t* p) { ellipse(p, cx + side * r * 1.15, cy + r * 0.35, r * 0.28, r * 0.62); },
                    c);
            }
        }
        break;
    case HairStyle::Curly:
        if (back) {
            for (int i = 0; i < 9; ++i) {
                // Nine curls run from 0.9 pi to 2.1 pi, over the top of the head and slightly
                // below its middle on both sides.
                double a = M_PI * (0.9 + i * 0.15);
                fill(
                    cr,
                    [&](cairo_t* p) {
                        circle(p, cx + std::cos(a) * r * 1.05, cy + std::sin(a) * r * 1.0, r * 0.3);
                    },
                    c);
            }
        }
        break;
    // These styles have no hair behind the head, so the back pass draws nothing for them.
    case HairStyle::Short:
    case HairStyle::Spiky:
    case HairStyle::Parted:
    case HairStyle::Buzz:
    case HairStyle::Pixie:
        break;
    }
    if (back) {
        return;
    }
    // The cropped style has its own thinner cap of radius 1.04r and leaves here, so the fringe,
    // shine and headwear further down do not apply to it.
    if (person.hairStyle == HairStyle::Buzz) {
        fill(
            cr,
            [&](cairo_t* p) {
                cairo_new_sub_path(p);
                cairo_arc(p, cx, cy + r * 0.02, r * 1.04, M_PI * 1.05, M_PI * 1.95);
                cairo_curve_to(p, cx + r * 0.6, cy - r * 0.55, cx - r * 0.6, cy - r * 0.55, cx - r * 1.0,
                               cy - r * 0.28);
                cairo_close_path(p);
            },
            c);
        return;
    }
    // Front layer: a cap of hair over the forehead, shaped per style.
    fill(
        cr,
        [&](cairo_t* p) {
            // Starts a fresh subpath, so cairo does not draw a line from an earlier point to the
            // start of the arc.
            cairo_new_sub_path(p);
            // The arc goes over the skull from left to right, slightly wider than the face so that
            // no skin shows outside it. The two curves then return along the forehead from right
            // to left and form the hairline.
            cairo_arc(p, cx, cy - r * 0.05, r * 1.08, M_PI * 1.02, M_PI * 1.98);
            cairo_curve_to(p, cx + r * 0.9, cy - r * 0.3, cx + r * 0.3, cy - r * 0.55, cx - r * 0.05,
                           cy - r * 0.45);
            // These two styles sweep lower across the left side of the forehead and end at 0.1r
            // below the centre instead of 0.05r.
            if (person.hairStyle == HairStyle::Parted || person.hairStyle == HairStyle::Pixie) {
                cairo_curve_to(p, cx - r * 0.4, cy - r * 0.2, cx - r * 0.8, cy - r * 0.2, cx - r * 1.06,
                               cy + r * 0.1);
            } else {
                cairo_curve_to(p, cx - r * 0.5, cy - r * 0.35, cx - r * 0.9, cy - r * 0.25, cx - r * 1.06,
                               cy + r * 0.05);
            }
            cairo_close_path(p);
        },
        c);
    if (person.hairStyle == HairStyle::Spiky) {
        for (int i = 0; i < 5; ++i) {
            // Five spikes fan from 1.15 pi to 1.85 pi. The middle one, at i = 2, has the angle 1.5
            // pi and points straight up, with its tip 1.4r above the centre of the head.
            double a = M_PI * (1.15 + i * 0.175);
            // The base sits at 0.95r, inside the hair cap of radius 1.08r, so no gap opens at the
            // root. The n offsets are at right angles to the spike and give half its width.
            double bx = cx + std::cos(a) * r * 0.95, by = cy - r * 0.05 + std::sin(a) * r * 0.95;
            double tx = cx + std::cos(a) * r * 1.35, ty = cy - r * 0.05 + std::sin(a) * r * 1.35;
            double nx = -std::sin(a) * r * 0.22, ny = std::cos(a) * r * 0.22;
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {bx - nx, by - ny, tx, ty, bx + nx, by + ny});
                },
                c);
        }
    }
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx - r * 0.35, cy - r * 0.75, r * 0.3, r * 0.1); }, shade(c, 0.25));
    if (person.cap) {
        // An accessory with zero alpha counts as not set, and the headwear then falls back to a
        // default red. The peak extends to 1.3r on the right but only 0.2r on the left, so it
        // points to the picture's right.
        Rgba capColour = person.accessory.a > 0 ? person.accessory : hex(0xE8503A);
        fill(
            cr,
            [&](cairo_t* p) {
                cairo_new_sub_path(p);
                cairo_arc(p, cx, cy - r * 0.3, r * 1.05, M_PI, 2 * M_PI);
                cairo_close_path(p);
            },
            capColour);
        fill(
            cr, [&](cairo_t* p) { roundRect(p, cx - r * 0.2, cy - r * 0.38, r * 1.5, r * 0.2, r * 0.1); },
            shade(capColour, -0.15));
    }
}

// Paints a full figure standing on groundY, about h tall. Order matters: legs, back hair and arms
// come before the torso, which hides their upper ends, and face, outline and front hair follow. In
// the callbacks c is the cairo context, because p is the figure.
void person(cairo_t* cr, double cx, double groundY, double h, const Person& p) {
    Rgba skinColour = hex(palette::SKIN[p.skin % 3]);
    // The measures build on each other. For h = 100 the head radius is 20, its centre 79 above the
    // ground, the body's top 62 and the hip 26. The chin is at 58.6, so head and torso overlap.
    // Hair can rise above h: spikes reach about 107.
    double headR = h * 0.2;
    double headCy = groundY - h + headR * 1.05;
    double bodyTop = headCy + headR * 0.85;
    double hip = groundY - h * 0.26;
    double bodyW = h * 0.3;
    Rgba outline = withAlpha(hex(0x3A2A22), 0.55);
    double ow = std::max(0.6, h * 0.012);
    // Shadow on the ground.
    fill(
        cr, [&](cairo_t* c) { ellipse(c, cx, groundY, h * 0.2, h * 0.035); }, hex(0x000000, 0.15));
    if (!p.seated) {
        for (int side : {-1, 1}) {
            double lx = cx + side * h * 0.065;
            fillStroke(
                cr,
                [&](cairo_t* c) {
                    // Legs start 2 units above the hip and the torso ends 2 units below it, so the
                    // outlines cross under the torso and no gap appears at the waist.
                    roundRect(c, lx - h * 0.045, hip - 2, h * 0.09, groundY - hip - h * 0.02, h * 0.03);
                },
                p.skirt ? skinColour : p.bottom, outline, ow);
            fillStroke(
                cr,
                [&](cairo_t* c) {
                    ellipse(c, lx + side * h * 0.02, groundY - h * 0.02, h * 0.065, h * 0.032);
                },
                hex(0x4A3B35), outline, ow);
        }
    } else {
        // Seen from the front, a seated figure shows its lap as a block and its shins below it.
        for (int side : {-1, 1}) {
            double lx = cx + side * h * 0.07;
            fillStroke(
                cr,
                [&](cairo_t* c) {
                    roundRect(c, lx - h * 0.045, hip + h * 0.1, h * 0.09, groundY - hip - h * 0.12, h * 0.03);
                },
                p.bottom, outline, ow);
            fillStroke(
                cr,
                [&](cairo_t* c) {
                    ellipse(c, lx + side * h * 0.02, groundY - h * 0.02, h * 0.065, h * 0.032);
                },
                hex(0x4A3B35), outline, ow);
        }
        // The lap is painted after the shins and reaches from 0.04h above the hip to 0.12h below
        // it, covering their upper ends, which start at 0.1h.
        fillStroke(
            cr,
            [&](cairo_t* c) { roundRect(c, cx - h * 0.17, hip - h * 0.04, h * 0.34, h * 0.16, h * 0.06); },
            shade(p.bottom, 0.08), outline, ow);
    }
    // The back pass has to come before torso and face, so that long hair falls behind the
    // shoulders.
    hair(cr, cx, headCy, headR, p, true);
    // Arms behind the body, hands at the sides (or one raised to wave).
    for (int side : {-1, 1}) {
        // Only the arm on the picture's right can be raised. A raised arm also takes priority over
        // the seated position, so a seated figure can wave while the other hand stays on its lap.
        bool raised = p.waving && side == 1;
        double sx = cx + side * bodyW * 0.48;
        double hx = raised ? sx + h * 0.12 : sx + side * h * 0.04;
        double hy = raised ? bodyTop - h * 0.1 : hip - h * 0.02;
        if (p.seated && !raised) {
            // Seated hands rest on the lap.
            hx = cx + side * h * 0.1;
            hy = hip + h * 0.03;
        }
        stroke(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, sx, bodyTop + h * 0.05);
                cairo_line_to(c, hx, hy);
            },
            shade(p.top, -0.1), h * 0.085);
        fillStroke(
            cr, [&](cairo_t* c) { circle(c, hx, hy, h * 0.045); }, skinColour, outline, ow);
    }
    if (p.skirt) {
        fillStroke(
            cr,
            [&](cairo_t* c) {
                polygon(c, {cx - bodyW * 0.42, hip - h * 0.08, cx + bodyW * 0.42, hip - h * 0.08,
                            cx + bodyW * 0.62, hip + h * 0.09, cx - bodyW * 0.62, hip + h * 0.09});
            },
            p.bottom, outline, ow);
    }
    fillStroke(
        cr,
        [&](cairo_t* c) { roundRect(c, cx - bodyW / 2, bodyTop, bodyW, hip - bodyTop + 2, bodyW * 0.32); },
        p.top, outline, ow);
    fill(
        cr, [&](cairo_t* c) { ellipse(c, cx, bodyTop + h * 0.02, bodyW * 0.18, h * 0.025); }, skinColour);
    // The accessory colour has two uses: with a cap it colours the cap, otherwise it becomes a
    // strap across the chest. Alpha 0 means neither strap nor chosen cap colour.
    if (p.accessory.a > 0 && !p.cap) {
        stroke(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, cx - bodyW * 0.4, bodyTop + 2);
                cairo_line_to(c, cx + bodyW * 0.45, hip - 4);
            },
            p.accessory, h * 0.025);
    }
    // A waving figure gets the laughing expression, others the plain smile.
    face(cr, cx, headCy, headR, p.skin, p.waving ? 1 : 0);
    // The outline goes over the face but under the front hair, so that it stays visible along the
    // cheeks and is hidden at the forehead.
    stroke(
        cr, [&](cairo_t* c) { ellipse(c, cx, headCy, headR, headR * 1.02); }, outline, ow);
    hair(cr, cx, headCy, headR, p, false);
}

// A head and shoulders portrait with the same layering as the full figure. The chin, at about cy +
// 0.226 size, overlaps the shoulders that start at cy + 0.2 size. Pose settings such as waving or
// seated have no effect here.
void bust(cairo_t* cr, double cx, double cy, double size, const Person& p) {
    double r = size * 0.3;
    hair(cr, cx, cy - size * 0.08, r, p, true);
    fill(
        cr,
        [&](cairo_t* c) {
            topRoundRect(c, cx - size * 0.36, cy + size * 0.2, size * 0.72, size * 0.3, size * 0.2);
        },
        p.top);
    face(cr, cx, cy - size * 0.08, r, p.skin, 0);
    hair(cr, cx, cy - size * 0.08, r, p, false);
}

// Opens a round scene and must be matched by one vignetteEnd with the same centre and radius. The
// shadow is painted before the clip, since it falls outside the circle and would otherwise be cut
// away.
void vignetteBegin(cairo_t* cr, double cx, double cy, double r, Rgba skyTop, Rgba skyBottom) {
    shadow(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, 4, 8, 0.2);
    // This saved state stays open on return, so everything the caller draws next is limited to the
    // circle.
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    fillVertical(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, skyTop, skyBottom, cy - r, cy + r);
}

void vignetteEnd(cairo_t* cr, double cx, double cy, double r, Rgba ring) {
    // Undoes the matching save first, so the ring is not cut by the clip and later drawing is free
    // again.
    cairo_restore(cr);
    // A stroke lies half on each side of its path: radius 0.96r with width 0.08r covers 0.92r to
    // r, exactly the rim of the clipped scene. The thin line after it covers 0.90r to 0.92r and
    // joins the ring's inner edge.
    stroke(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r - r * 0.04); }, ring, r * 0.08);
    stroke(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r - r * 0.09); }, withAlpha(shade(ring, -0.2), 0.35),
        r * 0.02);
}

// Composes one place from the parts above, with groundY as the shared ground line. With withSky
// false the background is left to the caller, which suits a vignette that has already painted its
// own sky. Fixed seeds keep each skyline the same for a given size.
void placeScene(cairo_t* cr, Place place, double w, double h, double groundY, bool withSky) {
    if (withSky) {
        sky(cr, w, h, hex(0x73ACFF), hex(0xCFE6FF));
        softCloud(cr, w * 0.08, h * 0.12, w * 0.26, h * 0.12);
        softCloud(cr, w * 0.62, h * 0.2, w * 0.2, h * 0.09, 0.9);
    }
    switch (place) {
    case Place::Seoul:
        hills(cr, w, groundY - h * 0.2, h * 0.08, groundY, hex(0x9FD08A), 11);
        seoulTower(cr, w * 0.7, groundY, h * 0.7);
        building(cr, w * 0.05, groundY, w * 0.12, h * 0.32, hex(0xB3D4F5), hex(0xFFFFFF), 1);
        building(cr, w * 0.18, groundY, w * 0.1, h * 0.22, hex(0xFFE0B2), hex(0xFFFFFF), 2);
        hanok(cr, w * 0.42, groundY, w * 0.3, h * 0.3);
        // The ground is painted after the landmarks and covers what reaches below groundY, such as
        // the lower half of the tower's mound.
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, 0, groundY, w, h - groundY); }, hex(palette::GRASS));
        fill(
            cr,
            [&](cairo_t* p) {
                // The strip starts 10 units outside the picture on both sides, so its rounded
                // corners of 8 units stay out of view and it seems to run on.
                roundRect(p, -10, groundY + (h - groundY) * 0.35, w + 20, (h - groundY) * 0.3, 8);
            },
            hex(0x4FB3E8));
        break;
    case Place::Gyeongju:
        hills(cr, w, groundY - h * 0.22, h * 0.08, groundY, hex(0x9FD08A), 21);
        tombMound(cr, w * 0.2, groundY, w * 0.3, h * 0.2);
        tombMound(cr, w * 0.45, groundY, w * 0.22, h * 0.14);
        cheomseongdae(cr, w * 0.72, groundY, h * 0.46);
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, 0, groundY, w, h - groundY); }, hex(palette::GRASS));
        break;
    case Place::Jeonju:
        hills(cr, w, groundY - h * 0.22, h * 0.08, groundY, hex(0x9FD08A), 31);
        hanok(cr, w * 0.25, groundY, w * 0.36, h * 0.34);
        hanok(cr, w * 0.66, groundY, w * 0.42, h * 0.42, hex(0x4E5A63));
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, 0, groundY, w, h - groundY); }, hex(palette::GRASS));
        // The bowl belongs to the round vignettes; through a wide window it would look giant.
        if (h > w * 0.8) {
            bibimbap(cr, w * 0.5, groundY + (h - groundY) * 0.35, w * 0.12);
        }
        break;
    case Place::Busan:
        // The sea starts 0.2h above the ground line and is made deep enough to run under the
        // beach, which is painted last and forms the shore.
        sea(cr, w, groundY - h * 0.2, h);
        // The left end lies outside the picture, so the bridge seems to come in from beyond the
        // edge.
        suspensionBridge(cr, -w * 0.05, w * 0.75, groundY - h * 0.24, h * 0.3, hex(0xEDEDED));
        ship(cr, w * 0.84, groundY - h * 0.14, w * 0.16, hex(0x1E888C));
        beach(cr, w, groundY, h - groundY);
        break;
    case Place::Jeju:
        hallasan(cr, w * 0.5, groundY, w * 0.9, h * 0.45);
        tangerineTree(cr, w * 0.16, groundY, h * 0.3);
        tangerineTree(cr, w * 0.84, groundY, h * 0.26);
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, 0, groundY, w, h - groundY); }, hex(palette::GRASS));
        // The wall stands 30% of the way down the foreground and the statue 50%, so the statue is
        // nearer and has to be painted after it.
        stoneWall(cr, 0, w, groundY + (h - groundY) * 0.3, h * 0.07);
        dolHareubang(cr, w * 0.5, groundY + (h - groundY) * 0.5, h * 0.26);
        break;
    }
}

} // namespace art
