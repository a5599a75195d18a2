// Lesson 1 (서울): the pictures its chapters name, each drawn into 160 x 120 units.
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

namespace {

// Draws only the bicycle, with no background, so that both "bicycle" and the evening scene
// "bicycle#2" can use it. The wheels come first and the frame crosses over them.
void bicycle(cairo_t* cr) {
    Rgba frame = hex(0x43A047);
    for (double x : {40.0, 120.0}) {
        stroke(cr, Circle(x, 84, 24), INK, 5);
        stroke(cr, Circle(x, 84, 3), INK, 3);
    }
    // One stroke draws the whole frame: the first five points form a closed loop from the rear
    // hub, and each later MoveTo lifts the pen for the seat post, the fork and the handlebars.
    stroke(cr,
           Outline{MoveTo(40, 84), LineTo(70, 84), LineTo(106, 52), LineTo(62, 52), LineTo(40, 84),
                   MoveTo(70, 84), LineTo(58, 40), MoveTo(106, 52), LineTo(120, 84), MoveTo(106, 52),
                   LineTo(102, 36), LineTo(114, 34)},
           frame, 5);
    // The saddle and then the basket come last because they cover the bare ends of the seat post
    // at (58, 40) and the handlebars at (114, 34).
    fill(cr, RoundRect(48, 34, 22, 8, 4), INK);
    fill(cr, RoundRect(110, 30, 30, 20, 4), hex(0xC98B55));
}

} // namespace

// Registers the drawings as functions that run later, when a picture is made. A "#1" name is found
// only for lesson 1, while "bicycle#2" belongs to lesson 2 and stays here because it reuses the
// bicycle above.
LessonDrawings lesson1Pictures() {
    // The library puts this path into the recipe of each drawing below, so it has to follow the
    // file if the file is renamed.
    LessonDrawings m{"content/Lesson1.cpp", {}};
    m.add("clock#1", [](cairo_t* cr) {
        clockFace(cr);
        // Half past two: the minute hand down, the hour hand between two and three.
        stroke(cr, Line(80, 60, 80, 90), INK, 4);
        // Angles grow clockwise because y points down. Twelve o'clock is -90 degrees and an hour
        // is 30, so 2.5 hours give -90 + 75 = -15 degrees, and the 20 long hand ends near (99.3,
        // 54.8).
        double a = -M_PI / 2 + 2.5 * M_PI / 6;
        stroke(cr, Line(80, 60, 80 + std::cos(a) * 20, 60 + std::sin(a) * 20), hex(0xE8503A), 5);
        fill(cr, Circle(80, 60, 4), INK);
    });
    m.add("hanok", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(0xD9D2C5));
        hanok(cr, 80, 100, 130, 90);
        // The door is painted over the finished house, and the line at x 80 splits it into two
        // leaves.
        fill(cr, RoundRect(68, 66, 24, 34, 2), hex(0x8A5A3B));
        stroke(cr, Line(80, 66, 80, 100), hex(0x5D4037), 1.5);
    });
    m.add("bicycle", bicycle);
    m.add("bicycle#2", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x3F4E8C), hex(0xFFB07C));
        bicycle(cr);
        // The beam widens from the lamp to the right edge. Its 0.7 opacity lets the evening sky
        // show through, and the lamp drawn next hides its narrow end.
        fill(cr, Polygon{140, 40, 160, 30, 160, 56}, hex(0xFFF59D, 0.7));
        fill(cr, Circle(140, 42, 5), hex(0xFFF59D));
    });
    m.add("chicken", [](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
            // Six stripes of 27 make 162, just enough to cover the 160 width without a gap at the
            // right.
            fill(cr, Rect(i * 27, 80, 27, 40), i % 2 ? hex(0xE53935) : WHITE);
        }
        fill(cr, RoundRect(20, 40, 90, 50, 6), hex(0xFFB300));
        fill(cr, RoundRect(26, 34, 78, 14, 4), hex(0xFFCA28));
        for (int i = 0; i < 5; ++i) {
            // The pieces are 20 wide but only 14 apart, and the odd ones sit 6 higher, so they
            // overlap into a heap. They span x 28 to 104, inside the box's 20 to 110.
            fill(cr, Ellipse(38 + i * 14, 36 - (i % 2) * 6, 10, 8), hex(0xC77B30));
        }
        fill(cr, RoundRect(118, 42, 26, 50, 6), hex(0xE53935));
        fill(cr, RoundRect(118, 56, 26, 14, 2), WHITE);
    });
    m.add("tv_drama", [](cairo_t* cr) {
        fill(cr, RoundRect(16, 10, 128, 84, 8), hex(0x37474F));
        cairo_save(cr);
        // Dropping any leftover path first keeps it from becoming part of the clip. The clip then
        // holds the drama inside the screen, so the sky and the figures may be drawn larger than
        // it.
        cairo_new_path(cr);
        roundRect(cr, 24, 18, 112, 68, 4);
        cairo_clip(cr);
        sky(cr, 160, 86, hex(0xFFB07C), hex(0xFFE0B2));
        fill(cr, Rect(24, 70, 112, 16), hex(0xC98B55));
        Person him;
        him.top = hex(0x5C6BC0);
        Person her;
        her.hairStyle = HairStyle::Long;
        her.top = hex(0xEC407A);
        her.skirt = true;
        person(cr, 62, 84, 54, him);
        person(cr, 98, 84, 50, her);
        // The clip has to be lifted here: the stand below starts at y 94, outside the screen, and
        // would not appear otherwise.
        cairo_restore(cr);
        // A small heart between the two: the drama's love story.
        fill(cr,
             Outline{MoveTo(80, 40), CurveTo(72, 32, 70, 24, 76, 22), CurveTo(79, 21, 80, 24, 80, 26),
                     CurveTo(80, 24, 81, 21, 84, 22), CurveTo(90, 24, 88, 32, 80, 40), Close()},
             hex(0xE53935));
        fill(cr, Rect(72, 94, 16, 10), INK);
        fill(cr, RoundRect(48, 104, 64, 7, 3), INK);
    });
    m.add("sunset#1", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xE8503A), hex(0xFFB07C));
        sun(cr, 80, 70, 20);
        // The sea is painted after the sun and the bridge after both, so the nearer things cover
        // the farther ones.
        sea(cr, 160, 78, 42);
        suspensionBridge(cr, -10, 170, 76, 24, hex(0x5D4037));
    });
    m.add("cosmetics", [](cairo_t* cr) {
        fill(cr, RoundRect(8, 10, 144, 100, 8), hex(0xFCE4EC));
        Rgba c[] = {hex(0xF8BBD0), hex(0xB2EBF2), hex(0xFFF9C4), hex(0xD1C4E9), hex(0xC8E6C9)};
        for (int row = 0; row < 2; ++row) {
            fill(cr, Rect(8, 56 + row * 48, 144, 5), hex(0xE0B8C4));
            for (int i = 0; i < 6; ++i) {
                // Heights cycle through 22, 30 and 38, and adding the row shifts the pattern so
                // that the two shelves differ. The tallest jar on the upper shelf, with its cap,
                // reaches 56 - 38 - 6 = 12, just inside the panel that starts at 10.
                double x = 18 + i * 22, h = 22 + (i + row) % 3 * 8;
                fill(cr, RoundRect(x, 56 + row * 48 - h, 14, h, 4), c[(i + row) % 5]);
                // The cap is 7 high but starts 6 above the jar, so it overlaps by 1 and no gap
                // shows between them.
                fill(cr, RoundRect(x + 3, 56 + row * 48 - h - 6, 8, 7, 2), hex(0xB0BEC5));
            }
        }
    });
    m.add("cream", [](cairo_t* cr) {
        fill(cr, RoundRect(30, 56, 80, 50, 12), hex(0xF8BBD0));
        // This ellipse lies across the jar's top edge and turns the flat front into a round
        // opening. The white mound then rises from its middle, to about y 47.
        fill(cr, Ellipse(70, 56, 40, 10), hex(0xFFF8F0));
        fill(cr, Outline{MoveTo(56, 56), CurveTo(60, 44, 80, 44, 84, 56), Close()}, WHITE);
        fill(cr, Outline{Ellipse(124, 90, 26, 8), RoundRect(98, 74, 52, 16, 6)}, hex(0xF48FB1));
    });
    m.add("receipt#1", [](cairo_t* cr) {
        receipt(cr);
        // Hides the amount printed by receipt so that another can be written at the middle of the
        // blank area. The box spans x 46 to 114, 2 inside each edge of the paper, so the paper's
        // outline stays whole.
        fill(cr, Rect(46, 78, 68, 20), WHITE);
        text(cr, "63,000원", 80, 88, label(14, hex(0xE8503A)));
    });
    m.add("palace", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 50, 14, 120, hex(0x86B7A0), 4);
        fill(cr, Rect(0, 84, 160, 36), hex(0xE8DCC4));
        fill(cr, Rect(30, 74, 100, 12), hex(0xC9C0B0));
        fill(cr, Rect(40, 52, 80, 24), hex(0xB8433A));
        hanokRoof(cr, 80, 36, 124, 22, hex(0x4E5A63));
        hanokRoof(cr, 80, 20, 80, 16, hex(0x4E5A63));
        // The path starts where the stone base ends, at y 86, and widens from 20 to 40 at the
        // picture's lower edge to look as if it comes towards the viewer.
        fill(cr, Polygon{70, 86, 90, 86, 100, 120, 60, 120}, hex(0xD9CDB3));
    });
    m.add("samgyetang", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 80, 60, 30), hex(0x424242));
        // The soup is as high as the pot at the back, y 50, but ends at 90 where the pot ends at
        // 110, which leaves the pot's dark front showing.
        fill(cr, Ellipse(80, 70, 56, 20), hex(0xFFF8E1));
        fill(cr, Ellipse(80, 66, 30, 14), hex(0xF5DEB3));
        fill(cr, Outline{Ellipse(58, 62, 8, 6), Ellipse(102, 62, 8, 6)}, hex(0xEBCB96));
        fill(cr, Outline{Circle(110, 74, 4), Circle(52, 76, 3)}, hex(0xC62828));
        fill(cr, Ellipse(74, 76, 6, 2.5), hex(0x8BC34A));
        // The wisps stand 20 apart, at x 60, 80 and 100, so starting at 60 centres them over the
        // pot.
        steam(cr, 60, 40);
    });
    m.add("tower", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        seoulTower(cr, 80, 120, 116);
    });
    m.add("cablecar", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        for (int i = 0; i < 6; ++i) {
            roundTree(cr, 10 + i * 28, 124, 40, hex(0x5FA33E));
        }
        stroke(cr, Line(0, 20, 160, 50), INK, 2);
        // The cable falls from y 20 to 50 across the picture, so it passes x 80 at y 35, where the
        // hanger begins. The hanger ends at 50, 2 below the cabin's top, and the cabin hides the
        // joint. Move the cable and these numbers must follow.
        stroke(cr, Line(80, 35, 80, 50), INK, 3);
        fill(cr, RoundRect(58, 48, 44, 40, 10), hex(0xE53935));
        fill(cr, RoundRect(64, 54, 32, 16, 4), hex(0xBBDEFB));
    });
    m.add("love_locks", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        seoulTower(cr, 132, 120, 96);
        // A fence hung with padlocks in every colour.
        fill(cr, Rect(0, 58, 160, 4), hex(0x78909C));
        fill(cr, Rect(0, 100, 160, 4), hex(0x78909C));
        for (int x = 6; x < 160; x += 22) {
            fill(cr, Rect(x, 54, 4, 62), hex(0x607D8B));
        }
        Rgba colours[] = {hex(0xE53935), hex(0xFFB300), hex(0x43A047), hex(0x1E88E5),
                          hex(0xEC407A), hex(0x8E24AA), hex(0xFF7043)};
        for (int i = 0; i < 13; ++i) {
            const bool upper = i < 7;
            // The first seven locks hang in the upper row at x 8 to 140. The other six hang 18
            // lower and are shifted by 11, half the spacing, so they fall between those above.
            const double x = upper ? 8 + i * 22 : 19 + (i - 7) * 22, y = upper ? 66 : 84;
            // The shackle is drawn before the body because its ends reach 2 into the body, which
            // then covers them.
            stroke(cr, Outline{MoveTo(x + 2, y + 2), CurveTo(x + 2, y - 6, x + 12, y - 6, x + 12, y + 2)},
                   INK, 2);
            fill(cr, RoundRect(x, y, 14, 12, 2), colours[i % 7]);
            fill(cr, Circle(x + 7, y + 6, 1.5), INK);
        }
    });
    m.add("card", [](cairo_t* cr) {
        fill(cr, RoundRect(70, 10, 80, 104, 10), hex(0x90A4AE));
        fill(cr, RoundRect(82, 22, 56, 30, 4), hex(0x263238));
        text(cr, "충전", 110, 37, label(12, hex(0x80DEEA)));
        fill(cr, RoundRect(86, 64, 48, 26, 6), hex(0xFFB135));
        cairo_save(cr);
        // The card is drawn around the origin so that it turns about its own middle, by about 17
        // degrees anticlockwise. The restore below puts the hand back into picture coordinates,
        // over the card's left end.
        cairo_translate(cr, 60, 78);
        cairo_rotate(cr, -0.3);
        paperCard(cr, -36, -22, 72, 44, hex(0x1E88E5));
        stroke(cr, Outline{MoveTo(-36, 10), CurveTo(-10, -4, 10, 18, 36, 2)}, hex(0x90CAF9), 4);
        cairo_restore(cr);
        fill(cr, RoundRect(16, 80, 30, 24, 10), hex(palette::SKIN[0]));
    });
    m.add("guitar", [](cairo_t* cr) {
        cairo_save(cr);
        // The guitar is drawn upright around (0, 0), then set in the middle and tilted about 34
        // degrees anticlockwise. New parts belong before the restore and use these local
        // coordinates.
        cairo_translate(cr, 80, 60);
        cairo_rotate(cr, -0.6);
        Rgba wood = hex(0xD08A4E);
        fill(cr, Outline{Circle(0, 22, 26), Circle(0, -8, 19)}, wood);
        fill(cr, Circle(0, 8, 8), hex(0x3E2723));
        fill(cr, RoundRect(-4, -64, 8, 56, 2), hex(0x5D4037));
        fill(cr, RoundRect(-7, -76, 14, 14, 3), hex(0x3E2723));
        fill(cr, RoundRect(-9, 30, 18, 5, 2), hex(0x3E2723));
        for (int i = -1; i <= 1; ++i) {
            // The strings come last and run from the head at y -70 to the bridge at y 32, across
            // the neck and the sound hole.
            stroke(cr, Line(i * 2, -70, i * 2, 32), hex(0xECEFF1), 0.8);
        }
        cairo_restore(cr);
    });
    m.add("close_call", [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            // Each step starts 30 farther right and 18 higher, and its width shrinks by the same
            // 30, so they all end at x 160 and form a staircase.
            fill(cr, Rect(10 + i * 30, 96 - i * 18, 150 - i * 30, 18), hex(0xBDB3A3));
        }
        stroke(cr, Line(20, 60, 150, 4), hex(0x78909C), 4);
        Person someone;
        someone.top = hex(0x4FA3E0);
        cairo_save(cr);
        cairo_translate(cr, 64, 94);
        // The turn of about 20 degrees about (64, 94) tips the figure to the left, back down the
        // stairs.
        cairo_rotate(cr, -0.35);
        person(cr, 0, 0, 70, someone);
        cairo_restore(cr);
        // Drawn after the restore, so the tilt does not move it. At x 78 the rail passes at y 35,
        // which is the top of this hand of radius 5.
        fill(cr, Circle(78, 40, 5), hex(palette::SKIN[0]));
        text(cr, "!", 110, 30, label(26, hex(0xE8503A)));
    });
    m.add("bindaetteok", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 74, 70, 34), hex(0x424242));
        fill(cr, Ellipse(80, 68, 46, 24), hex(0xE3A73A));
        fill(cr, Ellipse(80, 66, 40, 20), hex(0xF0BE55));
        Rgba bits[] = {hex(0x8BC34A), hex(0xC62828), hex(0x8D6E63)};
        for (int i = 0; i < 9; ++i) {
            // The remainders scatter the bits without random numbers, so the picture comes out the
            // same each time. For i = 4 the offsets are 68 % 50 = 18 and 44 % 22 = 0, which puts
            // that bit at (74, 56).
            fill(cr, Ellipse(56 + (i * 17) % 50, 56 + (i * 11) % 22, 4, 2.5), bits[i % 3]);
        }
    });
    m.add("kimbab", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 72, 72, 36), WHITE);
        for (int i = 0; i < 6; ++i) {
            // The remainder gives the column and the whole division the row: i = 4 lands in column
            // 1, row 1, at (68, 84).
            double x = 34 + (i % 3) * 34, y = 60 + (i / 3) * 24;
            fill(cr, Circle(x, y, 13), hex(0x1B2A1B));
            fill(cr, Circle(x, y, 10), hex(0xFAFAFA));
            fill(cr, Circle(x - 3, y - 2, 3), hex(0xFF9800));
            fill(cr, Circle(x + 3, y - 1, 2.5), hex(0x43A047));
            fill(cr, Circle(x, y + 3, 2.5), hex(0xFFEB3B));
        }
        fill(cr, Circle(138, 94, 12), hex(0xEEEEEE));
        fill(cr, Circle(138, 94, 8), hex(0x6D4C41));
    });
    return m;
}

} // namespace art
