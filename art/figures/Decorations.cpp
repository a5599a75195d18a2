// The decoration items: each is drawn once, worn (in figure canvas coordinates), and the button
// picture shows that same drawing on a plate, so what the learner picks is what the avatar wears.
#include "art/figures/Parts.h"
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace figures {

using namespace art;

namespace {

const Rgba WHITE = hex(0xFFFFFF);
const Rgba GOLD = hex(palette::GOLD);
const Rgba DARKGREY = hex(0x37474F);

// Builds the path only; the caller fills or outlines it. Two mirrored curves run from the point at
// the bottom to the notch and back. With s = 10 the point is 9 below (cx, cy) and the notch 4
// above it.
void heart(cairo_t* p, double cx, double cy, double s) {
    cairo_move_to(p, cx, cy + s * 0.9);
    cairo_curve_to(p, cx - s * 1.3, cy, cx - s * 0.8, cy - s, cx, cy - s * 0.4);
    cairo_curve_to(p, cx + s * 0.8, cy - s, cx + s * 1.3, cy, cx, cy + s * 0.9);
    cairo_close_path(p);
}

// A dome from (cx - w/2, baseY) over to (cx + w/2, baseY), `h` high.
void dome(cairo_t* p, double cx, double baseY, double w, double h) {
    // Both control points stand 1.3 h straight above the ends, and such a curve rises to three
    // quarters of that, 0.975 h. For h = 54 the top is about 52.7 above the base.
    cairo_move_to(p, cx - w / 2, baseY);
    cairo_curve_to(p, cx - w / 2, baseY - h * 1.3, cx + w / 2, baseY - h * 1.3, cx + w / 2, baseY);
    cairo_close_path(p);
}

void flower(cairo_t* cr, double x, double y, double r, Rgba petal) {
    for (int k = 0; k < 5; ++k) {
        // Petals are 72 degrees apart. Subtracting a quarter turn puts the first one at the top,
        // since y grows downward. Neighbouring centres lie about 1.18 r apart and each petal has
        // radius 0.75 r, so petals overlap and leave no gap.
        double a = k * 2 * M_PI / 5 - M_PI / 2;
        part(
            cr, petal, [&](cairo_t* p) { circle(p, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75); },
            1.4);
    }
    // The yellow centre comes last and covers the spot where the petals meet.
    fill(
        cr, [&](cairo_t* p) { circle(p, x, y, r * 0.55); }, hex(0xFFD54F));
}

void medalOn(cairo_t* cr, double cx, double cy, Rgba metal, Rgba ribbon) {
    // The first strip leans to the right going down, the second crosses it and is darker, so they
    // read as one folded ribbon. The disc comes after both and overlaps the place where they end.
    part(
        cr, ribbon,
        [&](cairo_t* p) {
            polygon(p, {cx - 14, cy - 36, cx - 4, cy - 36, cx + 4, cy - 8, cx - 6, cy - 8});
        },
        1.6);
    part(
        cr, shade(ribbon, -0.15),
        [&](cairo_t* p) {
            polygon(p, {cx + 14, cy - 36, cx + 4, cy - 36, cx - 4, cy - 8, cx + 6, cy - 8});
        },
        1.6);
    part(
        cr, metal, [&](cairo_t* p) { circle(p, cx, cy + 4, 13); }, 2);
    part(
        cr, shade(metal, 0.3), [&](cairo_t* p) { star(p, cx, cy + 4, 7, 3); }, 1.2);
}

// Lesson rewards: a gold star in the item's corner.
void rewardStar(cairo_t* cr, double x, double y, double r) {
    // Called after the item is drawn, so the star lies on top. The inner radius and the light spot
    // are fractions of r, so stars of 9 and 13 look alike.
    part(
        cr, GOLD, [&](cairo_t* p) { star(p, x, y, r, r * 0.45); }, 1.8);
    fill(
        cr, [&](cairo_t* p) { circle(p, x - r * 0.2, y - r * 0.25, r * 0.18); }, withAlpha(WHITE, 0.8));
}

void lensPair(cairo_t* cr, const std::function<void(cairo_t*, double)>& lens, Rgba frame,
              double bridge = 2.5) {
    // The lens callback is run once per eye with that eye's x, so a style describes one lens and
    // gets two. It can tell the sides apart by x < CX.
    for (int side : {-1, 1}) {
        lens(cr, CX + side * EYE_DX);
    }
    // The bridge and the two arms are drawn after the lenses, in one line width. The arms start 17
    // outside each eye, so a lens that reaches less far than that would leave a gap.
    line(cr, frame, bridge, {CX - 8, EYE_Y - 2, CX, EYE_Y - 5, CX + 8, EYE_Y - 2});
    line(cr, frame, bridge, {CX - EYE_DX - 17, EYE_Y - 3, CX - HEAD_R + 1, EYE_Y - 5});
    line(cr, frame, bridge, {CX + EYE_DX + 17, EYE_Y - 3, CX + HEAD_R - 1, EYE_Y - 5});
}

// The number is part of slot and button names such as deco_head_3, so cases cannot be reordered
// without changing what an avatar wears. In each case later calls cover earlier ones.
void headItem(cairo_t* cr, int i) {
    // y grows downward, so band - 40 is above the hat's lower edge and band + 5 below it.
    const double band = 62; // where a hat meets the hair
    switch (i) {
    case 0: // baseball cap
        part(cr, hex(0xE53935), [&](cairo_t* p) { dome(p, CX, band, 128, 54); });
        // The peak is centred 18 to the right of the crown, which turns the cap a little to the
        // side.
        part(cr, hex(0xC62828), [&](cairo_t* p) { ellipse(p, CX + 18, band + 2, 62, 10); });
        part(
            cr, hex(0xFFFFFF), [&](cairo_t* p) { circle(p, CX, band - 66, 5); }, 1.4);
        part(
            cr, WHITE, [&](cairo_t* p) { roundRect(p, CX - 12, band - 40, 24, 18, 5); }, 1.4);
        break;
    case 1: // beanie with a pompom
        part(cr, hex(0x42A5F5), [&](cairo_t* p) { dome(p, CX, band + 2, 126, 56); });
        part(cr, hex(0x1E88E5), [&](cairo_t* p) { roundRect(p, CX - 66, band - 12, 132, 20, 9); });
        for (int k = -5; k <= 5; ++k) {
            // Eleven ribs, 11 apart, run from CX - 55 to CX + 55 and stay inside the 132 wide
            // cuff.
            line(cr, shade(hex(0x1E88E5), -0.2), 1.4, {CX + k * 11.0, band - 9, CX + k * 11.0, band + 5});
        }
        part(cr, WHITE, [&](cairo_t* p) { circle(p, CX, band - 72, 12); });
        break;
    case 2: // gat: translucent horsehair brim and crown
        // Alpha values of 0.72 and 0.85 let the hair show through; the crown, drawn over the brim,
        // is the denser one.
        fillStroke(
            cr, [&](cairo_t* p) { ellipse(p, CX, band - 6, 92, 14); }, hex(0x212121, 0.72), hex(0x000000), 2);
        fillStroke(
            cr, [&](cairo_t* p) { roundRect(p, CX - 30, band - 62, 60, 58, 14); }, hex(0x212121, 0.85),
            hex(0x000000), 2);
        line(cr, hex(0x5D4037), 2, {CX - 30, band - 14, CX + 30, band - 14});
        for (int k = 0; k < 9; ++k) {
            // Nine beads, 9 apart, hang from the brim. The sine shifts each one sideways by at
            // most 6, so the string curves.
            fill(
                cr, [&](cairo_t* p) { circle(p, CX + 56 + std::sin(k * 0.5) * 6, band + 6 + k * 9.0, 3); },
                hex(0x8D6E63));
        }
        break;
    case 3: // crown
        part(cr, GOLD, [&](cairo_t* p) {
            // The outline starts and ends on the band and passes four peaks and three dips; the
            // two inner peaks, at band - 52, are the highest.
            polygon(p,
                    {CX - 44, band, CX - 48, band - 40, CX - 26, band - 22, CX - 12, band - 52, CX, band - 24,
                     CX + 12, band - 52, CX + 26, band - 22, CX + 48, band - 40, CX + 44, band});
        });
        for (int k = -1; k <= 1; ++k) {
            // k is 0 for the middle jewel alone, which makes it red between two blue ones.
            part(
                cr, k ? hex(0x29B6F6) : hex(0xE53935),
                [&](cairo_t* p) { circle(p, CX + k * 24, band - 10, 5.5); }, 1.4);
        }
        break;
    case 4: // big ribbon bow
        for (int side : {-1, 1}) {
            part(cr, hex(0xF06292), [&](cairo_t* p) {
                // A loop leaves the knot and returns to it, and side mirrors the two control
                // points. The round knot is drawn afterwards to hide the joint.
                cairo_move_to(p, CX + 40, 44);
                cairo_curve_to(p, CX + 40 + side * 34, 14, CX + 40 + side * 36, 76, CX + 40, 44);
                cairo_close_path(p);
            });
        }
        part(cr, hex(0xEC407A), [&](cairo_t* p) { circle(p, CX + 40, 44, 8); });
        break;
    case 5: // chef's hat
        // The three puffs go first, so the straight band covers their lower parts.
        part(cr, WHITE, [&](cairo_t* p) {
            circle(p, CX - 30, band - 44, 24);
            circle(p, CX + 30, band - 44, 24);
            circle(p, CX, band - 58, 28);
        });
        part(cr, WHITE, [&](cairo_t* p) { roundRect(p, CX - 46, band - 40, 92, 44, 8); });
        line(cr, hex(0xCFD8DC), 2, {CX - 44, band - 10, CX + 44, band - 10});
        break;
    case 6: // headphones
        // The same arc is stroked twice, 9 wide in dark and 4 wide in a lighter shade, which
        // leaves a dark rim of 2.5 on either side. From 1.02 to 1.98 pi the arc passes over the
        // top of the head.
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX, HEAD_Y + 4, HEAD_R + 12, M_PI * 1.02, M_PI * 1.98); },
            hex(0x263238), 9);
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX, HEAD_Y + 4, HEAD_R + 12, M_PI * 1.02, M_PI * 1.98); },
            hex(0x546E7A), 4);
        for (int side : {-1, 1}) {
            part(cr, hex(0x00BCD4),
                 [&](cairo_t* p) { roundRect(p, CX + side * (HEAD_R + 6) - 12, EYE_Y - 20, 24, 38, 10); });
            part(
                cr, hex(0x263238),
                [&](cairo_t* p) { roundRect(p, CX + side * (HEAD_R + 6) - 5, EYE_Y - 14, 10, 26, 5); }, 1.4);
        }
        break;
    case 7: // flower crown
        for (int k = 0; k < 7; ++k) {
            // Seven flowers follow an arc from 1.1 pi to 1.9 pi; k = 3 gives 1.5 pi, straight up.
            // The radii of 62 and 50 flatten the arc into a wide oval.
            double a = M_PI * (1.1 + 0.8 * k / 6.0);
            flower(cr, CX + std::cos(a) * 62, HEAD_Y - 4 + std::sin(a) * 50, 7,
                   k % 3 == 0   ? hex(0xF48FB1)
                   : k % 3 == 1 ? hex(0xFFFFFF)
                                : hex(0xCE93D8));
        }
        break;
    case 8: // straw hat
        part(cr, hex(0xF2D49B), [&](cairo_t* p) { ellipse(p, CX, band, 96, 18); });
        // The crown is 96 wide on a brim with a radius of 96, so the brim sticks out 48 on each
        // side.
        part(cr, hex(0xF2D49B), [&](cairo_t* p) { dome(p, CX, band - 4, 96, 44); });
        part(
            cr, hex(0xE53935), [&](cairo_t* p) { roundRect(p, CX - 48, band - 18, 96, 12, 4); }, 1.6);
        break;
    case 9: // bunny ears
        for (int side : {-1, 1}) {
            // The ears reach up to y = -40, which the negative start of the head box in
            // decorationBox allows for.
            part(cr, WHITE, [&](cairo_t* p) { ellipse(p, CX + side * 24, -2, 13, 38); });
            fill(
                cr, [&](cairo_t* p) { ellipse(p, CX + side * 24, 0, 6, 28); }, hex(0xF8BBD0));
        }
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX, HEAD_Y, HEAD_R + 4, M_PI * 1.1, M_PI * 1.9); },
            hex(0xF06292), 6);
        break;
    case 10: // cat ears
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX, HEAD_Y, HEAD_R + 4, M_PI * 1.1, M_PI * 1.9); },
            hex(0x424242), 6);
        for (int side : {-1, 1}) {
            // All x offsets are multiplied by side, so one set of numbers gives both ears as
            // mirror images.
            part(cr, hex(0x424242), [&](cairo_t* p) {
                polygon(p, {CX + side * 20, 46, CX + side * 54, 8, CX + side * 54, 58});
            });
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {CX + side * 30, 46, CX + side * 50, 22, CX + side * 50, 50});
                },
                hex(0xF48FB1));
        }
        break;
    case 11: // graduation cap (reward)
        part(cr, hex(0x263238), [&](cairo_t* p) { roundRect(p, CX - 36, band - 30, 72, 28, 6); });
        // The board is a flat diamond, 152 wide and 38 high, over the skull part; the tassel
        // starts near its middle and falls over its right side.
        part(cr, hex(0x37474F), [&](cairo_t* p) {
            polygon(p, {CX - 76, band - 34, CX, band - 54, CX + 76, band - 34, CX, band - 16});
        });
        line(cr, GOLD, 3, {CX, band - 35, CX + 50, band - 30, CX + 54, band + 2});
        part(
            cr, GOLD, [&](cairo_t* p) { roundRect(p, CX + 49, band, 10, 14, 3); }, 1.4);
        rewardStar(cr, CX - 44, band - 50, 12);
        break;
    case 12: // tangerine hat with a leaf (reward)
        part(cr, hex(0xFF9800), [&](cairo_t* p) { dome(p, CX, band + 2, 128, 56); });
        for (int k = 0; k < 12; ++k) {
            // k % 6 is the column and k / 6 the row: two rows of six dots, 19 apart from CX - 48
            // to CX + 47, the second row 20 higher.
            fill(
                cr, [&](cairo_t* p) { circle(p, CX - 48 + (k % 6) * 19, band - 20 - (k / 6) * 20, 1.8); },
                hex(0xF57C00));
        }
        line(cr, hex(0x6D4C41), 3, {CX, band - 52, CX, band - 62});
        part(cr, hex(0x43A047), [&](cairo_t* p) { ellipse(p, CX + 14, band - 60, 16, 7); });
        rewardStar(cr, CX - 40, band - 44, 12);
        break;
    case 13: // party hat
        part(cr, hex(0x7E57C2), [&](cairo_t* p) {
            polygon(p, {CX - 34, band - 4, CX + 6, band - 96, CX + 34, band - 4});
        });
        for (int k = 0; k < 3; ++k) {
            // Each stripe is 24 higher than the last and its ends close in by 7 and 5, following
            // the cone, whose tip leans right: the third runs from CX - 12 to CX + 16.
            line(cr, hex(0xFFEB3B), 5,
                 {CX - 26 + k * 7.0, band - 20 - k * 24.0, CX + 26 - k * 5.0, band - 14 - k * 24.0});
        }
        part(cr, hex(0xFFEB3B), [&](cairo_t* p) { circle(p, CX + 6, band - 98, 8); });
        break;
    case 14: // golden Silla crown (reward): tree-shaped uprights hung with green beads
        part(cr, GOLD, [&](cairo_t* p) { roundRect(p, CX - 56, band - 16, 112, 16, 5); });
        for (int k = -2; k <= 2; ++k) {
            double x = CX + k * 24;
            // The upright is drawn twice, 7 wide in dark gold and then 4 wide in gold, which
            // leaves a rim of 1.5 on either side as its outline.
            line(cr, shade(GOLD, -0.3), 7, {x, band - 14, x, band - 72});
            line(cr, GOLD, 4, {x, band - 14, x, band - 72});
            // One branch goes left and a higher one right, which gives each of the five uprights
            // its tree shape.
            line(cr, GOLD, 3.5, {x, band - 36, x - 10, band - 48});
            line(cr, GOLD, 3.5, {x, band - 52, x + 10, band - 64});
            part(
                cr, hex(0x43A047), [&](cairo_t* p) { ellipse(p, x + 6, band - 26, 4, 5.5); }, 1.2);
        }
        rewardStar(cr, CX, band - 82, 13);
        break;
    case 15: // sailor cap
        part(cr, WHITE, [&](cairo_t* p) { ellipse(p, CX, band - 32, 60, 20); });
        part(cr, hex(0x1565C0), [&](cairo_t* p) { roundRect(p, CX - 44, band - 26, 88, 22, 8); });
        part(
            cr, GOLD, [&](cairo_t* p) { star(p, CX, band - 15, 6, 2.6); }, 1.2);
        break;
    case 16: // bee antennae
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX, HEAD_Y, HEAD_R + 4, M_PI * 1.1, M_PI * 1.9); },
            hex(0x212121), 6);
        for (int side : {-1, 1}) {
            line(cr, hex(0x212121), 3.5, {CX + side * 18, 52, CX + side * 30, 18, CX + side * 44, 2});
            part(cr, hex(0xFFEB3B), [&](cairo_t* p) { circle(p, CX + side * 44, 0, 9); });
        }
        break;
    case 17: // top hat
        part(cr, hex(0x212121), [&](cairo_t* p) { ellipse(p, CX, band - 6, 66, 12); });
        part(cr, hex(0x212121), [&](cairo_t* p) { roundRect(p, CX - 36, band - 84, 72, 80, 6); });
        part(
            cr, hex(0xC62828), [&](cairo_t* p) { cairo_rectangle(p, CX - 36, band - 26, 72, 12); }, 1.4);
        break;
    case 18: // Santa hat
        part(cr, hex(0xE53935), [&](cairo_t* p) {
            // The tip falls to the right, to CX + 76, where the white ball covers it. The fur
            // band, drawn after the red part, hides its lower edge.
            cairo_move_to(p, CX - 58, band);
            cairo_curve_to(p, CX - 50, band - 80, CX + 30, band - 100, CX + 76, band - 40);
            cairo_curve_to(p, CX + 50, band - 50, CX + 40, band - 30, CX + 58, band);
            cairo_close_path(p);
        });
        part(cr, WHITE, [&](cairo_t* p) { roundRect(p, CX - 64, band - 10, 128, 20, 10); });
        part(cr, WHITE, [&](cairo_t* p) { circle(p, CX + 76, band - 38, 11); });
        break;
    // Item 19, and also where an unlisted number ends up.
    default: // hard hat
        part(cr, hex(0xFFCA28), [&](cairo_t* p) { dome(p, CX, band - 2, 118, 52); });
        part(cr, hex(0xFFB300), [&](cairo_t* p) { roundRect(p, CX - 70, band - 8, 140, 12, 6); });
        part(
            cr, hex(0xFFB300), [&](cairo_t* p) { roundRect(p, CX - 8, band - 66, 16, 60, 6); }, 1.6);
        break;
    }
}

void faceItem(cairo_t* cr, int i) {
    const Rgba frame = hex(0x4E342E);
    switch (i) {
    case 0: // round glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                // The second value of hex is the alpha: 0.25 leaves the eye clearly visible behind
                // the glass, while the sunglasses use 0.9.
                fillStroke(
                    c, [&](cairo_t* p) { circle(p, x, EYE_Y, 18); }, hex(0xE1F5FE, 0.25), frame, 3);
            },
            frame);
        break;
    case 1: // sunglasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c, [&](cairo_t* p) { roundRect(p, x - 19, EYE_Y - 13, 38, 28, 11); }, hex(0x212121, 0.9),
                    hex(0x000000), 3);
                fill(
                    c, [&](cairo_t* p) { ellipse(p, x - 7, EYE_Y - 5, 6, 3); }, withAlpha(WHITE, 0.6));
            },
            hex(0x000000));
        break;
    case 2: // heart glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c, [&](cairo_t* p) { heart(p, x, EYE_Y, 17); }, hex(0xF44336, 0.85), hex(0xB71C1C), 2.6);
            },
            hex(0xB71C1C));
        break;
    case 3: // star glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c, [&](cairo_t* p) { star(p, x, EYE_Y, 22, 11); }, hex(0xFFD54F, 0.9), hex(0xF57F17),
                    2.6);
            },
            hex(0xF57F17));
        break;
    case 4: // face mask
        part(cr, WHITE, [&](cairo_t* p) { roundRect(p, CX - 32, 124, 64, 40, 14); });
        for (int k = 0; k < 3; ++k) {
            // The pleats lie at 134, 143 and 152, inside the mask's span of 124 to 164.
            line(cr, hex(0xCFD8DC), 1.6, {CX - 26, 134 + k * 9.0, CX + 26, 134 + k * 9.0});
        }
        for (int side : {-1, 1}) {
            line(cr, hex(0xB0BEC5), 2, {CX + side * 32, 130, CX + side * (HEAD_R - 2), EYE_Y + 4});
        }
        break;
    case 5: // blush stickers
        for (int side : {-1, 1}) {
            part(
                cr, hex(0xFF80AB), [&](cairo_t* p) { circle(p, CX + side * 37, 137, 10); }, 1.6);
            fill(
                cr, [&](cairo_t* p) { circle(p, CX + side * 37 - 3, 134, 3); }, withAlpha(WHITE, 0.7));
        }
        break;
    case 6: // curly moustache
        part(
            cr, hex(0x4E342E),
            [&](cairo_t* p) {
                // The path starts at the centre, goes out to the left tip, back along the
                // underside, out to the right tip and home. The centre points at 139 and 143 make
                // it 4 thick in the middle.
                cairo_move_to(p, CX, 139);
                cairo_curve_to(p, CX - 12, 134, CX - 26, 146, CX - 30, 136);
                cairo_curve_to(p, CX - 28, 150, CX - 10, 148, CX, 143);
                cairo_curve_to(p, CX + 10, 148, CX + 28, 150, CX + 30, 136);
                cairo_curve_to(p, CX + 26, 146, CX + 12, 134, CX, 139);
                cairo_close_path(p);
            },
            1.6);
        break;
    case 7: // monocle
        fillStroke(
            cr, [&](cairo_t* p) { circle(p, CX + EYE_DX, EYE_Y, 18); }, hex(0xE1F5FE, 0.25), GOLD, 3.4);
        line(cr, GOLD, 1.8,
             {CX + EYE_DX + 12, EYE_Y + 13, CX + EYE_DX + 20, EYE_Y + 40, CX + EYE_DX + 14, EYE_Y + 56});
        break;
    case 8: // eye patch
        line(cr, hex(0x212121), 2.5, {CX - HEAD_R + 2, EYE_Y - 22, CX + HEAD_R - 2, EYE_Y - 2});
        part(cr, hex(0x212121), [&](cairo_t* p) { ellipse(p, CX - EYE_DX, EYE_Y + 2, 17, 16); });
        break;
    case 9: // clown nose
        part(cr, hex(0xE53935), [&](cairo_t* p) { circle(p, CX, 133, 10); });
        fill(
            cr, [&](cairo_t* p) { circle(p, CX - 3, 129, 3); }, withAlpha(WHITE, 0.7));
        break;
    case 10: // swimming goggles
        // The strap spans the full width of the head and is drawn first, so the lenses lie over
        // it.
        line(cr, hex(0x0277BD), 5, {CX - HEAD_R, EYE_Y - 2, CX + HEAD_R, EYE_Y - 2});
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c, [&](cairo_t* p) { ellipse(p, x, EYE_Y, 19, 15); }, hex(0x4FC3F7, 0.55), hex(0x0277BD),
                    4);
            },
            hex(0x0277BD), 4);
        break;
    case 11: // square black glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c, [&](cairo_t* p) { roundRect(p, x - 18, EYE_Y - 14, 36, 28, 4); }, hex(0xE1F5FE, 0.2),
                    hex(0x212121), 4);
            },
            hex(0x212121), 3.5);
        break;
    case 12: // pink cat-eye glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                fillStroke(
                    c,
                    [&](cairo_t* p) {
                        // s is -1 for the left lens and 1 for the right, which puts the raised
                        // corner at x + 22 s on the outer side of both.
                        double s = x < CX ? -1 : 1;
                        cairo_move_to(p, x - 17 * s, EYE_Y - 6);
                        cairo_line_to(p, x + 22 * s, EYE_Y - 16);
                        cairo_curve_to(p, x + 20 * s, EYE_Y + 10, x + 4 * s, EYE_Y + 16, x - 12 * s,
                                       EYE_Y + 10);
                        cairo_close_path(p);
                    },
                    hex(0xF8BBD0, 0.35), hex(0xEC407A), 3.4);
            },
            hex(0xEC407A));
        break;
    case 13: // sticking plaster on the cheek
        // The plaster is described around the origin and then moved and turned as a whole. -0.5
        // radians is about 29 degrees anticlockwise on screen. The save and restore keep the turn
        // away from later drawing.
        cairo_save(cr);
        cairo_translate(cr, CX + 36, 138);
        cairo_rotate(cr, -0.5);
        part(
            cr, hex(0xFFCC80), [](cairo_t* p) { roundRect(p, -17, -6, 34, 12, 6); }, 1.6);
        part(
            cr, hex(0xFFE0B2), [](cairo_t* p) { cairo_rectangle(p, -6, -5, 12, 10); }, 1);
        cairo_restore(cr);
        break;
    case 14: // star stickers
        part(
            cr, hex(0xFFD54F), [](cairo_t* p) { star(p, CX - 42, EYE_Y + 20, 8, 3.5); }, 1.4);
        part(
            cr, hex(0x4FC3F7), [](cairo_t* p) { star(p, CX + 44, EYE_Y + 16, 7, 3); }, 1.4);
        part(
            cr, hex(0xF48FB1), [](cairo_t* p) { star(p, CX + 34, EYE_Y + 30, 5, 2.2); }, 1.2);
        break;
    case 15: // heart stickers
        for (int side : {-1, 1}) {
            part(
                cr, hex(0xE91E63), [&](cairo_t* p) { heart(p, CX + side * 38, 137, 8); }, 1.4);
        }
        break;
    case 16: // masquerade mask
        part(cr, hex(0x7E57C2), [&](cairo_t* p) {
            cairo_move_to(p, CX - 48, EYE_Y - 8);
            cairo_curve_to(p, CX - 40, EYE_Y - 24, CX - 10, EYE_Y - 20, CX, EYE_Y - 10);
            cairo_curve_to(p, CX + 10, EYE_Y - 20, CX + 40, EYE_Y - 24, CX + 48, EYE_Y - 8);
            cairo_curve_to(p, CX + 44, EYE_Y + 18, CX + 10, EYE_Y + 16, CX, EYE_Y + 8);
            cairo_curve_to(p, CX - 10, EYE_Y + 16, CX - 44, EYE_Y + 18, CX - 48, EYE_Y - 8);
            cairo_close_path(p);
            for (int side : {-1, 1}) {
                cairo_new_sub_path(p);
                ellipse(p, CX + side * EYE_DX, EYE_Y, 10, 8);
            }
        });
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        part(
            cr, GOLD, [&](cairo_t* p) { circle(p, CX, EYE_Y - 12, 4); }, 1.2);
        break;
    case 17: // 3D glasses
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                // x < CX picks the left lens, which is red; the right one is blue.
                fillStroke(
                    c, [&](cairo_t* p) { roundRect(p, x - 18, EYE_Y - 13, 36, 26, 5); },
                    x < CX ? hex(0xF44336, 0.6) : hex(0x29B6F6, 0.6), WHITE, 4);
            },
            WHITE, 4);
        break;
    case 18: // cat whiskers and nose
        part(
            cr, hex(0xF48FB1),
            [](cairo_t* p) {
                polygon(p, {CX - 6, 130, CX + 6, 130, CX, 137});
            },
            1.4);
        for (int side : {-1, 1}) {
            for (int k = -1; k <= 1; ++k) {
                // The three whiskers start 4 apart near the nose, at 134, 138 and 142, and end 9
                // apart, at 125, 134 and 143, so they fan out.
                line(cr, hex(0x424242), 1.8, {CX + side * 18, 138 + k * 4.0, CX + side * 46, 134 + k * 9.0});
            }
        }
        break;
    default: { // rainbow glasses
        const unsigned bands[] = {0xF44336, 0xFF9800, 0xFFEB3B, 0x4CAF50, 0x2196F3};
        lensPair(
            cr,
            [&](cairo_t* c, double x) {
                for (int k = 0; k < 5; ++k) {
                    // The radius shrinks by 1.6 per ring while a line is 1.8 wide, so the five
                    // colours touch without gaps, from 19 down to 12.6.
                    stroke(
                        c, [&](cairo_t* p) { circle(p, x, EYE_Y, 19 - k * 1.6); }, hex(bands[k]), 1.8);
                }
            },
            hex(0x7E57C2));
        break;
    }
    }
}

void breastItem(cairo_t* cr, int i) {
    // Pins sit beside this point, around CX - 14; medals, the camera and medallions hang on the
    // centre line.
    const double y = 200; // the middle of the chest
    switch (i) {
    case 0: // camera on a strap
        // The straps end at y - 12, the top edge of the camera body that is drawn next.
        line(cr, hex(0x5D4037), 3, {CX - 22, 166, CX - 14, y - 12});
        line(cr, hex(0x5D4037), 3, {CX + 22, 166, CX + 14, y - 12});
        part(cr, hex(0x455A64), [&](cairo_t* p) { roundRect(p, CX - 19, y - 12, 38, 26, 5); });
        part(
            cr, hex(0x263238), [&](cairo_t* p) { roundRect(p, CX - 12, y - 17, 12, 6, 2); }, 1.2);
        part(
            cr, hex(0x90A4AE), [&](cairo_t* p) { circle(p, CX, y + 1, 9); }, 2);
        part(
            cr, hex(0x263238), [&](cairo_t* p) { circle(p, CX, y + 1, 5.5); }, 1);
        fill(
            cr, [&](cairo_t* p) { circle(p, CX - 2, y - 1, 1.8); }, withAlpha(WHITE, 0.8));
        fill(
            cr, [&](cairo_t* p) { roundRect(p, CX + 9, y - 9, 6, 4, 1); }, hex(0xFFF59D));
        break;
    case 1: // red tie
        part(
            cr, hex(0xE53935),
            [](cairo_t* p) {
                polygon(p, {CX - 5, 166, CX + 5, 166, CX + 4, 172, CX + 8, 204, CX, 214, CX - 8, 204, CX - 4,
                            172});
            },
            1.8);
        line(cr, hex(0xFFCDD2), 2, {CX - 5, 186, CX + 6, 180});
        line(cr, hex(0xFFCDD2), 2, {CX - 6, 198, CX + 7, 192});
        break;
    case 2: // bow tie
        part(
            cr, hex(0x283593),
            [](cairo_t* p) {
                // Both wings are triangles in a single path that meet at (CX, 170); the knot then
                // covers that point.
                polygon(p, {CX, 170, CX - 18, 161, CX - 18, 179});
                polygon(p, {CX, 170, CX + 18, 161, CX + 18, 179});
            },
            1.8);
        part(
            cr, hex(0x3949AB), [](cairo_t* p) { roundRect(p, CX - 5, 165, 10, 10, 3); }, 1.4);
        break;
    case 3:
        // Items 3, 6 and 7 are the same medal and differ only in metal and ribbon colour.
        medalOn(cr, CX, y, GOLD, hex(0xE53935));
        break;
    case 4: { // taegeuk badge
        part(
            cr, WHITE, [&](cairo_t* p) { circle(p, CX - 14, y - 8, 12); }, 2);
        cairo_save(cr);
        cairo_translate(cr, CX - 14, y - 8);
        cairo_rotate(cr, -0.5);
        fill(
            cr,
            [](cairo_t* p) {
                cairo_arc(p, 0, 0, 9, M_PI, 2 * M_PI);
                cairo_arc_negative(p, 4.5, 0, 4.5, 0, M_PI);
                cairo_arc(p, -4.5, 0, 4.5, 0, M_PI);
            },
            hex(0xCD2E3A));
        fill(
            cr,
            [](cairo_t* p) {
                cairo_arc(p, 0, 0, 9, 0, M_PI);
                cairo_arc(p, -4.5, 0, 4.5, M_PI, 2 * M_PI);
                cairo_arc_negative(p, 4.5, 0, 4.5, M_PI, 0);
            },
            hex(0x0047A0));
        cairo_restore(cr);
        break;
    }
    case 5: { // golden tower badge (reward)
        // A pale disc of radius 12 on a gold one of 17 leaves a gold rim of 5; item 16 uses the
        // same base.
        part(
            cr, GOLD, [&](cairo_t* p) { circle(p, CX, y, 17); }, 2.2);
        part(
            cr, hex(0xFFF3C4), [&](cairo_t* p) { circle(p, CX, y, 12); }, 1.4);
        Rgba tower = hex(0xE87A00);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {CX - 2, y - 9, CX + 2, y - 9, CX + 3, y + 10, CX - 3, y + 10});
            },
            tower);
        fill(
            cr, [&](cairo_t* p) { roundRect(p, CX - 5, y - 5, 10, 4, 1.5); }, tower);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {CX - 8, y + 10, CX + 8, y + 10, CX + 5, y + 6, CX - 5, y + 6});
            },
            tower);
        rewardStar(cr, CX + 16, y - 15, 9);
        break;
    }
    case 6:
        medalOn(cr, CX, y, hex(0xCFD8DC), hex(0x1E88E5));
        break;
    case 7:
        medalOn(cr, CX, y, hex(0xD08B52), hex(0x43A047));
        break;
    case 8: // corsage
        part(
            cr, hex(0x66BB6A), [&](cairo_t* p) { ellipse(p, CX - 10, y - 2, 10, 5); }, 1.4);
        flower(cr, CX - 16, y - 10, 7, hex(0xF48FB1));
        break;
    case 9:
        part(
            cr, hex(0xE91E63), [&](cairo_t* p) { heart(p, CX - 14, y - 10, 11); }, 2);
        break;
    case 10: // name tag
        part(
            cr, WHITE, [&](cairo_t* p) { roundRect(p, CX - 34, y - 18, 28, 20, 3); }, 1.8);
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, CX - 33, y - 17, 26, 6); }, hex(0x00BCD4));
        line(cr, hex(0xB0BEC5), 2, {CX - 29, y - 4, CX - 11, y - 4});
        break;
    case 11: // red scarf
        part(cr, hex(0xE53935), [](cairo_t* p) { roundRect(p, CX - 26, 160, 52, 16, 8); });
        part(cr, hex(0xC62828), [](cairo_t* p) {
            polygon(p, {CX + 6, 170, CX + 18, 170, CX + 22, 212, CX + 10, 214});
        });
        for (int k = 0; k < 3; ++k) {
            // Each stripe is 10 lower and slightly farther right, following the slant of the
            // hanging end.
            line(cr, hex(0xFFEB3B), 1.6,
                 {CX + 11 + k * 0.8, 182 + k * 10.0, CX + 20 + k * 0.6, 181 + k * 10.0});
        }
        break;
    case 12: // pearl necklace
        for (int k = 0; k <= 10; ++k) {
            // Eleven pearls follow the lower arc of a circle of radius 22. k = 5 gives half of pi,
            // the lowest pearl at y = 182.
            double a = M_PI * (0.15 + 0.7 * k / 10.0);
            part(
                cr, hex(0xFAFAFA),
                [&](cairo_t* p) { circle(p, CX + std::cos(a) * 22, 160 + std::sin(a) * 22, 3.6); }, 1);
        }
        break;
    case 13: // star badge
        part(
            cr, GOLD, [&](cairo_t* p) { star(p, CX - 15, y - 8, 13, 6); }, 2);
        break;
    case 14: // whistle
        line(cr, hex(0x1E88E5), 2, {CX - 20, 166, CX - 4, y - 4, CX + 20, 166});
        part(
            cr, hex(0xB0BEC5), [&](cairo_t* p) { roundRect(p, CX - 12, y - 6, 24, 14, 7); }, 1.8);
        part(
            cr, hex(0xB0BEC5), [&](cairo_t* p) { roundRect(p, CX + 8, y - 6, 12, 7, 2); }, 1.6);
        break;
    case 15: // tangerine pin
        part(
            cr, hex(0xFF9800), [&](cairo_t* p) { circle(p, CX - 14, y - 6, 11); }, 2);
        part(
            cr, hex(0x43A047), [&](cairo_t* p) { ellipse(p, CX - 9, y - 18, 6, 3); }, 1.2);
        break;
    case 16: { // golden bowl medallion (reward)
        part(
            cr, GOLD, [&](cairo_t* p) { circle(p, CX, y, 17); }, 2.2);
        part(
            cr, hex(0xFFF3C4), [&](cairo_t* p) { circle(p, CX, y, 12); }, 1.4);
        bibimbap(cr, CX, y + 1, 9);
        rewardStar(cr, CX + 16, y - 15, 9);
        break;
    }
    case 17: // bell
        part(
            cr, GOLD,
            [&](cairo_t* p) {
                cairo_move_to(p, CX - 12, y + 6);
                cairo_curve_to(p, CX - 12, y - 18, CX + 12, y - 18, CX + 12, y + 6);
                cairo_close_path(p);
            },
            2);
        part(
            cr, shade(GOLD, -0.3), [&](cairo_t* p) { circle(p, CX, y + 8, 3.5); }, 1);
        // Drawn after the clapper, so the band hides its upper part and it seems to hang from
        // inside.
        part(
            cr, hex(0xE53935), [&](cairo_t* p) { roundRect(p, CX - 14, y + 3, 28, 5, 2.5); }, 1.2);
        break;
    case 18: // anchor badge
        part(
            cr, hex(0x1565C0), [&](cairo_t* p) { circle(p, CX - 14, y - 8, 13); }, 2);
        line(cr, WHITE, 2.4, {CX - 14, y - 16, CX - 14, y + 1});
        // From 0.1 to 0.9 pi the arc bends below its centre, since y grows downward, and forms the
        // arms of the anchor.
        stroke(
            cr, [&](cairo_t* p) { cairo_arc(p, CX - 14, y - 4, 7, 0.1 * M_PI, 0.9 * M_PI); }, WHITE, 2.4);
        line(cr, WHITE, 2.4, {CX - 19, y - 12, CX - 9, y - 12});
        break;
    default: // four-leaf clover
        for (int k = 0; k < 4; ++k) {
            // The leaves lie on the diagonals, at 45, 135, 225 and 315 degrees, which leaves room
            // for the stem between the two lower ones.
            double a = k * M_PI / 2 + M_PI / 4;
            part(
                cr, hex(0x4CAF50),
                [&](cairo_t* p) { heart(p, CX - 14 + std::cos(a) * 6, y - 8 + std::sin(a) * 6, 5.5); }, 1.2);
        }
        line(cr, hex(0x2E7D32), 2, {CX - 14, y - 8, CX - 10, y + 6});
        break;
    }
}

// side mirrors the shape. spread raises the first control point and pushes the second one outward;
// 0 gives the base shape.
void wing(cairo_t* cr, int side, Rgba c, double spread) {
    part(cr, c, [&](cairo_t* p) {
        cairo_move_to(p, CX + side * 14, 186);
        cairo_curve_to(p, CX + side * 60, 120 - spread, CX + side * (110 + spread), 130, CX + side * 100,
                       170);
        cairo_curve_to(p, CX + side * 96, 200, CX + side * 70, 226, CX + side * 20, 216);
        cairo_close_path(p);
    });
}

// These slots are the rearmost of the avatar, so the body hides whatever does not reach beyond it.
// The shapes therefore spread far to the sides or rise over the shoulders.
void backItem(cairo_t* cr, int i) {
    switch (i) {
    case 0: // angel wings
        for (int side : {-1, 1}) {
            wing(cr, side, WHITE, 0);
            for (int k = 0; k < 3; ++k) {
                stroke(
                    cr,
                    [&](cairo_t* p) {
                        cairo_move_to(p, CX + side * (40 + k * 16), 190 + k * 6);
                        cairo_line_to(p, CX + side * (56 + k * 16), 170 + k * 8);
                    },
                    hex(0xCFD8DC), 2);
            }
        }
        break;
    case 1: // backpack
        part(cr, hex(0xFF7043), [](cairo_t* p) { roundRect(p, CX - 44, 168, 88, 78, 18); });
        part(
            cr, hex(0xF4511E), [](cairo_t* p) { roundRect(p, CX - 14, 158, 28, 14, 7); }, 2);
        break;
    case 2: // guitar across the back
        // The guitar is drawn upright around the origin, neck upward, and the whole is then turned
        // by -0.7 radians, about 40 degrees anticlockwise, around (CX, 196).
        cairo_save(cr);
        cairo_translate(cr, CX, 196);
        cairo_rotate(cr, -0.7);
        part(cr, hex(0x8D6E63), [](cairo_t* p) { roundRect(p, -5, -108, 10, 80, 3); });
        part(cr, hex(0x5D4037), [](cairo_t* p) { roundRect(p, -8, -122, 16, 18, 4); });
        part(cr, hex(0xE59B4C), [](cairo_t* p) {
            circle(p, 0, -14, 24);
            circle(p, 0, 22, 32);
        });
        cairo_restore(cr);
        break;
    case 3: // butterfly wings
        for (int side : {-1, 1}) {
            part(cr, hex(0xBA68C8), [&](cairo_t* p) { ellipse(p, CX + side * 56, 160, 38, 30); });
            part(cr, hex(0x4FC3F7), [&](cairo_t* p) { ellipse(p, CX + side * 50, 218, 28, 22); });
            fill(
                cr, [&](cairo_t* p) { circle(p, CX + side * 64, 156, 9); }, hex(0xFFF59D));
        }
        break;
    case 4: // red cape
        part(cr, hex(0xD32F2F), [](cairo_t* p) {
            polygon(p, {CX - 30, 166, CX + 30, 166, CX + 52, 282, CX - 52, 282});
        });
        break;
    case 5: // little devil wings
        for (int side : {-1, 1}) {
            part(cr, hex(0x7E57C2), [&](cairo_t* p) {
                polygon(p, {CX + side * 16, 190, CX + side * 70, 142, CX + side * 92, 150, CX + side * 78,
                            172, CX + side * 84, 190, CX + side * 64, 200, CX + side * 60, 220});
            });
        }
        break;
    case 6: // turtle shell
        part(cr, hex(0x66BB6A), [](cairo_t* p) { ellipse(p, CX, 206, 52, 52); });
        for (int side : {-1, 1}) {
            part(
                cr, hex(0x43A047), [&](cairo_t* p) { circle(p, CX + side * 44, 186, 12); }, 1.6);
            part(
                cr, hex(0x43A047), [&](cairo_t* p) { circle(p, CX + side * 46, 224, 12); }, 1.6);
        }
        break;
    case 7: // balloons
        // All strings start at (CX + 40, 226) and are drawn first, so each balloon covers the end
        // of its string: the red one reaches down to 90, where its string stops.
        line(cr, hex(0x9E9E9E), 1.6, {CX + 40, 226, CX + 76, 90});
        line(cr, hex(0x9E9E9E), 1.6, {CX + 40, 226, CX + 104, 110});
        line(cr, hex(0x9E9E9E), 1.6, {CX + 40, 226, CX + 58, 120});
        part(cr, hex(0xE53935), [](cairo_t* p) { ellipse(p, CX + 76, 66, 20, 24); });
        part(cr, hex(0xFFCA28), [](cairo_t* p) { ellipse(p, CX + 106, 92, 18, 22); });
        part(cr, hex(0x29B6F6), [](cairo_t* p) { ellipse(p, CX + 56, 100, 17, 21); });
        break;
    case 8: // umbrella over the shoulder
        line(cr, hex(0x5D4037), 4, {CX + 34, 230, CX + 80, 70});
        part(cr, hex(0xFFCA28), [](cairo_t* p) {
            cairo_move_to(p, CX + 20, 96);
            cairo_curve_to(p, CX + 30, 20, CX + 130, 28, CX + 140, 100);
            // Coming back from the right edge, each pass adds a scallop 30 wide. The fourth ends
            // at x0 - 30 = CX + 20, where the outline began.
            for (int k = 0; k < 4; ++k) {
                double x0 = CX + 140 - k * 30.0;
                cairo_curve_to(p, x0 - 8, 92, x0 - 22, 92, x0 - 30, 98);
            }
            cairo_close_path(p);
        });
        break;
    default: // fairy wings
        for (int side : {-1, 1}) {
            fillStroke(
                cr, [&](cairo_t* p) { ellipse(p, CX + side * 50, 156, 34, 20); }, hex(0x80DEEA, 0.7),
                hex(0x26C6DA), 2.4);
            fillStroke(
                cr, [&](cairo_t* p) { ellipse(p, CX + side * 46, 206, 26, 16); }, hex(0xB2EBF2, 0.7),
                hex(0x26C6DA), 2.4);
        }
        break;
    }
}

} // namespace

// Takes no position: items come out in canvas coordinates, and a caller that wants them elsewhere
// moves cr first, as the buttons do. A kind that is none of the three named ones counts as back,
// as it does in decorationBox, so drawing and box agree.
void drawDecoration(cairo_t* cr, const std::string& kind, int index) {
    if (kind == "head") {
        headItem(cr, index);
    } else if (kind == "face") {
        faceItem(cr, index);
    } else if (kind == "breast") {
        breastItem(cr, index);
    } else {
        backItem(cr, index);
    }
}

// The head box starts at -60 because hats rise above y = 0: the ball of the party hat reaches 62 -
// 98 - 8 = -44. An item has to stay within the box of its kind, the area buildAvatar gives for its
// picture.
Box decorationBox(const std::string& kind) {
    if (kind == "head") {
        return {10, -60, 220, 210};
    }
    if (kind == "face") {
        return {40, 70, 160, 110};
    }
    if (kind == "breast") {
        return {60, 140, 120, 100};
    }
    return {-10, 10, 280, 290};
}

// These are the items whose drawings call rewardStar. The two lists have to be kept in step, or a
// button would get the gold ring without a star on the item.
bool isRewardItem(const std::string& kind, int index) {
    return (kind == "breast" && (index == 5 || index == 16)) ||
           (kind == "head" && (index == 14 || index == 11 || index == 12));
}

// index must be 0 to 9: it reads SKIES before the switch, so default stands for 9 only and does
// not catch other numbers.
void drawStageVignette(cairo_t* cr, int index, double s) {
    static const unsigned SKIES[10] = {0x73ACFF, 0x64A5FF, 0x64A5FF, 0x64A5FF, 0x73DDFF,
                                       0x73DDFF, 0x73ACFF, 0x73CAFF, 0x6BB1FF, 0x73CAFF};
    // For s = 90 the disc has its centre at 45 and a radius of 42.
    double c = s / 2, r = s / 2 - 3;
    vignetteBegin(cr, c, c, r, hex(SKIES[index]), hex(0xDDF0FF));
    cairo_save(cr);
    // From here on the scene is 100 by 100 whatever the button size; for s = 90 a unit is 0.9
    // wide.
    cairo_scale(cr, s / 100, s / 100);
    double ground = 70;
    softCloud(cr, 12, 14, 30, 10);
    switch (index) {
    case 0: // shopping street
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 70, 100, 30); }, hex(0xD7CCC8));
        building(cr, 4, ground, 26, 46, hex(0xFFCC80), hex(0xFFF9C4), 1);
        shopFront(cr, 32, ground, 34, 34, hex(0xF8BBD0), hex(0xE53935), hex(0xFFFFFF));
        building(cr, 70, ground, 28, 54, hex(0x90CAF9), hex(0xFFF9C4), 2);
        break;
    case 1: // palace gate
        hills(cr, 100, 58, 4, 100, hex(0x81C784), 3);
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 72, 100, 28); }, hex(0xE0D3B8));
        palaceGate(cr, 50, 74, 70);
        break;
    case 2: // river park
        // Drawn from far to near, so the hills, river and bank cover the feet of what stands
        // behind them.
        seoulTower(cr, 74, 52, 36);
        hills(cr, 100, 50, 4, 60, hex(0x9CCC65), 5);
        sea(cr, 100, 58, 16);
        suspensionBridge(cr, 0, 100, 60, 16, hex(0xECEFF1));
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 74, 100, 26); }, hex(palette::GRASS));
        roundTree(cr, 20, 80, 16, hex(palette::GRASS_DARK));
        break;
    case 3: // hanok alleys
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 72, 100, 28); }, hex(0xD7CCC8));
        hanok(cr, 26, 62, 46, 28);
        hanok(cr, 72, 74, 50, 32);
        break;
    case 4: // beach
        sea(cr, 100, 50, 30);
        beach(cr, 100, 72, 28);
        building(cr, 6, 50, 14, 24, hex(0xECEFF1), hex(0x90CAF9), 4);
        building(cr, 22, 50, 12, 30, hex(0xE0E0E0), hex(0x90CAF9), 5);
        // Only the upper half circle is in the path; filling closes it with a straight edge, which
        // makes the parasol's rim.
        fill(
            cr, [](cairo_t* p) { cairo_arc(p, 70, 80, 12, M_PI, 2 * M_PI); }, hex(0xFF7043));
        line(cr, hex(0x795548), 1.5, {70, 80, 70, 92});
        break;
    case 5: // cliffs and a lighthouse
        sea(cr, 100, 56, 44);
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {0, 40, 30, 36, 48, 50, 56, 100, 0, 100});
            },
            hex(0x8D6E63));
        fill(
            cr,
            [](cairo_t* p) {
                // The grass shares the points (0, 40) and (30, 36) with the rock, so both have the
                // same top edge there.
                polygon(p, {0, 40, 30, 36, 40, 42, 0, 48});
            },
            hex(palette::GRASS));
        lighthouse(cr, 20, 40, 30);
        break;
    case 6: // beach and the bridge
        sea(cr, 100, 48, 30);
        // From -10 to 110 the bridge runs past both sides of the scene, so that neither end is
        // visible.
        suspensionBridge(cr, -10, 110, 54, 22, hex(0xB0BEC5));
        beach(cr, 100, 76, 24);
        break;
    case 7: // market stalls
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 70, 100, 30); }, hex(0xBCAAA4));
        // Three stalls, 32 wide, start at 2, 34 and 66 and so stand side by side up to 98.
        marketStall(cr, 2, ground + 4, 32, 34, hex(0xE53935), 1);
        marketStall(cr, 34, ground + 4, 32, 34, hex(0x43A047), 2);
        marketStall(cr, 66, ground + 4, 32, 34, hex(0x1E88E5), 3);
        break;
    case 8: // colourful hillside houses
        hillsideHouses(cr, 0, 30, 100, 70, 7);
        break;
    default: // temple by the sea
        sea(cr, 100, 60, 40);
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {0, 56, 60, 52, 76, 100, 0, 100});
            },
            hex(0x8D6E63));
        hanok(cr, 30, 58, 44, 28, hex(0x2E7D32));
        lantern(cr, 60, 20, 8, hex(0xE53935));
        break;
    }
    // The scale is undone before vignetteEnd, because c and r are measured in button units, not in
    // the 100 unit scene.
    cairo_restore(cr);
    vignetteEnd(cr, c, c, r, hex(0xFFFFFF));
}

// Returns 80 pictures: 70 items and 10 backgrounds. Each holds a callback that draws it later,
// when this function's locals are gone.
std::vector<FigurePicture> decorationButtons() {
    std::vector<FigurePicture> out;
    const double S = 90;
    struct Kind {
        const char* name;
        int count;
        Box focus; // the part of the canvas the button shows
    };
    // The counts have to match the slots in buildAvatar. Every focus is square, like the button,
    // so the scale below fits both directions alike.
    const Kind kinds[] = {{"head", 20, {25, -50, 190, 190}},
                          {"face", 20, {50, 64, 140, 140}},
                          {"breast", 20, {78, 156, 84, 84}},
                          {"back", 10, {5, 40, 230, 230}}};
    for (const Kind& k : kinds) {
        for (int i = 0; i < k.count; ++i) {
            // Copies for the callback to capture by value; a reference to k or i would dangle once
            // the function has returned.
            std::string kind = k.name;
            Box f = k.focus;
            bool reward = isRewardItem(kind, i);
            out.push_back(
                {"btn_deco/btn_" + kind + "_" + std::to_string(i),
                 "atlas",
                 "atlas_figures_items",
                 {0, 0, S, S},
                 [kind, i, f, reward, S](cairo_t* cr) {
                     // The radii step inward: plate 40, ring 39, clip 38.
                     plate(cr, S / 2, S / 2, S / 2 - 5, reward ? hex(0xFFF3C4) : hex(palette::CARD));
                     if (reward) {
                         stroke(
                             cr, [&](cairo_t* p) { circle(p, S / 2, S / 2, S / 2 - 6); }, GOLD, 3);
                     }
                     cairo_save(cr);
                     // the item stays inside its plate
                     cairo_new_path(cr);
                     circle(cr, S / 2, S / 2, S / 2 - 7);
                     // The clip holds until cairo_restore below, so it limits the faint shape and
                     // the item but not the plate and ring drawn before.
                     cairo_clip(cr);
                     // For a hat this is 74 / 190, about 0.39: the focus fills 74 of the 90 units
                     // and leaves 8 on each side.
                     double scale = (S - 16) / std::max(f.w, f.h);
                     // Cairo applies the last transformation first, so read these upward: the
                     // middle of the focus goes to the origin, is scaled, and lands in the middle
                     // of the button. For a hat that middle is (120, 45).
                     cairo_translate(cr, S / 2, S / 2);
                     cairo_scale(cr, scale, scale);
                     cairo_translate(cr, -(f.x + f.w / 2), -(f.y + f.h / 2));
                     if (kind == "face" || kind == "head") {
                         // a faint head shows where the item goes
                         fill(
                             cr, [](cairo_t* p) { circle(p, CX, HEAD_Y, HEAD_R); }, hex(0xE9E2D8));
                     } else {
                         fill(
                             cr, [](cairo_t* p) { roundRect(p, CX - 34, 166, 68, 76, 16); }, hex(0xE9E2D8));
                     }
                     drawDecoration(cr, kind, i);
                     cairo_restore(cr);
                 }});
        }
    }
    for (int i = 0; i < 10; ++i) {
        // A background button has no plate of its own; i also selects the scene and the sky in
        // drawStageVignette.
        out.push_back({"btn_deco/btn_bg_" + std::to_string(i),
                       "atlas",
                       "atlas_figures_items",
                       {0, 0, S, S},
                       [i, S](cairo_t* cr) {
                           drawStageVignette(cr, i, S);
                       }});
    }
    return out;
}

} // namespace figures
