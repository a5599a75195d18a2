// Interface chrome: title bars, buttons, dialogs, toasts, loading pieces, theme skins, sign-in,
// main menu, boards, and the embedded backdrop pictures.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// Registers the app's general interface pictures and holds the drawing helpers that several of
// them share. A helper usually draws the common base of a button, then calls back with a centre
// and a size, and the caller paints its glyph there in fractions of that size. The brand mark is
// built the same way, from one petal function used at different scales. Most results go to the
// shared interface atlas through a short helper, while backdrops and one copy of the logo are
// registered directly with other folders. Shapes are painted back to front, and clips or
// transforms are undone before the next independent piece is drawn.
const char* RECIPE = "InterfacePictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
const Rgba TEAL = hex(palette::TEAL);
const Rgba ORANGE = hex(palette::ORANGE);
// The main menu's four large buttons.
constexpr double MENU_W = 290, MENU_H = 210;

// Fixes folder, atlas and recipe name for the interface atlas. Frames that must keep their margins
// or line up with an edge pass Trim::No.
void ui(Registry& r, const std::string& name, double w, double h, DrawFunction draw, Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, UI_ATLAS, std::move(draw), trim);
}

// A round white button with a coloured glyph: the common look of small top-bar controls.
void roundIcon(cairo_t* cr, double s, Rgba plateColour,
               const std::function<void(double, double, double)>& glyph) {
    // Plate and glyph share this radius and a centre 1 unit above the middle of the frame. For s =
    // 72 the radius is 30.24 around (36, 35).
    double r = s * 0.42;
    plate(cr, s / 2, s / 2 - 1, r, plateColour);
    glyph(s / 2, s / 2 - 1, r);
}

// The institution's mark: three rounded petals in teal, orange and gold that form a blossom.
void orvelPetal(cairo_t* cr, double cx, double cy, double s, int which) {
    // The index must be 0, 1 or 2: it reads this array without a check, even though the switch
    // below has a default branch. Callers loop over exactly these three.
    Rgba colours[] = {TEAL, ORANGE, hex(palette::GOLD)};
    Rgba c = colours[which];
    shadow(
        cr, [&](cairo_t* p) { roundRect(p, cx - s / 2, cy - s / 2, s, s, s * 0.38); }, 2, 4, 0.15);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - s / 2, cy - s / 2, s, s, s * 0.38); }, c);
    // A lighter band on the upper part, from 0.40 to 0.06 of the size above the centre. It is
    // painted before the white sign so that it does not tint it.
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - s * 0.36, cy - s * 0.4, s * 0.72, s * 0.34, s * 0.17); },
        shade(c, 0.18));
    // Each petal carries one stroke of a speech mark so the three read as "talk" together.
    Rgba ink = WHITE;
    switch (which) {
    case 0:
        fill(
            cr, [&](cairo_t* p) { circle(p, cx, cy + s * 0.04, s * 0.2); }, ink);
        // The ring is a white disc with a smaller disc of the petal's own colour on top, so the
        // hole is painted and not transparent.
        fill(
            cr, [&](cairo_t* p) { circle(p, cx, cy + s * 0.04, s * 0.09); }, c);
        break;
    case 1:
        fill(
            cr, [&](cairo_t* p) { roundRect(p, cx - s * 0.2, cy - s * 0.12, s * 0.4, s * 0.28, s * 0.1); },
            ink);
        fill(
            cr,
            [&](cairo_t* p) {
                // The tail begins at 0.14 of the size below the centre and the bubble ends at
                // 0.16, so they overlap and look like one shape.
                polygon(p, {cx - s * 0.1, cy + s * 0.14, cx + s * 0.04, cy + s * 0.14, cx - s * 0.12,
                            cy + s * 0.28});
            },
            ink);
        break;
    default:
        fill(
            cr, [&](cairo_t* p) { star(p, cx, cy + s * 0.04, s * 0.24, s * 0.1); }, ink);
        break;
    }
}

// Sizes follow from h. With 300 by 170 the petals are 71.4 wide and 77.1 apart, so the row spans
// about 37 to 263. The width affects centring but not scale, so a frame much narrower for its
// height would cut the outer petals.
void orvelLogo(cairo_t* cr, double w, double h) {
    double s = h * 0.42;
    for (int i = 0; i < 3; ++i) {
        // (i - 1) puts the middle petal on the centre line, and the third one hangs 2 units lower.
        orvelPetal(cr, w / 2 + (i - 1) * s * 1.08, h * 0.33 + (i == 2 ? 2 : 0), s, i);
    }
    TextStyle name{h * 0.2, hex(palette::KEY_DARK), WHITE, 3, true};
    name.letterSpacing = 2;
    text(cr, "DASOM", w / 2, h * 0.78, name);
}

// The logo callback gets the white disc's centre and a size s that is 6 less than its diameter.
// For 480 by 90 the face is 80 high, the centre is (50, 42), s is 49.6 and the disc's radius 27.8,
// so a logo within s keeps 3 units clear.
void signInButton(cairo_t* cr, double w, double h, Rgba base,
                  const std::function<void(double, double, double)>& logo) {
    buttonFace(cr, 4, 2, w - 8, h - 10, base);
    double s = (h - 10) * 0.62;
    fill(
        cr, [&](cairo_t* p) { circle(p, 4 + (h - 10) / 2 + 6, 2 + (h - 10) / 2, s / 2 + 3); }, WHITE);
    logo(4 + (h - 10) / 2 + 6, 2 + (h - 10) / 2, s);
}

// Draws the body of a large menu button, then hands the art callback a centre and a size. With
// MENU_W and MENU_H that is (145, 77.7) and 97, above the label band, which starts at about y =
// 144.
void menuButton(cairo_t* cr, double w, double h, Rgba base,
                const std::function<void(double, double, double)>& art) {
    double x = 8, y = 4, bw = w - 16, bh = h - 16;
    auto shape = [&](cairo_t* p) {
        roundRect(p, x, y, bw, bh, 30);
    };
    shadow(cr, shape, 4, 8, 0.2);
    fill(cr, shape, shade(base, -0.12));
    // Inset by 2 from the darker shape beneath, which stays visible as a thin rim.
    fillVertical(
        cr, [&](cairo_t* p) { roundRect(p, x + 2, y + 2, bw - 4, bh - 4, 28); }, shade(base, 0.12), base, y,
        y + bh);
    // The clip follows the inset face, so the decorative circles and the label band stop at its
    // rounded edge. The large circle needs this: its centre is near x = 241 with radius 68, far
    // past the face's right side at 280.
    cairo_save(cr);
    // Starting a new path keeps leftover segments from becoming part of the clip.
    cairo_new_path(cr);
    roundRect(cr, x + 2, y + 2, bw - 4, bh - 4, 28);
    cairo_clip(cr);
    fill(
        cr, [&](cairo_t* p) { circle(p, x + bw * 0.85, y + bh * 0.12, bh * 0.35); }, withAlpha(WHITE, 0.12));
    fill(
        cr, [&](cairo_t* p) { circle(p, x + bw * 0.1, y + bh * 0.7, bh * 0.25); }, withAlpha(WHITE, 0.08));
    // The lower part stays a calm band for the label the app writes.
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x, y + bh * 0.72, bw, bh * 0.28); },
        withAlpha(shade(base, -0.2), 0.35));
    // Removes the clip before the art is drawn, so the picture on the button is not cut at the
    // face.
    cairo_restore(cr);
    art(x + bw / 2, y + bh * 0.38, bh * 0.5);
}

void book(cairo_t* cr, double cx, double cy, double s) {
    Rgba cover = hex(0xFFFFFF);
    fill(
        cr,
        [&](cairo_t* p) {
            // One closed outline: from the top of the spine around the left page to the bottom of
            // the spine, then up around the right page. The right half mirrors the left, so a
            // change to one needs the same change with the sign of x reversed.
            cairo_move_to(p, cx, cy - s * 0.3);
            cairo_curve_to(p, cx - s * 0.25, cy - s * 0.42, cx - s * 0.45, cy - s * 0.38, cx - s * 0.55,
                           cy - s * 0.32);
            cairo_line_to(p, cx - s * 0.55, cy + s * 0.36);
            cairo_curve_to(p, cx - s * 0.4, cy + s * 0.3, cx - s * 0.2, cy + s * 0.32, cx, cy + s * 0.42);
            cairo_curve_to(p, cx + s * 0.2, cy + s * 0.32, cx + s * 0.4, cy + s * 0.3, cx + s * 0.55,
                           cy + s * 0.36);
            cairo_line_to(p, cx + s * 0.55, cy - s * 0.32);
            cairo_curve_to(p, cx + s * 0.45, cy - s * 0.38, cx + s * 0.25, cy - s * 0.42, cx, cy - s * 0.3);
            cairo_close_path(p);
        },
        cover);
    // The fold is drawn over the filled pages because the outline alone gives no line between
    // them.
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, cx, cy - s * 0.3);
            cairo_line_to(p, cx, cy + s * 0.42);
        },
        hex(0xD7CFC2), s * 0.03);
    for (int i = 0; i < 3; ++i) {
        double ly = cy - s * 0.12 + i * s * 0.14;
        // The side factor mirrors the text lines onto both pages. Their outer ends are 0.02 of the
        // size higher, which follows the lift of the pages.
        for (int side : {-1, 1}) {
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, cx + side * s * 0.1, ly);
                    cairo_line_to(p, cx + side * s * 0.42, ly - s * 0.02);
                },
                hex(0x9ED9E0), s * 0.04);
        }
    }
    // The first Hangul letter on the page marks it as a Korean book.
    text(cr, "가", cx - s * 0.27, cy - s * 0.2, TextStyle{s * 0.2, hex(palette::ORANGE)});
}

} // namespace

// Closures that need a loop index or the backdrop helper copy it, so they do not depend on this
// function's locals after it returns.
void addInterfacePictures(Registry& r) {
    // ---- Bars and small controls ----
    ui(
        r, "titleBar", 640, 100,
        [](cairo_t* cr) {
            // The bar itself ends at y = 92. Its last 4 units get a darker edge, and the remaining
            // 8 units of the frame hold a fading shadow, so content placed below should count from
            // 92 and not from 100.
            fillVertical(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, 640, 92); }, hex(0x1FCBE0), TEAL, 0, 92);
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 88, 640, 4); }, shade(TEAL, -0.15));
            fillVertical(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 92, 640, 8); }, hex(0x000000, 0.15),
                hex(0x000000, 0), 92, 100);
            for (int i = 0; i < 6; ++i) {
                // The remainders vary height and size without random numbers, so the pattern is
                // the same in every run. For i = 4 the circle is at (512, 18) with radius 30; the
                // one for i = 5 is cut by the right edge.
                fill(
                    cr, [i](cairo_t* p) { circle(p, 40 + i * 118, 18 + (i % 2) * 50, 22 + (i % 3) * 8); },
                    withAlpha(WHITE, 0.06));
            }
        },
        Trim::No);
    ui(r, "btn_back", 64, 64, [](cairo_t* cr) {
        roundIcon(cr, 64, WHITE,
                  [cr](double x, double y, double rr) { chevron(cr, x - 2, y, rr, TEAL, 5, true); });
    });
    ui(r, "btn_topBack", 64, 64, [](cairo_t* cr) {
        // Despite its name this button shows a cross, not an arrow; the chevron is on btn_back.
        roundIcon(cr, 64, WHITE,
                  [cr](double x, double y, double rr) { crossMark(cr, x, y, rr * 1.1, TEAL, 5); });
    });
    ui(r, "btn_close", 72, 72, [](cairo_t* cr) {
        roundIcon(cr, 72, ORANGE,
                  [cr](double x, double y, double rr) { crossMark(cr, x, y, rr * 1.1, WHITE, 6); });
    });
    ui(r, "btn_close_cross", 54, 54, [](cairo_t* cr) {
        roundIcon(cr, 54, hex(0xBDB3A3),
                  [cr](double x, double y, double rr) { crossMark(cr, x, y, rr * 1.1, WHITE, 4.5); });
    });
    ui(r, "btn_topCheck", 64, 64, [](cairo_t* cr) {
        roundIcon(cr, 64, WHITE,
                  [cr](double x, double y, double rr) { checkMark(cr, x, y + 1, rr * 1.1, TEAL, 5.5); });
    });
    ui(r, "btn_check", 56, 56, [](cairo_t* cr) {
        // The white disc spans 4 to 52 and the orange plate 6 to 48, so a white border stays
        // visible, slightly thicker at the bottom.
        fill(
            cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, WHITE);
        plate(cr, 28, 27, 21, ORANGE, false);
        checkMark(cr, 28, 28, 24, WHITE, 5);
    });
    ui(r, "btn_setting", 64, 64, [](cairo_t* cr) {
        roundIcon(cr, 64, WHITE, [cr](double x, double y, double rr) {
            Rgba c = hex(palette::KEY_BLUE);
            fill(
                cr,
                [&](cairo_t* p) {
                    // Eight teeth 45 degrees apart. Cairo transforms points as they are added and
                    // does not keep the path in the saved state, so restoring the matrix leaves
                    // the tooth in place and the path intact for the next one.
                    for (int i = 0; i < 8; ++i) {
                        cairo_save(p);
                        cairo_translate(p, x, y);
                        cairo_rotate(p, i * M_PI / 4);
                        roundRect(p, -rr * 0.16, -rr * 0.78, rr * 0.32, rr * 0.4, rr * 0.08);
                        cairo_restore(p);
                    }
                    // The teeth reach inward to 0.38 of the radius, inside this disc of 0.55, so
                    // they are joined to it.
                    circle(p, x, y, rr * 0.55);
                },
                c);
            // The hub is painted in the plate's white and has to match the plate colour given to
            // roundIcon.
            fill(
                cr, [&](cairo_t* p) { circle(p, x, y, rr * 0.24); }, WHITE);
        });
    });

    // ---- Cards, dialogs and toasts (nine-slices keep their whole frame) ----
    ui(
        r, "bookMarkList", 626, 105,
        [](cairo_t* cr) {
            card(cr, 6, 4, 614, 93, 24);
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 6, 4, 614, 10, 24); }, withAlpha(TEAL, 0.0));
            fill(
                cr, [](cairo_t* p) { roundRect(p, 22, 4, 16, 24, 3); }, ORANGE);
            // The white triangle at the ribbon's lower end makes it look notched. It is paint and
            // not a hole, so it suits a white card.
            fill(
                cr,
                [](cairo_t* p) {
                    polygon(p, {22, 28, 38, 28, 30, 22});
                },
                WHITE);
        },
        Trim::No);
    ui(
        r, "bg_popup_0", 680, 168,
        [](cairo_t* cr) {
            card(cr, 8, 4, 664, 152, 26);
            // The header takes its x, y, width and radius from the card so that the corners
            // coincide. The darker line covers its last 4 units, from 74 to 78.
            fill(
                cr, [](cairo_t* p) { topRoundRect(p, 8, 4, 664, 74, 26); }, TEAL);
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 8, 74, 664, 4); }, shade(TEAL, -0.12));
        },
        Trim::No);
    ui(
        r, "bgPage", 64, 105,
        [](cairo_t* cr) {
            shadow(
                cr, [](cairo_t* p) { roundRect(p, 7, 9, 50, 87, 21); }, 3, 6, 0.22);
            // A light card: the notice's title is drawn in the dark text style.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 7, 9, 50, 87, 21); }, hex(0xFFFFFF, 0.97));
            // The outline lies 1 unit inside, half its width. With corners of radius 21 on a body
            // 50 wide, just 8 units of straight edge remain at top and bottom; a larger radius
            // would leave less to stretch.
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 8, 10, 48, 85, 20); }, hex(0x00BCD4, 0.55), 2);
        },
        Trim::No);
    ui(r, "btn_0", 245, 80, [](cairo_t* cr) { buttonFace(cr, 4, 4, 237, 68, TEAL); });
    // Same face as btn_0 in a neutral colour, so the two can be exchanged without moving the
    // label.
    ui(r, "btn_1", 245, 80, [](cairo_t* cr) { buttonFace(cr, 4, 4, 237, 68, hex(0xBDB3A3)); });
    for (int i = 0; i < 3; ++i) {
        // Copying i gives each closure its own petal number; a reference would point at a loop
        // variable that is gone when the closure is used later.
        ui(r, "orvelC" + std::to_string(i), 70, 70, [i](cairo_t* cr) { orvelPetal(cr, 35, 33, 58, i); });
    }

    // ---- Theme skins ----
    ui(r, "btn_like_n", 70, 70, [](cairo_t* cr) {
        Rgba c = hex(0xF06A7A);
        fill(
            cr,
            [](cairo_t* p) {
                // The heart starts at its lower tip, goes up the left lobe to the dip at (35, 23)
                // and returns down the right lobe. Control points mirror around x = 35, for
                // example 26 and 44.
                cairo_move_to(p, 35, 54);
                cairo_curve_to(p, 10, 38, 12, 16, 26, 16);
                cairo_curve_to(p, 31, 16, 34, 19, 35, 23);
                cairo_curve_to(p, 36, 19, 39, 16, 44, 16);
                cairo_curve_to(p, 58, 16, 60, 38, 35, 54);
                cairo_close_path(p);
            },
            c);
        fill(
            cr, [](cairo_t* p) { ellipse(p, 24, 24, 5, 3); }, withAlpha(WHITE, 0.6));
    });
    ui(r, "btn_writeComment_n", 70, 70, [](cairo_t* cr) {
        Rgba c = hex(palette::KEY_BLUE);
        fill(
            cr,
            [](cairo_t* p) {
                // The bubble ends at y = 48 and the tail starts at 46, so they join. The three
                // dots below are centred on the bubble at (35, 32).
                roundRect(p, 12, 16, 46, 32, 12);
                polygon(p, {22, 46, 32, 46, 20, 58});
            },
            c);
        for (int i = 0; i < 3; ++i) {
            fill(
                cr, [i](cairo_t* p) { circle(p, 25 + i * 10, 32, 3); }, WHITE);
        }
    });
    ui(r, "questionNumber_n", 56, 56, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, WHITE);
        // This line is centred on the disc's edge, so half of it lies outside and the circle
        // reaches radius 25.5.
        stroke(
            cr, [](cairo_t* p) { circle(p, 28, 28, 24); }, hex(palette::LINE), 3);
    });
    ui(r, "questionNumber_s", 56, 56, [](cairo_t* cr) { plate(cr, 28, 27, 25, ORANGE, false); });
    ui(r, "check_off", 50, 50, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { roundRect(p, 5, 5, 40, 40, 11); }, WHITE);
        stroke(
            cr, [](cairo_t* p) { roundRect(p, 6.5, 6.5, 37, 37, 10); }, hex(0xC9BFAF), 3);
    });
    ui(r, "check_on", 50, 50, [](cairo_t* cr) {
        // Uses the same box as check_off, 5 to 45 both ways, so ticking does not make the square
        // jump.
        fill(
            cr, [](cairo_t* p) { roundRect(p, 5, 5, 40, 40, 11); }, TEAL);
        checkMark(cr, 25, 25, 26, WHITE, 5);
    });
    ui(
        r, "input_text_line_0", 400, 64,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 2, 4, 396, 56, 16); }, WHITE);
            stroke(
                cr, [](cairo_t* p) { roundRect(p, 3, 5, 394, 54, 15); }, hex(palette::LINE), 2);
            // The accent line sits at y = 54 to 57, inside the box, which ends at 60, and stops 14
            // units short of both sides to stay clear of the round corners.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 16, 54, 368, 3, 1.5); }, withAlpha(TEAL, 0.8));
        },
        Trim::No);

    // ---- Sign-in ----
    ui(r, "titleName", 520, 300, [](cairo_t* cr) {
        // The title: a subway line running through the words, the game's promise of a trip.
        Rgba lines[] = {hex(palette::LINES[0]), hex(palette::LINES[1]), hex(palette::LINES[4])};
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                [i](cairo_t* p) {
                    // The three strands are the same curve shifted down by 12. With a width of 6,
                    // a 6-unit gap stays between them.
                    cairo_move_to(p, 40, 200 + i * 12);
                    cairo_curve_to(p, 180, 170 + i * 12, 340, 240 + i * 12, 480, 196 + i * 12);
                },
                lines[i], 6);
        }
        // Stations are painted after the strands and hide them where they cross. At x = 260 the
        // first two strands run near y = 203 and 215, both behind the circle around 210.
        for (double x : {80.0, 260.0, 440.0}) {
            fill(
                cr, [x](cairo_t* p) { circle(p, x, 210, 11); }, WHITE);
            stroke(
                cr, [x](cairo_t* p) { circle(p, x, 210, 11); }, hex(palette::DARK), 3.5);
        }
        TextStyle title{92, TEAL, WHITE, 7};
        text(cr, "한국어 문법", 260, 100, title);
        TextStyle sub{34, ORANGE, WHITE, 5};
        text(cr, "여행", 260, 262, sub);
    });
    ui(r, "orvelLogo", 300, 170, [](cairo_t* cr) { orvelLogo(cr, 300, 170); });
    // The same drawing as the entry above, registered a second time for the "embedded" folder.
    // Both calls repeat 300 by 170, and frame and drawing size must agree.
    addPicture(r, RECIPE, "LOGO", 300, 170, "embedded", "", [](cairo_t* cr) { orvelLogo(cr, 300, 170); });
    ui(r, "btn_faceBook", 480, 90, [](cairo_t* cr) {
        signInButton(cr, 480, 90, hex(0x3B5998), [cr](double x, double y, double s) {
            text(cr, "f", x + 2, y + 2, TextStyle{s, hex(0x3B5998)});
        });
    });
    ui(r, "btn_google", 480, 90, [](cairo_t* cr) {
        signInButton(cr, 480, 90, hex(0xFFFFFF), [cr](double x, double y, double s) {
            Rgba parts[] = {hex(0xEA4335), hex(0xFBBC05), hex(0x34A853), hex(0x4285F4)};
            for (int i = 0; i < 4; ++i) {
                stroke(
                    cr,
                    [&](cairo_t* p) {
                        // Each arc covers 81 degrees and starts where the previous one ends: -45
                        // to 36, 36 to 117, 117 to 198 and 198 to 279. The last 36 degrees up to
                        // 315 stay open, and the bar drawn next runs from the centre to the right.
                        cairo_arc(p, x, y, s * 0.34, M_PI * (-0.25 + i * 0.45), M_PI * (0.2 + i * 0.45));
                    },
                    parts[i], s * 0.16);
            }
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, x, y - s * 0.07, s * 0.38, s * 0.14); }, parts[3]);
        });
        // The base is white, so the button gets an outline to stand out on a light background. It
        // is drawn after signInButton, which would otherwise paint over it.
        stroke(
            cr, [](cairo_t* p) { roundRect(p, 5.5, 3.5, 469, 77, 26); }, hex(palette::LINE), 2);
    });
    ui(r, "btn_orvel", 480, 90, [](cairo_t* cr) {
        signInButton(cr, 480, 90, TEAL, [cr](double x, double y, double s) {
            for (int i = 0; i < 3; ++i) {
                // Petals are 0.32 of s wide and 0.34 apart, so the row is exactly s wide and fits
                // on the white disc. At s = 49.6 the gap between them is about 1 unit.
                orvelPetal(cr, x + (i - 1) * s * 0.34, y, s * 0.32, i);
            }
        });
    });
    ui(r, "btn_customize", 160, 160, [](cairo_t* cr) {
        shadow(cr, [](cairo_t* p) { circle(p, 80, 78, 74); });
        fill(
            cr, [](cairo_t* p) { circle(p, 80, 78, 74); }, WHITE);
        fill(
            cr, [](cairo_t* p) { circle(p, 80, 78, 66); }, hex(0xE3F6F8));
        // The figure is a placeholder in muted colours; fields not set here keep the defaults of
        // Person.
        Person someone;
        someone.hair = hex(0xC9C2B8);
        someone.top = hex(0xBFDDE2);
        bust(cr, 80, 84, 96, someone);
        plate(cr, 128, 128, 20, ORANGE);
        // A plus sign as two strokes in one path, each reaching 10 units either side of the
        // badge's centre (128, 128).
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 118, 128);
                cairo_line_to(p, 138, 128);
                cairo_move_to(p, 128, 118);
                cairo_line_to(p, 128, 138);
            },
            WHITE, 5);
    });
    ui(r, "btn_customize_s", 160, 160, [](cairo_t* cr) {
        shadow(cr, [](cairo_t* p) { circle(p, 80, 78, 76); });
        // The learner's picture, transparent around the figure, lies on this light disc.
        fill(
            cr, [](cairo_t* p) { circle(p, 80, 78, 74); }, hex(0xE3F6F8));
        // The white ring covers radius 71 to 77, and the teal one after it 75.5 to 78.5. Their
        // order matters: teal hides the outer part of the white and leaves 4.5 units of it.
        stroke(
            cr, [](cairo_t* p) { circle(p, 80, 78, 74); }, WHITE, 6);
        stroke(
            cr, [](cairo_t* p) { circle(p, 80, 78, 77); }, TEAL, 3);
        plate(cr, 130, 130, 18, ORANGE);
        cairo_save(cr);
        // Moves the origin to the badge's centre so the mark can be written in small offsets. The
        // restore afterwards returns to picture coordinates.
        cairo_translate(cr, 130, 130);
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, -7, 7);
                cairo_line_to(p, 6, -6);
            },
            WHITE, 4);
        cairo_restore(cr);
    });

    // ---- Main menu ----
    // At most 210 high: on a tablet the two rows stand 179 apart and the buttons are drawn at 0.85.
    ui(r, "btn_study", MENU_W, MENU_H, [](cairo_t* cr) {
        // The book gets 1.2 times the offered size, about 116 units, because its drawing fills
        // roughly 0.84 of that in height.
        menuButton(cr, MENU_W, MENU_H, TEAL, [cr](double x, double y, double s) { book(cr, x, y, s * 1.2); });
    });
    ui(r, "btn_game", MENU_W, MENU_H, [](cairo_t* cr) {
        menuButton(cr, MENU_W, MENU_H, hex(palette::GAME_ORANGE), [cr](double x, double y, double s) {
            // A subway car nose on with the O and X of the quiz.
            fill(
                cr, [&](cairo_t* p) { roundRect(p, x - s * 0.6, y - s * 0.42, s * 1.2, s * 0.8, s * 0.2); },
                WHITE);
            // The windows mirror around x, from 0.05 to 0.5 of s on either side. The ring and the
            // cross below sit at 0.28 and 0.17 up, practically the window centres, so they must
            // move with the glass.
            fill(
                cr, [&](cairo_t* p) { roundRect(p, x - s * 0.5, y - s * 0.32, s * 0.45, s * 0.3, s * 0.06); },
                hex(0x9ED9E0));
            fill(
                cr,
                [&](cairo_t* p) { roundRect(p, x + s * 0.05, y - s * 0.32, s * 0.45, s * 0.3, s * 0.06); },
                hex(0x9ED9E0));
            fill(
                cr, [&](cairo_t* p) { cairo_rectangle(p, x - s * 0.6, y + s * 0.08, s * 1.2, s * 0.08); },
                hex(palette::LINES[0]));
            ringMark(cr, x - s * 0.28, y - s * 0.17, s * 0.09, TEAL, s * 0.05);
            crossMark(cr, x + s * 0.28, y - s * 0.17, s * 0.22, ORANGE, s * 0.05);
            fill(
                cr, [&](cairo_t* p) { circle(p, x - s * 0.4, y + s * 0.27, s * 0.06); }, hex(0xFFE27A));
            fill(
                cr, [&](cairo_t* p) { circle(p, x + s * 0.4, y + s * 0.27, s * 0.06); }, hex(0xFFE27A));
        });
    });
    ui(r, "btn_community", MENU_W, MENU_H, [](cairo_t* cr) {
        menuButton(cr, MENU_W, MENU_H, hex(0x7FAFEB), [cr](double x, double y, double s) {
            fill(
                cr,
                [&](cairo_t* p) {
                    roundRect(p, x - s * 0.62, y - s * 0.4, s * 0.8, s * 0.5, s * 0.2);
                    polygon(p, {x - s * 0.45, y + s * 0.05, x - s * 0.25, y + s * 0.08, x - s * 0.5,
                                y + s * 0.26});
                },
                WHITE);
            // The second bubble is painted over a corner of the first. Both greetings come after
            // it, each on the centre of its own bubble, for example (x + 0.27 s, y + 0.11 s) for
            // the yellow one.
            fill(
                cr,
                [&](cairo_t* p) {
                    roundRect(p, x - s * 0.08, y - s * 0.12, s * 0.7, s * 0.46, s * 0.2);
                    polygon(
                        p, {x + s * 0.42, y + s * 0.3, x + s * 0.22, y + s * 0.32, x + s * 0.5, y + s * 0.5});
                },
                hex(0xFFE27A));
            text(cr, "안녕", x - s * 0.22, y - s * 0.15, TextStyle{s * 0.2, hex(0x7FAFEB)});
            text(cr, "Hi!", x + s * 0.27, y + s * 0.11, TextStyle{s * 0.2, hex(palette::GAME_ORANGE)});
        });
    });
    ui(r, "btn_aboutOrvel", MENU_W, MENU_H, [](cairo_t* cr) {
        menuButton(cr, MENU_W, MENU_H, hex(0xA6D92A), [cr](double x, double y, double s) {
            fill(
                cr,
                [&](cairo_t* p) { roundRect(p, x - s * 0.62, y - s * 0.45, s * 1.24, s * 0.9, s * 0.22); },
                WHITE);
            for (int i = 0; i < 3; ++i) {
                // The row of petals is 2 * 0.38 + 0.34 = 1.10 of s wide on a panel of 1.24,
                // leaving 0.07 at both ends.
                orvelPetal(cr, x + (i - 1) * s * 0.38, y - s * 0.02, s * 0.34, i);
            }
        });
    });

    // ---- Boards ----
    ui(r, "btn_writePost", 100, 100, [](cairo_t* cr) {
        plate(cr, 50, 48, 40, ORANGE);
        cairo_save(cr);
        cairo_translate(cr, 50, 48);
        // The pencil is drawn upright with its tip down, and this turn of -45 degrees swings the
        // tip to the lower right. Translate comes first, so the turn is around the plate's centre.
        cairo_rotate(cr, -M_PI / 4);
        fill(
            cr, [](cairo_t* p) { roundRect(p, -6, -22, 12, 34, 3); }, WHITE);
        fill(
            cr,
            [](cairo_t* p) {
                // The tip starts at 14 while the shaft ends at 12; the plate shows through the
                // 2-unit gap and separates them.
                polygon(p, {-6, 14, 6, 14, 0, 24});
            },
            WHITE);
        cairo_restore(cr);
    });
    ui(r, "text_more", 70, 30, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { roundRect(p, 2, 3, 66, 24, 12); }, hex(0xF1ECE4));
        for (int i = 0; i < 3; ++i) {
            // The dots at x = 23, 35 and 47 are centred on the pill, whose middle is 35.
            fill(
                cr, [i](cairo_t* p) { circle(p, 23 + i * 12, 15, 3.5); }, hex(palette::MUTED));
        }
    });
    ui(r, "btn_more", 54, 54, [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            fill(
                cr, [i](cairo_t* p) { circle(p, 27, 14 + i * 13, 4.5); }, hex(palette::MUTED_DARK));
        }
    });
    ui(r, "btn_send", 80, 72, [](cairo_t* cr) {
        buttonFace(cr, 4, 4, 72, 60, TEAL);
        fill(
            cr,
            [](cairo_t* p) {
                // The fourth point, (29, 34), cuts a notch 5 deep into the back edge, which turns
                // a plain triangle into a paper plane pointing right.
                polygon(p, {24, 20, 58, 34, 24, 48, 29, 34});
            },
            WHITE);
    });

    // ---- Loading and icons used in toasts everywhere ----
    ui(r, "historyGold", 60, 60, [](cairo_t* cr) { coin(cr, 30, 29, 24); });

    // ---- Backgrounds ----
    auto backdrop = [](cairo_t* cr, double w, double h) {
        // The sky has to come first because it fills the area. Cloud heights on the page follow h,
        // while their x positions are fixed and assume a width of 640.
        sky(cr, w, h, hex(0x73ACFF), hex(0xD8ECFF));
        softCloud(cr, 40, h * 0.1, 170, 60, 0.8);
        softCloud(cr, 420, h * 0.2, 150, 50, 0.7);
        softCloud(cr, 230, h * 0.34, 110, 38, 0.5);
    };
    addPicture(
        r, RECIPE, "BACKGROUND", 320, 568, "embedded", "",
        [backdrop](cairo_t* cr) {
            // Stored at half size: the app stretches it to the stage and a smooth sky survives that.
            cairo_scale(cr, 0.5, 0.5);
            // Drawn in 640 by 1136 coordinates, which the scale of 0.5 maps onto the 320 by 568
            // frame. Changing one of these sizes means changing the others.
            backdrop(cr, 640, 1136);
        },
        Trim::No);
    addPicture(r, RECIPE, "INTRO_BOTTOM", 640, 300, "embedded", "", [](cairo_t* cr) {
        // Three layers from far to near: pale hills, the city, then darker hills in front that
        // cover its base.
        hills(cr, 640, 120, 40, 300, hex(0xA8D88E), 5);
        placeScene(cr, Place::Seoul, 640, 300, 210, false);
        hills(cr, 640, 250, 16, 300, hex(palette::GRASS_DARK), 9);
    });
    addPicture(
        r, RECIPE, "bg_cloud", 640, 330, "image", "",
        [](cairo_t* cr) {
            // A band of clouds: full width at the bottom, broken puffs above.
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 250, 640, 80); }, WHITE);
            // xs and hs are read in pairs by both loops below, so they need the same length, which
            // is the loops' count of 7. The first and last clouds go past the frame so the band
            // has no end at its sides.
            double xs[] = {-40, 60, 170, 280, 390, 500, 600};
            double hs[] = {150, 200, 160, 220, 170, 210, 160};
            for (int i = 0; i < 7; ++i) {
                fill(
                    cr, [&, i](cairo_t* p) { cloud(p, xs[i], 330 - hs[i], 170, hs[i]); }, hex(0xEAF4FF));
            }
            // White clouds get a loop of their own so that no pale cloud covers a white neighbour.
            // They are lower and shifted right, which leaves a pale rim: for i = 3 the pale one
            // starts at y = 110 and the white one at 340 - 176 = 164.
            for (int i = 0; i < 7; ++i) {
                fill(
                    cr, [&, i](cairo_t* p) { cloud(p, xs[i] + 20, 340 - hs[i] * 0.8, 150, hs[i] * 0.8); },
                    WHITE);
            }
        },
        Trim::No);
}

} // namespace art
