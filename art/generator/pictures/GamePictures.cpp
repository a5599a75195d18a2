// The quiz game: the subway car and its tunnel, passengers, O/X buttons, countdown, the quiz
// bar, and the win and lose scenes. Only the light rays are shared with the start-up atlas.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// Registers the pictures of the quiz game, from the car and its tunnel to the buttons, countdown
// and result scenes. Larger drawings are functions of their own, and some take a flag or a label
// so that one function yields a matching pair or set. The rest are painted by closures inside the
// registering function. Most entries pass through a helper that fixes the game's folder and atlas;
// the light rays bypass it because another screen needs them too. Painting order gives the depth,
// and several shapes overlap on purpose to hide a joint.
const char* RECIPE = "GamePictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
const Rgba GAME_ORANGE = hex(palette::GAME_ORANGE);

// Sends a picture to the game's folder and atlas. Names may hold a slash, as in "lose/explainBar",
// and are passed on unchanged.
void game(Registry& r, const std::string& name, double w, double h, DrawFunction draw,
          Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, "games", "atlas_game", std::move(draw), trim);
}

TextStyle bigNumber(double size, Rgba c) {
    return TextStyle{size, c};
}

// The pale disc, radius 76, lies on a white one of radius 86, which leaves a white rim 10 wide.
// The label is placed on the shared centre (100, 98), so the three digits take the same place when
// one follows another.
void countdown(cairo_t* cr, const std::string& label, Rgba c) {
    shadow(
        cr, [](cairo_t* p) { circle(p, 100, 98, 86); }, 4, 10, 0.22);
    fill(
        cr, [](cairo_t* p) { circle(p, 100, 98, 86); }, WHITE);
    fill(
        cr, [](cairo_t* p) { circle(p, 100, 98, 76); }, withAlpha(c, 0.12));
    text(cr, label, 100, 98, bigNumber(120, c));
}

// The width must stay a whole number of 160-unit steps: four of them make 640. A shape that
// crossed a step's edge without its other half in the next step would show a seam.
void tunnel(cairo_t* cr) {
    // Everything repeats every 160 units so that the picture wraps seamlessly at 640.
    double w = 640, h = 220;
    fillVertical(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 0, w, h); }, hex(0x2B3440), hex(0x3B4654), 0, h);
    for (int i = 0; i < 4; ++i) {
        double x = i * 160;
        // Shapes in a step keep within x to x + 160. The lamp housing spans x + 20 to x + 140 and
        // the post ends at x + 158, so the last post stops at 638.
        fill(
            cr, [x](cairo_t* p) { roundRect(p, x + 20, 40, 120, 16, 8); }, hex(0x4A5666));
        fill(
            cr, [x](cairo_t* p) { roundRect(p, x + 60, 60, 40, 8, 4); }, hex(0xFFE27A, 0.9));
        fill(
            cr, [x](cairo_t* p) { ellipse(p, x + 80, 64, 30, 10); }, hex(0xFFE27A, 0.18));
        for (int k = 0; k < 3; ++k) {
            // Three cables at y = 120, 134 and 148. Each segment runs the full 160 units and meets
            // its neighbour at the same height, so the lines look unbroken across steps and across
            // the wrap.
            stroke(
                cr,
                [x, k](cairo_t* p) {
                    cairo_move_to(p, x, 120 + k * 14);
                    cairo_line_to(p, x + 160, 120 + k * 14);
                },
                hex(0x56606E), 3);
        }
        fill(
            cr, [x](cairo_t* p) { cairo_rectangle(p, x + 150, 90, 8, 110); }, hex(0x232A33));
    }
    // Drawn after the posts, which reach down to y = 200, so the floor from 196 covers their feet.
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 196, w, 24); }, hex(0x1E252D));
}

// Paints the car from back to front in a 640 by 560 frame: wall, ceiling, rail, bench, floor,
// stripe, pole. The windows stay transparent, so later shapes must keep clear of them unless they
// are meant to hang in front.
void carInside(cairo_t* cr) {
    double w = 640, h = 560;
    Rgba wall = hex(0xE9EEF1), teal = hex(0x00A8B3);
    // Wall with two window holes cut out, so the tunnel shows through.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    roundRect(cr, 50, 96, 240, 170, 26);
    roundRect(cr, 350, 96, 240, 170, 26);
    // Under the even-odd rule a point inside a window lies in two shapes, the wall and the window,
    // and is left unpainted. The winding rule could fill the holes, depending on the direction of
    // the paths.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, wall);
    cairo_fill(cr);
    // The fill rule stays set on the context, so it goes back to winding before other shapes are
    // filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double x : {50.0, 350.0}) {
        // The frame line is 8 wide and centred on the hole's edge, 4 units on the wall and 4 over
        // the opening, which hides the cut.
        stroke(
            cr, [x](cairo_t* p) { roundRect(p, x, 96, 240, 170, 26); }, hex(0xB7C2C9), 8);
    }
    // Ceiling strip, ad frames and the grab rail with straps.
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 0, w, 40); }, hex(0xD5DDE2));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 36, w, 6); }, teal);
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, 0, 56);
            cairo_line_to(p, w, 56);
        },
        hex(0xB7C2C9), 6);
    // Eight straps from x = 40 to 600. The strap ends at y = 74, exactly the top of the ring:
    // centre 84 minus radius 10.
    for (int i = 0; i < 8; ++i) {
        double x = 40 + i * 80;
        stroke(
            cr,
            [x](cairo_t* p) {
                cairo_move_to(p, x, 56);
                cairo_line_to(p, x, 74);
            },
            hex(0x9AA7AF), 3);
        stroke(
            cr, [x](cairo_t* p) { circle(p, x, 84, 10); }, teal, 5);
    }
    // The bench: teal seat and back, below the windows.
    fill(
        cr, [&](cairo_t* p) { roundRect(p, 10, 300, w - 20, 90, 24); }, teal);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, 10, 300, w - 20, 30, 15); }, shade(teal, 0.2));
    // The seat starts at 380 while the back reaches 390, so it hides the back's rounded lower
    // corners.
    fill(
        cr, [&](cairo_t* p) { roundRect(p, 0, 380, w, 46, 18); }, shade(teal, -0.12));
    // Six seams 91.4 apart divide the bench into seven places, since 640 / 7 is about 91.4.
    for (int i = 1; i < 7; ++i) {
        stroke(
            cr,
            [i](cairo_t* p) {
                cairo_move_to(p, i * 91.4, 304);
                cairo_line_to(p, i * 91.4, 384);
            },
            shade(teal, -0.1), 2);
    }
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 426, w, h - 426); }, hex(0xC4CCD1));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, 0, 426, w, 8); }, hex(0xAEB8BE));
    // Line colours run along the wall as the car's stripe.
    for (int i = 0; i < 6; ++i) {
        // Six bands of 640 / 6, about 106.7 units, fill the width. They run from y = 280 to 290,
        // between the window frames, which end at 270, and the bench at 300. The palette must hold
        // at least six line colours.
        fill(
            cr, [i](cairo_t* p) { cairo_rectangle(p, i * 640.0 / 6, 280, 640.0 / 6, 10); },
            hex(palette::LINES[i]));
    }
    // The pole runs from the rail at 56 to the floor at 426, between the windows, which end at 290
    // and start again at 350. It is drawn last, so it stands in front of the bench.
    for (double x : {318.0}) {
        stroke(
            cr,
            [x](cairo_t* p) {
                cairo_move_to(p, x, 56);
                cairo_line_to(p, x, 426);
            },
            hex(0xC9D2D8), 10);
    }
}

// Both figures are placed with the same numbers in the same frame, 65 being half of its 130 width,
// so one can replace the other on a seat. The accessory is set for one figure; the other keeps the
// default from Person.
void passenger(cairo_t* cr, bool woman) {
    Person p;
    p.seated = true;
    p.skin = woman ? 0 : 2;
    if (woman) {
        p.hairStyle = HairStyle::Bob;
        p.hair = hex(0x543017);
        p.top = hex(0xF48FB1);
        p.bottom = hex(0x5C6BC0);
    } else {
        p.hairStyle = HairStyle::Short;
        p.hair = hex(0x38261C);
        p.top = hex(0x8CCB5E);
        p.bottom = hex(0x3D4F7A);
        p.accessory = hex(0x5A4A3F);
    }
    person(cr, 65, 206, 200, p);
}

// The dark rim has radius 76 around y = 84 and the face radius 72 around y = 82. That leaves 2
// units of rim at the top and 6 at the bottom, which makes the button look raised. The mark is
// centred on the face, not on the rim.
void oxButton(cairo_t* cr, bool right) {
    Rgba base = right ? TEAL : ORANGE;
    shadow(
        cr, [](cairo_t* p) { circle(p, 85, 84, 76); }, 5, 10, 0.22);
    fill(
        cr, [](cairo_t* p) { circle(p, 85, 84, 76); }, shade(base, -0.15));
    fillVertical(
        cr, [](cairo_t* p) { circle(p, 85, 82, 72); }, shade(base, 0.15), base, 10, 120);
    fill(
        cr, [](cairo_t* p) { ellipse(p, 85, 40, 48, 20); }, withAlpha(WHITE, 0.16));
    if (right) {
        ringMark(cr, 85, 82, 36, WHITE, 16);
    } else {
        crossMark(cr, 85, 82, 100, WHITE, 17);
    }
}

} // namespace

// The tunnel and the car are both 640 wide, so the tunnel can lie behind the car's window holes at
// the same scale. Both keep their frames untrimmed.
void addGamePictures(Registry& r) {
    game(
        r, "bg_underground", 640, 220, [](cairo_t* cr) { tunnel(cr); }, Trim::No);
    game(
        r, "gm_carInside", 640, 560, [](cairo_t* cr) { carInside(cr); }, Trim::No);
    game(r, "npc_w", 130, 210, [](cairo_t* cr) { passenger(cr, true); });
    game(r, "npc_m", 130, 210, [](cairo_t* cr) { passenger(cr, false); });
    game(r, "gm_btn_right", 170, 170, [](cairo_t* cr) { oxButton(cr, true); });
    game(r, "gm_btn_wrong", 170, 170, [](cairo_t* cr) { oxButton(cr, false); });
    game(r, "gm_number3", 200, 200, [](cairo_t* cr) { countdown(cr, "3", hex(palette::LINES[0])); });
    game(r, "gm_number2", 200, 200, [](cairo_t* cr) { countdown(cr, "2", hex(palette::LINES[4])); });
    game(r, "gm_number1", 200, 200, [](cairo_t* cr) { countdown(cr, "1", GAME_ORANGE); });
    game(r, "gm_start", 380, 170, [](cairo_t* cr) {
        shadow(
            cr, [](cairo_t* p) { roundRect(p, 20, 20, 340, 124, 62); }, 4, 10, 0.22);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 20, 20, 340, 124, 62); }, GAME_ORANGE);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 32, 28, 316, 50, 25); }, withAlpha(WHITE, 0.15));
        text(cr, "START", 190, 82, TextStyle{80, WHITE, shade(GAME_ORANGE, -0.3), 4});
    });
    game(r, "gm_gameOver", 560, 150, [](cairo_t* cr) {
        text(cr, "GAME OVER", 280, 75, TextStyle{86, hex(0xE8503A), WHITE, 8});
    });
    game(r, "subwayLine", 380, 28, [](cairo_t* cr) {
        // Start, eight stops 40 apart (the first 50 in), end: the stops sit on the line's centre.
        fill(
            cr, [](cairo_t* p) { roundRect(p, 10, 9, 360, 10, 5); }, hex(palette::LINES[0]));
        // Centres come out as 15, then 65, 105 and so on to 345, then 365. A train moved along
        // this picture has to use the same positions.
        std::vector<double> stops{15};
        for (int i = 0; i < 8; ++i) {
            stops.push_back(65 + i * 40);
        }
        stops.push_back(365);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            // The first and last circles are larger. With half of the 3.5 stroke they reach 12.75
            // from their centre, which still fits the 28-unit height around y = 14. Writing i + 1
            // == size avoids subtracting from an unsigned size.
            bool end = i == 0 || i + 1 == stops.size();
            double rr = end ? 11 : 7;
            fill(
                cr, [&](cairo_t* p) { circle(p, stops[i], 14, rr); }, WHITE);
            stroke(
                cr, [&](cairo_t* p) { circle(p, stops[i], 14, rr); }, hex(palette::LINES[0]), 3.5);
        }
    });
    game(r, "subway", 66, 36, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { roundRect(p, 3, 3, 60, 28, 12); }, WHITE);
        stroke(
            cr, [](cairo_t* p) { roundRect(p, 3, 3, 60, 28, 12); }, hex(0x00A8B3), 3);
        fill(
            cr,
            [](cairo_t* p) {
                roundRect(p, 12, 9, 16, 10, 3);
                roundRect(p, 34, 9, 16, 10, 3);
            },
            hex(0x9ED9E0));
        // Drawn after the outline and starting at x = 4, just under its inner edge at 4.5, so no
        // white gap shows at the ends.
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 4, 22, 58, 4); }, hex(palette::LINES[0]));
    });
    game(
        r, "gm_quizBar", 640, 160,
        [](cairo_t* cr) {
            card(cr, 10, 6, 620, 144, 28);
            // The header repeats the card's x, y, width and corner radius so that its top corners
            // match; change them together.
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 10, 6, 620, 48, 28); }, hex(0xE3F6F8));
        },
        Trim::No);
    game(
        r, "lose/loseShadow", 640, 760,
        [](cairo_t* cr) {
            // Darkness everywhere but a soft round spot in the middle where the learner sits.
            cairo_pattern_t* g = cairo_pattern_create_radial(320, 380, 60, 320, 380, 330);
            // Stops are measured between the two circles, not from the centre: offset 0 is at
            // radius 60, 0.6 at 60 + 0.6 * 270 = 222 and 1 at 330. Beyond 330 the last value
            // continues, so the corners, about 497 away, have the full 0.72.
            cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, 0.35);
            cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.72);
            cairo_rectangle(cr, 0, 0, 640, 760);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            // The context holds its own reference to its source, so the one from the create call
            // is dropped here to avoid a leak.
            cairo_pattern_destroy(g);
        },
        Trim::No);
    game(
        r, "lose/explainBar", 600, 420,
        [](cairo_t* cr) {
            card(cr, 8, 6, 584, 400, 28);
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 8, 6, 584, 70, 28); }, ORANGE);
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 8, 72, 584, 4); }, shade(ORANGE, -0.15));
        },
        Trim::No);
    game(
        r, "gm_winPanel", 560, 260,
        [](cairo_t* cr) {
            card(cr, 8, 6, 544, 240, 30);
            // The gold line runs 10 units inside the card on all four sides; moving the card means
            // moving it too.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 18, 16, 524, 220, 22); },
                withAlpha(hex(palette::GOLD), 0.6), 3);
        },
        Trim::No);
    game(r, "win/titleRibbon", 540, 120, [](cairo_t* cr) {
        Rgba red = hex(0xE8503A);
        fill(
            cr,
            [](cairo_t* p) {
                // The point (34, 70) cuts the notch into the tail. The right tail mirrors this one
                // around x = 270, so 10 becomes 530 and 34 becomes 506.
                polygon(p, {10, 40, 80, 40, 80, 100, 10, 100, 34, 70});
            },
            shade(red, -0.2));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {530, 40, 460, 40, 460, 100, 530, 100, 506, 70});
            },
            shade(red, -0.2));
        shadow(
            cr, [](cairo_t* p) { roundRect(p, 60, 16, 420, 72, 16); }, 3, 6, 0.2);
        fill(
            cr,
            [](cairo_t* p) {
                // Top and bottom edges use the same curve 72 units apart, so the band keeps its
                // height while it arches. Its middle rises 7.5 units: the top goes from 16 to 8.5.
                // The band covers the inner 20 units of both tails.
                cairo_move_to(p, 60, 16);
                cairo_curve_to(p, 200, 6, 340, 6, 480, 16);
                cairo_line_to(p, 480, 88);
                cairo_curve_to(p, 340, 78, 200, 78, 60, 88);
                cairo_close_path(p);
            },
            red);
        fill(
            cr,
            [](cairo_t* p) {
                // The dark triangle joins the band's lower edge at 88 to the tail's bottom at 100
                // and reads as the fold between them.
                polygon(p, {60, 88, 80, 88, 80, 100});
            },
            shade(red, -0.4));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {480, 88, 460, 88, 460, 100});
            },
            shade(red, -0.4));
        for (double x : {100.0, 440.0}) {
            fill(
                cr, [x](cairo_t* p) { star(p, x, 48, 12, 5); }, hex(0xFFD54F));
        }
    });

    // Shared with the item box, which loads no game folder. The box turns the rays 15 degrees
    // over and over, so they repeat every 15 degrees and the turn never jumps.
    addPicture(
        r, RECIPE, "gm_light0", 420, 420, START_ATLAS_FOLDER, SCENE_ATLAS,
        [](cairo_t* cr) {
            double c = 210;
            for (int i = 0; i < 24; ++i) {
                // Rays start 15 degrees apart and are about 6.4 degrees wide, leaving gaps of
                // about 8.6. The count 24 and the step M_PI / 12 belong together: 24 times 15 is a
                // full turn.
                double a0 = i * M_PI / 12, a1 = a0 + M_PI / 28;
                cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 10, c, c, 210);
                cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.85);
                cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
                cairo_move_to(cr, c, c);
                // With a current point set, cairo_arc first draws a line to the start of the arc,
                // so moving to the centre and closing the path gives a wedge. cairo_fill then
                // clears the path for the next ray.
                cairo_arc(cr, c, c, 210, a0, a1);
                cairo_close_path(cr);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            // The glow goes on last and covers the point where the rays meet. It fades to nothing
            // at radius 120, the same radius as the circle filled with it, so it has no visible
            // edge.
            cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, 120);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.9);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
            circle(cr, c, c, 120);
            cairo_set_source(cr, glow);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        },
        Trim::No);
}

} // namespace art
