// Lesson 4 (부산): the pictures its chapters name, each drawn into 160 x 120 units.
#include "art/generator/pictures/content/ContentKit.h"

#include <cmath>

namespace art {

namespace {

// Paints a w by h scene from its own origin: sky, then a far ridge set at 0.5 h, then a nearer one
// at 0.75 h. For h = 92 those are 46 and 69. Swapping the two hills calls would let the far ridge
// cover the near one. The context comes last in the argument list, as in seaView.
void hillView(double w, double h, cairo_t* cr) {
    sky(cr, w, h, hex(0x73ACFF), hex(0xCFE6FF));
    hills(cr, w, h * 0.5, h * 0.15, h, hex(0x86B7A0), 5);
    hills(cr, w, h * 0.75, h * 0.1, h, hex(palette::GRASS), 6);
}

// The point (cx, cy) is the centre of the body, not of the whole fish. The body reaches 0.42 len
// to the left and the tail 0.55 len to the right, so a fish covers about 0.97 len. The tail starts
// at 0.36 len, inside the body, which keeps the two joined.
void fishShape(cairo_t* cr, double cx, double cy, double len, Rgba c) {
    fill(cr,
         Outline{Ellipse(cx, cy, len * 0.42, len * 0.16),
                 Polygon{cx + len * 0.36, cy, cx + len * 0.55, cy - len * 0.14, cx + len * 0.55,
                         cy + len * 0.14}},
         c);
    fill(cr, Ellipse(cx, cy + len * 0.05, len * 0.36, len * 0.07), shade(c, 0.35));
    // Three slanted marks on the upper body, 0.1 len apart. Their positions scale with len but the
    // 1.5 width does not, so the marks look heavier on a short fish.
    for (int i = 0; i < 3; ++i) {
        stroke(cr,
               Line(cx - len * 0.05 + i * len * 0.1, cy - len * 0.14, cx + i * len * 0.1, cy - len * 0.05),
               shade(c, -0.3), 1.5);
    }
    // The eye sits on the side away from the tail, so the fish faces left.
    fill(cr, Circle(cx - len * 0.3, cy - len * 0.03, len * 0.03), hex(0x212121));
}

// The tail starts 2 units inside the bubble so no seam shows, and its tip hangs 10 units below y +
// h; leave that room under the box. The text size follows the height alone: h = 36 gives 13.68.
// Longer words need a larger w, since nothing here shrinks them to fit.
void speechBubbleWith(cairo_t* cr, double x, double y, double w, double h, const std::string& words, Rgba c) {
    fill(cr,
         Outline{RoundRect(x, y, w, h, h / 2.5),
                 Polygon{x + w * 0.2, y + h - 2, x + w * 0.32, y + h - 2, x + w * 0.14, y + h + 10}},
         c);
    text(cr, words, x + w / 2, y + h / 2, label(h * 0.38));
}

// Top and height are fixed at 14 and 92; callers choose the left edge and width. The scene
// receives a size but no offset because it draws in the window's own coordinates, so the 92 passed
// to it must match the window height.
void hotelWindow(cairo_t* cr, double x, double w, bool seaSide) {
    windowView(cr, x, 14, w, 92, [cr, w, seaSide] {
        if (seaSide) {
            seaView(w, 92, cr);
        } else {
            hillView(w, 92, cr);
        }
    });
}

void ferryShip(cairo_t* cr, double cx, double waterY, double size) {
    fill(cr,
         Polygon{cx - size * 0.55, waterY - size * 0.18, cx + size * 0.6, waterY - size * 0.18,
                 cx + size * 0.45, waterY + size * 0.06, cx - size * 0.45, waterY + size * 0.06},
         WHITE);
    fill(cr, Rect(cx - size * 0.5, waterY - size * 0.06, size * 1.05, size * 0.05), hex(0x1565C0));
    fill(cr, RoundRect(cx - size * 0.35, waterY - size * 0.4, size * 0.6, size * 0.22, 3), WHITE);
    fill(cr, RoundRect(cx - size * 0.2, waterY - size * 0.55, size * 0.34, size * 0.16, 3), WHITE);
    // Portholes run from -0.28 to 0.16 size around cx. The cabin wall ends at 0.25, so a sixth
    // one, at 0.27, would fall outside it.
    for (int i = 0; i < 5; ++i) {
        fill(cr, Circle(cx - size * 0.28 + i * size * 0.11, waterY - size * 0.3, size * 0.025),
             hex(0x1565C0));
    }
    // The funnel's foot reaches 0.01 size into the upper deck, which avoids a gap between them.
    fill(cr, Rect(cx + size * 0.02, waterY - size * 0.7, size * 0.08, size * 0.16), hex(0xE53935));
}

// Centres the cloth on (cx, cy), s wide and 0.6 s high. The fringe adds 0.12 s at the bottom only,
// so the drawing reaches 0.42 s below the centre but 0.3 s above it.
void scarf(cairo_t* cr, double cx, double cy, double s, Rgba c) {
    fill(cr, RoundRect(cx - s * 0.5, cy - s * 0.3, s, s * 0.6, s * 0.12), c);
    for (int i = 0; i < 4; ++i) {
        stroke(cr, Line(cx - s * 0.5, cy - s * 0.2 + i * s * 0.13, cx + s * 0.5, cy - s * 0.2 + i * s * 0.13),
               shade(c, -0.12), s * 0.03);
    }
    // Six threads at a step of 0.16 s run from -0.4 s to 0.4 s, which keeps the fringe symmetric.
    // Changing the count means changing the step too.
    for (int i = 0; i < 6; ++i) {
        stroke(cr,
               Line(cx - s * 0.4 + i * s * 0.16, cy + s * 0.3, cx - s * 0.4 + i * s * 0.16, cy + s * 0.42), c,
               s * 0.04);
    }
}

} // namespace

// Builds the lesson's table by pairing a picture key with a function that needs nothing but a
// cairo context. Inside a function, shapes are painted back to front, so the order of calls
// decides what hides what. Positions are plain numbers in the shared picture units, and related
// shapes often repeat the same numbers; move them together.
LessonDrawings lesson4Pictures() {
    LessonDrawings m{"content/Lesson4.cpp", {}};
    m.add("fishcake", [](cairo_t* cr) {
        fill(cr, RoundRect(14, 70, 132, 44, 10), hex(0x90A4AE));
        fill(cr, RoundRect(18, 70, 124, 14, 6), hex(0xFFE0B2));
        // Skewers stand at x = 36, 66, 96 and 126. They end at y 82, within the broth band of 70
        // to 84, so they seem to stand in the pot.
        for (int i = 0; i < 4; ++i) {
            double x = 36 + i * 30;
            skewer(cr, x, 20, x + 4, 82);
            // The k % 2 term shifts the middle piece 4 units right for a zigzag. Pieces are 10
            // high at a step of 12, leaving 2 units of skewer visible between them.
            for (int k = 0; k < 3; ++k) {
                fill(cr, RoundRect(x - 9 + (k % 2) * 4, 34 + k * 12, 18, 10, 5), hex(0xE0A75E));
            }
        }
        // Control points 6 units left and then 6 right of the start bend each wisp into an S. The
        // wisps end at y -2, so they run off the top edge.
        for (int i = 0; i < 3; ++i) {
            stroke(
                cr,
                Outline{MoveTo(30 + i * 40, 18), CurveTo(24 + i * 40, 10, 36 + i * 40, 6, 30 + i * 40, -2)},
                hex(0xFFFFFF, 0.7), 3);
        }
    });
    m.add("subway_train", [](cairo_t* cr) {
        // A subway car at the platform, doors open: teal stripe, light grey body.
        fill(cr, Rect(0, 100, 160, 20), hex(0xB9B2A6));
        fill(cr, RoundRect(8, 22, 144, 78, 14), hex(0xECEFF1));
        fill(cr, Rect(8, 70, 144, 8), hex(0x00A8B3));
        // Windows start at x = 20, 64 and 108. The middle one spans 64 to 96 and is later covered
        // from 68 to 92 by the doorway, leaving a dark 4-unit strip on either side. The doorway
        // must therefore come after this loop and after the teal stripe.
        for (int i = 0; i < 3; ++i) {
            const double x = 20 + i * 44;
            fill(cr, RoundRect(x, 34, 32, 26, 5), hex(0x37474F));
        }
        // The open doorway in the middle.
        fill(cr, Rect(68, 34, 24, 66), hex(0xFFF3C4));
        fill(cr, Rect(0, 112, 160, 8), hex(0xFFD54F));
    });
    m.add("subway_card", [](cairo_t* cr) {
        paperCard(cr, 20, 20, 120, 78, hex(0x1E88E5));
        stroke(cr, Outline{MoveTo(20, 76), CurveTo(50, 60, 80, 92, 140, 66)}, hex(0x90CAF9), 6);
        fill(cr, RoundRect(32, 34, 22, 16, 3), hex(0xFFD54F));
    });
    m.add("train", [](cairo_t* cr) {
        fill(cr, Rect(0, 96, 160, 24), hex(0xB0BEC5));
        fill(cr,
             Outline{MoveTo(10, 92), LineTo(110, 92), CurveTo(150, 92, 156, 70, 140, 56), LineTo(10, 40),
                     Close()},
             WHITE);
        fill(cr,
             Outline{MoveTo(106, 52), LineTo(138, 56), CurveTo(146, 62, 146, 70, 140, 72), LineTo(106, 70),
                     Close()},
             hex(0x37474F));
        fill(cr, Rect(10, 76, 130, 6), hex(0x0D47A1));
        // The last window ends at x = 100, short of the front glass at 106. The roof slopes down
        // to about y 51 there, so a window top of 52 still fits under it.
        for (int i = 0; i < 4; ++i) {
            fill(cr, RoundRect(18 + i * 22, 52, 16, 12, 3), hex(0x90CAF9));
        }
    });
    m.add("mountain_view", [](cairo_t* cr) { hotelWindow(cr, 20, 120, false); });
    m.add("sea_view", [](cairo_t* cr) { hotelWindow(cr, 20, 120, true); });
    // Two 68-wide windows with 8 units at both sides and between them fill the width: 8 + 68 + 8 +
    // 68 + 8 = 160.
    m.add("sea_mountain_room", [](cairo_t* cr) {
        hotelWindow(cr, 8, 68, true);
        hotelWindow(cr, 84, 68, false);
    });
    m.add("clams", [](cairo_t* cr) {
        fill(cr, RoundRect(10, 60, 140, 50, 10), hex(0x37474F));
        for (int i = 0; i < 7; ++i) {
            stroke(cr, Line(18 + i * 20, 60, 18 + i * 20, 110), hex(0x607D8B), 2);
        }
        // In cairo's y-down space the angles from pi to 2 pi trace the upper half of a circle, so
        // the shells open downwards. The flat ellipse then covers the straight closing edge.
        for (int i = 0; i < 4; ++i) {
            double x = 36 + i * 30;
            fill(cr, Outline{Arc(x, 66, 14, M_PI, 2 * M_PI), Close()}, hex(0xD7CCC8));
            fill(cr, Ellipse(x, 66, 12, 4), hex(0xFFAB91));
        }
        fill(cr, Ellipse(80, 112, 60, 6), hex(0xFF7043, 0.6));
    });
    // roomKey already has the signature that add expects, so it is passed without a lambda. The
    // room_card picture of Lesson 5 draws on top of the same function.
    m.add("room_key", roomKey);
    m.add("fish_market", [](cairo_t* cr) {
        marketStall(cr, 10, 116, 140, 100, hex(0x00A5DE), 4);
        fill(cr, RoundRect(14, 70, 132, 26, 5), hex(0xE1F5FE));
        // A fish of len 30 covers about 29 units, so the step of 32 leaves roughly 3 between
        // neighbours.
        for (int i = 0; i < 4; ++i) {
            fishShape(cr, 34 + i * 32, 82, 30, hex(0x78909C));
        }
    });
    m.add("grilled_fish", [](cairo_t* cr) {
        fill(cr, Ellipse(70, 70, 62, 30), WHITE);
        fishShape(cr, 70, 68, 100, hex(0xA1887F));
        // Slanted grill marks lie within the body's height of 52 to 84 and must follow the fish,
        // which would otherwise hide them.
        for (int i = 0; i < 3; ++i) {
            stroke(cr, Line(48 + i * 18, 58, 40 + i * 18, 78), hex(0x5D4037), 2.5);
        }
        fill(cr, Circle(138, 90, 18), WHITE);
        fill(cr, Circle(138, 86, 13), hex(0xFAFAFA));
        fill(cr, Circle(138, 34, 13), WHITE);
        fill(cr, Circle(138, 34, 8), hex(0xE57373));
    });
    m.add("mackerel", [](cairo_t* cr) {
        fishShape(cr, 76, 64, 120, hex(0x4F7FA8));
        for (int i = 0; i < 5; ++i) {
            stroke(
                cr,
                Outline{MoveTo(44 + i * 14, 52), CurveTo(48 + i * 14, 56, 44 + i * 14, 60, 48 + i * 14, 64)},
                hex(0x263F5A), 2);
        }
        // A skin-coloured patch goes on last, over the tail, which spans about x 119 to 142.
        fill(cr, RoundRect(112, 44, 34, 30, 12), hex(palette::SKIN[1]));
    });
    m.add("mackerel_price", [](cairo_t* cr) {
        fill(cr, RoundRect(8, 50, 144, 40, 8), hex(0xE1F5FE));
        // The price card below names three fish for 10,000 won, so the count here and the text
        // must change together. At len 40 a fish covers 38.8 units, so the step of 40 barely
        // separates them.
        for (int i = 0; i < 3; ++i) {
            fishShape(cr, 40 + i * 40, 70, 40, hex(0x4F7FA8));
        }
        paperCard(cr, 30, 92, 100, 24, hex(0xFFF59D));
        text(cr, "3마리 10,000원", 80, 104, label(12));
    });
    m.add("camera", [](cairo_t* cr) {
        // The strap is drawn before the body so that the body, starting at y 40, hides the strap's
        // ends at y 44.
        stroke(cr, Outline{MoveTo(36, 44), CurveTo(40, 4, 120, 4, 124, 44)}, hex(0x5D4037), 3.5);
        fill(cr, RoundRect(26, 40, 108, 64, 12), hex(0x37474F));
        fill(cr, RoundRect(40, 32, 30, 12, 4), hex(0x455A64));
        fill(cr, Circle(80, 72, 24), hex(0x90A4AE));
        fill(cr, Circle(80, 72, 16), hex(0x263238));
        fill(cr, Circle(74, 66, 5), withAlpha(WHITE, 0.6));
        fill(cr, Circle(120, 52, 4), hex(0xFFD54F));
    });
    m.add("taxi", [](cairo_t* cr) {
        Rgba orange = hex(0xFF8F00);
        fill(cr, RoundRect(12, 54, 136, 40, 14), orange);
        fill(cr, Outline{MoveTo(40, 56), CurveTo(48, 28, 112, 28, 120, 56), Close()}, orange);
        // Both panes share one path and colour. The gap from x 78 to 84 is left unpainted, so the
        // orange beneath reads as the door pillar.
        fill(cr,
             Outline{MoveTo(50, 54), CurveTo(56, 36, 78, 36, 78, 36), LineTo(78, 54), Close(), MoveTo(84, 54),
                     LineTo(84, 36), CurveTo(104, 36, 108, 44, 110, 54), Close()},
             hex(0x90CAF9));
        fill(cr, RoundRect(64, 16, 32, 14, 4), WHITE);
        text(cr, "TAXI", 80, 23, label(9, hex(0xFF8F00)));
        for (double x : {42.0, 118.0}) {
            fill(cr, Circle(x, 94, 14), hex(0x263238));
            fill(cr, Circle(x, 94, 6), hex(0xB0BEC5));
        }
    });
    m.add("village", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        // The sea's start and height add up to the picture height, here 96 + 24 = 120; keep that
        // sum when moving a horizon.
        sea(cr, 160, 96, 24);
        hillsideHouses(cr, 0, 16, 160, 80, 17);
    });
    m.add("ferry", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 80, 40);
        // The waterline is 6 units below the horizon at 80, so the hull sits in the water and not
        // on its far edge.
        ferryShip(cr, 80, 86, 120);
    });
    m.add("ferry_leaving", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73ACFF), hex(0xCFE6FF));
        sea(cr, 160, 60, 60);
        // Half the size used in the ferry picture, and off to the right, makes the ship look
        // further away. The pier in the left foreground is painted afterwards.
        ferryShip(cr, 104, 64, 60);
        fill(cr, Polygon{0, 84, 70, 84, 80, 120, 0, 120}, hex(0x8D6E63));
        stroke(cr, Outline{MoveTo(74, 70), CurveTo(90, 74, 110, 72, 136, 68)}, hex(0xFFFFFF, 0.8), 3);
    });
    // The departure time 19:00 and the destination Jeju recur in ferry_ticket and refund_receipt.
    // Change the three together or the pictures contradict one another.
    m.add("ferry_schedule", [](cairo_t* cr) {
        fill(cr, RoundRect(10, 16, 140, 88, 10), hex(0x263238));
        text(cr, "출발", 80, 32, label(13, hex(0x80DEEA)));
        fill(cr, Rect(20, 44, 120, 1.5), hex(0x546E7A));
        text(cr, "제주  19:00", 80, 64, label(18, hex(0xFFB135)));
        text(cr, "1일 1회", 80, 88, label(12, hex(0xB0BEC5)));
    });
    m.add("ferry_ticket", [](cairo_t* cr) { ticket(cr, hex(0x1565C0), "여객선", "부산 → 제주", "19:00"); });
    m.add("flight_booking", [](cairo_t* cr) {
        // A booking app: the one flight left, the day after tomorrow in the morning.
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            fill(cr, Rect(x, y, w, h), hex(0xE3F2FD));
            fill(cr, Rect(x, y, w, 18), hex(0x1E88E5));
            planeIcon(cr, x + w / 2, y + 9, 13, WHITE);
            fill(cr, RoundRect(x + 4, y + 24, w - 8, 30, 4), WHITE);
            text(cr, "김해 → 제주", x + w / 2, y + 34, label(8));
            text(cr, "모레 08:00", x + w / 2, y + 46, label(8, hex(0x1565C0)));
            // The button is measured from the bottom of the screen, so it stays there if the
            // height changes. Its label is at y + h - 18, the middle of a 16-high button starting
            // at y + h - 26.
            fill(cr, RoundRect(x + 8, y + h - 26, w - 16, 16, 8), hex(0xFFB135));
            text(cr, "예약", x + w / 2, y + h - 18, label(8, WHITE));
        });
    });
    m.add("refund_receipt", [](cairo_t* cr) {
        // The ferry ticket's receipt with a red round stamp: refunded.
        receiptPaper(cr);
        text(cr, "부산 → 제주", 80, 26, label(10));
        text(cr, "19:00", 80, 42, label(10));
        // Moving the origin to the stamp's centre before turning makes it tilt in place, about 11
        // degrees anticlockwise. Turning first would swing the centre around the page corner. The
        // restore keeps the tilt from reaching later drawing.
        cairo_save(cr);
        cairo_translate(cr, 80, 74);
        cairo_rotate(cr, -0.2);
        stroke(cr, Circle(0, 0, 22), hex(0xE53935, 0.85), 3);
        text(cr, "환불", 0, 0, label(14, hex(0xE53935, 0.85)));
        cairo_restore(cr);
    });
    m.add("bridge", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x3F4E8C), hex(0xFF9E7A));
        sea(cr, 160, 80, 40);
        // The span from -10 to 170 passes both picture edges, so no bridge end is visible.
        suspensionBridge(cr, -10, 170, 78, 34, hex(0xFFF3C4));
        for (int i = 0; i < 12; ++i) {
            fill(cr, Circle(6 + i * 13.5, 78, 1.6), hex(0xFFE082));
        }
    });
    m.add("cake", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 96, 64, 16), WHITE);
        fill(cr, Polygon{36, 90, 124, 90, 124, 58, 36, 70}, hex(0xFFF3E0));
        fill(cr, Polygon{36, 70, 124, 58, 112, 40}, hex(0xFFFDF7));
        // The filling follows the slice's perspective: its upper edge is at 80 on the left,
        // halfway between 70 and 90, and at 74 on the right, halfway between 58 and 90.
        fill(cr, Polygon{36, 80, 124, 74, 124, 78, 36, 84}, hex(0xF48FB1));
        fill(cr, Circle(100, 44, 10), hex(0xE53935));
        fill(cr, Polygon{96, 34, 104, 34, 100, 40}, hex(0x43A047));
    });
    m.add("drone_show", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x141B3A), hex(0x2B3A67));
        sea(cr, 160, 100, 20);
        suspensionBridge(cr, -10, 170, 98, 20, hex(0x90A4AE));
        // Forty dots, 9 degrees apart, trace the well-known parametric heart. Its y axis points
        // up, hence the minus in 44 - y * 2.6. At i = 0, y is 5 and the dot lands in the notch at
        // (80, 31); at i = 20, y is -17 and it lands on the tip at about (80, 88).
        for (int i = 0; i < 40; ++i) {
            double t = i * 2 * M_PI / 40;
            double x = 16 * std::pow(std::sin(t), 3),
                   y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            fill(cr, Circle(80 + x * 2.6, 44 - y * 2.6, 1.8), hex(0xFF80AB));
        }
    });
    m.add("gift_box", [](cairo_t* cr) { giftBox(cr, 80, 66, 100, hex(0x42A5F5), hex(0xFFD54F)); });
    m.add("phone_message", [](cairo_t* cr) {
        phone(cr, 80, 60, 112, [cr](double x, double y, double w, double h) {
            fill(cr, Rect(x, y, w, h), hex(0xE3F2FD));
            fill(cr, RoundRect(x + 4, y + 8, w * 0.7, 36, 5), WHITE);
            fill(cr, RoundRect(x + 8, y + 12, w * 0.7 - 8, 28, 3), hex(0xE57373));
            fill(cr, RoundRect(x + w * 0.4, y + 54, w * 0.55, 18, 6), hex(0xFFE082));
            // A heart made of two circles and a triangle, centred on the reply bubble: 0.4 w plus
            // half of 0.55 w is about 0.67 w, and 54 + 9 = 63.
            double hx = x + w * 0.67, hy = y + 63;
            fill(cr,
                 Outline{Circle(hx - 3, hy - 2, 3.2), Circle(hx + 3, hy - 2, 3.2),
                         Polygon{hx - 6, hy - 1, hx + 6, hy - 1, hx, hy + 6}},
                 hex(0xE53935));
        });
    });
    m.add("reported_speech", [](cairo_t* cr) {
        // The first bubble holds the direct words, "It's expensive"; the second holds the same
        // statement as reported speech. Its tail ends at y 56, clear of the second bubble's top at
        // 70.
        speechBubbleWith(cr, 6, 10, 70, 36, "비싸요.", WHITE);
        stroke(cr, Outline{MoveTo(62, 62), CurveTo(70, 80, 80, 84, 92, 84)}, hex(palette::ORANGE), 3);
        fill(cr, Polygon{92, 78, 100, 84, 92, 90}, hex(palette::ORANGE));
        speechBubbleWith(cr, 62, 70, 94, 28, "비싸다고 했어요", hex(0xE3F6F8));
    });
    m.add("scarf", [](cairo_t* cr) {
        fill(cr, RoundRect(6, 84, 148, 30, 6), hex(palette::WOOD));
        scarf(cr, 80, 60, 100, hex(0xE57373));
    });
    m.add("scarf_colors", [](cairo_t* cr) {
        Rgba colours[] = {hex(0xE53935), hex(0x9E9E9E), hex(0xD7C4A3)};
        // The loop bound must match the number of colours. At size 44 the scarves span 8 to 52, 58
        // to 102 and 108 to 152, so a fourth needs a new size and step.
        for (int i = 0; i < 3; ++i) {
            scarf(cr, 30 + i * 50, 60, 44, colours[i]);
        }
    });
    m.add("sunset", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0xFF8A65), hex(0xFFE0B2));
        // The sun comes before the sea, which starts at y 80 and hides its lower part.
        sun(cr, 80, 74, 20);
        sea(cr, 160, 80, 40);
        hanokRoof(cr, 40, 54, 80, 22, hex(0x3F4A52));
    });
    m.add("temple", [](cairo_t* cr) {
        sky(cr, 160, 120, hex(0x73CAFF), hex(0xCFE6FF));
        sea(cr, 160, 76, 44);
        fill(cr, Outline{MoveTo(20, 120), CurveTo(40, 66, 130, 60, 150, 120), Close()}, hex(0x8A8178));
        hanok(cr, 86, 74, 80, 50, hex(0x3F6B5E));
    });
    m.add("temple_sign", [](cairo_t* cr) {
        stroke(cr, Outline{MoveTo(50, 80), LineTo(50, 118), MoveTo(110, 80), LineTo(110, 118)}, hex(0x6D4C41),
               6);
        fill(cr, RoundRect(26, 10, 108, 76, 6), hex(0xA1887F));
        fill(cr, RoundRect(32, 16, 96, 64, 4), hex(0xF3E5D0));
        fill(cr, RoundRect(64, 38, 32, 22, 4), INK);
        fill(cr, Circle(80, 49, 7), hex(0xF3E5D0));
        // The MoveTo starts a separate subpath, so no line joins the ring to the slash. The slash
        // reaches 14 units each way from (80, 48), a half length of about 19.8, which meets the
        // ring of radius 20.
        stroke(cr, Outline{Circle(80, 48, 20), MoveTo(66, 34), LineTo(94, 62)}, hex(0xE53935), 4);
    });
    m.add("wish_stone", [](cairo_t* cr) {
        fill(cr, Ellipse(80, 110, 60, 8), hex(0x000000, 0.12));
        // The stone's lowest point, 70 + 40 = 110, rests on the middle of the shadow drawn before
        // it.
        fill(cr, Ellipse(80, 70, 44, 40), hex(0x9E9E9E));
        fill(cr, Ellipse(66, 56, 16, 10), withAlpha(WHITE, 0.45));
        stroke(cr, Outline{MoveTo(112, 50), CurveTo(130, 56, 132, 80, 140, 96)}, hex(0xE53935), 4);
        fill(cr, Polygon{136, 92, 148, 100, 136, 106}, hex(0xE53935));
    });
    return m;
}

} // namespace art
