// Study pictures: lesson and chapter list plates, the study screen bars and page indicators,
// grammar cards, conversation chrome, practice and level-test pieces.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// RECIPE goes into each registration below, whether through ui or straight to addPicture, so the
// entries carry the name of the file that draws them.
const char* RECIPE = "StudyPictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
const Rgba CARD = hex(palette::CARD);
const Rgba LINE = hex(palette::LINE);

// Shortcut for pictures that share the start folder and the UI atlas. Calls that leave out the
// last argument get Trim::Yes, so a picture that needs its full canvas, margins included, has to
// pass Trim::No itself. introCBg and bg go elsewhere and call addPicture directly.
void ui(Registry& r, const std::string& name, double w, double h, DrawFunction draw, Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, UI_ATLAS, std::move(draw), trim);
}

// The radius is half the pill's height, which makes both ends full half circles: at h 56 the pill
// is 46 high with radius 23. The free rows, 3 above and 7 below, leave more room under the pill
// for its shadow.
void plateBar(cairo_t* cr, double w, double h, Rgba base, Rgba border) {
    auto shape = [&](cairo_t* p) {
        roundRect(p, 4, 3, w - 8, h - 10, (h - 10) / 2);
    };
    shadow(cr, shape, 3, 5, 0.16);
    fill(cr, shape, base);
    // The border path lies 1.5 inside the fill, half the stroke width of 3, so the outer edge of
    // the stroke falls on the edge of the fill: 5.5 - 1.5 = 4 on the left. A change to the width
    // needs the same change to the inset and the radius.
    stroke(
        cr, [&](cairo_t* p) { roundRect(p, 5.5, 4.5, w - 11, h - 13, (h - 13) / 2); }, border, 3);
}

void numberBadge(cairo_t* cr, double s, const std::string& label, Rgba base) {
    plate(cr, s / 2, s / 2 - 1, s * 0.44, base);
    // The length test counts bytes, which suits the digits and Latin letters used here. At s 56 a
    // label such as "7" is set at 26.88 and "10" at 22.4, so two digits still fit the plate. A
    // single Hangul syllable in UTF-8 would count as long.
    text(cr, label, s / 2, s / 2 - 1, TextStyle{s * (label.size() > 1 ? 0.4 : 0.48), WHITE});
}

// Reward item icons. They show the lesson reward decorations and carry the gold star of rewards.
void rewardStar(cairo_t* cr, double s) {
    // The dark star goes first and the bright one covers most of it. At s 90 the centres are y 18
    // and 16.2 and the radii 14.4 and 12.6, so both reach up to y 3.6 and the dark rim shows
    // mainly below.
    fill(
        cr, [&](cairo_t* p) { star(p, s * 0.8, s * 0.2, s * 0.16, s * 0.07); },
        shade(hex(palette::GOLD), -0.2));
    fill(
        cr, [&](cairo_t* p) { star(p, s * 0.8, s * 0.18, s * 0.14, s * 0.06); }, hex(0xFFD54F));
}

// Draws a cream disc with a gold rim, then the item chosen by the lesson number, then the star on
// top of both. All coordinates inside the cases are fixed for a 90 x 90 canvas; s only places the
// star, so changing it alone would not scale the icon.
void itemIcon(cairo_t* cr, int lesson) {
    double s = 90;
    fill(
        cr, [&](cairo_t* p) { circle(p, 45, 46, 40); }, hex(0xFFF6E0));
    stroke(
        cr, [&](cairo_t* p) { circle(p, 45, 46, 40); }, hex(palette::GOLD), 3);
    switch (lesson) {
    case 0: { // chest 5: a taegeuk badge on a ribbon
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {34, 12, 44, 12, 40, 40, 30, 36});
            },
            hex(0x2E5BBA));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {46, 12, 56, 12, 60, 36, 50, 40});
            },
            hex(0xCD2E3A));
        fill(
            cr, [](cairo_t* p) { circle(p, 45, 54, 22); }, WHITE);
        stroke(
            cr, [](cairo_t* p) { circle(p, 45, 54, 22); }, hex(palette::GOLD), 3);
        fill(
            cr,
            [](cairo_t* p) {
                // Cairo's y axis points down, so the angles from pi to 2 pi trace the upper half
                // of the disc, and 0 to pi in the next fill the lower half.
                cairo_arc(p, 45, 54, 15, M_PI, 2 * M_PI);
                cairo_close_path(p);
            },
            hex(0xCD2E3A));
        fill(
            cr,
            [](cairo_t* p) {
                cairo_arc(p, 45, 54, 15, 0, M_PI);
                cairo_close_path(p);
            },
            hex(0x0047A0));
        // The two small discs turn the straight border between the halves into an S. Their radius
        // 7.5 is half of 15, so they meet at the centre x 45, and they have to come after both
        // halves to cover them.
        fill(
            cr, [](cairo_t* p) { circle(p, 37.5, 54, 7.5); }, hex(0xCD2E3A));
        fill(
            cr, [](cairo_t* p) { circle(p, 52.5, 54, 7.5); }, hex(0x0047A0));
        break;
    }
    case 1: { // head 14: the gold crown of Silla with its tree-shaped uprights and jade drops
        Rgba gold = hex(0xF4B400);
        fill(
            cr, [&](cairo_t* p) { roundRect(p, 18, 56, 54, 12, 3); }, gold);
        // The uprights stand at x 28, 45 and 62 and end at y 58, two units inside the band that
        // starts at y 56, so no gap shows between them.
        for (int i = 0; i < 3; ++i) {
            double x = 28 + i * 17;
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, x - 3, 22, 6, 36); }, gold);
            // k is a double because it is used inside a braced list of coordinates, where an int
            // variable would be a narrowing conversion. The branches leave the upright at y 30, 39
            // and 48, with tips 6 higher.
            for (double k = 0; k < 3; ++k) {
                fill(
                    cr,
                    [&](cairo_t* p) {
                        polygon(p, {x - 3, 30 + k * 9, x - 9, 24 + k * 9, x - 9, 30 + k * 9});
                    },
                    gold);
                fill(
                    cr,
                    [&](cairo_t* p) {
                        polygon(p, {x + 3, 30 + k * 9, x + 9, 24 + k * 9, x + 9, 30 + k * 9});
                    },
                    gold);
            }
        }
        // The drops run from x 24 to 66 in steps of 10.5. Their tops are at 72 - 4 = 68, exactly
        // the lower edge of the band, so they appear to hang from it.
        for (int i = 0; i < 5; ++i) {
            fill(
                cr, [&](cairo_t* p) { ellipse(p, 24 + i * 10.5, 72, 2.6, 4); }, hex(0x3E9B5A));
        }
        break;
    }
    case 2: { // chest 16: a norigae, the knotted tassel worn on a hanbok
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 45, 12);
                cairo_line_to(p, 45, 30);
            },
            hex(0xCD2E3A), 3);
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {45, 24, 56, 34, 45, 44, 34, 34});
            },
            hex(0xCD2E3A));
        fill(
            cr, [](cairo_t* p) { circle(p, 45, 34, 5); }, hex(0xFFD54F));
        fill(
            cr, [](cairo_t* p) { ellipse(p, 45, 50, 9, 6); }, hex(0x3E9B5A));
        // The strands fan out because the lower ends are spaced wider than the upper ones: the
        // first runs from x 40 to 36, the last from 50.2 to 54. They start at y 54, inside the
        // green oval that ends at y 56.
        for (int i = 0; i < 7; ++i) {
            stroke(
                cr,
                [i](cairo_t* p) {
                    cairo_move_to(p, 40 + i * 1.7, 54);
                    cairo_line_to(p, 36 + i * 3, 80);
                },
                hex(0xE8503A), 2.2);
        }
        break;
    }
    case 3: { // head 11: a sailor's cap from the harbour
        fill(
            cr, [](cairo_t* p) { ellipse(p, 45, 60, 32, 9); }, hex(0x1E3A6E));
        // The crown covers the upper part of the brim drawn before it. Its flat edge is at y 58,
        // so the brim remains visible below that line and at the sides. The curve peaks at y 29.5,
        // not at its control points' y 20.
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 18, 58);
                cairo_curve_to(p, 18, 20, 72, 20, 72, 58);
                cairo_close_path(p);
            },
            WHITE);
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 18, 48, 54, 10); }, hex(0x1E3A6E));
        fill(
            cr, [](cairo_t* p) { circle(p, 45, 37, 7); }, hex(palette::GOLD));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {41, 34, 49, 34, 45, 42});
            },
            hex(0x1E3A6E));
        break;
    }
    // The registering loop reaches this branch with lesson 4. Any number outside 0 to 3 would also
    // end up here, so a sixth lesson without a case of its own would repeat this hat.
    default: { // head 12: a tangerine hat with its leaves
        fill(
            cr, [](cairo_t* p) { ellipse(p, 45, 52, 26, 22); }, hex(0xFF9A1F));
        fill(
            cr, [](cairo_t* p) { ellipse(p, 37, 44, 7, 5); }, hex(0xFFC06B));
        fill(
            cr, [](cairo_t* p) { ellipse(p, 38, 27, 10, 5); }, hex(0x4E9F3D));
        fill(
            cr, [](cairo_t* p) { ellipse(p, 54, 27, 10, 5); }, hex(0x3E8B30));
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 43, 26, 4, 8); }, hex(0x7A4E31));
        break;
    }
    }
    rewardStar(cr, s);
}

// The selected state swaps the colours, with a light sign on an orange disc. Kind 0 draws the
// balloon, and every other value draws the question mark.
void pageIcon(cairo_t* cr, bool selected, int kind) {
    Rgba base = selected ? ORANGE : WHITE;
    Rgba ink = selected ? WHITE : hex(palette::MUTED);
    fill(
        cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, base);
    // The white disc gets a rim so that it stands out on a light ground; the orange one needs
    // none.
    if (!selected) {
        stroke(
            cr, [](cairo_t* p) { circle(p, 28, 28, 23); }, LINE, 2.5);
    }
    if (kind == 0) {
        fill(
            cr,
            [](cairo_t* p) {
                roundRect(p, 14, 16, 28, 19, 8);
                polygon(p, {19, 33, 27, 33, 17, 42});
            },
            ink);
    } else {
        text(cr, "?", 28, 28, TextStyle{28, ink});
    }
}

// The flag picks both the side of the tail and the fill colour, so the two speakers differ in
// both. The right tail mirrors the left one across the width of 501: 14 becomes 487, 0 becomes 501
// and 34 becomes 467. A new width means recomputing the body and that tail.
void speechBubble(cairo_t* cr, bool tailLeft) {
    // Body from x 8..493, y 4..74: the corners sit well inside the fixed 35 x 30 margins.
    Rgba fillColour = tailLeft ? WHITE : hex(0xE3F6F8);
    auto shape = [&](cairo_t* p) {
        roundRect(p, 8, 4, 485, 70, 22);
        if (tailLeft) {
            polygon(p, {14, 52, 0, 80, 34, 70});
        } else {
            polygon(p, {487, 52, 501, 80, 467, 70});
        }
    };
    // Shadow and fill take the same shape with body and tail together, so the shadow follows the
    // whole outline and no seam shows where the tail joins.
    shadow(cr, shape, 2, 5, 0.14);
    fill(cr, shape, fillColour);
}

} // namespace

// Registers the pictures by name together with their canvas size and a drawing function. The
// drawing functions hold copies of the loop numbers, colours and helper lambdas they use, never
// references, so they stay valid after this function has returned. The size is written twice, in
// the registration and in the drawing's coordinates, and both have to change together.
void addStudyPictures(Registry& r) {
    // ---- Lesson and chapter lists ----
    ui(
        r, "chapterNameBar", 200, 56, [](cairo_t* cr) { plateBar(cr, 200, 56, WHITE, TEAL); }, Trim::No);
    ui(
        r, "progressRate", 120, 46, [](cairo_t* cr) { plateBar(cr, 120, 46, hex(0xFFF3E3), ORANGE); },
        Trim::No);
    ui(
        r, "bgList", 600, 104,
        [](cairo_t* cr) {
            card(cr, 6, 4, 588, 90, 24);
            fill(
                cr, [](cairo_t* p) { roundRect(p, 22, 22, 8, 54, 4); }, TEAL);
        },
        Trim::No);
    ui(r, "lc_scoreBar", 110, 56, [](cairo_t* cr) {
        auto shape = [](cairo_t* p) {
            roundRect(p, 4, 4, 102, 42, 21);
        };
        shadow(cr, shape, 2, 4, 0.15);
        // The gradient's end points 4 and 46 are the top and bottom of the pill (4 + 42), so the
        // full colour range is used on it.
        fillVertical(cr, shape, hex(0xFFC75A), hex(palette::GOLD), 4, 46);
        fill(
            cr, [](cairo_t* p) { star(p, 24, 25, 11, 5); }, WHITE);
    });
    ui(r, "lc_cloud", 300, 110, [](cairo_t* cr) { softCloud(cr, 10, 10, 280, 92); });
    // The locked button further down uses the same face rectangle and changes just the colour, so
    // the face stays in place when a lesson is unlocked.
    ui(r, "btn_lcItem_open", 320, 84, [](cairo_t* cr) { buttonFace(cr, 4, 4, 312, 70, ORANGE); });
    // The lesson map's review button and the review round's links to a grammar page: touch areas
    // of at least 80 high, faces dark enough for their white labels.
    ui(
        r, "btn_review", 170, 84, [](cairo_t* cr) { buttonFace(cr, 4, 8, 162, 64, hex(0xB4500E)); },
        Trim::No);
    ui(
        r, "btn_grammarLink", 220, 80, [](cairo_t* cr) { buttonFace(cr, 4, 10, 212, 56, hex(0x167074)); },
        Trim::No);
    ui(r, "btn_lcItem_lock", 320, 84, [](cairo_t* cr) { buttonFace(cr, 4, 4, 312, 70, hex(0xC9C2B8)); });
    ui(r, "lc_lock_icon", 90, 90, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 45, 46, 40); }, hex(0xEFEBE5));
        padlock(cr, 45, 48, 50, hex(0xAEA494), false);
    });
    // The loop number is both part of the picture name, item0_icon to item4_icon, and the case
    // that itemIcon draws.
    for (int lesson = 0; lesson < 5; ++lesson) {
        ui(r, "item" + std::to_string(lesson) + "_icon", 90, 90,
           [lesson](cairo_t* cr) { itemIcon(cr, lesson); });
    }

    // ---- Study screen ----
    addPicture(
        r, RECIPE, "introCBg", 320, 568, "image", "",
        [](cairo_t* cr) {
            // Drawn at half size and stretched by the screen; the soft pattern survives that.
            sky(cr, 320, 568, hex(0x00BCD4), hex(0x7FD9E6));
            for (int i = 0; i < 14; ++i) {
                // The remainders scatter the balloons without a random source, so repeated runs
                // give the same picture. For i 5, x is 355 % 320 = 35 and y is 30 + 565 % 520 =
                // 75. The lowest balloon, i 9, has its tail at y 565, just inside the height of
                // 568, while some are cut by the right edge.
                double x = (i * 71) % 320, y = 30 + (i * 113) % 520;
                // Body and tail belong to one fill. As two fills at this low alpha they would
                // leave a brighter patch where they overlap.
                fill(
                    cr,
                    [&](cairo_t* p) {
                        roundRect(p, x, y, 46, 30, 10);
                        polygon(p, {x + 8, y + 28, x + 18, y + 28, x + 6, y + 38});
                    },
                    withAlpha(WHITE, 0.08));
            }
            hills(cr, 320, 520, 16, 568, withAlpha(WHITE, 0.18), 3);
        },
        Trim::No);
    ui(r, "learningGoal", 320, 240, [](cairo_t* cr) {
        // A target with an arrow in a speech balloon: the goal of the chapter's talk.
        card(cr, 40, 16, 240, 180, 40);
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {90, 190, 130, 190, 84, 228});
            },
            WHITE);
        Rgba rings[] = {hex(0xE8503A), WHITE, hex(0xE8503A), WHITE, hex(0xE8503A)};
        // The radii shrink from 70 to 14 in steps of 14, and each disc covers the middle of the
        // one before, leaving a ring 14 wide. Drawn in the reverse order, the largest disc would
        // hide the others.
        for (int i = 0; i < 5; ++i) {
            fill(
                cr, [i](cairo_t* p) { circle(p, 160, 106, 70 - i * 14); }, rings[i]);
        }
        cairo_save(cr);
        // With the origin moved to the target's centre, the arrow can be drawn lying flat with its
        // point at 0, 0. The turn by minus 36 degrees raises the feathered end to the upper right
        // while the point stays on the bull's-eye.
        cairo_translate(cr, 160, 106);
        cairo_rotate(cr, -M_PI / 5);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 0, -4, 96, 8, 4); }, hex(0x8A5A3B));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {0, 0, 14, -9, 14, 9});
            },
            hex(palette::DARK));
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {80, -4, 100, -16, 104, -4, 100, 8, 80, 4});
            },
            TEAL);
        cairo_restore(cr);
    });
    ui(
        r, "topBarBg", 640, 150,
        [](cairo_t* cr) {
            // The coloured part ends at y 142. The last 8 rows are a black strip fading from 0.14
            // to nothing, which reads as a shadow cast on the page below.
            fillVertical(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 142); }, hex(0x1FCBE0), TEAL, 0, 142);
            fillVertical(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 142, 640, 8); }, hex(0x000000, 0.14),
                hex(0x000000, 0), 142, 150);
        },
        Trim::No);
    ui(
        r, "topBar", 640, 150,
        [](cairo_t* cr) {
            // The conversation page's layer: soft balloons drifting over the bar.
            for (int i = 0; i < 5; ++i) {
                // The balloons sit at x 70, 200, 330, 460 and 590 and alternate between y 30 and
                // 90. The last one would reach x 654 and is cut by the canvas at 640.
                double x = 70 + i * 130, y = 30 + (i % 2) * 60;
                fill(
                    cr,
                    [&](cairo_t* p) {
                        roundRect(p, x, y, 64, 38, 16);
                        polygon(p, {x + 12, y + 36, x + 26, y + 36, x + 8, y + 50});
                    },
                    withAlpha(WHITE, 0.1));
            }
            // The gold line covers y 138 to 142, so with topBarBg, which has the same size, placed
            // behind it, it lies on the last rows of the coloured part, right above the shadow.
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 138, 640, 4); },
                withAlpha(hex(palette::GOLD), 0.9));
        },
        Trim::No);
    ui(r, "btn_test_n", 300, 84, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 292, 70, ORANGE);
        cairo_save(cr);
        // The pencil is drawn upright around its own origin and then turned by 45 degrees, which
        // makes its tip point to the lower left. Height 39 is the middle of the button face: 4 +
        // 70 / 2. The shaft ends at y 10 and the tip starts at 11, which leaves a thin line
        // between them.
        cairo_translate(cr, 44, 39);
        cairo_rotate(cr, M_PI / 4);
        fill(
            cr, [](cairo_t* p) { roundRect(p, -5, -18, 10, 28, 2); }, WHITE);
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {-5, 11, 5, 11, 0, 19});
            },
            WHITE);
        cairo_restore(cr);
    });
    ui(r, "topBtn_conversation_n", 56, 56, [](cairo_t* cr) { pageIcon(cr, false, 0); });
    ui(r, "topBtn_conversation_s", 56, 56, [](cairo_t* cr) { pageIcon(cr, true, 0); });
    ui(r, "topBtn_question_n", 56, 56, [](cairo_t* cr) { pageIcon(cr, false, 1); });
    ui(r, "topBtn_question_s", 56, 56, [](cairo_t* cr) { pageIcon(cr, true, 1); });
    ui(r, "navigator_n", 28, 28, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 14, 14, 9); }, withAlpha(WHITE, 0.6));
    });
    // The current page's dot is larger, radius 12 against 9, and fully opaque with an orange core,
    // so it can be told apart by size as well as by colour.
    ui(r, "navigator_s", 28, 28, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 14, 14, 12); }, WHITE);
        fill(
            cr, [](cairo_t* p) { circle(p, 14, 14, 7); }, ORANGE);
    });

    // ---- Grammar page ----
    ui(
        r, "grammarTitleBar", 178, 55,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { bottomRoundRect(p, 4, 0, 170, 50, 24); }, TEAL);
            fill(
                cr, [](cairo_t* p) { bottomRoundRect(p, 4, 44, 170, 6, 3); }, shade(TEAL, -0.15));
        },
        Trim::No);
    // The page writes each example 20 in from the bar's corner: the accent stays left of that.
    ui(
        r, "grm_bar0", 559, 59,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 2, 2, 555, 55, 20); }, CARD);
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 3, 3, 553, 53, 19); }, LINE, 2);
            // The accent ends at x 12, clear of the text at 20. It is centred in the bar: 17 + 25
            // / 2 = 29.5, half of 59. In the next bar, 18 + 24 / 2 gives 30, half of 60.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 7, 17, 5, 25, 2.5); }, withAlpha(TEAL, 0.8));
        },
        Trim::No);
    ui(
        r, "grm_bar1", 560, 60,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 2, 2, 556, 56, 20); }, WHITE);
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 3, 3, 554, 54, 19); }, hex(0xF6D2B3), 2);
            fill(
                cr, [](cairo_t* p) { roundRect(p, 7, 18, 5, 24, 2.5); }, withAlpha(ORANGE, 0.8));
        },
        Trim::No);
    ui(r, "grm_right", 48, 48, [](cairo_t* cr) { ringMark(cr, 24, 24, 16, TEAL, 6); });
    ui(r, "grm_wrong", 48, 48, [](cairo_t* cr) { crossMark(cr, 24, 24, 40, ORANGE, 6.5); });
    // The comparison card: top, a strip that repeats every 35, and the bottom.
    Rgba similarFill = hex(0xFFF6EC), similarEdge = hex(0xF6D2B3);
    ui(
        r, "grm_similar0", 616, 25,
        [=](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 0, 0, 616, 25, 24); }, similarEdge);
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 3, 3, 610, 22, 21); }, similarFill);
        },
        Trim::No);
    ui(
        r, "grm_similar1", 616, 35,
        [=](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 616, 35); }, similarEdge);
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 3, 0, 610, 35); }, similarFill);
        },
        Trim::No);
    ui(
        r, "grm_similar2", 616, 30,
        [=](cairo_t* cr) {
            // The edge ends at y 28 and the face at 25, which gives a lower border of 3 like the
            // sides; the last 2 rows of the canvas stay clear.
            fill(
                cr, [](cairo_t* p) { bottomRoundRect(p, 0, 0, 616, 28, 24); }, similarEdge);
            fill(
                cr, [](cairo_t* p) { bottomRoundRect(p, 3, 0, 610, 25, 21); }, similarFill);
        },
        Trim::No);
    // A plain plate: the page writes "비슷해요" on it and stretches it between its round ends.
    ui(
        r, "similarTitleBar", 200, 54,
        [](cairo_t* cr) {
            auto shape = [](cairo_t* p) {
                // Radius 22 is half the height of 44, so the round ends take x 4 to 26 and 174 to
                // 196. The part between them is straight and can be stretched without distorting
                // the ends.
                roundRect(p, 4, 3, 192, 44, 22);
            };
            shadow(cr, shape, 2, 4, 0.16);
            fill(cr, shape, ORANGE);
        },
        Trim::No);

    // ---- Conversation page ----
    addPicture(
        r, RECIPE, "bg", 640, 640, "image", "",
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 640); }, CARD);
        },
        Trim::No);
    ui(
        r, "waveLine", 640, 30,
        [](cairo_t* cr) {
            // One wave every 80 units so that copies or stretches line up.
            fill(
                cr,
                [](cairo_t* p) {
                    cairo_move_to(p, 0, 30);
                    cairo_line_to(p, 0, 14);
                    for (int i = 0; i < 8; ++i) {
                        double x = i * 80;
                        // Each wave is a crest followed by a trough, and it starts and ends at y
                        // 14 with the same slope, so neighbouring waves and copies of the picture
                        // join smoothly. The curve itself stays between about y 5 and 23, well
                        // inside the strip of 30.
                        cairo_curve_to(p, x + 20, 2, x + 40, 2, x + 40, 14);
                        cairo_curve_to(p, x + 40, 26, x + 60, 26, x + 80, 14);
                    }
                    cairo_line_to(p, 640, 30);
                    cairo_close_path(p);
                },
                CARD);
        },
        Trim::No);
    ui(
        r, "blockGradation", 640, 90,
        [](cairo_t* cr) {
            // The gradient starts from a fully transparent card colour, so its upper end shows no
            // edge on the page.
            fillVertical(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 90); }, withAlpha(CARD, 0), hex(0xEFE8DC),
                0, 90);
        },
        Trim::No);
    ui(r, "btn_play_n", 84, 84, [](cairo_t* cr) {
        plate(cr, 42, 41, 36, TEAL);
        fill(
            cr,
            [](cairo_t* p) {
                // The triangle's centre of gravity is at x (34 + 34 + 58) / 3 = 42, the centre of
                // the plate. Centring it by its width would make it look shifted to the left.
                polygon(p, {34, 26, 58, 41, 34, 56});
            },
            WHITE);
    });
    ui(r, "btn_play_s", 84, 84, [](cairo_t* cr) {
        plate(cr, 42, 41, 36, ORANGE);
        fill(
            cr,
            [](cairo_t* p) {
                // The two bars are balanced around the same centre, 42, 41, on a plate of the same
                // size, so the button does not jump when it switches between play and pause.
                roundRect(p, 30, 27, 9, 28, 3);
                roundRect(p, 45, 27, 9, 28, 3);
            },
            WHITE);
    });
    // One drawing serves both states: folded gives blue signs on white, unfolded white signs on
    // blue. The _s picture is the folded one.
    auto translationIcon = [](cairo_t* cr, bool folded) {
        plate(cr, 27, 26, 22, folded ? WHITE : hex(palette::KEY_BLUE), true);
        Rgba ink = folded ? hex(palette::KEY_BLUE) : WHITE;
        text(cr, "A", 20, 22, TextStyle{15, ink});
        text(cr, "가", 33, 32, TextStyle{13, ink});
    };
    ui(r, "btn_trans_s", 54, 54, [translationIcon](cairo_t* cr) { translationIcon(cr, true); });
    ui(r, "btn_trans_n", 54, 54, [translationIcon](cairo_t* cr) { translationIcon(cr, false); });
    auto infoIcon = [](cairo_t* cr, bool pressed) {
        plate(cr, 27, 26, 22, pressed ? shade(ORANGE, -0.08) : ORANGE, !pressed);
        fill(
            cr,
            [](cairo_t* p) {
                circle(p, 27, 16, 3.5);
                roundRect(p, 24, 22, 6, 16, 3);
            },
            WHITE);
    };
    ui(r, "btn_info_n", 54, 54, [infoIcon](cairo_t* cr) { infoIcon(cr, false); });
    ui(r, "btn_info_s", 54, 54, [infoIcon](cairo_t* cr) { infoIcon(cr, true); });
    // The radius leaves 3 units free on every side for the shadow: 7 for the canvas of 20, 13 for
    // that of 32. The left and right pictures are identical.
    auto bubble = [](cairo_t* cr, double s) {
        shadow(
            cr, [s](cairo_t* p) { circle(p, s / 2, s / 2, s / 2 - 3); }, 2, 3, 0.14);
        fill(
            cr, [s](cairo_t* p) { circle(p, s / 2, s / 2, s / 2 - 3); }, WHITE);
    };
    ui(r, "thinkBubbleLeft0", 20, 20, [bubble](cairo_t* cr) { bubble(cr, 20); });
    ui(r, "thinkBubbleLeft1", 32, 32, [bubble](cairo_t* cr) { bubble(cr, 32); });
    ui(r, "thinkBubbleRight0", 20, 20, [bubble](cairo_t* cr) { bubble(cr, 20); });
    ui(r, "thinkBubbleRight1", 32, 32, [bubble](cairo_t* cr) { bubble(cr, 32); });
    ui(r, "thinkBubbleBig", 280, 200, [](cairo_t* cr) {
        auto shape = [](cairo_t* p) {
            // A scalloped edge of overlapping puffs around an oval.
            ellipse(p, 140, 100, 118, 78);
            // Twelve puffs, one every 30 degrees, have their centres on an oval of 112 x 72. With
            // radius 26 they reach x 2 to 278 and y 2 to 198, so larger puffs would soon be cut by
            // the 280 x 200 canvas.
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                circle(p, 140 + std::cos(a) * 112, 100 + std::sin(a) * 72, 26);
            }
        };
        shadow(cr, shape, 3, 6, 0.14);
        fill(cr, shape, WHITE);
    });
    ui(r, "bunusGold", 64, 64, [](cairo_t* cr) {
        // The order stacks the coins: the third, in the middle above the others, overlaps the two
        // drawn before it.
        coin(cr, 24, 40, 17);
        coin(cr, 42, 36, 17);
        coin(cr, 32, 22, 17);
    });
    ui(
        r, "cPictureEdge", 316, 236,
        [](cairo_t* cr) {
            // Under the even-odd rule the inner rectangle becomes a hole, which leaves a frame 8
            // wide with a transparent middle of 300 x 220 for the picture behind it.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_new_path(cr);
            roundRect(cr, 0, 0, 316, 236, 18);
            roundRect(cr, 8, 8, 300, 220, 12);
            setColor(cr, LINE);
            cairo_fill(cr);
            // The fill rule is part of the context's state and there is no save and restore around
            // it, so it is set back by hand. Otherwise later fills with overlapping shapes on this
            // context would get holes.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        },
        Trim::No);
    ui(
        r, "speechBubble0_n", 501, 82, [](cairo_t* cr) { speechBubble(cr, true); }, Trim::No);
    ui(
        r, "speechBubble1_n", 501, 82, [](cairo_t* cr) { speechBubble(cr, false); }, Trim::No);

    // ---- Practice and level test ----
    // Question numbers beyond the level test's ten cover long practice pages.
    for (int k = 1; k <= 20; ++k) {
        ui(r, "exp_number" + std::to_string(k), 56, 56,
           [k](cairo_t* cr) { numberBadge(cr, 56, std::to_string(k), hex(palette::KEY_BLUE)); });
    }
    ui(r, "marking_right", 96, 96, [](cairo_t* cr) { ringMark(cr, 48, 48, 34, withAlpha(TEAL, 0.9), 11); });
    ui(r, "marking_wrong", 96, 96,
       [](cairo_t* cr) { crossMark(cr, 48, 48, 80, withAlpha(ORANGE, 0.92), 12); });
    ui(r, "grammar_1_3(2)", 300, 180, [](cairo_t* cr) {
        // Two friends talking over a table: the fixed illustration above picture items.
        card(cr, 6, 4, 288, 166, 24);
        cairo_save(cr);
        cairo_new_path(cr);
        roundRect(cr, 6, 4, 288, 166, 24);
        // The clip has the card's own outline, so the sky and the table, which run past the card's
        // lower edge at y 170, are cut along its round corners. The card is drawn before the clip,
        // since anything of it outside that outline would otherwise be lost.
        cairo_clip(cr);
        sky(cr, 300, 180, hex(0xE3F6F8), hex(0xFFFFFF));
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 138, 300, 40); }, hex(0xF2E3CC));
        // The first friend changes just the colour of the top and keeps the defaults of Person;
        // the second sets hair, top and skin so that the two are easy to tell apart.
        Person a;
        a.top = hex(0x4FA3E0);
        Person b;
        b.hairStyle = HairStyle::Long;
        b.hair = hex(palette::HAIR[1]);
        b.top = hex(0xF48FB1);
        b.skin = 1;
        person(cr, 90, 168, 120, a);
        person(cr, 210, 168, 118, b);
        fill(
            cr,
            [](cairo_t* p) {
                roundRect(p, 116, 30, 70, 40, 14);
                polygon(p, {130, 68, 142, 68, 124, 80});
            },
            WHITE);
        stroke(
            cr, [](cairo_t* p) { roundRect(p, 116, 30, 70, 40, 14); }, LINE, 2);
        // The sign stands at the middle of the balloon: 116 + 35 and 30 + 20.
        text(cr, "?", 151, 50, TextStyle{26, ORANGE});
        cairo_restore(cr);
    });
    ui(r, "prt_txt_a", 50, 50, [](cairo_t* cr) { numberBadge(cr, 50, "A", hex(palette::KEY_BLUE)); });
    ui(r, "prt_txt_b", 50, 50, [](cairo_t* cr) { numberBadge(cr, 50, "B", ORANGE); });
    ui(r, "btn_expCheck", 260, 84, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 252, 70, TEAL);
        // The check mark is placed at 44, 39, the same spot as the pencil on btn_test_n, halfway
        // down a face of the same height.
        checkMark(cr, 44, 39, 28, WHITE, 5);
    });
}

} // namespace art
