/*
 * Draws the pieces of cartoon figures with cairo, from face, eyes and hair to hands, clothes and a
 * book, and registers face pieces on a Rig. Most shapes use fixed coordinates built on CX, HEAD_Y,
 * EYE_Y, SHOULDER_Y, HIP_Y and FEET_Y, so separately drawn pieces line up when stacked; y grows
 * downward, and a side of -1 or 1 mirrors a shape about CX. Later shapes cover earlier ones, so
 * the order of calls is part of each picture. An Outfit from avatarOutfit supplies the colours and
 * cut that drawOutfitBody and the two sleeve functions read. addFaceSlots names the slots and
 * addFaceRegions attaches the drawing callbacks to some of them under the same names.
 */
#include "art/figures/Parts.h"

#include <cmath>

namespace figures {

using namespace art;

namespace {

const Rgba INK = hex(0x3A2A22);
const Rgba WHITE = hex(0xFFFFFF);

// Strokes one cubic Bezier from point 0 to point 3, with points 1 and 2 as controls. The curve
// does not reach its controls: when both share a height, the middle lies a quarter of the way from
// them back to the mean height of the ends. The colour, width and round cap stay set on the
// context afterwards.
void curve(cairo_t* cr, Rgba c, double w, double x0, double y0, double x1, double y1, double x2, double y2,
           double x3, double y3) {
    // Drops any path left on the context, which the stroke below would otherwise draw as well.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A rounded capsule between two points.
void capsule(cairo_t* p, double x0, double y0, double x1, double y1, double r) {
    // The angle of the axis turns both half circles to face outward. For a vertical sleeve running
    // down, a is 90 degrees, so the first arc sweeps 0 to 180 degrees round the lower end and the
    // second 180 to 360 round the upper. The straight sides come from cairo joining one arc to the
    // next and from closing the path. Two equal points give a plain circle.
    double a = std::atan2(y1 - y0, x1 - x0);
    // Starting a fresh sub-path stops cairo from joining the first arc to whatever was drawn
    // before. This lets drawHand and drawSleeveBent put a capsule in the same path as other
    // shapes.
    cairo_new_sub_path(p);
    cairo_arc(p, x1, y1, r, a - M_PI / 2, a + M_PI / 2);
    cairo_arc(p, x0, y0, r, a + M_PI / 2, a + 3 * M_PI / 2);
    cairo_close_path(p);
}

} // namespace

// Near-white colour that addFaceRegions uses for the iris when the face names none.
Rgba tintBase() {
    return hex(0xF4F1EE);
}
Rgba skinColour(int tone) {
    // The remainder wraps larger tones round, so tone 4 gives entry 1. Tone must not be negative,
    // because -1 % 3 is -1 in C++ and would index before the array.
    return hex(palette::SKIN[tone % 3]);
}

// Fills a shape and outlines it in a colour derived from the fill, so a caller picks one colour
// and the outline follows it. Calls that leave out the width take the default from the
// declaration.
void part(cairo_t* cr, Rgba c, const Path& path, double width) {
    fillStroke(cr, path, c, shade(c, -0.38), width);
}

// ---- heads --------------------------------------------------------------------------------------

void drawFace(cairo_t* cr, bool woman, int tone) {
    // One skin tone colours the whole head shape; ears and nose look up the same tone themselves,
    // so they match the face only when called with the same number.
    Rgba skin = skinColour(tone);
    part(cr, skin, [&](cairo_t* p) {
        if (woman) {
            // rounder, softer chin
            cairo_move_to(p, CX - HEAD_R, HEAD_Y);
            // The top of the skull is the same for both faces. Its controls are 78 above HEAD_Y,
            // which puts the peak at 0.75 * 78 = 58.5 above it; the hair crowns peak at 66 or more
            // and so cover it.
            cairo_curve_to(p, CX - HEAD_R, HEAD_Y - 78, CX + HEAD_R, HEAD_Y - 78, CX + HEAD_R, HEAD_Y);
            // The lower half is two mirrored curves meeting at the chin, 58 below HEAD_Y. Controls
            // 22 from the centre line give a narrower chin than the 34 used in the other branch.
            // Any change here has to be repeated with the opposite sign in the next curve.
            cairo_curve_to(p, CX + HEAD_R, HEAD_Y + 44, CX + 22, HEAD_Y + 58, CX, HEAD_Y + 58);
            cairo_curve_to(p, CX - 22, HEAD_Y + 58, CX - HEAD_R, HEAD_Y + 44, CX - HEAD_R, HEAD_Y);
        } else {
            // a little wider at the jaw
            cairo_move_to(p, CX - HEAD_R, HEAD_Y);
            cairo_curve_to(p, CX - HEAD_R, HEAD_Y - 78, CX + HEAD_R, HEAD_Y - 78, CX + HEAD_R, HEAD_Y);
            cairo_curve_to(p, CX + HEAD_R, HEAD_Y + 36, CX + 34, HEAD_Y + 58, CX, HEAD_Y + 58);
            cairo_curve_to(p, CX - 34, HEAD_Y + 58, CX - HEAD_R, HEAD_Y + 36, CX - HEAD_R, HEAD_Y);
        }
        cairo_close_path(p);
    });
    if (woman) {
        // lashes at the outer corners of the eyes
        for (int side : {-1, 1}) {
            // The eye white reaches 12.5 from its centre, so 13 starts the lashes just past its
            // outer edge. The offsets below are multiplied by side so that the lashes point
            // outward on both eyes.
            double ex = CX + side * (EYE_DX + 13);
            line(cr, INK, 2.4, {ex - side * 1, EYE_Y - 8, ex + side * 5, EYE_Y - 12});
            line(cr, INK, 2.4, {ex, EYE_Y - 3, ex + side * 6, EYE_Y - 5});
        }
    }
}

void drawEars(cairo_t* cr, int tone) {
    Rgba skin = skinColour(tone);
    for (int side : {-1, 1}) {
        // The centre lies 2 inside the edge of the head and the ear is 11 wide on each side of it,
        // so 9 units stick out beyond the head.
        part(cr, skin, [&](cairo_t* p) { ellipse(p, CX + side * (HEAD_R - 2), EYE_Y + 2, 11, 13); });
        fill(
            cr, [&](cairo_t* p) { ellipse(p, CX + side * (HEAD_R - 1), EYE_Y + 3, 5, 7); },
            shade(skin, -0.12));
    }
}

// The colour is derived from the skin tone, which is why addFaceSlots creates one nose slot per
// tone.
void drawNose(cairo_t* cr, int tone) {
    fill(
        cr, [](cairo_t* p) { ellipse(p, CX, 133, 4.5, 3.2); }, shade(skinColour(tone), -0.16));
}

// The sizes here tie in with other pieces: drawPupil has to fit inside the 12.5 by 15 ellipse, and
// the closed lids in drawLids have to cover it together with its outline.
void drawEyeWhites(cairo_t* cr) {
    for (int side : {-1, 1}) {
        fillStroke(
            cr, [&](cairo_t* p) { ellipse(p, CX + side * EYE_DX, EYE_Y, 12.5, 15); }, WHITE, INK, 2.6);
    }
}

// Paints one eye's iris about the given centre. The darker middle goes over the iris, one unit
// lower, and the rim is stroked last so that neither fill covers it. The iris is 9.5 wide against
// 12.5 for the white, leaving 3 units of white on each side when centred.
void drawPupil(cairo_t* cr, double cx, double cy, Rgba iris) {
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy, 9.5, 11); }, iris);
    fill(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy + 1, 5, 6); }, shade(iris, -0.55));
    stroke(
        cr, [&](cairo_t* p) { ellipse(p, cx, cy, 9.5, 11); }, shade(iris, -0.4), 1.2);
}

// The offsets are not multiplied by side, so both eyes have the large highlight at the right and
// the small one at the lower left, as if lit from one direction. It has to lie over the pupils,
// and addFaceSlots lists its slot after theirs.
void drawEyeShine(cairo_t* cr) {
    for (int side : {-1, 1}) {
        double x = CX + side * EYE_DX;
        fill(
            cr, [&](cairo_t* p) { circle(p, x + 3.5, EYE_Y - 3, 3.6); }, WHITE);
        fill(
            cr, [&](cairo_t* p) { circle(p, x - 3.5, EYE_Y + 5, 1.7); }, withAlpha(WHITE, 0.9));
    }
}

// Draws eyelids over eyes that are already there: a patch in the skin colour hides the eye or part
// of it, then an ink line marks the lid. The tone must match the face or the patch will show. A
// kind that matches no branch draws nothing.
void drawLids(cairo_t* cr, int tone, const std::string& kind) {
    Rgba skin = skinColour(tone);
    for (int side : {-1, 1}) {
        double x = CX + side * EYE_DX;
        // A wink leaves the eye at smaller x open and falls into the closed-eye branch for the
        // other one.
        if (kind == "wink" && side == -1) {
            continue;
        }
        if (kind == "close" || kind == "wink") {
            // The patch must hide the whole eye white with its outline. That outline is 2.6 wide
            // and half of it lies outside, so the eye reaches 12.5 + 1.3 = 13.8 across and 16.3
            // down, just inside the 14.5 by 17 used here.
            fill(
                cr, [&](cairo_t* p) { ellipse(p, x, EYE_Y, 14.5, 17); }, skin);
            // The controls lie below the ends, so the lid sags: its middle is at 0.25 * 2 + 0.75 *
            // 8 = 6.5 below EYE_Y.
            curve(cr, INK, 3, x - 11, EYE_Y + 2, x - 5, EYE_Y + 8, x + 5, EYE_Y + 8, x + 11, EYE_Y + 2);
        } else if (kind == "happy") {
            fill(
                cr, [&](cairo_t* p) { ellipse(p, x, EYE_Y, 14.5, 17); }, skin);
            // Here the controls lie above the ends, which turns the lid into an arch with its
            // middle 2.5 above EYE_Y.
            curve(cr, INK, 3.2, x - 11, EYE_Y + 5, x - 6, EYE_Y - 5, x + 6, EYE_Y - 5, x + 11, EYE_Y + 5);
        } else if (kind == "half") {
            // The rectangle runs from 19 above EYE_Y to 2 above it, and the lid line is drawn
            // exactly along that lower edge, so the two heights have to change together.
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, x - 15, EYE_Y - 19, 30, 17); }, skin);
            line(cr, INK, 3, {x - 12.5, EYE_Y - 2, x + 12.5, EYE_Y - 2});
        } else if (kind == "frown") {
            // the inner corners pulled down
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p,
                            {x - 16, EYE_Y - 20, x + 16, EYE_Y - 20, x + 16,
                             EYE_Y - 20 + (side < 0 ? 10 : 18), x - 16, EYE_Y - 20 + (side < 0 ? 18 : 10)});
                },
                skin);
            double inner = side < 0 ? x + 12 : x - 12, outer = side < 0 ? x - 12 : x + 12;
            line(cr, INK, 3, {outer, EYE_Y - 9, inner, EYE_Y - 2});
        }
    }
}

// Each kind is a separate shape about CX, drawn straight over the face. An unknown kind draws
// nothing, so a misspelt name in FaceRegions::mouths gives an empty region rather than an error.
void drawMouth(cairo_t* cr, const std::string& kind) {
    // Base height for every mouth. addFaceRegions reserves y from 132 to 162 and 20 units either
    // side of CX, so a new or larger mouth has to stay within that box or the box must grow.
    const double y = 146;
    Rgba lip = hex(0xB5524A), inside = hex(0x8E3A36), tongue = hex(0xF28B82);
    if (kind == "smile") {
        // The controls are below the corners, so the middle hangs at y + 3.25 while the corners
        // are at y - 2. The sad mouth reverses this, with its corners at y + 4 and its middle at y
        // - 0.5.
        curve(cr, lip, 3.2, CX - 9, y - 2, CX - 4, y + 5, CX + 4, y + 5, CX + 9, y - 2);
    } else if (kind == "grin") {
        fillStroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, CX - 13, y - 3);
                cairo_curve_to(p, CX - 10, y + 13, CX + 10, y + 13, CX + 13, y - 3);
                cairo_close_path(p);
            },
            inside, lip, 2.4);
        // The tongue goes on after the mouth is filled. Its bottom, y + 9, meets the lowest point
        // of the opening, 0.25 * -3 + 0.75 * 13 = 9, so making it larger would push it out over
        // the lip.
        fill(
            cr, [&](cairo_t* p) { ellipse(p, CX, y + 6, 6, 3); }, tongue);
    } else if (kind == "o") {
        fillStroke(
            cr, [&](cairo_t* p) { ellipse(p, CX, y + 2, 6, 7.5); }, inside, lip, 2.4);
    } else if (kind == "flat") {
        // Deliberately not mirrored: the left corner is 3 units lower than the right, which gives
        // a slight slant.
        curve(cr, lip, 3.2, CX - 8, y + 1, CX - 2, y + 2, CX + 3, y, CX + 8, y - 2);
    } else if (kind == "sad") {
        curve(cr, lip, 3.2, CX - 9, y + 4, CX - 4, y - 2, CX + 4, y - 2, CX + 9, y + 4);
    } else if (kind == "talk") {
        fillStroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, CX - 8, y);
                cairo_curve_to(p, CX - 6, y + 8, CX + 6, y + 8, CX + 8, y);
                cairo_close_path(p);
            },
            inside, lip, 2.2);
    }
}

// The kinds handled here are the same four that addFaceRegions lists for the brows slot; a new
// kind has to be added in both places, since an unknown one draws nothing.
void drawBrows(cairo_t* cr, const std::string& kind) {
    Rgba brow = hex(0x6B4A3A);
    for (int side : {-1, 1}) {
        double x = CX + side * EYE_DX, y = 93;
        // Inner is the end nearer the nose on either side. With side -1 it is x + 8 and with side
        // 1 it is x - 8, so the expressions below need no separate case for each eye.
        double inner = x - side * 8, outer = x + side * 8;
        if (kind == "normal") {
            curve(cr, brow, 3.4, inner, y + 1, x - side * 2, y - 2, x + side * 3, y - 2, outer, y + 1);
        } else if (kind == "up") {
            curve(cr, brow, 3.4, inner, y - 3, x - side * 2, y - 7, x + side * 3, y - 7, outer, y - 3);
        } else if (kind == "worried") {
            // Smaller y is higher, so the inner end is raised 6 units above the outer one. The
            // cross brows tilt the other way, with the inner end 6 lower.
            line(cr, brow, 3.4, {inner, y - 4, outer, y + 2});
        } else if (kind == "cross") {
            line(cr, brow, 3.4, {inner, y + 3, outer, y - 3});
        }
    }
}

// The colour is partly transparent, so the skin shows through. That lets a single blush slot serve
// the three skin tones.
void drawBlush(cairo_t* cr) {
    for (int side : {-1, 1}) {
        fill(
            cr, [&](cairo_t* p) { ellipse(p, CX + side * 37, 136, 9, 5.5); }, hex(0xFF8A80, 0.42));
    }
}

// ---- hair -----------------------------------------------------------------------------------------

namespace {

// The hair's crown: a cap over the top of the head, down to `edge` at the temples.
void crown(cairo_t* p, double lift, double widen, double edge) {
    double r = HEAD_R + widen;
    // control points chosen so the crown peaks (70 + lift) above the head's centre whatever the edge
    double control = HEAD_Y + (-(70 + lift) - 0.25 * (edge - HEAD_Y)) / 0.75;
    // Example with lift 0 and edge 6 below HEAD_Y: control is HEAD_Y + (-70 - 1.5) / 0.75, about
    // 95.3 above. The middle of the curve is then 0.25 * 6 - 0.75 * 95.3 = -70, the wanted peak.
    // Lower edges move the controls up to make up for it.
    cairo_move_to(p, CX - r, edge);
    // The path is left open at the right temple. The caller has to continue from there, drawing
    // the fringe from right to left towards the left temple, and then close it.
    cairo_curve_to(p, CX - r - 2, control, CX + r + 2, control, CX + r, edge);
}

} // namespace

// Draws one of two layers of a hair style. The back layer belongs behind the head and the front
// layer over the face, so a figure needs one call for each, with the same style and colour. A
// style without a case gives nothing at the back and only the shine in front.
void drawHair(cairo_t* cr, int style, bool back, Rgba c) {
    Rgba strand = shade(c, -0.2);
    // Gives each lock the same colour and outline width. Locks are outlined one by one, so where
    // they overlap, the outline of the later one remains visible as a strand.
    auto shapeFill = [&](const Path& path) {
        part(cr, c, path, 2.6);
    };
    if (back) {
        switch (style) {
        case 0:
        case 2:
        case 4:
        case 11:
            // These four styles share one disc, a little larger than the head and raised by 4, and
            // differ only in their front layer.
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 4, HEAD_R + 5); });
            break;
        case 1:
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 6, HEAD_R + 4); });
            break;
        case 3:
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 3, HEAD_R + 2); });
            break;
        case 5: // long
            shapeFill(
                [&](cairo_t* p) { roundRect(p, CX - HEAD_R - 8, HEAD_Y - 66, 2 * HEAD_R + 16, 150, 46); });
            break;
        case 6: // bob
            shapeFill(
                [&](cairo_t* p) { roundRect(p, CX - HEAD_R - 9, HEAD_Y - 66, 2 * HEAD_R + 18, 118, 40); });
            break;
        case 7: // ponytail
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 4, HEAD_R + 5); });
            // The tail starts between 50 and 20 above HEAD_Y at CX + 40. The front layer draws the
            // hair tie near that root, so moving the tail means moving the tie as well.
            shapeFill([&](cairo_t* p) {
                cairo_move_to(p, CX + 40, HEAD_Y - 50);
                cairo_curve_to(p, CX + 100, HEAD_Y - 40, CX + 96, HEAD_Y + 40, CX + 70, HEAD_Y + 70);
                cairo_curve_to(p, CX + 74, HEAD_Y + 30, CX + 64, HEAD_Y - 10, CX + 40, HEAD_Y - 20);
                cairo_close_path(p);
            });
            break;
        case 8: // bun
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 4, HEAD_R + 4); });
            // The bun reaches up to 66 + 24 = 90 above HEAD_Y. The front crown of this style peaks
            // at 70, so about 20 units of the bun remain visible above it.
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 66, 24); });
            curve(cr, strand, 2, CX - 14, HEAD_Y - 70, CX - 6, HEAD_Y - 80, CX + 8, HEAD_Y - 78, CX + 14,
                  HEAD_Y - 64);
            break;
        case 9: // twin tails
            shapeFill([&](cairo_t* p) { circle(p, CX, HEAD_Y - 4, HEAD_R + 5); });
            // Every x offset carries side, so one outline serves both tails. The front layer
            // places a tie at the top of each.
            for (int side : {-1, 1}) {
                shapeFill([&](cairo_t* p) {
                    cairo_move_to(p, CX + side * 50, HEAD_Y - 30);
                    cairo_curve_to(p, CX + side * 96, HEAD_Y - 20, CX + side * 92, HEAD_Y + 60,
                                   CX + side * 76, HEAD_Y + 84);
                    cairo_curve_to(p, CX + side * 64, HEAD_Y + 50, CX + side * 70, HEAD_Y + 10,
                                   CX + side * 52, HEAD_Y + 4);
                    cairo_close_path(p);
                });
            }
            break;
        case 10: // curly, shoulder length
            for (int i = 0; i < 11; ++i) {
                // With y pointing down, the angles from 180 to 360 degrees pass over the top of
                // the head. The range here is 171 to 369, so the row of curls dips slightly below
                // the level on both sides. Dividing by 10 for 11 circles puts one exactly on each
                // end.
                double a = M_PI * (0.95 + 1.1 * i / 10.0);
                shapeFill(
                    [&](cairo_t* p) { circle(p, CX + std::cos(a) * 64, HEAD_Y - 2 + std::sin(a) * 58, 22); });
            }
            for (int side : {-1, 1}) {
                for (int k = 0; k < 3; ++k) {
                    shapeFill([&](cairo_t* p) {
                        // Three curls run down each side at 14, 36 and 58 below HEAD_Y. The middle
                        // one is 4 further out to break the line, and a step of 22 with radius 18
                        // keeps them overlapping.
                        circle(p, CX + side * (62 + (k % 2) * 4), HEAD_Y + 14 + k * 22, 18);
                    });
                }
            }
            break;
        }
        // Leaving here keeps the shine and the front shapes out of the back layer.
        return;
    }
    switch (style) {
    case 0: // short, soft fringe
        shapeFill([&](cairo_t* p) {
            // After the crown the path stands at the right temple, and the three curves below run
            // back across the forehead. The last one ends at CX - HEAD_R - 4, HEAD_Y + 6 because
            // that is where the crown began; its width and edge arguments must agree with that
            // point.
            crown(p, 0, 4, HEAD_Y + 6);
            cairo_curve_to(p, CX + 52, HEAD_Y - 20, CX + 30, HEAD_Y - 26, CX + 16, HEAD_Y - 20);
            cairo_curve_to(p, CX + 6, HEAD_Y - 30, CX - 10, HEAD_Y - 26, CX - 18, HEAD_Y - 18);
            cairo_curve_to(p, CX - 34, HEAD_Y - 28, CX - 54, HEAD_Y - 20, CX - HEAD_R - 4, HEAD_Y + 6);
            cairo_close_path(p);
        });
        curve(cr, strand, 2, CX - 4, HEAD_Y - 58, CX - 8, HEAD_Y - 44, CX - 12, HEAD_Y - 34, CX - 18,
              HEAD_Y - 24);
        break;
    case 1: // spiky
        shapeFill([&](cairo_t* p) {
            cairo_move_to(p, CX - HEAD_R - 4, HEAD_Y + 4);
            // Offsets from CX and HEAD_Y, stored as x, y pairs from left to right, with high tips
            // and lower notches taking turns. For example i = 2 gives a tip at -38, -80 and i = 4
            // the notch at -24, -60. The loop bound of 20 counts numbers, not points, so one more
            // point raises it by 2.
            const double tips[] = {-62, -52, -38, -80, -24, -60, -10, -88, 4,  -64,
                                   18,  -90, 30,  -62, 44,  -80, 52,  -50, 64, -56};
            cairo_line_to(p, CX - 66, HEAD_Y - 40);
            for (int i = 0; i < 20; i += 2) {
                cairo_line_to(p, CX + tips[i], HEAD_Y + tips[i + 1]);
            }
            cairo_line_to(p, CX + HEAD_R + 4, HEAD_Y + 4);
            cairo_curve_to(p, CX + 50, HEAD_Y - 22, CX + 28, HEAD_Y - 30, CX + 12, HEAD_Y - 22);
            cairo_line_to(p, CX + 2, HEAD_Y - 32);
            cairo_line_to(p, CX - 10, HEAD_Y - 20);
            cairo_line_to(p, CX - 22, HEAD_Y - 30);
            cairo_curve_to(p, CX - 36, HEAD_Y - 22, CX - 52, HEAD_Y - 14, CX - HEAD_R - 4, HEAD_Y + 4);
            cairo_close_path(p);
        });
        break;
    case 2: // side parting, swept
        shapeFill([&](cairo_t* p) {
            // The fringe ends at HEAD_Y + 10 while the crown began at HEAD_Y + 4. Closing the path
            // draws the short edge between them, so the left side hangs slightly lower.
            crown(p, 2, 4, HEAD_Y + 4);
            cairo_curve_to(p, CX + 50, HEAD_Y - 30, CX + 30, HEAD_Y - 36, CX + 14, HEAD_Y - 38);
            cairo_curve_to(p, CX - 10, HEAD_Y - 36, CX - 40, HEAD_Y - 20, CX - HEAD_R - 4, HEAD_Y + 10);
            cairo_close_path(p);
        });
        curve(cr, strand, 2, CX + 14, HEAD_Y - 64, CX + 12, HEAD_Y - 52, CX + 8, HEAD_Y - 44, CX + 2,
              HEAD_Y - 38);
        curve(cr, strand, 2, CX - 14, HEAD_Y - 50, CX - 24, HEAD_Y - 40, CX - 36, HEAD_Y - 28, CX - 44,
              HEAD_Y - 16);
        break;
    case 3: // buzz cut
        shapeFill([&](cairo_t* p) {
            // A lift of -4 puts the peak at 66, only 7.5 above the top of the skull at 58.5, so
            // the hair lies close to the head.
            crown(p, -4, 2, HEAD_Y - 6);
            cairo_curve_to(p, CX + 44, HEAD_Y - 40, CX + 20, HEAD_Y - 46, CX, HEAD_Y - 46);
            cairo_curve_to(p, CX - 20, HEAD_Y - 46, CX - 44, HEAD_Y - 40, CX - HEAD_R - 2, HEAD_Y - 6);
            cairo_close_path(p);
        });
        break;
    case 4: // curly
        for (int i = 0; i < 9; ++i) {
            // Nine curls are spread evenly over the upper half circle, from the left side through
            // the top to the right. The divisor is written 8.0 because integer division would put
            // the first eight at the same angle.
            double a = M_PI * (1.0 + i / 8.0);
            shapeFill(
                [&](cairo_t* p) { circle(p, CX + std::cos(a) * 54, HEAD_Y - 14 + std::sin(a) * 48, 17); });
        }
        for (int i = 0; i < 4; ++i) {
            // A second row fills the forehead at x offsets -30, -10, 10 and 30, with every other
            // curl 4 lower.
            shapeFill([&](cairo_t* p) { circle(p, CX - 30 + i * 20, HEAD_Y - 34 + (i % 2) * 4, 14); });
        }
        break;
    case 5: // long, middle parting
        shapeFill([&](cairo_t* p) {
            // side locks framing the face, parted in the middle
            crown(p, 0, 6, HEAD_Y + 64);
            // The crown ran down to HEAD_Y + 64, so its outer edge is also the outside of the side
            // locks. This line forms the bottom of the right lock, 14 units wide from HEAD_R + 6
            // to HEAD_R - 8, and the path then climbs its inner edge to the parting.
            cairo_line_to(p, CX + HEAD_R - 8, HEAD_Y + 64);
            cairo_line_to(p, CX + HEAD_R - 8, HEAD_Y);
            cairo_curve_to(p, CX + HEAD_R - 10, HEAD_Y - 30, CX + 30, HEAD_Y - 40, CX + 2, HEAD_Y - 44);
            cairo_curve_to(p, CX - 30, HEAD_Y - 40, CX - HEAD_R + 10, HEAD_Y - 30, CX - HEAD_R + 8, HEAD_Y);
            cairo_line_to(p, CX - HEAD_R + 8, HEAD_Y + 64);
            cairo_close_path(p);
        });
        break;
    case 6: // bob with straight bangs
        shapeFill([&](cairo_t* p) {
            crown(p, 0, 8, HEAD_Y + 44);
            cairo_line_to(p, CX + 50, HEAD_Y + 44);
            cairo_curve_to(p, CX + 50, HEAD_Y - 4, CX + 46, HEAD_Y - 18, CX + 40, HEAD_Y - 24);
            // The straight edge of the bangs, 24 above HEAD_Y. The strand lines below stop at 27
            // above it so that they do not cross this outline.
            cairo_line_to(p, CX - 40, HEAD_Y - 24);
            cairo_curve_to(p, CX - 46, HEAD_Y - 18, CX - 50, HEAD_Y - 4, CX - 50, HEAD_Y + 44);
            cairo_close_path(p);
        });
        for (int i = -2; i <= 2; ++i) {
            line(cr, strand, 1.8, {CX + i * 14.0, HEAD_Y - 40, CX + i * 14.0, HEAD_Y - 27});
        }
        break;
    case 7: // ponytail: swept bangs and a hair tie
        shapeFill([&](cairo_t* p) {
            crown(p, 0, 4, HEAD_Y + 8);
            cairo_curve_to(p, CX + 48, HEAD_Y - 30, CX + 20, HEAD_Y - 38, CX - 4, HEAD_Y - 34);
            cairo_curve_to(p, CX - 26, HEAD_Y - 30, CX - 50, HEAD_Y - 14, CX - HEAD_R - 4, HEAD_Y + 8);
            cairo_close_path(p);
        });
        // The tie is drawn in the front layer, over the bangs, and covers part of the place where
        // the tail leaves the head.
        fill(
            cr, [&](cairo_t* p) { circle(p, CX + 50, HEAD_Y - 40, 7); }, hex(0xF06292));
        break;
    case 8: // bun: neat, side parted
        shapeFill([&](cairo_t* p) {
            // The peak of 70 also decides how much of the bun shows, since this shape covers the
            // lower part of it.
            crown(p, 0, 4, HEAD_Y + 4);
            cairo_curve_to(p, CX + 46, HEAD_Y - 36, CX + 30, HEAD_Y - 44, CX + 14, HEAD_Y - 44);
            cairo_curve_to(p, CX - 10, HEAD_Y - 40, CX - 44, HEAD_Y - 26, CX - HEAD_R - 4, HEAD_Y + 4);
            cairo_close_path(p);
        });
        break;
    case 9: // twin tails: full bangs, two ties
        shapeFill([&](cairo_t* p) {
            crown(p, 0, 5, HEAD_Y + 8);
            cairo_curve_to(p, CX + 52, HEAD_Y - 20, CX + 40, HEAD_Y - 24, CX + 28, HEAD_Y - 22);
            cairo_curve_to(p, CX + 18, HEAD_Y - 30, CX + 8, HEAD_Y - 22, CX, HEAD_Y - 26);
            cairo_curve_to(p, CX - 8, HEAD_Y - 22, CX - 18, HEAD_Y - 30, CX - 28, HEAD_Y - 22);
            cairo_curve_to(p, CX - 40, HEAD_Y - 24, CX - 52, HEAD_Y - 20, CX - HEAD_R - 5, HEAD_Y + 8);
            cairo_close_path(p);
        });
        for (int side : {-1, 1}) {
            fill(
                cr, [&](cairo_t* p) { circle(p, CX + side * 54, HEAD_Y - 28, 7); }, hex(0xFFCA28));
        }
        break;
    case 10: // curly bangs
        for (int i = 0; i < 7; ++i) {
            // The range of 189 to 351 degrees stops short of the horizontal on both sides, so the
            // bangs end above the temples and leave the back layer to form the sides.
            double a = M_PI * (1.05 + 0.9 * i / 6.0);
            shapeFill(
                [&](cairo_t* p) { circle(p, CX + std::cos(a) * 50, HEAD_Y - 16 + std::sin(a) * 44, 18); });
        }
        break;
    case 11: // pixie: short with a long side fringe
        shapeFill([&](cairo_t* p) {
            crown(p, -2, 4, HEAD_Y + 14);
            cairo_curve_to(p, CX + 52, HEAD_Y - 14, CX + 40, HEAD_Y - 22, CX + 30, HEAD_Y - 16);
            cairo_curve_to(p, CX + 10, HEAD_Y - 34, CX - 30, HEAD_Y - 34, CX - 50, HEAD_Y - 6);
            cairo_line_to(p, CX - HEAD_R - 4, HEAD_Y + 14);
            cairo_close_path(p);
        });
        curve(cr, strand, 2, CX + 30, HEAD_Y - 56, CX + 20, HEAD_Y - 44, CX + 4, HEAD_Y - 34, CX - 20,
              HEAD_Y - 28);
        break;
    }
    // a soft shine on the crown
    fill(
        cr, [&](cairo_t* p) { ellipse(p, CX - 22, HEAD_Y - 52, 14, 5); }, withAlpha(WHITE, 0.55));
}

// ---- hands and bodies -------------------------------------------------------------------------

void drawHand(cairo_t* cr, double x, double y, int tone, const std::string& kind) {
    Rgba skin = skinColour(tone);
    if (kind == "relaxed") {
        part(cr, skin, [&](cairo_t* p) { ellipse(p, x, y, 8.5, 10); });
    } else if (kind == "fist") {
        part(cr, skin, [&](cairo_t* p) { circle(p, x, y, 9.5); });
        line(cr, shade(skin, -0.3), 1.6, {x - 5, y + 2, x + 5, y + 2});
    } else if (kind == "open") {
        // Palm, fingers and thumb are sub-paths of one shape, so they are filled and outlined by a
        // single call. The fingers are 4.6 wide and set 4.8 apart, which leaves a gap of 0.2. No
        // side is passed in, so the thumb points towards smaller x whichever hand is meant.
        part(cr, skin, [&](cairo_t* p) {
            roundRect(p, x - 9, y - 8, 18, 16, 7);
            for (int i = 0; i < 4; ++i) {
                roundRect(p, x - 9 + i * 4.8, y + 2, 4.6, 12, 2.3);
            }
            capsule(p, x - 9, y - 2, x - 15, y + 6, 2.6);
        });
    } else if (kind == "point") {
        part(cr, skin, [&](cairo_t* p) {
            circle(p, x, y - 1, 9);
            roundRect(p, x - 2.5, y + 2, 5.5, 16, 2.7);
        });
    }
}

// Draws the neck and legs only. Torso and arms have no skin here, so the outfit and sleeves have
// to supply them. The legs stand 10 either side of CX, the same distance that shoes uses.
void drawSkinBody(cairo_t* cr, int tone) {
    Rgba skin = skinColour(tone);
    part(cr, skin, [](cairo_t* p) { roundRect(p, CX - 10, 150, 20, 30, 6); });
    for (int side : {-1, 1}) {
        part(cr, skin, [&](cairo_t* p) { roundRect(p, CX + side * 10 - 7.5, HIP_Y - 10, 15, 56, 6); });
    }
}

namespace {

// The soles rest on FEET_Y. The controls 12 above it make each shoe 0.75 * 12 = 9 high, one more
// than the 8 units that trousers leave free above the ground.
void shoes(cairo_t* cr, Rgba c) {
    for (int side : {-1, 1}) {
        part(cr, c, [&](cairo_t* p) {
            cairo_move_to(p, CX + side * 10 - 11, FEET_Y);
            cairo_curve_to(p, CX + side * 10 - 12, FEET_Y - 12, CX + side * 10 + 12, FEET_Y - 12,
                           CX + side * 10 + 12 + side * 2, FEET_Y);
            cairo_close_path(p);
        });
    }
}

// The extra width moves the outer seams only; the gap between the legs and the point where they
// meet stay as they are.
void trousers(cairo_t* cr, Rgba c, double width = 0) {
    part(cr, c, [&](cairo_t* p) {
        cairo_move_to(p, CX - 24 - width, HIP_Y - 14);
        cairo_line_to(p, CX + 24 + width, HIP_Y - 14);
        cairo_line_to(p, CX + 22 + width, FEET_Y - 8);
        cairo_line_to(p, CX + 2, FEET_Y - 8);
        cairo_line_to(p, CX, HIP_Y + 6);
        cairo_line_to(p, CX - 2, FEET_Y - 8);
        cairo_line_to(p, CX - 22 - width, FEET_Y - 8);
        cairo_close_path(p);
    });
}

// The length is measured from the waist at HIP_Y - 14, not from HIP_Y, so a length of 34 ends at
// HIP_Y + 20. The hem reaches 28 + flare to each side and hangs 3 units lower in the middle
// because its controls are 4 below its ends.
void skirt(cairo_t* cr, Rgba c, double length, double flare) {
    part(cr, c, [&](cairo_t* p) {
        cairo_move_to(p, CX - 24, HIP_Y - 14);
        cairo_line_to(p, CX + 24, HIP_Y - 14);
        cairo_curve_to(p, CX + 26 + flare * 0.5, HIP_Y, CX + 28 + flare, HIP_Y - 14 + length - 8,
                       CX + 28 + flare, HIP_Y - 14 + length);
        cairo_curve_to(p, CX + 10, HIP_Y - 14 + length + 4, CX - 10, HIP_Y - 14 + length + 4, CX - 28 - flare,
                       HIP_Y - 14 + length);
        cairo_curve_to(p, CX - 28 - flare, HIP_Y - 14 + length - 8, CX - 26 - flare * 0.5, HIP_Y, CX - 24,
                       HIP_Y - 14);
        cairo_close_path(p);
    });
}

// The torso of a top, from the shoulders to `bottom`.
void torso(cairo_t* cr, Rgba c, double bottom, double flare = 0) {
    // The shoulders are fixed, and flare widens the hem alone. The sides run from SHOULDER_Y + 8
    // to bottom - 6, so bottom must be at least SHOULDER_Y + 14 or they would turn back upward;
    // the short hanbok jacket uses exactly that limit.
    part(cr, c, [&](cairo_t* p) {
        cairo_move_to(p, CX - 18, SHOULDER_Y - 14);
        cairo_line_to(p, CX + 18, SHOULDER_Y - 14);
        cairo_curve_to(p, CX + 32, SHOULDER_Y - 12, CX + 36, SHOULDER_Y - 4, CX + 34, SHOULDER_Y + 8);
        cairo_line_to(p, CX + 30 + flare, bottom - 6);
        cairo_curve_to(p, CX + 30 + flare, bottom, CX + 26 + flare, bottom, CX + 20, bottom);
        cairo_line_to(p, CX - 20, bottom);
        cairo_curve_to(p, CX - 26 - flare, bottom, CX - 30 - flare, bottom, CX - 30 - flare, bottom - 6);
        cairo_line_to(p, CX - 34, SHOULDER_Y + 8);
        cairo_curve_to(p, CX - 36, SHOULDER_Y - 4, CX - 32, SHOULDER_Y - 12, CX - 18, SHOULDER_Y - 14);
        cairo_close_path(p);
    });
}

void roundCollar(cairo_t* cr, Rgba c) {
    // Angles between 27 and 153 degrees are the lower part of the circle, so this is an open curve
    // under the neck, with its lowest point at SHOULDER_Y - 4.
    stroke(
        cr, [](cairo_t* p) { cairo_arc(p, CX, SHOULDER_Y - 16, 12, 0.15 * M_PI, 0.85 * M_PI); }, c, 3);
}

void vNeck(cairo_t* cr, Rgba inside, Rgba edge) {
    part(
        cr, inside,
        [](cairo_t* p) {
            polygon(p, {CX - 12, SHOULDER_Y - 14, CX + 12, SHOULDER_Y - 14, CX, SHOULDER_Y + 12});
        },
        2);
    (void)edge;
}

void buttonsDown(cairo_t* cr, Rgba c, double top, double bottom, int count) {
    for (int i = 0; i < count; ++i) {
        // Splits the span into count equal parts and puts a button in the middle of each, so none
        // touches an end. Two buttons land at 1/4 and 3/4, three at 1/6, 1/2 and 5/6. With count 0
        // the loop does not run and nothing is divided.
        double y = top + (bottom - top) * (i + 0.5) / count;
        fill(
            cr, [&](cairo_t* p) { circle(p, CX, y, 2.2); }, c);
    }
}

void tie(cairo_t* cr, Rgba c) {
    part(
        cr, c,
        [](cairo_t* p) {
            polygon(p,
                    {CX - 4, SHOULDER_Y - 12, CX + 4, SHOULDER_Y - 12, CX + 3, SHOULDER_Y - 6, CX + 6,
                     SHOULDER_Y + 22, CX, SHOULDER_Y + 30, CX - 6, SHOULDER_Y + 22, CX - 3, SHOULDER_Y - 6});
        },
        1.8);
}

} // namespace

// Dresses the figure from the neck down, except for the sleeves, painting from the lowest garment
// to the trim on top.
void drawOutfitBody(cairo_t* cr, const Outfit& o) {
    const Rgba white = WHITE;
    // Women's tops in the cuts that use this value end 2 units lower. The trims further down
    // measure from hem so that they follow it.
    double hem = o.woman ? HIP_Y + 2 : HIP_Y;
    // The costume cuts draw everything they need and return. Other cuts leave this switch and
    // share the code for shoes, lower garment and top, with a second switch adding their trim.
    switch (o.cut) {
    case Cut::Hanbok:
        if (o.woman) {
            shoes(cr, o.shoes);
            // a full chima from high on the chest, then the short jeogori over it
            part(cr, o.bottom, [](cairo_t* p) {
                cairo_move_to(p, CX - 26, SHOULDER_Y + 4);
                cairo_line_to(p, CX + 26, SHOULDER_Y + 4);
                cairo_curve_to(p, CX + 40, HIP_Y, CX + 46, FEET_Y - 20, CX + 44, FEET_Y - 4);
                cairo_curve_to(p, CX + 14, FEET_Y, CX - 14, FEET_Y, CX - 44, FEET_Y - 4);
                cairo_curve_to(p, CX - 46, FEET_Y - 20, CX - 40, HIP_Y, CX - 26, SHOULDER_Y + 4);
                cairo_close_path(p);
            });
            for (int i = -1; i <= 1; ++i) {
                // The three fold lines fan out with the cloth: the outer ones start 14 from the
                // centre and end 20 from it, and the middle one stays vertical.
                line(cr, shade(o.bottom, -0.15), 1.6,
                     {CX + i * 14.0, SHOULDER_Y + 24, CX + i * 20.0, FEET_Y - 10});
            }
            // The jacket ends at SHOULDER_Y + 14 and so covers the top edge of the skirt at
            // SHOULDER_Y + 4. Drawn first, it would lie under the skirt.
            torso(cr, o.top, SHOULDER_Y + 14);
        } else {
            trousers(cr, o.bottom, 6);
            // The band ends at FEET_Y - 8, flush with the trouser legs, and is 60 wide against the
            // 56 of the widened trousers, so it stands out by 2 on each side.
            part(
                cr, o.bottom, [](cairo_t* p) { roundRect(p, CX - 30, FEET_Y - 16, 60, 8, 4); }, 2);
            shoes(cr, o.shoes);
            torso(cr, o.top, HIP_Y + 4, 4);
            part(
                cr, shade(o.bottom, -0.1), [](cairo_t* p) { roundRect(p, CX - 32, HIP_Y - 16, 64, 7, 3); },
                1.6);
        }
        // white collar band and the goreum ribbon
        part(
            cr, white,
            [](cairo_t* p) {
                polygon(p, {CX - 14, SHOULDER_Y - 14, CX - 8, SHOULDER_Y - 14, CX + 6, SHOULDER_Y + 4, CX + 1,
                            SHOULDER_Y + 8});
            },
            1.6);
        part(
            cr, o.accent,
            [](cairo_t* p) {
                // Two ribbon tails in one path, both starting at CX + 4, SHOULDER_Y + 4 so that
                // they seem to come from one knot.
                polygon(p, {CX + 4, SHOULDER_Y + 4, CX + 8, SHOULDER_Y + 38, CX + 14, SHOULDER_Y + 36, CX + 9,
                            SHOULDER_Y + 4});
                polygon(p, {CX + 4, SHOULDER_Y + 4, CX + 18, SHOULDER_Y + 30, CX + 22, SHOULDER_Y + 26,
                            CX + 9, SHOULDER_Y + 2});
            },
            1.6);
        return;
    case Cut::China:
        if (o.woman) {
            shoes(cr, o.shoes);
            // A single piece from collar to hem in the top colour; the bottom colour of the outfit
            // is not read for this figure.
            part(cr, o.top, [](cairo_t* p) {
                cairo_move_to(p, CX - 18, SHOULDER_Y - 14);
                cairo_line_to(p, CX + 18, SHOULDER_Y - 14);
                cairo_curve_to(p, CX + 34, SHOULDER_Y - 10, CX + 34, SHOULDER_Y + 10, CX + 28, HIP_Y - 10);
                cairo_line_to(p, CX + 26, FEET_Y - 20);
                cairo_line_to(p, CX - 26, FEET_Y - 20);
                cairo_line_to(p, CX - 28, HIP_Y - 10);
                cairo_curve_to(p, CX - 34, SHOULDER_Y + 10, CX - 34, SHOULDER_Y - 10, CX - 18,
                               SHOULDER_Y - 14);
                cairo_close_path(p);
            });
            line(cr, o.accent, 2, {CX + 16, HIP_Y + 8, CX + 18, FEET_Y - 21});
        } else {
            trousers(cr, o.bottom);
            shoes(cr, o.shoes);
            // This top reaches HIP_Y + 24, well down the legs, so it has to be drawn after the
            // trousers.
            torso(cr, o.top, HIP_Y + 24, 6);
        }
        // mandarin collar and frog buttons
        part(
            cr, o.accent, [](cairo_t* p) { roundRect(p, CX - 11, SHOULDER_Y - 18, 22, 8, 3); }, 1.6);
        line(cr, o.accent, 2.2, {CX, SHOULDER_Y - 10, CX + 14, SHOULDER_Y + 4, CX + 20, SHOULDER_Y + 30});
        for (int i = 0; i < 3; ++i) {
            line(cr, o.accent, 2.2, {CX + 10, SHOULDER_Y + 2 + i * 10.0, CX + 20, SHOULDER_Y + 2 + i * 10.0});
        }
        return;
    case Cut::Spain:
        if (o.woman) {
            shoes(cr, o.shoes);
            // tiers of ruffles, alternating red and black
            for (int tier = 2; tier >= 0; --tier) {
                Rgba c = tier % 2 ? o.accent : o.top;
                // The tiers are drawn from the lowest up, so each one overlaps the tier below.
                // They start 14 apart but are more than 22 deep, which leaves no gap, and their
                // half widths grow from 30 to 38 to 46.
                double y0 = HIP_Y - 6 + tier * 14.0, w = 30 + tier * 8.0;
                part(cr, c, [&](cairo_t* p) {
                    cairo_move_to(p, CX - w + 6, y0);
                    cairo_line_to(p, CX + w - 6, y0);
                    cairo_line_to(p, CX + w, y0 + 22);
                    for (int k = 6; k >= 0; --k) {
                        double x = CX - w + 2 * w * k / 6.0;
                        cairo_arc(p, x + w / 6.0, y0 + 22, w / 6.0, 0, M_PI);
                    }
                    cairo_close_path(p);
                });
            }
            torso(cr, o.top, HIP_Y - 4);
            vNeck(cr, skinColour(0), o.top);
            fill(
                cr, [](cairo_t* p) { circle(p, CX + 18, SHOULDER_Y - 4, 6); }, hex(0xFFD54F));
        } else {
            trousers(cr, o.bottom);
            shoes(cr, o.shoes);
            // The white shirt is a full torso; the two jacket halves drawn next leave its middle
            // open to view, and the sash goes on last to cover the waist.
            torso(cr, white, hem);
            // bolero
            for (int side : {-1, 1}) {
                part(cr, o.top, [&](cairo_t* p) {
                    polygon(p, {CX + side * 10, SHOULDER_Y - 14, CX + side * 24, SHOULDER_Y - 12,
                                CX + side * 35, SHOULDER_Y + 6, CX + side * 31, SHOULDER_Y + 28,
                                CX + side * 12, SHOULDER_Y + 24});
                });
                line(cr, o.accent, 2, {CX + side * 12, SHOULDER_Y + 22, CX + side * 30, SHOULDER_Y + 26});
            }
            part(
                cr, hex(0xD32F2F), [](cairo_t* p) { roundRect(p, CX - 31, HIP_Y - 20, 62, 12, 4); }, 1.8);
        }
        return;
    case Cut::Suit:
        if (o.woman) {
            shoes(cr, o.shoes);
            // The skirt goes first here: the jacket ends at HIP_Y - 6 and hides the waist, which
            // starts at HIP_Y - 14.
            skirt(cr, o.top, 40, 4);
            torso(cr, o.top, HIP_Y - 6);
            part(
                cr, white,
                [](cairo_t* p) {
                    polygon(p, {CX - 14, SHOULDER_Y - 14, CX, SHOULDER_Y - 2, CX + 14, SHOULDER_Y - 14,
                                CX + 10, SHOULDER_Y - 4, CX, SHOULDER_Y + 6, CX - 10, SHOULDER_Y - 4});
                },
                1.6);
            part(
                cr, o.accent, [](cairo_t* p) { roundRect(p, CX - 30, HIP_Y - 18, 60, 6, 3); }, 1.4);
        } else {
            trousers(cr, o.bottom);
            // This colour is fixed and does not come from the outfit. avatarOutfit sets the same
            // value for the man's suit, so a change of shoe colour has to be made in both places.
            shoes(cr, hex(0x263238));
            torso(cr, o.top, HIP_Y + 2);
            part(
                cr, white,
                [](cairo_t* p) {
                    polygon(p, {CX - 12, SHOULDER_Y - 14, CX + 12, SHOULDER_Y - 14, CX, SHOULDER_Y + 20});
                },
                1.6);
            // The order matters: the tie covers the white shirt front, then the lapel lines frame
            // both. The buttons start at SHOULDER_Y + 24, below the lapels, which end at 22.
            tie(cr, o.accent);
            for (int side : {-1, 1}) {
                line(cr, shade(o.top, -0.35), 2,
                     {CX + side * 12, SHOULDER_Y - 14, CX + side * 2, SHOULDER_Y + 22});
            }
            buttonsDown(cr, shade(o.top, -0.45), SHOULDER_Y + 24, HIP_Y - 4, 2);
        }
        return;
    case Cut::GameWin:
        if (o.woman) {
            shoes(cr, o.shoes);
            skirt(cr, o.bottom, 36, 12);
            torso(cr, o.top, HIP_Y - 6);
        } else {
            trousers(cr, o.bottom);
            shoes(cr, o.shoes);
            torso(cr, o.top, hem);
        }
        // a sash and a big star: the champion's costume
        part(
            cr, o.accent,
            [](cairo_t* p) {
                polygon(p, {CX - 30, SHOULDER_Y - 8, CX - 20, SHOULDER_Y - 14, CX + 32, HIP_Y - 10, CX + 22,
                            HIP_Y - 2});
            },
            1.6);
        part(
            cr, hex(palette::GOLD), [](cairo_t* p) { star(p, CX - 2, SHOULDER_Y + 18, 11, 5); }, 1.8);
        return;
    default:
        break;
    }
    // everyday cuts: a top over trousers, a skirt or a dress
    shoes(cr, o.shoes);
    // A dress uses the top colour for both halves and ignores the skirt flag and bottom colour.
    // Its skirt is drawn after the torso, the reverse of the suit, and the belt added in the
    // second switch hides the seam.
    if (o.cut == Cut::Dress) {
        torso(cr, o.top, HIP_Y - 6);
        skirt(cr, o.top, 40, 8);
    } else if (o.skirt) {
        skirt(cr, o.bottom, 34, 6);
    } else {
        trousers(cr, o.bottom);
    }
    // Drawn after the lower garment so that the top hangs over its waist. A dress already has its
    // torso, and a second one would cover the top of its skirt.
    if (o.cut != Cut::Dress) {
        torso(cr, o.top, hem);
    }
    // Adds the trim that tells the everyday cuts apart. These shapes lie on the finished clothes,
    // so they have to come last.
    switch (o.cut) {
    case Cut::Denim:
        line(cr, withAlpha(WHITE, 0.8), 1.4, {CX, SHOULDER_Y - 8, CX, hem - 2});
        for (int side : {-1, 1}) {
            part(
                cr, shade(o.top, -0.08),
                [&](cairo_t* p) { roundRect(p, CX + side * 16 - 7, SHOULDER_Y + 4, 14, 11, 2); }, 1.4);
        }
        part(
            cr, shade(o.top, 0.2),
            [](cairo_t* p) {
                polygon(p, {CX - 14, SHOULDER_Y - 14, CX, SHOULDER_Y - 2, CX + 14, SHOULDER_Y - 14, CX,
                            SHOULDER_Y - 10});
            },
            1.4);
        break;
    case Cut::Apron:
        roundCollar(cr, shade(o.top, -0.2));
        part(
            cr, o.accent,
            [&](cairo_t* p) {
                // The height is counted from SHOULDER_Y - 2, so over a skirt the apron ends at hem
                // + 22. For a woman that is HIP_Y + 24, just below the skirt, whose hem is at
                // HIP_Y + 20 and sags to about 23.
                roundRect(p, CX - 17, SHOULDER_Y - 2, 34, hem - SHOULDER_Y + (o.skirt ? 24 : 22), 5);
            },
            2);
        part(
            cr, shade(o.accent, 0.25), [](cairo_t* p) { roundRect(p, CX - 9, HIP_Y - 22, 18, 11, 3); }, 1.4);
        break;
    case Cut::Cardigan:
        for (int side : {-1, 1}) {
            part(cr, o.accent, [&](cairo_t* p) {
                // Each front stops 4 from the centre line, leaving an 8-unit strip in which the
                // top colour shows. The cardigan itself uses the accent colour.
                polygon(p, {CX + side * 10, SHOULDER_Y - 14, CX + side * 24, SHOULDER_Y - 12, CX + side * 35,
                            SHOULDER_Y + 8, CX + side * 31, hem, CX + side * 4, hem, CX + side * 4,
                            SHOULDER_Y + 10});
            });
        }
        buttonsDown(cr, shade(o.accent, -0.4), SHOULDER_Y + 10, hem, 3);
        break;
    case Cut::Uniform:
        part(
            cr, white,
            [](cairo_t* p) {
                polygon(p, {CX - 12, SHOULDER_Y - 14, CX + 12, SHOULDER_Y - 14, CX, SHOULDER_Y + 6});
            },
            1.6);
        part(
            cr, o.accent,
            [](cairo_t* p) {
                polygon(p, {CX - 7, SHOULDER_Y - 12, CX + 7, SHOULDER_Y - 12, CX, SHOULDER_Y - 2});
            },
            1.4);
        part(
            cr, WHITE, [](cairo_t* p) { roundRect(p, CX + 10, SHOULDER_Y + 4, 14, 7, 2); }, 1.2);
        // The buttons start at SHOULDER_Y + 8, just under the tip of the collar at 6.
        buttonsDown(cr, shade(o.top, -0.45), SHOULDER_Y + 8, hem, 3);
        break;
    case Cut::Hoodie:
        part(
            cr, shade(o.top, -0.1), [](cairo_t* p) { roundRect(p, CX - 16, HIP_Y - 26, 32, 16, 5); }, 1.6);
        line(cr, WHITE, 1.8, {CX - 5, SHOULDER_Y - 12, CX - 6, SHOULDER_Y + 6});
        line(cr, WHITE, 1.8, {CX + 5, SHOULDER_Y - 12, CX + 6, SHOULDER_Y + 6});
        break;
    case Cut::Aloha:
        for (int i = 0; i < 6; ++i) {
            // The remainder gives the column and the integer quotient the row, with the second row
            // shifted 8 to the right. Flower 4 is column 1 of row 1, at CX + 8 and SHOULDER_Y +
            // 28.
            double fx = CX - 20 + (i % 3) * 20 + (i / 3) * 8, fy = SHOULDER_Y + 4 + (i / 3) * 24;
            for (int k = 0; k < 5; ++k) {
                // Five petals stand 72 degrees apart, 3.5 from the centre. The yellow dot is drawn
                // after them to cover the place where they meet.
                double a = k * 2 * M_PI / 5;
                fill(
                    cr, [&](cairo_t* p) { circle(p, fx + std::cos(a) * 3.5, fy + std::sin(a) * 3.5, 2.8); },
                    o.accent);
            }
            fill(
                cr, [&](cairo_t* p) { circle(p, fx, fy, 1.8); }, hex(0xFFEB3B));
        }
        part(
            cr, shade(o.top, 0.25),
            [](cairo_t* p) {
                polygon(p, {CX - 14, SHOULDER_Y - 14, CX, SHOULDER_Y + 2, CX + 14, SHOULDER_Y - 14});
            },
            1.4);
        break;
    case Cut::Dress:
        roundCollar(cr, WHITE);
        part(
            cr, o.accent, [](cairo_t* p) { roundRect(p, CX - 30, HIP_Y - 18, 60, 6, 3); }, 1.4);
        break;
    default:
        roundCollar(cr, shade(o.top, -0.25));
        // The plain cut arrives here; a star or a chest pocket marks it, depending on the figure.
        if (o.woman) {
            part(
                cr, o.accent, [](cairo_t* p) { star(p, CX, SHOULDER_Y + 18, 7, 3); }, 1.4);
        } else {
            part(
                cr, shade(o.top, -0.12), [](cairo_t* p) { roundRect(p, CX + 8, SHOULDER_Y + 2, 13, 12, 2); },
                1.4);
        }
        break;
    }
}

// Draws a straight, hanging arm. Side must be -1 or 1, as it is used as a factor. The sleeve's
// lower end is at SHOULDER_Y + ARM_LEN - 2, because the capsule's radius of 8 extends past its end
// point.
void drawSleeve(cairo_t* cr, const Outfit& o, int side) {
    double x = CX + side * ARM_DX;
    Rgba c = o.sleeve;
    part(cr, c, [&](cairo_t* p) { capsule(p, x, SHOULDER_Y - 2, x, SHOULDER_Y + ARM_LEN - 10, 8); });
    // Three costume cuts take the accent colour, the hanbok takes white and the rest a shade of
    // the sleeve. drawSleeveBent repeats this choice, so both must change together or the cuff
    // would change colour when the arm bends.
    Rgba cuff = o.cut == Cut::China || o.cut == Cut::Spain || o.cut == Cut::GameWin ? o.accent
                : o.cut == Cut::Hanbok                                              ? hex(0xFFFFFF)
                                                                                    : shade(c, -0.15);
    part(
        cr, cuff, [&](cairo_t* p) { roundRect(p, x - 8.5, SHOULDER_Y + ARM_LEN - 16, 17, 7, 3); }, 1.6);
}

void drawSleeveBent(cairo_t* cr, const Outfit& o, int side) {
    // hands on the hips: the elbow pushed out, the wrist back at the hip
    double x = CX + side * ARM_DX, ex = x + side * 17, ey = SHOULDER_Y + 24, wx = x - side * 1,
           wy = SHOULDER_Y + ARM_LEN - 10;
    Rgba c = o.sleeve;
    // Upper arm and forearm share the elbow point and one path. The wrist is at the same height as
    // the end of the straight sleeve, so both poses bring the sleeve equally far down.
    part(cr, c, [&](cairo_t* p) {
        capsule(p, x, SHOULDER_Y - 2, ex, ey, 8);
        capsule(p, ex, ey, wx, wy, 7.5);
    });
    Rgba cuff = o.cut == Cut::China || o.cut == Cut::Spain || o.cut == Cut::GameWin ? o.accent
                : o.cut == Cut::Hanbok                                              ? hex(0xFFFFFF)
                                                                                    : shade(c, -0.15);
    part(
        cr, cuff, [&](cairo_t* p) { circle(p, wx + side * 2, wy - 2, 6.5); }, 1.6);
}

// The order follows the cases of avatarOutfit, as does that of the women's list: entry 4, for
// example, stands beside the hanbok. Moving an entry means moving its case too.
const char* const MAN_CLOTHES[9] = {"cloth_Mbrown", "cloth_Mgreen", "cloth_Mnavy",
                                    "cloth_Mjean",  "cloth_Mkorea", "cloth_Mwest",
                                    "cloth_Mspain", "cloth_Mchina", "cloth_MgameWin"};
const char* const WOMAN_CLOTHES[9] = {"cloth_Wgray",  "cloth_Wyellow", "cloth_Wred",
                                      "cloth_Wpink",  "cloth_Wkorea",  "cloth_Wwest",
                                      "cloth_Wspain", "cloth_Wchina",  "cloth_WgameWin"};

// Builds the outfit for an index from 0 to 8. Any other index, negative ones included, falls to
// the default and gives the same costume as 8.
Outfit avatarOutfit(bool woman, int index) {
    Outfit o;
    o.woman = woman;
    // Sets cut, colours and the skirt flag in o, and gives the sleeves the top colour. It resets
    // the cut to Plain, so the denim and dress cases must set theirs after calling it.
    auto plain = [&](unsigned top, unsigned bottom, bool skirt, unsigned accent) {
        o.cut = Cut::Plain;
        o.top = hex(top);
        o.sleeve = o.top;
        o.bottom = hex(bottom);
        o.skirt = skirt;
        o.accent = hex(accent);
    };
    if (!woman) {
        switch (index) {
        case 0:
            plain(0x8D6E63, 0x5D4037, false, 0xFFFFFF);
            break;
        case 1:
            plain(0x6DB34A, 0x4E5B6E, false, 0xFFFFFF);
            break;
        case 2:
            plain(0x2E3F6E, 0x8D9BB0, false, 0xFFFFFF);
            break;
        case 3:
            plain(0x5C8FD6, 0x3D5E9E, false, 0xFFFFFF);
            o.cut = Cut::Denim;
            break;
        case 4:
            // Assigning a braced list replaces the whole outfit, and members not listed go back to
            // their defaults. Anything set before the switch is lost, which is why shoe colours
            // are set after it.
            o = {Cut::Hanbok, false, hex(0x80CBC4), hex(0x80CBC4), hex(0x5C6BC0), hex(0xC62828)};
            break;
        case 5:
            o = {Cut::Suit, false, hex(0x37474F), hex(0x37474F), hex(0x37474F), hex(0xC62828)};
            break;
        case 6:
            o = {Cut::Spain, false, hex(0x212121), hex(0x212121), hex(0x212121), hex(palette::GOLD)};
            break;
        case 7:
            o = {Cut::China, false, hex(0x1565C0), hex(0x1565C0), hex(0x263238), hex(palette::GOLD)};
            break;
        default:
            o = {Cut::GameWin, false, hex(0xFFC107), hex(0xFFC107), hex(0xE53935), hex(0xE53935)};
            break;
        }
        o.woman = false;
        if (o.cut == Cut::Suit) {
            o.shoes = hex(0x263238);
        }
        return o;
    }
    switch (index) {
    case 0:
        plain(0x9E9E9E, 0x616161, true, 0xF48FB1);
        break;
    case 1:
        plain(0xFFD54F, 0x6D8FC7, true, 0xFFFFFF);
        break;
    case 2:
        plain(0xE53935, 0x37474F, true, 0xFFEB3B);
        break;
    case 3:
        plain(0xF48FB1, 0xF48FB1, false, 0xFFFFFF);
        o.cut = Cut::Dress;
        break;
    case 4:
        o = {Cut::Hanbok, true, hex(0xFFE082), hex(0xFFE082), hex(0xE53935), hex(0xC62828)};
        break;
    case 5:
        o = {Cut::Suit, true, hex(0x3949AB), hex(0x3949AB), hex(0x3949AB), hex(0x1A237E)};
        break;
    case 6:
        o = {Cut::Spain, true, hex(0xD32F2F), hex(0xD32F2F), hex(0xD32F2F), hex(0x212121)};
        break;
    case 7:
        o = {Cut::China, true, hex(0xC62828), hex(0xC62828), hex(0xC62828), hex(palette::GOLD)};
        break;
    default:
        o = {Cut::GameWin, true, hex(0xFFC107), hex(0xFFC107), hex(0xE53935), hex(0xE53935)};
        break;
    }
    o.woman = true;
    // The hanbok has white shoes and the others pink, except that the suit and the Spanish costume
    // are then changed to dark ones below.
    o.shoes = index == 4 ? hex(0xFFFFFF) : hex(0xC2185B);
    if (index == 6 || index == 5) {
        o.shoes = hex(0x212121);
    }
    return o;
}

// The book lies at a fixed place in front of the chest, so it has to be drawn after the outfit.
// The cover comes first, then the pages, spine line and star on top.
void drawBook(cairo_t* cr) {
    part(cr, hex(0xE53935), [](cairo_t* p) { roundRect(p, CX - 22, SHOULDER_Y + 20, 44, 32, 3); });
    part(
        cr, hex(0xFFFFFF), [](cairo_t* p) { roundRect(p, CX - 19, SHOULDER_Y + 22, 38, 6, 1); }, 1.2);
    line(cr, hex(0xFFFFFF), 2, {CX, SHOULDER_Y + 30, CX, SHOULDER_Y + 50});
    part(
        cr, hex(palette::GOLD), [](cairo_t* p) { star(p, CX - 10, SHOULDER_Y + 40, 5, 2.2); }, 1);
}

// Strokes a run of straight segments through points given as x, y pairs. At least one full pair is
// required, since the first two values are read unchecked. Like curve, it clears the old path
// first and leaves its colour and line settings on the context.
void line(cairo_t* cr, Rgba c, double w, std::initializer_list<double> xy) {
    cairo_new_path(cr);
    auto it = xy.begin();
    cairo_move_to(cr, it[0], it[1]);
    // Testing i + 1 makes sure a full pair is left, so an odd value at the end is ignored. Six
    // values give two segments, at i = 2 and i = 4.
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        cairo_line_to(cr, it[i], it[i + 1]);
    }
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Creates the slots of the face with their starting state. Variants exist side by side, and one of
// each group starts shown while the others start hidden. The third argument is the key under which
// addFaceRegions registers a picture, so the names in both functions must agree.
void addFaceSlots(Rig& rig) {
    for (const char* g : {"man", "woman"}) {
        for (int s = 0; s < 3; ++s) {
            // Of the six faces, just the man with tone 0 starts visible. The noses below start
            // with tone 0 too, so face and nose match.
            bool shown = std::string(g) == "man" && s == 0;
            rig.slot(std::string(g) + std::to_string(s) + "_face", "head", "face", shown ? SHOWN : HIDDEN);
        }
    }
    rig.slot("blush", "head", "blush");
    for (int s = 0; s < 3; ++s) {
        rig.slot("common" + std::to_string(s) + "_nose", "head", "nose", s == 0 ? SHOWN : HIDDEN);
    }
    rig.slot("common_eyes", "head", "eyes");
    // Pupils and shine are attached to eyes, while the other slots here are attached to head. They
    // come after the eye whites and the shine comes last, the order in which drawEyeShine expects
    // to lie over the pupils.
    rig.slot("common_leftPupil", "eyes", "pupil", EYE_0);
    rig.slot("common_rightPupil", "eyes", "pupil", EYE_0);
    rig.slot("eyeShine", "eyes", "shine");
    for (int s = 0; s < 3; ++s) {
        // The lids contain skin colour, so each kind needs one slot per tone. Their key is empty,
        // unlike the slots that name a starting picture.
        rig.slot("common_halfEyes" + std::to_string(s), "head", "", s == 0 ? SHOWN : HIDDEN);
        rig.slot("common_closeEyes" + std::to_string(s), "head", "", s == 0 ? SHOWN : HIDDEN);
        rig.slot("common_complaintEyes" + std::to_string(s), "head", "", s == 0 ? SHOWN : HIDDEN);
    }
    rig.slot("brows", "head", "normal");
    // The mouth starts on smile, so a face's list of mouths should contain it if the slot is to
    // have that picture at the start.
    rig.slot("mouth", "head", "smile");
    for (int h = 0; h < HAIR_STYLES; ++h) {
        rig.slot("avt_h" + std::to_string(h) + "_0", "head", "hair", h == 0 ? HAIR_0 : HIDDEN);
    }
}

// Registers a picture for the eye, blush, mouth and brow slots of addFaceSlots: a key, a path
// name, a box of x, y, width and height, and the function that draws inside it. Faces, noses, lids
// and hair get no picture here.
void addFaceRegions(Rig& rig, const std::string& d, const FaceRegions& face) {
    // Pupils may come from a folder of their own, so that faces can share them; an empty name
    // falls back to the folder of the face.
    const std::string& pupils = face.pupilFolder.empty() ? face.folder : face.pupilFolder;
    const Rgba iris = face.iris.value_or(tintBase());
    rig.region(d, "common_eyes", "eyes", face.folder + "eyes", {CX - 50, EYE_Y - 24, 100, 48}, drawEyeWhites);
    // The iris colour is captured by value, so the callback does not depend on this function's
    // locals still existing when it runs. The box is centred on the pupil: it starts at EYE_Y - 14
    // and is 30 high, giving the same EYE_Y + 1 that is passed to drawPupil.
    rig.region(d, "common_leftPupil", "pupil", pupils + "pupil_l", {CX - EYE_DX - 14, EYE_Y - 14, 28, 30},
               [iris](cairo_t* cr) { drawPupil(cr, CX - EYE_DX, EYE_Y + 1, iris); });
    rig.region(d, "common_rightPupil", "pupil", pupils + "pupil_r", {CX + EYE_DX - 14, EYE_Y - 14, 28, 30},
               [iris](cairo_t* cr) { drawPupil(cr, CX + EYE_DX, EYE_Y + 1, iris); });
    rig.region(d, "eyeShine", "shine", face.folder + "shine", {CX - 50, EYE_Y - 24, 100, 48}, drawEyeShine);
    rig.region(d, "blush", "blush", face.folder + "blush", {CX - 60, 120, 120, 30}, drawBlush);
    for (const std::string& k : face.mouths) {
        // The same string serves as key, as end of the path name and as the kind passed to
        // drawMouth. It is copied into the callback because the loop reference is gone once the
        // loop ends.
        rig.region(d, "mouth", k, face.folder + "mouth_" + k, {CX - 20, 132, 40, 30},
                   [k](cairo_t* cr) { drawMouth(cr, k); });
    }
    for (const char* b : {"normal", "up", "worried", "cross"}) {
        // Turned into a string here so that it can be joined to the path and copied into the
        // callback.
        std::string k = b;
        rig.region(d, "brows", k, face.folder + "brows_" + k, {CX - 45, 78, 90, 26},
                   [k](cairo_t* cr) { drawBrows(cr, k); });
    }
}

} // namespace figures
