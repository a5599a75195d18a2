// Avatar creation and decoration screen controls: tabs, gender, skin, hair, eyes, faces,
// outfits and poses, the purchase button and the lock.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// Registers the button pictures of the avatar screens and holds the code that draws them.
// addAvatarMenuPictures loops over the choices and hands ui a name, a size and a closure for each,
// and ui files them under one recipe, folder and atlas. The closures call the drawing functions
// above, which use fixed coordinates, so the size given at registration and the numbers in the
// drawing must change together. Painting order matters throughout, since later fills cover earlier
// ones.
const char* RECIPE = "AvatarMenuPictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
const Rgba MUTED = hex(palette::MUTED);
const Rgba LINE = hex(palette::LINE);

// The five man styles and seven woman styles, in button order.
const HairStyle MAN_STYLES[5] = {HairStyle::Short, HairStyle::Spiky, HairStyle::Parted, HairStyle::Buzz,
                                 HairStyle::Curly};
// The position in the array becomes the last number of the picture's name, so reordering the
// styles changes what an existing name shows. The loops that register the hair buttons repeat the
// lengths 5 and 7.
const HairStyle WOMAN_STYLES[7] = {HairStyle::Long, HairStyle::Bob,       HairStyle::Ponytail,
                                   HairStyle::Bun,  HairStyle::TwinTails, HairStyle::Curly,
                                   HairStyle::Pixie};

void ui(Registry& r, const std::string& name, double w, double h, DrawFunction draw, Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, "atlas_avatar", std::move(draw), trim);
}

// The plate is inset by 4 at the sides and 3 at the top but 7 at the bottom, which leaves room for
// the shadow. With s = 90 it covers x 4 to 86 and y 3 to 83.
void choicePlate(cairo_t* cr, double s) {
    auto shape = [s](cairo_t* p) {
        roundRect(p, 4, 3, s - 8, s - 10, 22);
    };
    shadow(cr, shape, 2, 5, 0.15);
    fill(cr, shape, WHITE);
}

// Draws the glyph for one tab around (cx, cy), with ink for all of its parts. The last branch
// takes every kind not named before it, so a misspelt kind shows the background icon instead of
// failing.
void tabIcon(cairo_t* cr, const std::string& kind, double cx, double cy, Rgba ink) {
    double s = 34;
    if (kind == "gender") {
        stroke(
            cr,
            [&](cairo_t* p) {
                circle(p, cx - 8, cy + 3, 8);
                // The shaft runs up and to the right, and the second run of lines makes the
                // arrowhead, with its corner at the tip of the shaft (cx + 6, cy - 11).
                cairo_move_to(p, cx - 2, cy - 3);
                cairo_line_to(p, cx + 6, cy - 11);
                cairo_move_to(p, cx, cy - 11);
                cairo_line_to(p, cx + 6, cy - 11);
                cairo_line_to(p, cx + 6, cy - 5);
            },
            ink, 3.5);
        stroke(
            cr,
            [&](cairo_t* p) {
                circle(p, cx + 10, cy + 2, 7);
                cairo_move_to(p, cx + 10, cy + 9);
                cairo_line_to(p, cx + 10, cy + 17);
                cairo_move_to(p, cx + 6, cy + 14);
                cairo_line_to(p, cx + 14, cy + 14);
            },
            ink, 3.5);
    } else if (kind == "hair") {
        fill(
            cr,
            [&](cairo_t* p) {
                // Starting a new sub-path keeps cairo from drawing a line from an earlier point to
                // the arc. With y pointing down, the angles from pi to 2 pi trace the upper half
                // of the circle; the curves then come back from right to left as the lower edge of
                // the hair.
                cairo_new_sub_path(p);
                cairo_arc(p, cx, cy + 4, 15, M_PI, 2 * M_PI);
                cairo_curve_to(p, cx + 15, cy + 16, cx + 10, cy + 18, cx + 8, cy + 10);
                cairo_curve_to(p, cx, cy - 2, cx - 10, cy + 2, cx - 15, cy + 14);
                cairo_close_path(p);
            },
            ink);
    } else if (kind == "face" || kind == "eyes") {
        // Both kinds share this ring, and the inner test chooses what goes inside it.
        stroke(
            cr, [&](cairo_t* p) { circle(p, cx, cy, 15); }, ink, 3.5);
        if (kind == "face") {
            fill(
                cr,
                [&](cairo_t* p) {
                    circle(p, cx - 5, cy - 3, 2.5);
                    circle(p, cx + 5, cy - 3, 2.5);
                },
                ink);
            // The arc passes through pi / 2, which is the bottom of the circle as y points down,
            // so the mouth curves into a smile.
            stroke(
                cr, [&](cairo_t* p) { cairo_arc(p, cx, cy + 1, 7, M_PI * 0.2, M_PI * 0.8); }, ink, 3);
        } else {
            // Circles of radius 5 at 6 to either side leave a gap from cx - 1 to cx + 1, and the
            // short line bridges exactly that gap.
            stroke(
                cr,
                [&](cairo_t* p) {
                    circle(p, cx - 6, cy - 1, 5);
                    circle(p, cx + 6, cy - 1, 5);
                    cairo_move_to(p, cx - 1, cy - 1);
                    cairo_line_to(p, cx + 1, cy - 1);
                },
                ink, 2.5);
        }
    } else if (kind == "cloth") {
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - 7,  cy - 14, cx - 17, cy - 8,  cx - 13, cy,     cx - 9,  cy - 2,
                            cx - 9,  cy + 14, cx + 9,  cy + 14, cx + 9,  cy - 2, cx + 13, cy,
                            cx + 17, cy - 8,  cx + 7,  cy - 14, cx,      cy - 9});
            },
            ink);
    } else if (kind == "head") {
        fill(
            cr,
            [&](cairo_t* p) {
                cairo_new_sub_path(p);
                cairo_arc(p, cx, cy + 4, 13, M_PI, 2 * M_PI);
                cairo_close_path(p);
                // The brim runs from cx - 6 to cx + 18, so it sticks out 5 past the right of the
                // dome, whose radius is 13. It starts 2 above the flat base of the dome, so no gap
                // shows between them.
                roundRect(p, cx - 6, cy + 2, 24, 6, 3);
            },
            ink);
    } else if (kind == "breast") {
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - 8, cy - 16, cx - 2, cy - 16, cx + 2, cy - 4, cx - 4, cy - 4});
                polygon(p, {cx + 8, cy - 16, cx + 2, cy - 16, cx - 2, cy - 4, cx + 4, cy - 4});
            },
            ink);
        fill(
            cr, [&](cairo_t* p) { circle(p, cx, cy + 5, 10); }, ink);
    } else if (kind == "back") {
        // The sign of side mirrors each x offset, so one set of curve points serves both wings,
        // which meet along the centre line.
        for (int side : {-1, 1}) {
            fill(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, cx, cy);
                    cairo_curve_to(p, cx + side * 10, cy - 18, cx + side * 20, cy - 14, cx + side * 18,
                                   cy - 4);
                    cairo_curve_to(p, cx + side * 18, cy + 6, cx + side * 8, cy + 12, cx, cy + 4);
                    cairo_close_path(p);
                },
                ink);
        }
    } else { // bg
        stroke(
            cr, [&](cairo_t* p) { roundRect(p, cx - 16, cy - 12, 32, 24, 5); }, ink, 3);
        fill(
            cr,
            [&](cairo_t* p) {
                // The hills end at cy + 9. The frame's lower edge is at cy + 12 and its line is 3
                // wide, so a gap of 1.5 stays between them.
                polygon(p, {cx - 13, cy + 9, cx - 4, cy - 3, cx + 2, cy + 4, cx + 6, cy, cx + 13, cy + 9});
            },
            ink);
        fill(
            cr, [&](cairo_t* p) { circle(p, cx + 7, cy - 5, 3); }, ink);
    }
    (void)s;
}

// The plate runs down to the bottom edge of the 110 by 84 canvas, and only its top corners are
// round. It covers y 6 to 84, so the icon at y 46 sits close to its middle.
void tab(cairo_t* cr, const std::string& kind, bool selected) {
    double w = 110, h = 84;
    auto shape = [&](cairo_t* p) {
        topRoundRect(p, 4, 6, w - 8, h - 6, 24);
    };
    // The offset of -1 moves the shadow up, since the plate leaves no room below it. It has to be
    // painted before the plate, which then covers its inner part.
    if (selected) {
        shadow(cr, shape, -1, 5, 0.14);
    }
    fill(cr, shape, selected ? TEAL : hex(0xF1ECE4));
    tabIcon(cr, kind, w / 2, h / 2 + 4, selected ? WHITE : MUTED);
}

// Sets only what the buttons vary; the other fields of Person keep their defaults. woman decides
// just the colour of the top, so the caller has to pick a fitting hair style itself.
Person avatarLike(bool woman, int skin, Rgba hairColour, HairStyle style) {
    Person p;
    p.skin = skin;
    p.hair = hairColour;
    p.hairStyle = style;
    p.top = woman ? hex(0xF48FB1) : hex(0x4FA3E0);
    return p;
}

// The layers go from the outside in: a white disc of radius 24 with its outline, then the colour
// at radius 18, which leaves a white ring 6 wide. The half-clear highlight comes last, so that it
// tints the colour beneath it.
void swatch(cairo_t* cr, Rgba c) {
    fill(
        cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, WHITE);
    stroke(
        cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, LINE, 2.5);
    fill(
        cr, [](cairo_t* p) { circle(p, 28, 28, 18); }, c);
    fill(
        cr, [](cairo_t* p) { ellipse(p, 22, 21, 6, 3.5); }, withAlpha(WHITE, 0.45));
}

// The outfit as a little garment on a plate.
void outfit(cairo_t* cr, bool woman, int index) {
    // Indexes 0 to 3 are plain clothes that differ mainly in colour, 4 to 6 are costumes with
    // their own case, and 7 or more falls to the default. The index must not be negative, because
    // it is used to read the colour arrays.
    choicePlate(cr, 90);
    double cx = 45, top = 18;
    const unsigned manColours[4] = {0x8D6E63, 0x6DB34A, 0x2E3F6E, 0x5C8FD6};
    const unsigned womanColours[4] = {0x9E9E9E, 0xFFD54F, 0xE53935, 0xF48FB1};
    // The basic top, also used by the men's costumes except the hanbok, which has a jacket shape
    // of its own. The last corner, at top + 8, dips below the shoulders to form the neckline.
    auto shirt = [&](Rgba c) {
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - 12, top,      cx - 30, top + 10, cx - 24, top + 24, cx - 17, top + 20,
                            cx - 17, top + 54, cx + 17, top + 54, cx + 17, top + 20, cx + 24, top + 24,
                            cx + 30, top + 10, cx + 12, top,      cx,      top + 8});
            },
            c);
    };
    if (index < 4) {
        Rgba c = hex(woman ? womanColours[index] : manColours[index]);
        if (woman) {
            shirt(c);
            // The skirt starts at top + 40 and covers the shirt's hem at top + 54, widening from
            // 34 to 48. Its different shade keeps it apart from the shirt.
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 17, top + 40, cx + 17, top + 40, cx + 24, top + 60, cx - 24, top + 60});
                },
                shade(c, -0.15));
        } else {
            shirt(c);
            if (index == 3) { // jeans jacket stitching
                stroke(
                    cr,
                    [&](cairo_t* p) {
                        cairo_move_to(p, cx, top + 10);
                        cairo_line_to(p, cx, top + 54);
                    },
                    withAlpha(WHITE, 0.7), 1.5);
            }
        }
        // The plain clothes are finished here, so the switch below sees only indexes from 4 up.
        return;
    }
    switch (index) {
    case 4: { // hanbok: jeogori over a wide skirt or trousers, with the goreum ribbon
        Rgba jeogori = woman ? hex(0xFFE082) : hex(0x80CBC4);
        Rgba lower = woman ? hex(0xE53935) : hex(0x5C6BC0);
        if (woman) {
            // The skirt goes first because the jacket has to lie over its waist: the skirt starts
            // at top + 24 and the jacket ends at top + 30.
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 14, top + 24, cx + 14, top + 24, cx + 30, top + 62, cx - 30, top + 62});
                },
                lower);
        } else {
            fill(
                cr, [&](cairo_t* p) { roundRect(p, cx - 18, top + 30, 36, 32, 6); }, lower);
        }
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - 10,  top,      cx - 30,  top + 10, cx - 26,  top + 22, cx - 16,
                            top + 18, cx - 16,  top + 30, cx + 16,  top + 30, cx + 16,  top + 18,
                            cx + 26,  top + 22, cx + 30,  top + 10, cx + 10,  top});
            },
            jeogori);
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx - 10, top, cx + 4, top + 20, cx + 10, top});
            },
            WHITE);
        // Painted after the collar so that the ribbon hangs over its tip: the collar ends at top +
        // 20 and the ribbon begins at top + 18.
        fill(
            cr,
            [&](cairo_t* p) {
                polygon(p, {cx + 2, top + 18, cx + 8, top + 40, cx + 12, top + 38, cx + 6, top + 18});
            },
            hex(0xC62828));
        break;
    }
    case 5: { // western: suit jacket and tie, or a smart dress
        if (woman) {
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 12, top, cx - 18, top + 30, cx - 28, top + 62, cx + 28, top + 62,
                                cx + 18, top + 30, cx + 12, top});
                },
                hex(0x3949AB));
            // The belt spans top + 26 to top + 32, across the waist corners at top + 30, and at 36
            // wide it matches the dress there.
            fill(
                cr, [&](cairo_t* p) { roundRect(p, cx - 18, top + 26, 36, 6, 3); }, WHITE);
        } else {
            shirt(hex(0x37474F));
            // The white triangle stands for the shirt front in the opening of the jacket. The tie
            // is painted over it and ends at top + 32, just below the triangle's tip.
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 8, top + 2, cx + 8, top + 2, cx, top + 30});
                },
                WHITE);
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 3, top + 6, cx + 3, top + 6, cx + 4, top + 28, cx, top + 32, cx - 4,
                                top + 28});
                },
                hex(0xC62828));
        }
        break;
    }
    case 6: { // Spanish: a bolero with gold trim, or a ruffled flamenco dress
        if (woman) {
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 12, top, cx + 12, top, cx + 14, top + 30, cx - 14, top + 30});
                },
                hex(0xD32F2F));
            // Each ruffle starts 10 lower and reaches 5 further to each side than the one before.
            // Its side edge is 12 high, so the next ruffle covers its last 2 units. For i = 2 the
            // lower corners are at top + 62, 28 from the centre, and the hem sags to top + 68,
            // which is y 86 on the 90 high canvas.
            for (int i = 0; i < 3; ++i) {
                fill(
                    cr,
                    [&, i](cairo_t* p) {
                        cairo_move_to(p, cx - 16 - i * 5, top + 30 + i * 10);
                        cairo_curve_to(p, cx - 8, top + 40 + i * 10, cx + 8, top + 40 + i * 10,
                                       cx + 16 + i * 5, top + 30 + i * 10);
                        cairo_line_to(p, cx + 18 + i * 5, top + 42 + i * 10);
                        cairo_curve_to(p, cx + 8, top + 50 + i * 10, cx - 8, top + 50 + i * 10,
                                       cx - 18 - i * 5, top + 42 + i * 10);
                        cairo_close_path(p);
                    },
                    i % 2 ? hex(0x212121) : hex(0xD32F2F));
            }
            // The remainder gives the column and the whole-number division the row, which makes a
            // 2 by 2 grid of dots. For i = 3 the dot is at cx + 6, top + 20.
            for (int i = 0; i < 4; ++i) {
                fill(
                    cr, [&, i](cairo_t* p) { circle(p, cx - 6 + (i % 2) * 12, top + 8 + (i / 2) * 12, 3); },
                    WHITE);
            }
        } else {
            shirt(hex(0x212121));
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, cx - 12, top + 2);
                    cairo_line_to(p, cx - 14, top + 54);
                    cairo_move_to(p, cx + 12, top + 2);
                    cairo_line_to(p, cx + 14, top + 54);
                },
                hex(palette::GOLD), 3);
            // The sash is as wide as the body of the shirt, and it is painted last so that it
            // crosses over both gold trims.
            fill(
                cr, [&](cairo_t* p) { roundRect(p, cx - 17, top + 36, 34, 8, 3); }, hex(0xD32F2F));
        }
        break;
    }
    default: { // Chinese: a mandarin jacket with knot buttons, or a qipao
        Rgba c = woman ? hex(0xC62828) : hex(0x1565C0);
        if (woman) {
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {cx - 10, top, cx - 16, top + 8, cx - 14, top + 30, cx - 18, top + 62, cx + 18,
                                top + 62, cx + 14, top + 30, cx + 16, top + 8, cx + 10, top});
                },
                c);
        } else {
            shirt(c);
        }
        // The collar rises 2 above the garment's top edge, and its different shade sets it off
        // from the cloth of the same colour.
        fill(
            cr, [&](cairo_t* p) { roundRect(p, cx - 7, top - 2, 14, 6, 3); }, shade(c, -0.2));
        for (int i = 0; i < 3; ++i) {
            fill(
                cr, [&, i](cairo_t* p) { roundRect(p, cx - 5, top + 12 + i * 9, 10, 3, 1.5); },
                hex(palette::GOLD));
        }
        break;
    }
    }
}

// The plate, head, spine and legs are the same for every pose; index changes only the arms and any
// prop. An index above 3 gives the thinking pose.
void pose(cairo_t* cr, int index) {
    // Pose toggles: a small round figure in the pose, on a white plate.
    fill(
        cr, [](cairo_t* p) { circle(p, 35, 35, 31); }, WHITE);
    stroke(
        cr, [](cairo_t* p) { circle(p, 35, 35, 31); }, LINE, 2.5);
    Rgba ink = hex(palette::KEY_BLUE);
    double w = 4.5;
    fill(
        cr, [](cairo_t* p) { circle(p, 35, 18, 7); }, ink);
    stroke(
        cr,
        [](cairo_t* p) {
            cairo_move_to(p, 35, 26);
            cairo_line_to(p, 35, 42);
            cairo_move_to(p, 35, 42);
            cairo_line_to(p, 29, 56);
            cairo_move_to(p, 35, 42);
            cairo_line_to(p, 41, 56);
        },
        ink, w);
    // The arguments give both hands first and both elbows after them, while each arm is drawn from
    // the shoulder point (35, 29) through the elbow to the hand. For the waving pose the right arm
    // goes from (35, 29) by (46, 24) to (50, 14). Left and right are the sides of the picture.
    auto arms = [&](double lx, double ly, double rx, double ry, double lmx, double lmy, double rmx,
                    double rmy) {
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, 35, 29);
                cairo_line_to(p, lmx, lmy);
                cairo_line_to(p, lx, ly);
                cairo_move_to(p, 35, 29);
                cairo_line_to(p, rmx, rmy);
                cairo_line_to(p, rx, ry);
            },
            ink, w);
    };
    switch (index) {
    case 0:
        arms(26, 42, 44, 42, 29, 35, 41, 35);
        break; // hands at the sides
    case 1:
        arms(26, 42, 50, 14, 29, 35, 46, 24);
        break; // waving
    case 2:
        arms(29, 40, 41, 40, 23, 33, 47, 33);
        break; // hands on hips
    case 3:    // holding a book
        arms(31, 36, 39, 36, 26, 34, 44, 34);
        // Painted after the arms, so the book covers both hands, at (31, 36) and (39, 36), and
        // seems to be held.
        fill(
            cr, [](cairo_t* p) { roundRect(p, 27, 30, 16, 11, 2); }, ORANGE);
        break;
    default: // thinking
        // The right hand ends at (39, 22), which is inside the head's circle, so it rests against
        // the chin. Of the two thought bubbles, the smaller one lies outside the round plate but
        // still within the 70 by 70 canvas.
        arms(26, 42, 39, 22, 29, 35, 45, 30);
        fill(
            cr,
            [](cairo_t* p) {
                circle(p, 50, 12, 3);
                circle(p, 55, 6, 2);
            },
            ink);
        break;
    }
}

} // namespace

// The closures are stored with the pictures and can run after this function has returned, so they
// capture loop values by copy; a reference to a loop variable would dangle. The loop limits must
// stay within the palettes and style arrays that the closures index.
void addAvatarMenuPictures(Registry& r) {
    // Each kind gives two pictures, ending in _n for the normal state and _s for the selected one.
    // The strings must match those tabIcon tests for.
    for (const char* kind : {"gender", "hair", "face", "cloth", "head", "eyes", "breast", "back", "bg"}) {
        std::string k = kind;
        ui(r, "top_" + k + "_n", 110, 84, [k](cairo_t* cr) { tab(cr, k, false); });
        ui(r, "top_" + k + "_s", 110, 84, [k](cairo_t* cr) { tab(cr, k, true); });
    }
    // The canvas is 20 higher than it is wide. The plate, sized from 150, ends at y 143, which
    // leaves the strip below free for the coloured bar from y 148 to 158.
    ui(r, "btn_genderMan", 150, 170, [](cairo_t* cr) {
        choicePlate(cr, 150);
        bust(cr, 75, 82, 110, avatarLike(false, 0, hex(palette::HAIR[0]), HairStyle::Short));
        fill(
            cr, [](cairo_t* p) { roundRect(p, 50, 148, 50, 10, 5); }, hex(0x4FA3E0));
    });
    ui(r, "btn_genderWoman", 150, 170, [](cairo_t* cr) {
        choicePlate(cr, 150);
        bust(cr, 75, 82, 110, avatarLike(true, 0, hex(palette::HAIR[1]), HairStyle::Long));
        fill(
            cr, [](cairo_t* p) { roundRect(p, 50, 148, 50, 10, 5); }, hex(0xF48FB1));
    });
    for (int s = 0; s < 3; ++s) {
        ui(r, "btn_skinColor" + std::to_string(s), 56, 56,
           [s](cairo_t* cr) { swatch(cr, hex(palette::SKIN[s])); });
    }
    for (int c = 0; c < 5; ++c) {
        ui(r, "btn_hairColor" + std::to_string(c), 56, 56,
           [c](cairo_t* cr) { swatch(cr, hex(palette::HAIR[c])); });
        // The first number in the name is the hair colour and the second the style, so
        // btn_hairStyleM2_1 is the spiky cut in the third colour. One colour gives 13 pictures:
        // the swatch, five men's styles and seven women's.
        for (int i = 0; i < 5; ++i) {
            ui(r, "btn_hairStyleM" + std::to_string(c) + "_" + std::to_string(i), 90, 90,
               [c, i](cairo_t* cr) {
                   choicePlate(cr, 90);
                   bust(cr, 45, 48, 66, avatarLike(false, 0, hex(palette::HAIR[c]), MAN_STYLES[i]));
               });
        }
        for (int i = 0; i < 7; ++i) {
            ui(r, "btn_hairStyleW" + std::to_string(c) + "_" + std::to_string(i), 90, 90,
               [c, i](cairo_t* cr) {
                   choicePlate(cr, 90);
                   bust(cr, 45, 48, 66, avatarLike(true, 0, hex(palette::HAIR[c]), WOMAN_STYLES[i]));
               });
        }
    }
    for (int e = 0; e < 4; ++e) {
        ui(r, "btn_eyeColor" + std::to_string(e), 56, 56, [e](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, WHITE);
            stroke(
                cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, LINE, 2.5);
            fill(
                cr, [&](cairo_t* p) { circle(p, 28, 28, 15); }, hex(palette::EYES[e]));
            fill(
                cr, [](cairo_t* p) { circle(p, 28, 28, 7); }, hex(0x1A1A1A));
            // The highlight is painted last because it straddles the edge of the pupil: its centre
            // is about 7 from the middle, which is also the pupil's radius.
            fill(
                cr, [](cairo_t* p) { circle(p, 33, 23, 4); }, WHITE);
        });
    }
    for (int f = 0; f < 5; ++f) {
        ui(r, "btn_face_" + std::to_string(f), 90, 90, [f](cairo_t* cr) {
            choicePlate(cr, 90);
            face(cr, 45, 44, 28, 0, f);
            // The hair is the same on all five buttons, so that only the value f tells them apart.
            // It takes the face's centre and size to line up with it, and goes on top.
            Person neutral;
            neutral.hair = hex(0x8D6E63);
            hair(cr, 45, 44, 28, neutral, false);
        });
    }
    // Eight indexes cover the four plain outfits and the four costumes, the last of which is the
    // default case of outfit.
    for (int i = 0; i < 8; ++i) {
        ui(r, "btn_clothM" + std::to_string(i), 90, 90, [i](cairo_t* cr) { outfit(cr, false, i); });
        ui(r, "btn_clothW" + std::to_string(i), 90, 90, [i](cairo_t* cr) { outfit(cr, true, i); });
    }
    for (int i = 0; i < 5; ++i) {
        ui(r, "btn_Pose_" + std::to_string(i), 70, 70, [i](cairo_t* cr) { pose(cr, i); });
    }
    ui(r, "btn_purchase", 220, 76, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 212, 64, hex(0x8E63CE));
        // The disc is centred at y 36, halfway down the button face, which runs from y 4 to 68.
        // The gem is painted on it afterwards.
        fill(
            cr, [](cairo_t* p) { circle(p, 36, 36, 20); }, withAlpha(WHITE, 0.9));
        gem(cr, 36, 37, 14);
    });
    ui(r, "btn_lock", 56, 56, [](cairo_t* cr) {
        // The disc is partly clear black, so whatever the lock is placed on stays visible, but
        // darker, behind the white padlock.
        fill(
            cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, hex(0x000000, 0.35));
        padlock(cr, 28, 30, 36, WHITE, false);
    });
}

} // namespace art
