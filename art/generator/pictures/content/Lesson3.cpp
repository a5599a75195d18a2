// Lesson 3 (전주): the pictures its chapters name, each drawn into 160 x 120 units.
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

namespace {

// Draws an open umbrella whose canopy is the upper half of a circle of radius r around (cx, cy).
// The other parts are mostly fractions of r, but the tip, the hook and the line width are fixed,
// so they do not scale with it.
void umbrellaOpen(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    fill(cr, Outline{Arc(cx, cy, r, M_PI, 2 * M_PI), Close()}, c);
    for (int i = 0; i < 4; ++i) {
        // Four half-discs of radius r / 4 fill the canopy's width exactly. With cx = 80 and r = 54
        // their centres are 39.5, 66.5, 93.5 and 120.5, and together they span x 26 to 134.
        fill(cr, Arc(cx - r + r / 4 + i * r / 2, cy, r / 4, 0, M_PI), hex(0xE3F2FD));
    }
    fill(cr, Polygon{cx, cy - r, cx - r * 0.3, cy, cx + r * 0.3, cy}, shade(c, 0.2));
    // The arc's centre is 7 to the left of the shaft and its radius is 7, so angle 0 falls on the
    // shaft's lower end and the line runs on without a jump.
    stroke(cr,
           Outline{MoveTo(cx, cy - r - 6), LineTo(cx, cy + r * 0.9),
                   ArcNegative(cx - 7, cy + r * 0.9, 7, 0, M_PI)},
           hex(0x5D4037), 4);
}

// Draws a bottle standing on the line y = bottom, h high with its cap. The width and the heights
// of the parts are fractions of h, so one function serves the small bottles in the fridge and the
// box as well as the large one.
void bottle(cairo_t* cr, double cx, double bottom, double h, Rgba body, Rgba labelColour) {
    double w = h * 0.34;
    // The outline goes up the left side, across the neck and down the right side as a mirror image
    // about cx. The straight sides end at 60% of the height and the neck at 88%.
    fill(cr,
         Outline{MoveTo(cx - w / 2, bottom), LineTo(cx - w / 2, bottom - h * 0.6),
                 CurveTo(cx - w / 2, bottom - h * 0.75, cx - w * 0.2, bottom - h * 0.78, cx - w * 0.2,
                         bottom - h * 0.88),
                 LineTo(cx + w * 0.2, bottom - h * 0.88),
                 CurveTo(cx + w * 0.2, bottom - h * 0.78, cx + w / 2, bottom - h * 0.75, cx + w / 2,
                         bottom - h * 0.6),
                 LineTo(cx + w / 2, bottom), Close()},
         body);
    // The cap covers the height from 86% to 100%, so it overlaps the neck by 2% and hides the open
    // edge.
    fill(cr, RoundRect(cx - w * 0.24, bottom - h, w * 0.48, h * 0.14, 2), hex(0x2E7D32));
    fill(cr, Rect(cx - w / 2, bottom - h * 0.45, w, h * 0.25), labelColour);
    // The shine comes after the label because it runs across both the body and the label. At 0.35
    // opacity the colours below stay visible.
    fill(cr, RoundRect(cx - w * 0.36, bottom - h * 0.56, w * 0.14, h * 0.5, 2), withAlpha(WHITE, 0.35));
}

} // namespace

// The plain "clock" and "receipt" here are what a lesson without its own version gets, while
// lesson 1 finds its "#1" versions first. Changing one of these can therefore change pictures
// outside lesson 3.
LessonDrawings lesson3Pictures() {
    LessonDrawings m{"content/Lesson3.cpp", {}};
    m.add("clock", [](cairo_t* cr) {
        clockFace(cr);
        // Six o'clock: both hands on the vertical.
        stroke(cr, Line(80, 60, 80, 30), INK, 4);
        stroke(cr, Line(80, 60, 80, 84), hex(0xE8503A), 5);
        fill(cr, Circle(80, 60, 4), INK);
    });
    m.add("hanbok", [](cairo_t* cr) {
        // The hanger is drawn first so that the clothes cover its lower parts. The second MoveTo
        // starts the shoulders apart from the hook.
        stroke(cr, Outline{MoveTo(80, 8), LineTo(80, 16), MoveTo(50, 30), LineTo(80, 16), LineTo(110, 30)},
               hex(0x8D6E63), 3.5);
        fill(cr, Polygon{66, 44, 94, 44, 128, 116, 32, 116}, hex(0xE53935));
        // The jacket follows the skirt and overlaps its top from y 44 to 54. The collar, the
        // ribbon and the cuffs then lie on the jacket, so this order has to stay.
        fill(cr, Polygon{66, 24, 42, 34, 48, 50, 64, 46, 66, 54, 94, 54, 96, 46, 112, 50, 118, 34, 94, 24},
             hex(0xFFD54F));
        fill(cr, Polygon{68, 24, 82, 44, 92, 24}, WHITE);
        fill(cr, Polygon{80, 42, 90, 74, 95, 72, 86, 42}, hex(0xC62828));
        for (double x : {42.0, 112.0}) {
            fill(cr, Rect(x - 5, 36, 10, 12), hex(0x42A5F5));
        }
    });
    m.add("map", [](cairo_t* cr) {
        Rgba panels[] = {hex(0xFFF8E1), hex(0xF3E5C0), hex(0xFFF8E1)};
        for (int i = 0; i < 3; ++i) {
            // The edges alternate between y 20 and 28 so that neighbouring panels meet at the
            // folds: at x 60 both have 28 and at x 100 both have 20. This gives the zigzag of a
            // folded map.
            fill(cr,
                 Polygon{20 + i * 40.0, 20 + (i % 2) * 8.0, 60 + i * 40.0, 20 + ((i + 1) % 2) * 8.0,
                         60 + i * 40.0, 100 + ((i + 1) % 2) * 8.0, 20 + i * 40.0, 100 + (i % 2) * 8.0},
                 panels[i]);
        }
        fill(cr, Polygon{140, 20, 140, 100, 140, 100}, WHITE);
        // The same curve is stroked twice, 5 wide in white and then 2 wide in grey, which leaves a
        // white edge of 1.5 on each side. Change both curves together.
        stroke(cr, Outline{MoveTo(26, 80), CurveTo(60, 60, 90, 90, 130, 50)}, hex(0xFFFFFF), 5);
        stroke(cr, Outline{MoveTo(26, 80), CurveTo(60, 60, 90, 90, 130, 50)}, hex(0xBDB3A3), 2);
        for (int i = 0; i < 4; ++i) {
            fill(cr, Rect(36 + i * 24, 34 + (i % 2) * 40, 12, 8), hex(0x8D6E63));
        }
        // The round head and the triangle below it make one map pin, whose point is at (96, 66).
        fill(cr, Outline{Circle(96, 46, 10), Polygon{88, 50, 104, 50, 96, 66}}, hex(0xE53935));
        fill(cr, Circle(96, 46, 4), WHITE);
    });
    m.add("folding_umbrella", [](cairo_t* cr) {
        cairo_save(cr);
        // The umbrella is drawn upright around the origin and tilted 36 degrees anticlockwise.
        // After the restore its cover is drawn upright beside it, in picture coordinates.
        cairo_translate(cr, 80, 60);
        cairo_rotate(cr, -M_PI / 5);
        fill(cr, RoundRect(-12, -40, 24, 70, 10), hex(0x3949AB));
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(-10, -28 + i * 20),
                           CurveTo(0, -22 + i * 20, 4, -32 + i * 20, 10, -26 + i * 20)},
                   hex(0x5C6BC0), 2.5);
        }
        fill(cr, RoundRect(-6, 28, 12, 20, 4), hex(0x5D4037));
        // The strap is 28 wide against the umbrella's 24, so it stands out by 2 on each side.
        fill(cr, RoundRect(-14, -18, 28, 8, 3), hex(0xFFB135));
        cairo_restore(cr);
        fill(cr, RoundRect(110, 30, 22, 66, 10), hex(0x5C6BC0));
        stroke(cr, Outline{MoveTo(116, 30), CurveTo(116, 18, 126, 18, 126, 30)}, hex(0x3949AB), 2.5);
    });
    m.add("rain", [](cairo_t* cr) {
        // The darker and larger cloud goes first, so it shows as a shadow around the lighter one.
        fill(cr, Cloud(20, 10, 120, 56), hex(0x607D8B));
        fill(cr, Cloud(30, 8, 100, 44), hex(0x78909C));
        for (int i = 0; i < 9; ++i) {
            // The height repeats every three drops, at y 74, 84 and 94, which sets them in
            // slanting rows. The lowest drop ends at 94 + 14 = 108.
            double x = 34 + i * 12, y = 74 + (i % 3) * 10;
            // Both curves meet at (x, y), which gives the drop its point at the top.
            fill(cr,
                 Outline{MoveTo(x, y), CurveTo(x - 5, y + 8, x - 4, y + 14, x, y + 14),
                         CurveTo(x + 4, y + 14, x + 5, y + 8, x, y), Close()},
                 hex(0x42A5F5));
        }
    });
    m.add("umbrella", [](cairo_t* cr) { umbrellaOpen(cr, 80, 58, 54, hex(0xE8503A)); });
    m.add("bibimbap", [](cairo_t* cr) {
        fill(cr, Circle(80, 60, 36), hex(0x3D3D3D));
        fill(cr, Circle(80, 60, 30), hex(0xF8F4EA));
        Rgba toppings[] = {hex(0xE8503A), hex(0x6DB34A), hex(0xFF9A1F),
                           hex(0x8A5A3B), hex(0xFFD54F), hex(0x3E9B5A)};
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            // The wedges start 60 degrees apart but span only about 54.5, so a thin line of rice
            // shows between them.
            fill(cr, Outline{MoveTo(80, 60), Arc(80, 60, 28, a, a + M_PI / 3.3), Close()}, toppings[i]);
        }
        // The yolk covers the middle, where the points of the wedges meet.
        fill(cr, Circle(80, 60, 9), hex(0xFFB300));
        Rgba sides[] = {hex(0xE57373), hex(0x81C784), hex(0xFFF176), hex(0xA1887F)};
        // Each position belongs to the side dish with the same index in sides, so the two lists
        // must keep the same length and order.
        double pos[][2] = {{24, 24}, {136, 24}, {24, 96}, {136, 96}};
        for (int i = 0; i < 4; ++i) {
            fill(cr, Circle(pos[i][0], pos[i][1], 15), WHITE);
            fill(cr, Circle(pos[i][0], pos[i][1], 9), sides[i]);
        }
    });
    m.add("bibimbap_bowl", [](cairo_t* cr) {
        bowl(cr, 80, 60, 56, hex(0xD4A437));
        fill(cr, Ellipse(80, 60, 56, 16), hex(0xF8F4EA));
        Rgba toppings[] = {hex(0xE8503A), hex(0x6DB34A), hex(0xFF9A1F),
                           hex(0x8A5A3B), hex(0xFFD54F), hex(0x3E9B5A)};
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            // The bowl is seen from the side, so the ring of toppings is flattened to 32 across
            // and 8 up and down. Topping 0 lies at (112, 60) and topping 3 opposite, at (48, 60).
            fill(cr, Ellipse(80 + std::cos(a) * 32, 60 + std::sin(a) * 8, 14, 6), toppings[i]);
        }
        fill(cr, Ellipse(80, 57, 10, 6), hex(0xFFB300));
    });
    m.add("receipt", receipt);
    m.add("hanji", [](cairo_t* cr) {
        stroke(cr, Rect(16, 18, 128, 86), hex(palette::WOOD), 6);
        for (int i = 0; i < 3; ++i) {
            fill(cr, Rect(24 + i * 40, 26, 34, 70), i == 1 ? hex(0xFCE4EC) : hex(0xFFF8E1));
        }
    });
    m.add("hanji_fan", [](cairo_t* cr) {
        // The handle starts at y 70, well inside the disc drawn next, so no gap can show where
        // they meet.
        stroke(cr, Line(80, 70, 80, 114), hex(palette::WOOD), 6);
        fill(cr, Circle(80, 50, 44), hex(0x8A5A3B));
        // With radius 40 on a disc of radius 44, the paper leaves a wooden rim of 4.
        fill(cr, Circle(80, 50, 40), hex(0xFFF8E1));
        fill(cr,
             Outline{Arc(80, 50, 18, M_PI, 2 * M_PI), ArcNegative(71, 50, 9, 0, M_PI),
                     Arc(89, 50, 9, M_PI, 2 * M_PI), Close()},
             hex(0xCD2E3A));
        fill(cr,
             Outline{Arc(80, 50, 18, 0, M_PI), ArcNegative(71, 50, 9, M_PI, 0), Arc(89, 50, 9, 0, M_PI),
                     Close()},
             hex(0x0047A0));
        for (int i = 0; i < 3; ++i) {
            fill(cr, Ellipse(56 + i * 24, 82, 5, 3), hex(0xF48FB1));
        }
    });
    m.add("hanji_paper", [](cairo_t* cr) {
        Rgba sheets[] = {hex(0xF8E1E7), hex(0xEFE3C8), hex(0xFFFDF5)};
        for (int i = 0; i < 3; ++i) {
            // Saving and restoring for each sheet keeps the shifts and turns from adding up. The
            // sheets are turned by -0.06, 0 and 0.06 and each lies 10 higher, so the edges of the
            // lower ones stay visible.
            cairo_save(cr);
            cairo_translate(cr, 80, 72 - i * 10);
            cairo_rotate(cr, (i - 1) * 0.06);
            paperCard(cr, -56, -30, 112, 60, sheets[i]);
            cairo_restore(cr);
        }
    });
    m.add("bottle_box", [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            bottle(cr, 38 + i * 28, 72, 64, hex(0xF5F5F5), hex(0x43A047));
        }
        // The front of the box goes over the bottles and hides them from y 60 down to their feet
        // at 72, so they seem to stand inside it.
        fill(cr, Polygon{16, 60, 144, 60, 136, 112, 24, 112}, hex(0xC8A165));
        fill(cr, Polygon{16, 60, 144, 60, 150, 50, 10, 50}, hex(0xD9B987));
        for (int i = 1; i < 4; ++i) {
            // The lines stand at x 52, 80 and 108, halfway between the bottles, which are centred
            // at 38, 66, 94 and 122.
            stroke(cr, Line(24 + i * 28, 52, 24 + i * 28, 62), hex(0xFFF8E1), 3);
        }
    });
    m.add("causative_chart", [](cairo_t* cr) {
        paperCard(cr, 8, 4, 144, 112);
        // Each row pairs a plain verb with its causative, and together they show the suffixes 이,
        // 히, 리, 기 and 우. The loop below expects exactly five rows.
        const char* rows[] = {"먹다 → 먹이다", "앉다 → 앉히다", "알다 → 알리다", "웃다 → 웃기다",
                              "자다 → 재우다"};
        for (int i = 0; i < 5; ++i) {
            text(cr, rows[i], 80, 18 + i * 21, label(14));
            if (i < 4) {
                // The rule lies halfway between two rows: row 0 is at y 18 and row 1 at 39, so it
                // falls at 28.5. The last row gets none.
                fill(cr, Rect(18, 28.5 + i * 21, 124, 1), hex(palette::LINE));
            }
        }
    });
    m.add("fridge", [](cairo_t* cr) {
        fill(cr, RoundRect(30, 6, 76, 108, 8), hex(0xCFD8DC));
        fill(cr, RoundRect(36, 12, 64, 96, 4), hex(0xF1F8FB));
        // The open door is hinged on the cabinet's right edge, at x 106.
        fill(cr, Polygon{106, 8, 136, 18, 136, 112, 106, 114}, hex(0xB0BEC5));
        for (int row = 0; row < 2; ++row) {
            fill(cr, Rect(36, 56 + row * 48, 64, 3), hex(0xB0BEC5));
            for (int i = 0; i < 3; ++i) {
                // The bottles stand on their shelf because both use 56 + row * 48. They are 40
                // high, so those in the lower row reach up to y 64 and clear the upper shelf,
                // which ends at 59.
                bottle(cr, 48 + i * 20, 56 + row * 48, 40, hex(0xF5F5F5), hex(0x43A047));
            }
        }
    });
    m.add("makgeolli", [](cairo_t* cr) {
        Rgba brass = hex(0xD4A437);
        fill(cr, RoundRect(20, 30, 60, 54, 14), brass);
        fill(cr, Polygon{80, 44, 98, 30, 102, 34, 84, 54}, brass);
        stroke(cr, Arc(50, 30, 18, M_PI, 2 * M_PI), hex(0xB8892B), 4);
        for (double x : {104.0, 136.0}) {
            // Cups and dishes are made of two ellipses each. The upper one is smaller and 2
            // higher, so the lower one shows around it as the rim.
            fill(cr, Ellipse(x, 86, 16, 6), hex(0xB8892B));
            fill(cr, Ellipse(x, 84, 14, 4.5), hex(0xF3EEDF));
        }
        fill(cr, Ellipse(60, 106, 22, 7), WHITE);
        fill(cr, Ellipse(60, 104, 14, 4), hex(0xE57373));
        fill(cr, Ellipse(112, 108, 20, 6), WHITE);
        fill(cr, Ellipse(112, 106, 13, 3.5), hex(0x81C784));
    });
    m.add("makgeolli_bottle", [](cairo_t* cr) { bottle(cr, 80, 114, 108, hex(0xF5F5F0), hex(0x43A047)); });
    m.add("night_market", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x4A5A8C));
        marketStall(cr, 8, 112, 68, 80, hex(0xE8503A), 3);
        marketStall(cr, 84, 112, 68, 80, hex(0x00A5DE), 5);
        stroke(cr, Outline{MoveTo(0, 16), CurveTo(50, 28, 110, 28, 160, 16)}, hex(0x5A4A3F), 1.5);
        // The lanterns follow the cord so that they hang in front of it, and every second one is 3
        // lower.
        for (int i = 0; i < 5; ++i) {
            lantern(cr, 16 + i * 32, 18 + (i % 2) * 3, 16, i % 2 ? hex(0xFFB135) : hex(0xE8503A));
        }
    });
    m.add("shoes_off", [](cairo_t* cr) {
        fill(cr, Rect(0, 20, 160, 50), hex(0xF5EBD8));
        // The wooden step covers the last 8 units of the floor, and the ground begins where the
        // step ends, at y 78. The shoes are on the ground, left outside the room.
        fill(cr, Rect(0, 62, 160, 16), hex(palette::WOOD));
        fill(cr, Rect(0, 78, 160, 42), hex(0xB9B2A6));
        for (double x : {62.0, 98.0}) {
            fill(cr, RoundRect(x - 13, 88, 26, 16, 8), hex(0x5D4037));
            fill(cr, Ellipse(x, 93, 8, 4), hex(0x3E2723));
        }
    });
    m.add("shrimp_skewer", [](cairo_t* cr) {
        skewer(cr, 20, 104, 140, 16);
        for (int i = 0; i < 3; ++i) {
            // The shrimps follow the stick from (20, 104) to (140, 16): at x 50 the stick is at y
            // 82, and from there each 32 to the right brings it about 23 up.
            double cx = 50 + i * 32, cy = 82 - i * 23;
            // The outer arc runs one way and the inner arc back, so closing the outline gives a
            // curled band 9 thick. The tail is set at the end where the outer arc starts.
            fill(cr,
                 Outline{Arc(cx, cy, 16, 0.3, M_PI * 1.6), ArcNegative(cx, cy, 7, M_PI * 1.6, 0.3), Close()},
                 hex(0xFF7043));
            fill(cr, Polygon{cx + 14, cy + 6, cx + 24, cy + 2, cx + 22, cy + 14}, hex(0xFF8A65));
        }
    });
    m.add("stage", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x1F2A50), hex(0x3A4A7C));
        fill(cr, Rect(10, 84, 140, 20), hex(0x8D6E63));
        stroke(cr, Outline{MoveTo(4, 14), CurveTo(50, 30, 110, 30, 156, 14)}, hex(0x5A4A3F), 1.5);
        for (int i = 0; i < 9; ++i) {
            // The bulbs hang on the cord above: the sine is 0 at both ends and 1 in the middle, so
            // bulb 4 is at y 26, the cord's lowest point. Dividing by 8.0 matters, because 8 would
            // give whole numbers and a straight row.
            fill(cr, Circle(10 + i * 17.5, 18 + std::sin(i / 8.0 * M_PI) * 8, 3), hex(0xFFE082));
        }
        Person singer;
        singer.hairStyle = HairStyle::Long;
        singer.top = hex(0xE91E63);
        singer.skirt = true;
        singer.bottom = hex(0x212121);
        person(cr, 80, 86, 54, singer);
        // The microphone stand comes after the singer, so it is in front where they overlap.
        stroke(cr, Line(96, 86, 96, 56), hex(0x90A4AE), 2);
    });
    m.add("bus_app", [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            fill(cr, Rect(x, y, w, 16), hex(palette::TEAL));
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 3; ++c) {
                    // Seats count from 0 along the rows, and every fourth from seat 1 is taken: 1,
                    // 5, 9 and 13.
                    bool taken = (r * 3 + c) % 4 == 1;
                    // The third column moves 4 to the right to leave an aisle. The chosen seat in
                    // row 2, column 2 is number 8, and 8 % 4 is 0, so it is free and gets the
                    // orange. A taken seat would stay grey, as that is tested first.
                    fill(cr, RoundRect(x + 7 + c * 14 + (c == 2 ? 4 : 0), y + 22 + r * 14, 10, 10, 2),
                         taken ? hex(0xBDBDBD) : (r == 2 && c == 2 ? hex(palette::ORANGE) : hex(0x80DEEA)));
                }
            }
        });
    });
    m.add("bus_ticket",
          [](cairo_t* cr) { ticket(cr, hex(0x00897B), "고속버스", "전주 → 부산", "15:30 · 창가 좌석"); });
    m.add("locker", [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
            double x = 12 + i * 35;
            fill(cr, RoundRect(x, 14, 32, 92, 3), hex(0x90A4AE));
            // The third locker shows its dark inside with an orange bag in the upper half, while
            // the others have a closed door with a knob. The lower door is the same for all four.
            if (i == 2) {
                fill(cr, RoundRect(x + 3, 18, 26, 40, 2), hex(0x37474F));
                fill(cr, RoundRect(x + 6, 34, 20, 22, 4), hex(palette::ORANGE));
                fill(cr, Polygon{x + 32, 16, x + 44, 22, x + 44, 56, x + 32, 60}, hex(0xB0BEC5));
            } else {
                stroke(cr, RoundRect(x + 3, 18, 26, 40, 2), hex(0x78909C), 1.5);
                fill(cr, Circle(x + 24, 38, 2), INK);
            }
            stroke(cr, RoundRect(x + 3, 62, 26, 40, 2), hex(0x78909C), 1.5);
        }
    });
    m.add("lost_phone", [](cairo_t* cr) {
        fill(cr, RoundRect(14, 20, 132, 60, 14), hex(0x00A8B3));
        fill(cr, RoundRect(8, 70, 144, 34, 12), hex(0x00838F));
        cairo_save(cr);
        cairo_translate(cr, 86, 82);
        // A turn of about 74 degrees lays the phone almost flat on the seat. It is undone before
        // the question mark, which has to stay upright.
        cairo_rotate(cr, 1.3);
        fill(cr, RoundRect(-10, -18, 20, 36, 4), hex(0x263238));
        fill(cr, RoundRect(-8, -15, 16, 30, 2), hex(0x4FC3F7));
        cairo_restore(cr);
        text(cr, "?", 120, 44, label(30, WHITE));
    });
    m.add("phone", [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            Rgba tiles[] = {hex(0x81D4FA), hex(0xA5D6A7), hex(0xFFCC80),
                            hex(0xF48FB1), hex(0xCE93D8), hex(0xFFF59D)};
            for (int i = 0; i < 9; ++i) {
                // Three columns share the screen's width less a margin of 2 on each side, and
                // every tile gives up 2 for the gap. There are six colours for nine tiles, so the
                // third row repeats the first.
                fill(cr, Rect(x + 2 + (i % 3) * (w - 4) / 3, y + 4 + (i / 3) * 22, (w - 4) / 3 - 2, 20),
                     tiles[i % 6]);
            }
        });
    });
    m.add("phone_drop", [](cairo_t* cr) {
        Rgba skin = hex(palette::SKIN[1]);
        fill(cr, RoundRect(10, 10, 46, 26, 12), skin);
        cairo_save(cr);
        cairo_translate(cr, 92, 70);
        // The crack is drawn before the restore, in the phone's own coordinates, so it tilts with
        // the screen by about 29 degrees.
        cairo_rotate(cr, 0.5);
        fill(cr, RoundRect(-14, -26, 28, 52, 5), hex(0x263238));
        fill(cr, RoundRect(-11, -22, 22, 44, 3), hex(0x4FC3F7));
        stroke(cr, Outline{MoveTo(-8, -12), LineTo(2, -2), LineTo(-4, 6), LineTo(8, 16)}, WHITE, 1.8);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            // These strokes step right and down from the hand towards the phone and show the fall.
            stroke(cr, Line(52 + i * 12, 22 + i * 4, 60 + i * 12, 34 + i * 4), hex(0x90A4AE), 2.5);
        }
        fill(cr, Star(130, 100, 14, 5, 6), hex(0xFFD54F));
    });
    m.add("phone_strap", [](cairo_t* cr) {
        phone(cr, 70, 60, 104, [cr](double x, double y, double w, double h) {
            // As the sky starts at the picture's origin, its size includes the screen's offset,
            // and the phone clips what lies outside.
            sky(cr, x + w, y + h, hex(0x80DEEA), hex(0xB2EBF2));
        });
        // The strap is drawn after the phone so that both of its ends lie on top of it.
        stroke(
            cr,
            Outline{MoveTo(92, 100), CurveTo(120, 110, 140, 90, 128, 70), CurveTo(118, 56, 100, 80, 94, 96)},
            hex(palette::ORANGE), 4);
    });
    return m;
}

} // namespace art
