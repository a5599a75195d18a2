// Lesson 5 (제주도): the pictures its chapters name, each drawn into 160 x 120 units.
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

namespace {

// The point (x, y) is the heel's bottom corner, and the toe points right. The upper is 56 wide and
// 30 high; the sole adds 2 units at both ends and 4 below y. The sole goes on last to cover the
// upper's flat bottom edge.
void shoe(cairo_t* cr, double x, double y, Rgba upper, Rgba sole) {
    fill(cr,
         Outline{MoveTo(x, y), LineTo(x, y - 30), LineTo(x + 20, y - 30),
                 CurveTo(x + 24, y - 14, x + 50, y - 16, x + 56, y - 4), LineTo(x + 56, y), Close()},
         upper);
    fill(cr, RoundRect(x - 2, y - 4, 60, 8, 4), sole);
}

// Draws a flat-topped hill that stands on baseY and fills x to x + w. The curve's control points
// on the left lie at the summit height, so the slope rises steeply and meets the plateau, 0.35 w
// to 0.7 w, without a corner. The right side falls more gently.
void seongsanPeak(cairo_t* cr, double x, double baseY, double w, double h) {
    fill(cr,
         Outline{MoveTo(x, baseY),
                 CurveTo(x + w * 0.1, baseY - h, x + w * 0.2, baseY - h, x + w * 0.35, baseY - h),
                 LineTo(x + w * 0.7, baseY - h),
                 CurveTo(x + w * 0.85, baseY - h, x + w * 0.95, baseY - h * 0.6, x + w, baseY), Close()},
         hex(0x6D8F5A));
    // A bent path climbs to 0.8 h. Its width of 2.5 is fixed, so it does not thin out on a smaller
    // hill.
    stroke(cr,
           Outline{MoveTo(x + w * 0.2, baseY), LineTo(x + w * 0.3, baseY - h * 0.5),
                   LineTo(x + w * 0.25, baseY - h * 0.8)},
           hex(0xE8DCC4), 2.5);
}

} // namespace

// Works as lesson4Pictures does: keys are paired with context-only functions whose shapes are
// painted back to front. Several pictures add details at fixed positions on top of a shared shape,
// such as laces on shoe or a number on roomKey, so changing the shape means checking those details
// as well.
LessonDrawings lesson5Pictures() {
    LessonDrawings m{"content/Lesson5.cpp", {}};
    m.add("airplane", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 92, 28);
        // The runway covers the sea from y 100 down, leaving a strip of water from 92 to 100
        // behind it.
        fill(cr, Rect(0, 100, 160, 20), hex(0x9E9E9E));
        for (double x : {20.0, 140.0}) {
            stroke(cr, Line(x, 100, x + 2, 70), hex(0x8D6E63), 3);
            // Five leaves spread 6 units apart and drop 3 units per step from the middle: 6, 3, 0,
            // 3, 6. That gives a drooping crown on top of the trunk.
            for (int k = -2; k <= 2; ++k) {
                fill(cr, Ellipse(x + 2 + k * 6, 70 + std::abs(k) * 3, 8, 3), hex(0x43A047));
            }
        }
        // The plane is drawn level around its own centre, then placed and turned. A positive angle
        // is clockwise with y pointing down, so 0.12 radians, about 7 degrees, dips the nose on
        // the right as if landing. The restore ends the turn.
        cairo_save(cr);
        cairo_translate(cr, 80, 44);
        cairo_rotate(cr, 0.12);
        fill(cr, RoundRect(-50, -8, 100, 16, 8), WHITE);
        fill(cr,
             Outline{Polygon{-6, 0, 18, 0, -14, 30, -26, 30}, Polygon{-40, -4, -30, -4, -44, -22, -50, -22}},
             hex(0xCFD8DC));
        for (int i = 0; i < 6; ++i) {
            fill(cr, Circle(-24 + i * 10, -2, 2), hex(0x1E88E5));
        }
        cairo_restore(cr);
    });
    m.add("car_key", [](cairo_t* cr) {
        stroke(cr, Circle(50, 40, 16), hex(0xB0BEC5), 4);
        fill(cr, RoundRect(62, 48, 40, 56, 14), hex(0x263238));
        fill(cr, Outline{Circle(82, 66, 6), Circle(82, 86, 6)}, hex(0x546E7A));
        // The cord runs from the edge of the ring to the tag. The tag is painted next and hides
        // the cord's lower end.
        stroke(cr, Line(40, 54, 30, 80), hex(0x9E9E9E), 1.5);
        fill(cr, RoundRect(14, 78, 34, 24, 4), hex(0xFFB135));
        fill(cr, Circle(20, 84, 2.5), WHITE);
    });
    m.add("navigation", [](cairo_t* cr) {
        fill(cr, RoundRect(12, 14, 136, 92, 10), hex(0x263238));
        // The save is needed because a cairo clip can only shrink; the restore at the end is what
        // lifts it again.
        cairo_save(cr);
        // cairo_clip uses whatever path is current, so leftovers are cleared before the screen
        // shape is added. The clip then cuts the map and the wide route line at the rounded
        // corners.
        cairo_new_path(cr);
        roundRect(cr, 18, 20, 124, 80, 5);
        cairo_clip(cr);
        fill(cr, Rect(18, 20, 124, 80), hex(0xDDEED3));
        fill(cr,
             Outline{MoveTo(100, 20), CurveTo(90, 50, 120, 70, 100, 100), LineTo(142, 100), LineTo(142, 20),
                     Close()},
             hex(0x81D4FA));
        // The route starts and ends on the clip's bottom and top edges, 100 and 20, so the road
        // seems to continue off the screen.
        stroke(cr, Outline{MoveTo(40, 100), CurveTo(60, 70, 80, 60, 92, 20)}, hex(0x1E88E5), 6);
        fill(cr, Polygon{56, 80, 64, 66, 72, 80, 64, 76}, hex(0xE53935));
        cairo_restore(cr);
    });
    m.add("small_car", [](cairo_t* cr) {
        fill(cr, Rect(0, 96, 160, 24), hex(0xB0BEC5));
        for (int i = 0; i < 4; ++i) {
            fill(cr, Rect(8 + i * 44, 108, 24, 3), WHITE);
        }
        cairo_save(cr);
        // Shifting before scaling keeps the 14 and 10 in picture units. A point (80, 60) of the
        // car lands at (14 + 68, 10 + 51) = (82, 61). In the other order the shift would shrink
        // too.
        cairo_translate(cr, 14, 10);
        cairo_scale(cr, 0.85, 0.85);
        car(cr);
        cairo_restore(cr);
    });
    m.add("ocean_room", [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0xFFF8E1));
        // The scene is told the window's size again, so the 128 and 72 must be changed in both
        // places.
        windowView(cr, 16, 10, 128, 72, [cr] { seaView(128, 72, cr); });
        fill(cr, RoundRect(30, 90, 100, 24, 6), WHITE);
        fill(cr, RoundRect(30, 86, 30, 12, 5), hex(0x80DEEA));
    });
    m.add("pool", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xCFD8DC));
        fill(cr, RoundRect(14, 74, 132, 38, 8), hex(0x4FC3F7));
        stroke(cr, RoundRect(14, 74, 132, 38, 8), WHITE, 4);
        for (double x : {24.0, 136.0}) {
            stroke(cr, Outline{MoveTo(x, 74), CurveTo(x, 50, x + 10, 30, x + 18, 20)}, hex(0x8D6E63), 3);
            for (int k = 0; k < 4; ++k) {
                fill(cr, Ellipse(x + 24 + k * 3, 18 + k * 4, 10, 3), hex(0x43A047));
            }
        }
        fill(cr, RoundRect(56, 40, 48, 22, 4), hex(0xE53935));
        // The post starts at the sign's bottom edge, 40 + 22 = 62, and ends 2 units below the
        // pool's top edge.
        stroke(cr, Line(80, 62, 80, 76), hex(0x616161), 3);
        crossMark(cr, 80, 51, 18, WHITE, 3.5);
    });
    m.add("room_card", [](cairo_t* cr) {
        // The card must come first, because the number is written onto it at a fixed spot. If
        // roomKey changes its layout, this text has to move with it.
        roomKey(cr);
        text(cr, "702", 92, 62, label(13, WHITE));
    });
    m.add("spa", [](cairo_t* cr) {
        fill(cr, Rect(0, 0, 160, 120), hex(0xF3E5D0));
        fill(cr, Ellipse(70, 86, 60, 18), hex(0x80DEEA));
        steam(cr, 50, 60);
        // Towels are stacked upwards at y 84, 74 and 64. The step equals their height of 10, so
        // they touch, and the odd index makes the middle one white.
        for (int i = 0; i < 3; ++i) {
            fill(cr, RoundRect(124, 84 - i * 10, 30, 10, 4), i % 2 ? hex(0xFFFFFF) : hex(0xB2DFDB));
        }
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(30 + i * 50, 16, 6), hex(0xFFE082, 0.8));
        }
    });
    m.add("thanks_card", [](cairo_t* cr) {
        paperCard(cr, 20, 14, 120, 92, hex(0xFFF3E0));
        // The triangle's corners at y 46 meet the circles' outer edges: the left circle reaches 72
        // - 9.2 = 62.8 there, and the corner is at 63. Moving one part alone would put a step in
        // the heart's outline.
        fill(cr, Outline{Circle(72, 42, 10), Circle(88, 42, 10), Polygon{63, 46, 97, 46, 80, 64}},
             hex(0xE53935));
        text(cr, "고마워요", 80, 84, label(16, hex(0x6D4C41)));
    });
    m.add("black_pork", [](cairo_t* cr) {
        fill(cr, Circle(72, 62, 50), hex(0x424242));
        for (int i = -3; i <= 3; ++i) {
            stroke(cr, Line(72 + i * 12, 16, 72 + i * 12, 108), hex(0x616161), 2);
        }
        // The remainder picks the column and the integer quotient the row, so i = 3 gives (74,
        // 66). The dark strip repeats the same expressions to stay on the top edge of its piece.
        for (int i = 0; i < 4; ++i) {
            fill(cr, RoundRect(44 + (i % 2) * 30, 40 + (i / 2) * 26, 26, 16, 4), hex(0xC07A5A));
            fill(cr, RoundRect(44 + (i % 2) * 30, 40 + (i / 2) * 26, 26, 4, 2), hex(0x3E2723));
        }
        fill(cr, Outline{Circle(140, 30, 14), Circle(140, 90, 14)}, WHITE);
        fill(cr, Circle(140, 30, 9), hex(0x81C784));
        fill(cr, Circle(140, 90, 9), hex(0xE57373));
    });
    m.add("coffee", [](cairo_t* cr) {
        fill(cr, Polygon{20, 80, 140, 80, 132, 112, 28, 112}, hex(0xC8A165));
        for (double x : {56.0, 104.0}) {
            fill(cr, Polygon{x - 18, 30, x + 18, 30, x + 14, 96, x - 14, 96}, WHITE);
            // The lid is wider than the cup, 42 against 36, and overlaps its top by 2 units.
            fill(cr, RoundRect(x - 21, 22, 42, 10, 4), hex(0x5D4037));
            fill(cr, Rect(x - 16, 52, 32, 18), hex(0x8D6E63));
        }
    });
    m.add("olle_sign", [](cairo_t* cr) {
        stroke(cr, Outline{MoveTo(10, 30), CurveTo(50, 20, 90, 30, 120, 20)}, hex(0x6D4C41), 6);
        stroke(cr, Outline{MoveTo(60, 26), CurveTo(56, 50, 66, 70, 58, 92)}, hex(0x1E88E5), 6);
        stroke(cr, Outline{MoveTo(70, 26), CurveTo(74, 50, 66, 70, 76, 94)}, hex(0xFF8F00), 6);
        fill(cr, Rect(118, 60, 8, 56), hex(0x8D6E63));
        fill(cr, Polygon{100, 56, 140, 56, 152, 66, 140, 76, 100, 76}, hex(0x1E88E5));
    });
    m.add("parcel_box", [](cairo_t* cr) {
        fill(cr, Polygon{20, 44, 140, 44, 132, 110, 28, 110}, hex(0xC8A165));
        fill(cr, Polygon{20, 44, 140, 44, 150, 30, 10, 30}, hex(0xD9B987));
        // The tape starts at y 30, not at the front's 44, so it crosses the lid as well as the
        // front.
        fill(cr, Rect(72, 30, 16, 80), hex(0xE6D3A8));
        paperCard(cr, 96, 70, 34, 26, WHITE);
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(40 + i * 14, 26, 8), hex(0xFF9A1F));
        }
    });
    m.add("scissors", [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 80, 60);
        // Everything is laid out around the pivot at the origin, so the turn of about 29 degrees
        // anticlockwise keeps the pivot at (80, 60).
        cairo_rotate(cr, -0.5);
        fill(cr, Outline{Polygon{-4, -6, 50, -2, -4, 4}, Polygon{-4, 6, 46, 8, -4, -2}}, hex(0xB0BEC5));
        // The sign mirrors the handles above and below the pivot line. The white ellipses only
        // imitate holes: they paint over the red and do not cut through it.
        for (int side : {-1, 1}) {
            fill(cr, Ellipse(-30, side * 14, 16, 10), hex(0xE53935));
            fill(cr, Ellipse(-30, side * 14, 8, 4), WHITE);
        }
        fill(cr, Circle(0, 0, 4), INK);
        cairo_restore(cr);
    });
    m.add("tangerine", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 70, 44, 38), hex(0xFF9A1F));
        fill(cr, Ellipse(66, 58, 12, 8), hex(0xFFC06B));
        fill(cr, Rect(78, 24, 4, 12), hex(0x6D4C41));
        fill(cr, Ellipse(64, 26, 16, 7), hex(0x4E9F3D));
        fill(cr, Ellipse(98, 24, 16, 7), hex(0x3E8B30));
    });
    m.add("baengnokdam", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        // Three nested ellipses, largest first, form the mountain, the crater and the lake. The
        // outer one is 180 wide and runs off both sides.
        fill(cr, Ellipse(80, 90, 90, 40), hex(0x8D7B68));
        fill(cr, Ellipse(80, 84, 56, 18), hex(0x6D8F5A));
        fill(cr, Ellipse(80, 86, 36, 10), hex(0x4FB3E8));
        fill(cr, Rect(0, 104, 160, 16), hex(0x9E8B76));
    });
    m.add("hallasan", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        hallasan(cr, 80, 112, 170, 70);
        // Grass goes on last so that it hides the foot of the mountain.
        fill(cr, Rect(0, 110, 160, 10), hex(palette::GRASS));
    });
    m.add("hiking_boots", [](cairo_t* cr) {
        shoe(cr, 14, 100, hex(0x8D6E63), hex(0x3E2723));
        shoe(cr, 86, 100, hex(0x795548), hex(0x3E2723));
        // Laces for both shoes share one path, 6 to 18 units right of each shoe's x: 14 + 6 = 20
        // and 86 + 6 = 92. They do not follow if a shoe moves.
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(20, 76 + i * 7), LineTo(32, 76 + i * 7), MoveTo(92, 76 + i * 7),
                           LineTo(104, 76 + i * 7)},
                   hex(0xFFB135), 2);
        }
    });
    m.add("sneakers", [](cairo_t* cr) {
        shoe(cr, 14, 100, WHITE, hex(0xBDBDBD));
        shoe(cr, 86, 100, WHITE, hex(0xBDBDBD));
        // The stripes are what sets these apart from the boots besides colour, since both pictures
        // use the same shoe outline.
        stroke(cr, Outline{MoveTo(14, 78), LineTo(40, 92), MoveTo(86, 78), LineTo(112, 92)}, hex(0x42A5F5),
               3);
    });
    m.add("jacket", [](cairo_t* cr) {
        Rgba c = hex(0x26A69A);
        // One outline goes round the body and both sleeves. Its points mirror about x = 80, for
        // example 60 with 100 and 44 with 116, so moving a point needs the same move on the other
        // side.
        fill(cr, Polygon{60,  20,  30,  34, 20,  96, 36,  98, 44,  60, 44,  110,
                         116, 110, 116, 60, 124, 98, 140, 96, 130, 34, 100, 20},
             c);
        fill(cr,
             Outline{MoveTo(58, 22), CurveTo(60, 0, 100, 0, 102, 22), CurveTo(90, 30, 70, 30, 58, 22),
                     Close()},
             shade(c, -0.15));
        stroke(cr, Line(80, 28, 80, 110), hex(0xE0F2F1), 2.5);
    });
    m.add("water_bottle", [](cairo_t* cr) {
        fill(cr, RoundRect(58, 26, 44, 86, 12), hex(0xE1F5FE, 0.9));
        // The water shares the bottle's bottom, 70 + 42 = 26 + 86 = 112. The outline is stroked
        // afterwards so it stays visible over the water.
        fill(cr, RoundRect(58, 70, 44, 42, 12), hex(0x4FC3F7));
        stroke(cr, RoundRect(58, 26, 44, 86, 12), hex(0x81D4FA), 2);
        fill(cr, RoundRect(66, 12, 28, 16, 4), hex(0x1E88E5));
    });
    m.add("alarm_clock", [](cairo_t* cr) {
        // The bells are drawn before the clock body, which covers their inner edges by about 3
        // units and makes them look attached.
        for (int side : {-1, 1}) {
            fill(cr, Circle(80 + side * 28, 24, 12), hex(0xE53935));
            stroke(cr,
                   Outline{MoveTo(80 + side * 46, 20), LineTo(80 + side * 54, 14), MoveTo(80 + side * 48, 32),
                           LineTo(80 + side * 58, 32)},
                   hex(0xFFB135), 3);
        }
        fill(cr, Circle(80, 64, 40), hex(0xE53935));
        fill(cr, Circle(80, 64, 32), WHITE);
        // Four o'clock.
        stroke(cr, Line(80, 64, 80, 40), INK, 3.5);
        // Twelve o'clock is -pi / 2 and an hour is pi / 6, so four hours give 30 degrees below the
        // horizontal. The hand's tip lands at about (95.6, 73). It is shorter and thicker than the
        // minute hand, which points straight up.
        double a = -M_PI / 2 + 4 * M_PI / 6;
        stroke(cr, Line(80, 64, 80 + std::cos(a) * 18, 64 + std::sin(a) * 18), INK, 4.5);
        stroke(cr, Outline{MoveTo(56, 104), LineTo(62, 96), MoveTo(104, 104), LineTo(98, 96)}, INK, 4);
    });
    m.add("clouds", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xFFCCBC));
        sea(cr, 160, 84, 36);
        fill(cr, Cloud(0, 30, 90, 40), hex(0x78909C));
        fill(cr, Cloud(70, 40, 100, 40), hex(0x607D8B));
    });
    m.add("seongsan", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 86, 34);
        // The foot at 92 lies below the horizon at 86, so the hill rises out of the water instead
        // of floating behind it.
        seongsanPeak(cr, 20, 92, 124, 60);
    });
    m.add("sunrise", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xFF8A65), hex(0xFFE0B2));
        // The sun's centre is exactly on the horizon at 76, so the sea painted next hides its
        // lower half.
        sun(cr, 80, 76, 22);
        sea(cr, 160, 76, 44);
        fill(cr, Outline{MoveTo(0, 120), LineTo(0, 92), CurveTo(40, 100, 60, 110, 80, 120), Close()},
             hex(0x4E6E44));
    });
    // Lesson 4 already has a picture under "ferry"; the suffix keeps the two keys different.
    m.add("ferry#5", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 80, 40);
        fill(cr, Rect(0, 70, 40, 50), hex(0x8D6E63));
        ship(cr, 100, 86, 70, WHITE);
        for (int i = 0; i < 4; ++i) {
            fill(cr, Circle(60 + i * 20, 92, 5), WHITE);
        }
    });
    m.add("hat", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        cairo_save(cr);
        cairo_translate(cr, 96, 50);
        // The hat is drawn upright around the origin and tilted about 23 degrees anticlockwise.
        // The restore comes before the wind lines so they are not tilted too.
        cairo_rotate(cr, -0.4);
        fill(cr, Ellipse(0, 8, 44, 12), hex(0xE6C77A));
        fill(cr, Outline{MoveTo(-22, 6), CurveTo(-20, -22, 20, -22, 22, 6), Close()}, hex(0xF0D58E));
        fill(cr, Rect(-22, 0, 44, 6), hex(0xE53935));
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(10, 40 + i * 18), CurveTo(30, 30 + i * 18, 50, 50 + i * 18, 66, 40 + i * 18)},
                hex(0xFFFFFF, 0.9), 3);
        }
    });
    m.add("seopjikoji", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 70, 50);
        fill(cr,
             Outline{MoveTo(30, 120), LineTo(50, 70), CurveTo(80, 56, 130, 60, 150, 74), LineTo(160, 120),
                     Close()},
             hex(0x6D6259));
        // The grass follows the cliff's top curve with nearly the same points, then returns along
        // a lower curve, leaving a green band over the rock.
        fill(cr,
             Outline{MoveTo(50, 72), CurveTo(80, 56, 130, 60, 150, 76), CurveTo(120, 70, 80, 70, 50, 80),
                     Close()},
             hex(0x6DB34A));
        lighthouse(cr, 112, 66, 42);
    });
    m.add("wind", [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            stroke(cr,
                   Outline{MoveTo(10, 30 + i * 30),
                           CurveTo(60, 20 + i * 30, 100, 40 + i * 30, 130, 28 + i * 30),
                           ArcNegative(130, 18 + i * 30, 10, M_PI / 2, -M_PI / 2)},
                   hex(0x90CAF9), 5);
        }
        for (int i = 0; i < 3; ++i) {
            fill(cr, Ellipse(40 + i * 40, 24 + i * 34, 8, 4), hex(0x66BB6A));
        }
    });
    m.add("windy_tree", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x90A4AE), hex(0xCFD8DC));
        fill(cr, Rect(0, 106, 160, 14), hex(palette::SAND));
        stroke(cr, Outline{MoveTo(60, 108), CurveTo(62, 70, 80, 40, 110, 26)}, hex(0x8D6E63), 6);
        // The branches start together at the trunk's tip and fan out to the right, ending at y 30
        // to 70. None goes left, which makes the tree look bent by the wind.
        for (int k = 0; k < 5; ++k) {
            stroke(cr, Outline{MoveTo(110, 26), CurveTo(124, 20 + k * 6, 140, 24 + k * 8, 152, 30 + k * 10)},
                   hex(0x43A047), 5);
        }
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(4, 30 + i * 24), CurveTo(20, 24 + i * 24, 34, 36 + i * 24, 50, 30 + i * 24)},
                hex(0xFFFFFF, 0.9), 3);
        }
    });
    m.add("card_reader", [](cairo_t* cr) {
        fill(cr, RoundRect(44, 14, 72, 96, 12), hex(0x37474F));
        fill(cr, RoundRect(52, 22, 56, 34, 4), hex(0xE0F7FA));
        crossMark(cr, 80, 39, 26, hex(0xE53935), 5);
        // Nine keys in three columns and rows: i = 5 gives column 2, row 1, at (90, 76).
        for (int i = 0; i < 9; ++i) {
            fill(cr, RoundRect(54 + (i % 3) * 18, 62 + (i / 3) * 14, 14, 10, 3), hex(0x90A4AE));
        }
    });
    m.add("dol_hareubang", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        fill(cr, Rect(0, 108, 160, 12), hex(palette::GRASS));
        dolHareubang(cr, 80, 112, 100);
    });
    m.add("key_ring", [](cairo_t* cr) {
        stroke(cr, Circle(60, 22, 14), hex(0xB0BEC5), 4);
        // The link starts at the ring's lowest point, 22 + 14 = 36, and leads down to the figure.
        stroke(cr, Line(60, 36, 60, 46), hex(0xB0BEC5), 3);
        dolHareubang(cr, 60, 112, 64);
        stroke(cr, Line(70, 30, 106, 54), hex(0x9E9E9E), 1.5);
        paperCard(cr, 96, 50, 46, 28, hex(0xFFF59D));
    });
    m.add("mug", [](cairo_t* cr) {
        // The handle is the right half of a circle whose centre is 2 units inside the mug's edge
        // at 116. Drawing it before the body hides its ends. The thin grey arc on the same path
        // marks its middle.
        stroke(cr, Arc(114, 64, 18, -M_PI / 2, M_PI / 2), WHITE, 8);
        stroke(cr, Arc(114, 64, 18, -M_PI / 2, M_PI / 2), hex(0xE0E0E0), 1.5);
        fill(cr, RoundRect(40, 30, 76, 80, 10), WHITE);
        stroke(cr, RoundRect(40, 30, 76, 80, 10), hex(0xE0E0E0), 1.5);
        // The middle fruit sits 10 units lower. Its leaf uses the same i % 2 term so that it stays
        // attached.
        for (int i = 0; i < 3; ++i) {
            fill(cr, Circle(58 + i * 20, 66 + (i % 2) * 10, 8), hex(0xFF9A1F));
            fill(cr, Ellipse(62 + i * 20, 57 + (i % 2) * 10, 5, 2.5), hex(0x43A047));
        }
    });
    m.add("tangerine_chocolate", [](cairo_t* cr) {
        paperCard(cr, 20, 30, 120, 76, hex(0xFF9A1F));
        fill(cr, RoundRect(30, 40, 100, 56, 6), hex(0xFFB74D));
        fill(cr, Circle(56, 68, 16), hex(0xFF8F00));
        fill(cr, Ellipse(60, 52, 8, 4), hex(0x43A047));
        for (int i = 0; i < 4; ++i) {
            fill(cr, RoundRect(84 + (i % 2) * 20, 52 + (i / 2) * 20, 16, 16, 4), hex(0x5D4037));
        }
    });
    m.add("photo_album", [](cairo_t* cr) {
        fill(cr, RoundRect(6, 16, 148, 92, 8), hex(0x8D6E63));
        // Pages span 12 to 76 and 84 to 148; the 8 units between them show the cover as a spine.
        for (int side = 0; side < 2; ++side) {
            double x0 = 12 + side * 72;
            fill(cr, Rect(x0, 22, 64, 80), hex(0xFFF8E1));
        }
        // Photos are small scenes drawn from 0, 0, with the window's width and height repeated
        // inside. Resizing a photo means changing both sets of numbers.
        windowView(cr, 18, 30, 50, 34, [cr] { seaView(50, 34, cr); });
        windowView(cr, 92, 30, 50, 34, [cr] {
            sky(cr, 50, 34, hex(0x73ACFF), hex(0xCFE6FF));
            hallasan(cr, 25, 34, 50, 22);
        });
        windowView(cr, 30, 70, 40, 26, [cr] {
            sky(cr, 40, 26, hex(0xFF8A65), hex(0xFFE0B2));
            sun(cr, 20, 20, 7);
        });
        windowView(cr, 96, 70, 44, 26, [cr] {
            sky(cr, 44, 26, hex(0x73ACFF), hex(0xCFE6FF));
            tangerineTree(cr, 22, 28, 24);
        });
    });
    m.add("sunset_beach", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xF48FB1), hex(0xFFCCBC));
        sun(cr, 110, 66, 14);
        sea(cr, 160, 66, 30);
        // The sand starts at 94 while the sea runs to 96. The overlap hides the seam, and 94 + 26
        // reaches the bottom edge.
        beach(cr, 160, 94, 26);
        for (int i = 0; i < 5; ++i) {
            fill(cr, Ellipse(16 + i * 30, 104 + (i % 2) * 6, 12, 7), hex(0x37383C));
        }
    });
    return m;
}

} // namespace art
