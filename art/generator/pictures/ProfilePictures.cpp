// Profile, learning status, item box and community hub pictures.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

const char* RECIPE = "ProfilePictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
const Rgba LINE = hex(palette::LINE);

// Passes one picture on to addPicture with this file's recipe name, the start atlas folder and the
// UI atlas filled in, so a caller gives just name, size and drawing. Trimming is on unless the
// caller passes Trim::No, as the two name bars do.
void ui(Registry& r, const std::string& name, double w, double h, DrawFunction draw, Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, UI_ATLAS, std::move(draw), trim);
}

// The radius is half the pill's height, which makes both ends full half circles. At 200 by 70 the
// pill runs from y 3 to y 63 and leaves 7 units below it, where the selected state's shadow needs
// room.
void tab(cairo_t* cr, double w, double h, bool selected) {
    auto shape = [&](cairo_t* p) {
        roundRect(p, 3, 3, w - 6, h - 10, (h - 10) / 2);
    };
    if (selected) {
        shadow(cr, shape, 2, 4, 0.16);
        fill(cr, shape, TEAL);
    } else {
        fill(cr, shape, WHITE);
        // Cairo centres a stroke on its path, so this path sits 1.5 units further in than the
        // fill. With a width of 2.5 the line covers 3.25 to 5.75 from the side and stays on the
        // white pill.
        stroke(
            cr, [&](cairo_t* p) { roundRect(p, 4.5, 4.5, w - 9, h - 13, (h - 13) / 2); }, LINE, 2.5);
    }
}

void scoreCircle(cairo_t* cr, int kind) {
    // 0 empty (no score yet), 1 perfect, 2 any other score. The app writes the number in the
    // middle, so the perfect badge keeps its star on the ring.
    Rgba ring = kind == 0 ? hex(0xD8D1C6) : (kind == 1 ? hex(palette::GOLD) : TEAL);
    // The centre is at y 44, two below the middle of the 84 unit canvas, to make room for the star
    // on top.
    fill(
        cr, [](cairo_t* p) { circle(p, 42, 44, 34); }, kind == 1 ? hex(0xFFF3D6) : WHITE);
    // The ring covers radius 29 to 35, so it hides the edge of the disc, which ends at 34.
    stroke(
        cr, [](cairo_t* p) { circle(p, 42, 44, 32); }, ring, 6);
    if (kind == 1) {
        // The star's centre lies exactly on the ring's line: 44 - 32 = 12.
        fill(
            cr, [](cairo_t* p) { star(p, 42, 12, 12, 5.5); }, hex(palette::GOLD));
        // Star and ring share the same gold, so without this white outline they would merge into
        // one shape.
        stroke(
            cr, [](cairo_t* p) { star(p, 42, 12, 12, 5.5); }, WHITE, 2);
    } else if (kind == 0) {
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 32, 44);
                cairo_line_to(p, 52, 44);
            },
            hex(0xD8D1C6), 5);
    }
}

// The index is the position in the learners array of addProfilePictures, so both orders must stay
// in step. An index outside 0 to 2 gets the default look, and fields a case doesn't set keep the
// values Person starts with.
Person sampleLearner(int which) {
    Person p;
    switch (which) {
    case 0: // Ava: long curly hair, yellow dress
        p.skin = 2;
        p.hairStyle = HairStyle::Long;
        p.hair = hex(0x38261C);
        p.top = hex(0xFFD54F);
        p.bottom = hex(0xFFB300);
        p.skirt = true;
        p.waving = true;
        break;
    case 1: // Chloe: blonde ponytail, pink top
        p.skin = 0;
        p.hairStyle = HairStyle::Ponytail;
        p.hair = hex(0xEDBD70);
        p.top = hex(0xF48FB1);
        p.bottom = hex(0x5C6BC0);
        break;
    case 2: // Daniel: short brown hair, teal hoodie, camera strap
        p.skin = 0;
        p.hairStyle = HairStyle::Parted;
        p.hair = hex(0x543017);
        p.top = hex(0x00BCD4);
        p.bottom = hex(0x3D4F7A);
        p.accessory = hex(0x5A4A3F);
        break;
    default: // Michael: cap, green shirt
        p.skin = 1;
        p.hairStyle = HairStyle::Short;
        p.hair = hex(0x38261C);
        p.top = hex(0x8CCB5E);
        p.bottom = hex(0x795548);
        p.cap = true;
        p.accessory = hex(0x1E88E5);
        p.waving = true;
        break;
    }
    return p;
}

} // namespace

// The draw functions repeat the canvas size as plain coordinates, so a changed width or height
// here also means changing the numbers inside the lambda.
void addProfilePictures(Registry& r) {
    ui(r, "btn_decoration", 100, 100, [](cairo_t* cr) {
        plate(cr, 50, 48, 42, hex(0xF48FB1));
        // A bow: the decoration screen dresses the avatar up.
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {50, 48, 24, 32, 24, 64});
                polygon(p, {50, 48, 76, 32, 76, 64});
            },
            WHITE);
        fill(
            cr, [](cairo_t* p) { circle(p, 50, 48, 8); }, shade(hex(0xF48FB1), -0.2));
    });
    ui(r, "btn_gacha", 100, 100, [](cairo_t* cr) {
        plate(cr, 50, 48, 42, hex(0x8E63CE));
        giftBox(cr, 50, 54, 52, WHITE, hex(palette::GOLD));
    });
    ui(r, "characterShadow", 140, 34, [](cairo_t* cr) {
        // The black fades to nothing at radius 66, while the circle below has radius 68. Its rim
        // therefore falls in the transparent part and shows no hard edge.
        cairo_pattern_t* g = cairo_pattern_create_radial(70, 17, 2, 70, 17, 66);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.28);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_save(cr);
        // Scaling around the centre (70, 17) squashes the circle without moving it. The radius of
        // 68 becomes 68 * 0.24, about 16.3 units high, which just fits the half height of 17.
        cairo_translate(cr, 70, 17);
        cairo_scale(cr, 1, 0.24);
        cairo_translate(cr, -70, -17);
        circle(cr, 70, 17, 68);
        // Cairo ties a pattern to the coordinates in force when it is set as source. Setting it
        // after the scale squashes the gradient together with the circle.
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_restore(cr);
        // This gives back the reference from cairo_pattern_create_radial, and without it the
        // pattern would leak.
        cairo_pattern_destroy(g);
    });
    ui(r, "navigator_solid_n", 22, 22, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 11, 11, 7); }, hex(0xD8D1C6));
    });
    ui(r, "navigator_solid_s", 22, 22, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 11, 11, 8); }, TEAL);
    });
    ui(r, "btn_seeMore", 44, 44, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 22, 22, 18); }, withAlpha(TEAL, 0.14));
        chevron(cr, 23, 22, 16, TEAL, 4, false);
    });
    ui(r, "profile_circle", 64, 64, [](cairo_t* cr) {
        // Nothing is painted inside radius 26.5, which leaves the middle open. The teal ring that
        // follows covers 30 to 32, so it overlaps the white one and ends right at the canvas edge.
        stroke(
            cr, [](cairo_t* p) { circle(p, 32, 32, 29); }, WHITE, 5);
        stroke(
            cr, [](cairo_t* p) { circle(p, 32, 32, 31); }, withAlpha(TEAL, 0.9), 2);
    });
    ui(r, "lockOpen", 44, 44, [](cairo_t* cr) { padlock(cr, 22, 24, 34, hex(palette::MUTED), true); });
    ui(r, "lock", 44, 44, [](cairo_t* cr) { padlock(cr, 22, 24, 34, ORANGE, false); });
    ui(r, "topMenuSelect_n", 200, 70, [](cairo_t* cr) { tab(cr, 200, 70, false); });
    ui(r, "topMenuSelect", 200, 70, [](cairo_t* cr) { tab(cr, 200, 70, true); });
    ui(r, "graphPoint", 20, 20, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 10, 10, 8.5); }, WHITE);
        fill(
            cr, [](cairo_t* p) { circle(p, 10, 10, 5.5); }, ORANGE);
    });
    ui(r, "progressCircle_s", 40, 40, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 20, 20, 16); }, TEAL);
        checkMark(cr, 20, 20, 16, WHITE, 3.5);
    });
    ui(r, "progressCircle_n", 40, 40, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 20, 20, 16); }, WHITE);
        stroke(
            cr, [](cairo_t* p) { circle(p, 20, 20, 15); }, hex(0xD8D1C6), 3);
    });
    ui(r, "gift_s", 60, 60, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 30, 30, 27); }, hex(0xFFF3E3));
        giftBox(cr, 30, 33, 38, ORANGE, hex(palette::GOLD));
    });
    // Same geometry as gift_s with greys in place of the colours, so a change of position or size
    // belongs in both.
    ui(r, "gift_n", 60, 60, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 30, 30, 27); }, hex(0xF1ECE4));
        giftBox(cr, 30, 33, 38, hex(0xC9C2B8), hex(0xE0DAD0));
    });
    ui(r, "scoreCircle_empty", 84, 84, [](cairo_t* cr) { scoreCircle(cr, 0); });
    ui(r, "scoreCircle_perfect", 84, 84, [](cairo_t* cr) { scoreCircle(cr, 1); });
    ui(r, "scoreCircle_normar", 84, 84, [](cairo_t* cr) { scoreCircle(cr, 2); });
    ui(r, "specialPointIcon", 40, 40, [](cairo_t* cr) { gem(cr, 20, 21, 16); });

    const char* learners[] = {"c_AvaDuVemay", "c_Chloe", "c_Daniel", "c_Michael"};
    for (int i = 0; i < 4; ++i) {
        // The index is copied into the lambda, so the drawing keeps its own value after the loop
        // has moved on. It picks both the name and the look.
        ui(r, learners[i], 140, 270, [i](cairo_t* cr) { person(cr, 70, 266, 250, sampleLearner(i)); });
    }
    // The profile screen's name bar: a pill for the flag and the name.
    ui(
        r, "profile_nameBar", 300, 60,
        [](cairo_t* cr) {
            auto shape = [](cairo_t* p) {
                roundRect(p, 4, 4, 292, 48, 24);
            };
            shadow(cr, shape, 2, 4, 0.16);
            fill(cr, shape, withAlpha(WHITE, 0.96));
            // The path lies one unit inside the pill and the line is 2 wide, so its outer edge
            // meets the edge of the fill at 4.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 5, 5, 290, 46, 23); }, withAlpha(TEAL, 0.55), 2);
        },
        Trim::No);
    ui(
        r, "community_nameBar", 170, 44,
        [](cairo_t* cr) {
            auto shape = [](cairo_t* p) {
                // The pill ends at y 37 of 44, which leaves 7 units below it for the shadow.
                roundRect(p, 3, 3, 164, 34, 17);
            };
            shadow(cr, shape, 2, 4, 0.14);
            fill(cr, shape, withAlpha(WHITE, 0.95));
        },
        Trim::No);
}

} // namespace art
