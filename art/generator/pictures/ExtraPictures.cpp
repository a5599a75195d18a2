// Pictures the screens need that have no name of their own in the app's lists: practice,
// stage map, item box, profile bar, sign-in, community and board pieces. White pieces are meant
// to be tinted by the screen (stage map line colours).
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// Registers drawing recipes for small screen pieces, giving each a name, a frame size and a
// closure that paints it with cairo. Registration goes through a small helper that fixes the
// folder, the atlas and the recipe name, so an entry states just its own geometry. Two more
// helpers draw the looks that recur: a round plate with a glyph, and a pill with an icon. Within a
// closure the calls paint in order, later over earlier, so shadows come first and outlines or
// marks last. Coordinates are in units of the picture's own frame, with y growing downward.
const char* RECIPE = "ExtraPictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
const Rgba LINE = hex(palette::LINE);

// Trimming is on by default. Entries whose position inside the frame matters, such as bars that
// overlay one another or tiles that repeat, pass Trim::No.
void ui(Registry& r, const std::string& name, double w, double h, DrawFunction draw, Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, UI_ATLAS, std::move(draw), trim);
}

// The glyph callback receives the same centre and radius as the plate, so glyphs written as
// fractions of the radius follow the button's size. For s = 64 that is centre (32, 31) and radius
// 26.88.
void iconButton(cairo_t* cr, double s, Rgba base, const std::function<void(double, double, double)>& glyph) {
    plate(cr, s / 2, s / 2 - 1, s * 0.42, base);
    glyph(s / 2, s / 2 - 1, s * 0.42);
}

// The icon callback gets (28, 32), where 32 is the pill's middle line, 10 + 44 / 2. Both callers
// below add 6 to x, so their icon is placed at x = 34.
void valueBar(cairo_t* cr, const std::function<void(double, double)>& icon) {
    // A pill for a number with its icon at the left end.
    auto shape = [](cairo_t* p) {
        roundRect(p, 20, 10, 196, 44, 22);
    };
    shadow(cr, shape, 2, 4, 0.14);
    fill(cr, shape, withAlpha(WHITE, 0.95));
    icon(28, 32);
}

} // namespace

// The closures handed over here capture nothing from this function, so they stay valid after it
// returns. Inner lambdas may capture by reference because they are used while the closure that
// made them is still running.
void addExtraPictures(Registry& r) {
    // Practice
    ui(r, "prt_btn_check", 260, 84, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 252, 70, TEAL);
        checkMark(cr, 44, 39, 28, WHITE, 5);
    });
    ui(
        r, "prt_scoreBar", 420, 60,
        [](cairo_t* cr) {
            // The groove lies 4 units inside the outer pill: 8 to 412 across and 18 to 42 down.
            // prt_scoreFill uses the same frame and the same rectangle, so it covers the groove
            // exactly when both are placed alike; change the two together.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 4, 14, 412, 32, 16); }, hex(0xF1ECE4));
            fill(
                cr, [](cairo_t* p) { roundRect(p, 8, 18, 404, 24, 12); },
                withAlpha(hex(palette::GOLD), 0.25));
        },
        Trim::No);
    ui(
        r, "prt_scoreFill", 420, 60,
        [](cairo_t* cr) {
            fillVertical(
                cr, [](cairo_t* p) { roundRect(p, 8, 18, 404, 24, 12); }, hex(0xFFC75A), hex(palette::GOLD),
                18, 42);
        },
        Trim::No);
    ui(
        r, "prt_dotLine", 40, 8,
        [](cairo_t* cr) {
            // Tiles every 40 units.
            for (int i = 0; i < 4; ++i) {
                // Dots stand at x = 5, 15, 25 and 35. The next tile's first dot falls at 45, again
                // 10 further on, so the row shows no seam. The frame must stay 40 wide for this.
                fill(
                    cr, [i](cairo_t* p) { circle(p, 5 + i * 10, 4, 2); }, hex(0xD7CFC2));
            }
        },
        Trim::No);
    ui(
        r, "prt_block_n", 120, 64,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 3, 3, 114, 54, 16); }, WHITE);
            // The stroke is 3 wide, so its path is inset by half of that, from 3 to 4.5. Its outer
            // edge then meets the edge of the fill and no white sticks out.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 4.5, 4.5, 111, 51, 15); }, LINE, 3);
        },
        Trim::No);
    ui(
        r, "prt_block_s", 120, 64,
        [](cairo_t* cr) {
            // Same geometry as prt_block_n, with other colours, so swapping one picture for the
            // other does not shift the block.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 3, 3, 114, 54, 16); }, hex(0xE3F6F8));
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 4.5, 4.5, 111, 51, 15); }, TEAL, 3);
        },
        Trim::No);
    ui(
        r, "prt_answerLine", 400, 12,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 0, 4, 400, 4, 2); }, hex(palette::KEY_BLUE));
        },
        Trim::No);
    ui(
        r, "prt_optionList", 600, 120,
        [](cairo_t* cr) {
            card(cr, 6, 4, 588, 106, 24, hex(palette::CARD));
            // The 2-unit outline runs 1 unit inside the card, and its corner radius drops from 24
            // to 23 to stay parallel to the card's corner.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 7, 5, 586, 104, 23); }, LINE, 2);
        },
        Trim::No);

    // Stage map: white pieces for tinting in the line colours
    ui(r, "stage_base", 200, 200, [](cairo_t* cr) {
        shadow(
            cr, [](cairo_t* p) { circle(p, 100, 98, 94); }, 3, 6, 0.18);
        fill(
            cr, [](cairo_t* p) { circle(p, 100, 98, 94); }, WHITE);
    });
    ui(r, "stage_number", 48, 48, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 24, 24, 21); }, WHITE);
    });
    ui(r, "stage_dot", 28, 28, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 14, 14, 12); }, WHITE);
        fill(
            cr, [](cairo_t* p) { circle(p, 14, 14, 6); }, hex(0xFFFFFF, 0.5));
    });
    // The plate of a station's name, laid over the line that runs down past it.
    ui(r, "stage_label", 180, 44, [](cairo_t* cr) {
        // One path serves both shadow and fill, so the two cannot drift apart. The radius 18 is
        // half the height 36, which makes the ends full half circles.
        auto shape = [](cairo_t* p) {
            roundRect(p, 4, 3, 172, 36, 18);
        };
        shadow(cr, shape, 2, 4, 0.16);
        fill(cr, shape, WHITE);
    });
    ui(
        r, "stage_line", 100, 14,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 0, 2, 100, 10, 5); }, WHITE);
        },
        Trim::No);

    // Item box and profile
    ui(r, "bar_gold", 230, 64,
       [](cairo_t* cr) { valueBar(cr, [cr](double x, double y) { coin(cr, x + 6, y, 20); }); });
    ui(r, "bar_gem", 230, 64,
       [](cairo_t* cr) { valueBar(cr, [cr](double x, double y) { gem(cr, x + 6, y, 20); }); });
    ui(r, "btn_box", 300, 84, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 292, 70, hex(0x8E63CE));
        giftBox(cr, 46, 42, 40, WHITE, hex(palette::GOLD));
    });
    ui(r, "profile_button", 104, 104, [](cairo_t* cr) {
        shadow(cr, [](cairo_t* p) { circle(p, 52, 50, 48); });
        // From the rim inward: white out to 48, a teal ring from 45.5 to 42.5, a thin white gap,
        // then the pale disc from 41. The gap comes from the order and the radii; no call draws
        // it.
        fill(
            cr, [](cairo_t* p) { circle(p, 52, 50, 48); }, WHITE);
        stroke(
            cr, [](cairo_t* p) { circle(p, 52, 50, 44); }, TEAL, 3);
        fill(
            cr, [](cairo_t* p) { circle(p, 52, 50, 41); }, hex(0xE3F6F8));
    });

    // Sign-in panel
    ui(
        r, "panel_signIn", 560, 200,
        [](cairo_t* cr) {
            card(cr, 8, 4, 544, 184, 30);
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 8, 4, 544, 12, 30); }, withAlpha(TEAL, 0.0));
        },
        Trim::No);
    ui(
        r, "line_separator", 400, 6,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 0, 2, 400, 2, 1); }, LINE);
        },
        Trim::No);
    ui(
        r, "picker_bg", 400, 70,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 2, 4, 396, 60, 18); }, WHITE);
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 3, 5, 394, 58, 17); }, LINE, 2);
            fill(
                cr,
                [](cairo_t* p) {
                    // A triangle pointing down, since y grows downward: the flat side is at 28 and
                    // the tip at 42.
                    polygon(p, {356, 28, 376, 28, 366, 42});
                },
                hex(palette::MUTED));
        },
        Trim::No);

    // Community hub and boards
    ui(r, "btn_home", 64, 64, [](cairo_t* cr) {
        iconButton(cr, 64, WHITE, [cr](double x, double y, double rr) {
            // Roof and body go into one path and are filled together. The body starts 1 unit above
            // the roof's base, so the shapes overlap and no hairline shows between them.
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {x - rr * 0.55, y, x, y - rr * 0.55, x + rr * 0.55, y});
                    cairo_rectangle(p, x - rr * 0.38, y - 1, rr * 0.76, rr * 0.5);
                },
                TEAL);
            // The door is painted in the plate's white rather than cut out, so it must change
            // along with the plate colour passed to iconButton.
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, x - rr * 0.1, y + rr * 0.15, rr * 0.2, rr * 0.34); },
                WHITE);
        });
    });
    ui(r, "btn_refresh", 64, 64, [](cairo_t* cr) {
        iconButton(cr, 64, WHITE, [cr](double x, double y, double rr) {
            // The arc runs clockwise on screen from -54 to 252 degrees, which leaves a 54 degree
            // gap near the top for the arrowhead.
            stroke(
                cr, [&](cairo_t* p) { cairo_arc(p, x, y, rr * 0.45, -M_PI * 0.3, M_PI * 1.4); }, TEAL, 4.5);
            // The arrowhead sits at the arc's starting point, so the angle and the 0.45 radius
            // must match the stroke above. In a 64-unit button this is about (39.1, 21.2). The
            // triangle's offsets are plain units and do not scale with the button.
            double ax = x + std::cos(-M_PI * 0.3) * rr * 0.45, ay = y + std::sin(-M_PI * 0.3) * rr * 0.45;
            fill(
                cr,
                [&](cairo_t* p) {
                    polygon(p, {ax - 8, ay - 4, ax + 6, ay - 8, ax + 2, ay + 7});
                },
                TEAL);
        });
    });
    ui(r, "btn_bookmarkList", 64, 64, [](cairo_t* cr) {
        iconButton(cr, 64, WHITE, [cr](double x, double y, double rr) {
            for (int i = 0; i < 3; ++i) {
                fill(
                    cr,
                    [&, i](cairo_t* p) {
                        // Bar tops lie at -0.42, -0.04 and 0.34 of the radius from the centre, and
                        // the last bar ends at 0.48, so the stack is nearly centred.
                        roundRect(p, x - rr * 0.5, y - rr * 0.42 + i * rr * 0.38, rr, rr * 0.14, 2);
                    },
                    TEAL);
            }
        });
    });
    ui(r, "btn_boardQuestion", 290, 200, [](cairo_t* cr) {
        card(cr, 8, 4, 274, 180, 30, hex(0x7FAFEB));
        text(cr, "?", 145, 80, TextStyle{90, WHITE});
    });
    ui(r, "btn_boardFree", 290, 200, [](cairo_t* cr) {
        card(cr, 8, 4, 274, 180, 30, hex(palette::ORANGE));
        fill(
            cr,
            [](cairo_t* p) {
                // The tail begins at y = 106, 4 units above the bubble's bottom at 110, so the two
                // shapes join without a gap.
                roundRect(p, 95, 40, 100, 70, 24);
                polygon(p, {115, 106, 135, 106, 105, 128});
            },
            WHITE);
    });
    ui(
        r, "veil_dark", 16, 16,
        [](cairo_t* cr) {
            // A flat colour over the whole frame, so the picture can be stretched to any size
            // without a visible change.
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 16, 16); }, hex(0x000000, 0.5));
        },
        Trim::No);
    // The boards' chapter filter (its label is drawn by the app, the caret sits at the right end),
    // the search button, the frame around a small profile picture and the plain card of a post.
    ui(
        r, "btn_boardFilter", 220, 60,
        [](cairo_t* cr) {
            auto pill = [](cairo_t* p) {
                roundRect(p, 4, 6, 212, 48, 24);
            };
            shadow(cr, pill, 2, 4, 0.12);
            fill(cr, pill, WHITE);
            // Inset by 1 for a stroke 2 wide, which keeps the outline inside the pill's edge.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 5, 7, 210, 46, 23); }, TEAL, 2);
            fill(
                cr,
                [](cairo_t* p) {
                    polygon(p, {180, 25, 198, 25, 189, 37});
                },
                TEAL);
        },
        Trim::No);
    ui(r, "btn_search", 64, 64, [](cairo_t* cr) {
        iconButton(cr, 64, WHITE, [cr](double x, double y, double rr) {
            stroke(
                cr, [&](cairo_t* p) { cairo_arc(p, x - rr * 0.12, y - rr * 0.12, rr * 0.36, 0, 2 * M_PI); },
                TEAL, 4.5);
            // The handle starts about 0.40 of the radius from the lens centre, while the lens line
            // runs at 0.36. That start falls within the line's thickness, so handle and ring
            // touch.
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, x + rr * 0.16, y + rr * 0.16);
                    cairo_line_to(p, x + rr * 0.5, y + rr * 0.5);
                },
                TEAL, 6);
        });
    });
    ui(
        r, "frame_profile", 80, 80,
        [](cairo_t* cr) {
            // The grey line covers 1 to 5 units from the edge, and the white one drawn after it
            // covers 0.75 to 2.25, leaving a light rim outside a grey one. The middle is never
            // filled, so a picture underneath shows through.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 3, 3, 74, 74, 18); }, hex(palette::LINE), 4);
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 1.5, 1.5, 77, 77, 19); }, withAlpha(WHITE, 0.9), 1.5);
        },
        Trim::No);
    ui(
        r, "card_board", 120, 120, [](cairo_t* cr) { card(cr, 6, 4, 108, 108, 24, WHITE); }, Trim::No);
    ui(
        r, "bar_reply", 640, 92,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 92); }, hex(0xFFFFFF, 0.8));
            // Painted after the translucent sheet, so the top 2 units show the full line colour.
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 2); }, LINE);
        },
        Trim::No);
}

} // namespace art
