// Lesson 2 (경주): the pictures its chapters name, each drawn into 160 x 120 units.
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

// The names without a suffix can be found by other lessons too, "temple#2" only by lesson 2, and
// "camera#2-6" only by chapter 6 of lesson 2. Keep a suffix when the same word means something
// else elsewhere.
LessonDrawings lesson2Pictures() {
    LessonDrawings m{"content/Lesson2.cpp", {}};
    // The drawing comes from the kit, whose files are in the shared recipe, so the cache key still
    // covers it.
    m.add("car", car);
    m.add("lake", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 50, 10, 120, hex(0x9CC8A6), 8);
        fill(cr, Ellipse(80, 86, 74, 22), hex(palette::SEA));
        for (int i = 0; i < 5; ++i) {
            // The trees follow the lake so that they stand in front of its far shore. Every second
            // one is 4 higher, which keeps the row from looking ruled.
            cherryTree(cr, 10 + i * 35, 72 - (i % 2) * 4, 40);
        }
    });
    m.add("temple#2", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hills(cr, 160, 40, 10, 120, hex(0x86B7A0), 12);
        fill(cr, Rect(20, 76, 120, 44), hex(0xC9C0B0));
        for (int i = 0; i < 5; ++i) {
            // The bars are 4 high and 7 apart, so 3 of the stone base shows between them and reads
            // as the edge of a step.
            fill(cr, Rect(50, 84 + i * 7, 60, 4), hex(0xB0A697));
        }
        hanok(cr, 80, 78, 110, 60, hex(0x4E5A63));
        fill(cr, Rect(38, 44, 84, 4), hex(0x3F9C8F));
    });
    m.add("pagoda", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 104, 160, 16), hex(0xE8DCC4));
        stonePagoda(cr, 48, 108, 96);
        // The ornate one: stacked railings and a lotus top.
        Rgba stone = hex(0xC4BCB0);
        // This pagoda is built upwards around x 118: base, railed storey, roof, upper storey, roof
        // and spire. Each part starts where the one below ends, so changing a height means moving
        // what stands above it.
        fill(cr, Rect(96, 92, 44, 16), stone);
        fill(cr, Rect(102, 64, 32, 28), shade(stone, 0.08));
        for (int i = 0; i < 4; ++i) {
            stroke(cr, Line(105 + i * 9, 64, 105 + i * 9, 92), shade(hex(0xC4BCB0), -0.2), 2);
        }
        fill(cr, Polygon{96, 64, 140, 64, 132, 56, 104, 56}, shade(stone, -0.1));
        fill(cr, Rect(108, 36, 20, 20), shade(stone, 0.08));
        fill(cr, Polygon{102, 36, 134, 36, 118, 24}, shade(stone, -0.1));
        // The spire reaches down to y 26, 2 below the tip of the roof at 24, so that the two join.
        fill(cr, Rect(116, 10, 4, 16), shade(stone, -0.2));
    });
    m.add("hanokhotel", [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0x3A4A7C));
        hanok(cr, 80, 96, 150, 80);
        // The ground is painted after the house and covers anything that reaches below y 96. The
        // lanterns come last, to hang in front.
        fill(cr, Rect(0, 96, 160, 24), hex(0xD9D2C5));
        for (int i = 0; i < 4; ++i) {
            lantern(cr, 24 + i * 37, 52, 18, hex(0xFFE082));
        }
    });
    m.add("luggage", [](cairo_t* cr) {
        fill(cr, RoundRect(30, 30, 60, 80, 10), hex(0x1E88E5));
        // The handle is left open, with both ends on the top edge of the case at y 30.
        stroke(cr, Outline{MoveTo(48, 30), LineTo(48, 18), LineTo(72, 18), LineTo(72, 30)}, INK, 4);
        for (int i = 0; i < 2; ++i) {
            fill(cr, Rect(44 + i * 28, 36, 4, 70), hex(0x1565C0));
        }
        fill(cr, RoundRect(96, 50, 44, 60, 14), hex(0xFF8A65));
        fill(cr, RoundRect(104, 76, 28, 22, 6), hex(0xF4511E));
        // The string is drawn before the tag, whose top at y 72 covers the string's end at 74.
        stroke(cr, Line(88, 60, 78, 74), hex(0x9E9E9E), 1.5);
        fill(cr, RoundRect(68, 72, 18, 24, 3), hex(0xFFF59D));
    });
    m.add("observatory", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x4A5A8C));
        for (int i = 0; i < 14; ++i) {
            // The remainders spread the stars over the top 60 units in a fixed pattern. For i = 4,
            // 188 % 160 = 28 and 116 % 60 = 56.
            fill(cr, Circle((i * 47) % 160, (i * 29) % 60, 1.5), hex(0xFFF8E1));
        }
        // The faint glow has to come before the observatory, or it would tint the stones instead
        // of the sky behind them.
        fill(cr, Ellipse(80, 80, 50, 44), hex(0xFFE082, 0.18));
        cheomseongdae(cr, 80, 116, 100);
    });
    m.add("museum", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(16, 40, 128, 70), hex(0xEFEBE9));
        fill(cr, Polygon{10, 40, 150, 40, 80, 14}, hex(0xBCAAA4));
        for (int i = 0; i < 5; ++i) {
            fill(cr, Rect(24 + i * 26, 48, 8, 56), WHITE);
        }
        // The door spans x 64 to 96 and hides the middle column at 76, so it must follow the
        // columns. The banner likewise covers most of the last one.
        fill(cr, RoundRect(64, 70, 32, 40, 4), hex(0x5D4037));
        fill(cr, Rect(110, 44, 24, 50), hex(palette::ORANGE));
        fill(cr, Circle(122, 60, 7), hex(0xFFD54F));
        // The ground starts at y 108 and covers the last 2 units of the wall and the door, which
        // gives them a common foot.
        fill(cr, Rect(0, 108, 160, 12), hex(0xBDB3A3));
    });
    m.add("ticket", [](cairo_t* cr) {
        ticket(cr, hex(0x6D4C41), "박물관", "입장권", "");
        // The stamp goes over the printed ticket, and its ring is slightly see-through, like ink.
        stroke(cr, Circle(116, 80, 16), hex(0xE53935, 0.8), 2.5);
        text(cr, "15:00", 116, 80, label(9, hex(0xE53935)));
    });
    m.add("bell", [](cairo_t* cr) {
        fill(cr, Outline{Rect(20, 18, 8, 96), Rect(132, 18, 8, 96)}, hex(0xB8433A));
        hanokRoof(cr, 80, 2, 156, 20, hex(0x4E5A63));
        Rgba bronze = hex(0x7D8F69);
        // The two sides mirror each other about x 80: 58 and 102 at the top, 44 and 116 at the
        // rim. Change them in pairs.
        fill(cr,
             Outline{MoveTo(58, 30), CurveTo(54, 60, 46, 92, 44, 100), LineTo(116, 100),
                     CurveTo(114, 92, 106, 60, 102, 30), Close()},
             bronze);
        // The bands follow the flare of the bell, 48 wide near the top and 64 near the rim, and
        // stay within its outline there.
        fill(cr, Outline{Rect(48, 88, 64, 4), Rect(56, 40, 48, 3)}, shade(bronze, -0.2));
        fill(cr, Circle(80, 76, 6), shade(bronze, 0.2));
        fill(cr, RoundRect(70, 22, 20, 10, 4), shade(bronze, -0.2));
    });
    m.add("tomb", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(palette::GRASS));
        tombMound(cr, 46, 98, 84, 40);
        tombMound(cr, 122, 98, 70, 30);
        // The path is painted over the feet of both mounds and widens towards the viewer, from 16
        // to 38.
        fill(cr, Polygon{76, 98, 92, 98, 104, 120, 66, 120}, hex(0xE8DCC4));
    });
    m.add("camera#2-6", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 96, 160, 24), hex(palette::GRASS));
        tombMound(cr, 24, 98, 60, 30);
        tombMound(cr, 136, 98, 60, 30);
        roundTree(cr, 80, 100, 70, hex(0xF8BBD0));
        // The phone hands over only the screen's box, so the lambda captures cr itself. The box is
        // in picture coordinates, and positions inside it have to start from x and y.
        phone(cr, 80, 66, 70, [cr](double x, double y, double w, double h) {
            // The sky takes a size but no position and starts at the origin, so it is made large
            // enough to reach the screen's far corner. The phone's clip hides the rest.
            sky(cr, x + w, y + h, hex(0xCFE6FF), hex(0xCFE6FF));
            // This repeats the pink of the tree behind the phone, so the screen seems to show that
            // tree.
            fill(cr, Circle(x + w / 2, y + h * 0.45, w * 0.32), hex(0xF8BBD0));
        });
    });
    m.add("school_route", [](cairo_t* cr) {
        for (int panel = 0; panel < 2; ++panel) {
            // Both panels share the card, house, school and road, moved by x0 = 0 or 80. Only the
            // arrows differ.
            double x0 = panel * 80;
            fill(cr, RoundRect(x0 + 3, 3, 74, 114, 8), WHITE);
            stroke(cr, RoundRect(x0 + 3, 3, 74, 114, 8), hex(palette::LINE), 2);
            fill(cr, Polygon{x0 + 10, 96, x0 + 10, 84, x0 + 18, 76, x0 + 26, 84, x0 + 26, 96}, hex(0xFF8A65));
            fill(cr, Outline{Rect(x0 + 50, 18, 22, 20), Polygon{x0 + 48, 18, x0 + 74, 18, x0 + 61, 8}},
                 hex(0x7FAFEB));
            stroke(cr, Outline{MoveTo(x0 + 22, 78), CurveTo(x0 + 30, 50, x0 + 50, 60, x0 + 58, 40)},
                   hex(0xBDB3A3), 5);
            Rgba arrow = hex(palette::ORANGE);
            if (panel == 0) {
                // On the left the arrow turns round at about (42, 56), short of the school, and
                // comes back towards the house.
                stroke(cr,
                       Outline{MoveTo(x0 + 24, 72), CurveTo(x0 + 30, 58, x0 + 38, 56, x0 + 42, 56),
                               CurveTo(x0 + 48, 60, x0 + 40, 70, x0 + 30, 74)},
                       arrow, 2.5);
                fill(cr, Polygon{x0 + 32, 70, x0 + 26, 78, x0 + 36, 78}, arrow);
            } else {
                // On the right one line goes all the way to the school and a second, in blue,
                // returns from it. The arrowheads are separate triangles placed by hand, so they
                // must be moved along with the curves.
                stroke(cr, Outline{MoveTo(x0 + 24, 72), CurveTo(x0 + 32, 48, x0 + 50, 56, x0 + 56, 42)},
                       arrow, 2.5);
                stroke(cr, Outline{MoveTo(x0 + 62, 44), CurveTo(x0 + 56, 62, x0 + 38, 62, x0 + 30, 84)},
                       hex(palette::KEY_BLUE), 2.5);
                fill(cr, Polygon{x0 + 27, 80, x0 + 36, 82, x0 + 28, 90}, hex(palette::KEY_BLUE));
            }
        }
    });
    m.add("souvenir", [](cairo_t* cr) {
        fill(cr, RoundRect(6, 6, 148, 108, 8), hex(0xC98B55));
        fill(cr, RoundRect(12, 12, 136, 96, 4), hex(0xF3E5D0));
        for (int i = 0; i < 4; ++i) {
            // The four cards end at x 102, which leaves the right of the shelf for the key rings,
            // set two by two from x 112.
            fill(cr, Rect(18 + i * 22, 18, 18, 26), i % 2 ? hex(0x90CAF9) : hex(0xFFCC80));
        }
        fill(cr, Outline{Rect(12, 56, 136, 4), Rect(12, 104, 136, 4)}, hex(0xC98B55));
        for (int i = 0; i < 4; ++i) {
            stroke(cr, Circle(112 + (i % 2) * 16, 24 + (i / 2) * 14, 4), hex(palette::GOLD), 2);
        }
        for (int i = 0; i < 4; ++i) {
            bowl(cr, 28 + i * 34, 90, 14, i % 2 ? hex(0x9CCFB6) : hex(0xE0E0E0));
        }
    });
    m.add("keyring", [](cairo_t* cr) {
        stroke(cr, Circle(80, 22, 14), hex(0xB0BEC5), 4);
        // The chain starts at the ring's lower edge, 22 + 14 = 36.
        stroke(cr, Line(80, 36, 80, 46), hex(0xB0BEC5), 3);
        cheomseongdae(cr, 80, 116, 70);
    });
    m.add("teacup", [](cairo_t* cr) {
        Rgba celadon = hex(0x9CCFB6);
        fill(cr, Ellipse(80, 98, 56, 12), shade(celadon, -0.1));
        fill(cr, Outline{MoveTo(44, 50), CurveTo(44, 96, 116, 96, 116, 50), Close()}, celadon);
        // The body is closed by a straight line at y 50. This ellipse covers that line and forms
        // the rim, and the smaller one for the tea leaves an edge of it showing.
        fill(cr, Ellipse(80, 50, 36, 8), shade(celadon, -0.2));
        fill(cr, Ellipse(80, 52, 32, 6), hex(0xC8E6C9));
        for (int i = 0; i < 3; ++i) {
            // From M_PI to 2 * M_PI is the upper half of a circle, since y points down, so each
            // mark is a small arch.
            stroke(cr, Arc(66 + i * 14, 72, 5, M_PI, 2 * M_PI), shade(hex(0x9CCFB6), -0.25), 1.5);
        }
    });
    return m;
}

} // namespace art
