/*
 * Paints the 640 x 635 background behind a conversation, picked from a fixed table of lessons and
 * chapters. The entry point looks up one table entry and hands it to one of four painters: a
 * furnished room, a taxi's back seat, a subway car or an outdoor scene. They paint back to front
 * with cairo, so the order of calls decides what stays visible. The line at FLOOR_Y ties them
 * together: a plain band below it leaves room for the figures. The room painter also squeezes its
 * furniture vertically, so coordinates there are not final canvas positions.
 */
#include "art/generator/pictures/ChapterScenes.h"

#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

const Rgba WHITE = hex(0xFFFFFF);
// The canvas size promised in the header. The floor band is derived from it: 635 - 430 leaves a
// strip 205 units tall, so a change to H or FLOOR_Y moves the boundary for all painters, while
// most scene coordinates are literals and would stay put.
constexpr double W = 640, H = 635;
constexpr double FLOOR_Y = 430; // everything below stays calm: the figures stand there

// A new value needs work in two places: chapterBackground must route it to a painter, and that
// painter needs a case for it. The switches in indoor and outdoor end in an empty default, so a
// value routed there without its own case gets a bare room or a bare sky and no error.
enum class Setting {
    GuestHouse,
    RiverPark,
    Shop,
    Palace,
    Taxi,
    Subway,
    FoodStall,
    Cafe,
    RentalDesk,
    Temple,
    HotelDesk,
    NightLandmark,
    TicketCounter,
    Tombs,
    SouvenirShop,
    Restaurant,
    Workshop,
    NightMarket,
    PhoneShop,
    FishMarket,
    Market,
    SeaTemple,
    Farm,
    Trail,
    Sunrise,
    SunsetView,
    Station
};

// One table entry. The flags come last and have defaults, so most rows name three values; a row
// that sets drinks must also spell out rainy, because the initialisers are matched by position.
struct Chapter {
    Setting setting;
    Place place;
    // Used as the wall colour by room and as the upper sky colour by taxi and by the daytime
    // branch of outdoor. The night and sunrise or sunset skies and the subway car use fixed
    // colours, so changing the tint of those chapters has no visible effect.
    unsigned wall; // wall or sky tint
    // Read by the shop case of indoor, where it greys the window sky, adds streaks to the glass
    // and places an umbrella stand.
    bool rainy = false;
    bool drinks = false; // the makgeolli house rather than a bibimbap restaurant
};

// Rows are lessons and columns are chapters, both counted from 1 by callers, so position is the
// key: lesson 3, chapter 5 is CHAPTERS[2][4], the restaurant with drinks set. Inserting an entry
// shifts the later chapters of that row. A row with fewer than eight entries still compiles, and
// the gap is zero-filled, which means GuestHouse with tint 0.
const Chapter CHAPTERS[5][8] = {
    {{Setting::GuestHouse, Place::Seoul, 0xF5EBD8},
     {Setting::RiverPark, Place::Seoul, 0x73ACFF},
     {Setting::Shop, Place::Seoul, 0xFCE4EC},
     {Setting::Palace, Place::Seoul, 0x73ACFF},
     {Setting::Taxi, Place::Seoul, 0x73ACFF},
     {Setting::Subway, Place::Seoul, 0xE9EEF1},
     {Setting::FoodStall, Place::Seoul, 0x73ACFF},
     {Setting::Cafe, Place::Seoul, 0xEFE3D3}},
    {{Setting::RentalDesk, Place::Gyeongju, 0xE3F2FD},
     {Setting::Temple, Place::Gyeongju, 0x73ACFF},
     {Setting::HotelDesk, Place::Gyeongju, 0xF5EBD8},
     {Setting::NightLandmark, Place::Gyeongju, 0x2B3A67},
     {Setting::TicketCounter, Place::Gyeongju, 0xE8EAF6},
     {Setting::Tombs, Place::Gyeongju, 0x73ACFF},
     {Setting::SouvenirShop, Place::Gyeongju, 0xFFF3E0},
     {Setting::GuestHouse, Place::Gyeongju, 0xF5EBD8}},
    {{Setting::GuestHouse, Place::Jeonju, 0xF5EBD8},
     {Setting::Shop, Place::Jeonju, 0xE3F2FD, true},
     {Setting::Restaurant, Place::Jeonju, 0xFFF3E0},
     {Setting::Workshop, Place::Jeonju, 0xF3E5D0},
     {Setting::Restaurant, Place::Jeonju, 0xEFE3D3, false, true},
     {Setting::NightMarket, Place::Jeonju, 0x2B3A67},
     {Setting::TicketCounter, Place::Jeonju, 0xE0F2F1},
     {Setting::PhoneShop, Place::Busan, 0xECEFF1}},
    {{Setting::Station, Place::Busan, 0xE3F2FD},
     {Setting::HotelDesk, Place::Busan, 0xE0F7FA},
     {Setting::FishMarket, Place::Busan, 0x73DDFF},
     {Setting::Taxi, Place::Busan, 0x73DDFF},
     {Setting::TicketCounter, Place::Busan, 0xE1F5FE},
     {Setting::Cafe, Place::Busan, 0xEFE3D3},
     {Setting::Market, Place::Busan, 0x73CAFF},
     {Setting::SeaTemple, Place::Busan, 0x73CAFF}},
    {{Setting::RentalDesk, Place::Jeju, 0xE3F2FD},
     {Setting::HotelDesk, Place::Jeju, 0xFFF8E1},
     {Setting::Farm, Place::Jeju, 0x73ACFF},
     {Setting::Trail, Place::Jeju, 0x73ACFF},
     {Setting::Sunrise, Place::Jeju, 0xFFB07C},
     {Setting::Taxi, Place::Jeju, 0x8FB8D8},
     {Setting::Market, Place::Jeju, 0x73ACFF},
     {Setting::SunsetView, Place::Jeju, 0xFF9E7A}},
};

// Paints over whatever already lies below FLOOR_Y, so its place in the call order matters. Things
// drawn before it are cut off cleanly at the floor line; things that should stand on the floor or
// reach into it have to be drawn after it.
void floorBand(cairo_t* cr, Rgba c) {
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, FLOOR_Y, W, H - FLOOR_Y); }, c);
    // A soft contact shadow under the wall line: black at 10 percent at y = 430 fading to nothing
    // at 444, so about 5 percent remains at 437. The gradient's end points repeat the rectangle's
    // own top and bottom.
    fillVertical(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, FLOOR_Y, W, 14); }, hex(0x000000, 0.1), hex(0x000000, 0),
        FLOOR_Y, FLOOR_Y + 14);
}

// A window onto the city: the place scene seen through a frame.
void window(cairo_t* cr, double x, double y, double w, double h, Place place, bool rainy = false,
            bool night = false) {
    // Everything up to the matching restore happens in window coordinates. The save lets the
    // restore drop both the clip and the translation, so the caller's context comes back
    // unchanged.
    cairo_save(cr);
    // cairo_save does not save the current path, so a leftover path would become part of the clip.
    // Starting a new one keeps the clip to the rounded rectangle alone.
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h, 10);
    cairo_clip(cr);
    // The clip is already fixed at this point and does not move with the translation. From here
    // (0, 0) is the window's top left corner, which is why the sky and the scene receive just w
    // and h.
    cairo_translate(cr, x, y);
    if (night) {
        sky(cr, w, h, hex(0x1F2A50), hex(0x4A5A8C));
    } else {
        sky(cr, w, h, hex(rainy ? 0x9EAFC2 : 0x73ACFF), hex(rainy ? 0xC9D3DE : 0xCFE6FF));
    }
    placeScene(cr, place, w, h, h * 0.72, false);
    if (rainy) {
        // The multipliers scatter the streaks without a random source, so the picture is the same
        // on each run. In a 170 x 170 window streak 5 starts at 185 % 170 = 15 and 265 % 170 = 95.
        // The sizes are cut to whole numbers for the remainder, so w and h must be at least 1.
        for (int i = 0; i < 40; ++i) {
            double rx = (i * 37) % static_cast<int>(w), ry = (i * 53) % static_cast<int>(h);
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, rx, ry);
                    // Streaks slant 3 units left over 10 units down. Those that start close to an
                    // edge run out of the window and are trimmed by the clip.
                    cairo_line_to(p, rx - 3, ry + 10);
                },
                hex(0xFFFFFF, 0.7), 1.5);
        }
    }
    cairo_restore(cr);
    // The frame is stroked after the restore on purpose. Half of its 8 units lies outside the
    // rectangle, and the clip would have cut that half away; x and y are in the caller's
    // coordinates again too.
    stroke(
        cr, [&](cairo_t* p) { roundRect(p, x, y, w, h, 10); }, hex(0xFFFFFF), 8);
    stroke(
        cr,
        [&](cairo_t* p) {
            cairo_move_to(p, x + w / 2, y);
            cairo_line_to(p, x + w / 2, y + h);
        },
        hex(0xFFFFFF), 5);
}

// Draws a cabinet with three boards and fills each from left to right. The item number k picks
// both colour and height, and as the step of 18 equals the divisor, k moves on by one per item and
// wraps after six. The sum of position, row offset and seed must not be negative, or k would index
// in front of goods.
void shelves(cairo_t* cr, double x, double y, double w, double h, int seed) {
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x, y, w, h, 6); }, hex(0xC98B55));
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x + 8, y + 8, w - 16, h - 16, 4); }, hex(0xF3E5D0));
    Rgba goods[] = {hex(0xF48FB1), hex(0x80DEEA), hex(0xFFD54F), hex(0xA5D6A7), hex(0xCE93D8), hex(0xFFAB91)};
    int rows = 3;
    for (int rIndex = 0; rIndex < rows; ++rIndex) {
        // The lower edge of the row's board. With y = 90 and h = 290 the inside is 274 tall, so
        // the boards end at about 189, 281 and 372. The board is 5 thick and goods stand on its
        // top, at sy - 5.
        double sy = y + 8 + (rIndex + 1) * (h - 16) / rows;
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, x + 8, sy - 5, w - 16, 5); }, hex(0xC98B55));
        // Items are 12 wide on a step of 18, leaving gaps of 6. The limit stops the row before the
        // right side panel: for x = 30 and w = 200 the items start at 46 and the ninth and last
        // one at 190, ending at 202.
        for (double gx = x + 16; gx < x + w - 26; gx += 18) {
            int k = static_cast<int>((gx + rIndex * 7 + seed) / 18) % 6;
            double gh = 16 + (k % 3) * 6;
            fill(
                cr, [&](cairo_t* p) { roundRect(p, gx, sy - 5 - gh, 12, gh, 3); }, goods[k]);
        }
    }
}

// The height is fixed, so callers choose just the horizontal span. The body runs from 360 to 440,
// ten units past the floor line, so it has to be drawn after the floor. The slab on top starts at
// 348 and sticks out 8 units on both sides.
void counter(cairo_t* cr, double x, double w, Rgba c) {
    double top = 360;
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x, top, w, FLOOR_Y - top + 10); }, c);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x - 8, top - 12, w + 16, 16, 6); }, shade(c, 0.2));
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x, top + 30, w, 6); }, shade(c, -0.15));
}

void deskBell(cairo_t* cr, double x, double y) {
    fill(
        cr,
        [&](cairo_t* p) {
            // Angles grow clockwise on screen because y points down, so the sweep from M_PI to 2 *
            // M_PI is the upper half. Closing the path gives the dome its flat underside at y.
            cairo_arc(p, x, y, 12, M_PI, 2 * M_PI);
            cairo_close_path(p);
        },
        hex(palette::GOLD));
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x - 16, y - 1, 32, 5, 2); }, hex(0x8D6E63));
}

void poster(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x, y, w, h, 6); }, WHITE);
    fill(
        cr, [&](cairo_t* p) { roundRect(p, x + 6, y + 6, w - 12, h * 0.55, 4); }, c);
    // The second line is shorter than the first, 0.5 w after 0.7 w, like the end of a paragraph.
    // It ends at 0.7 h + 15, so a poster has to be at least 50 tall to hold both; the two station
    // posters are 110 and 70.
    for (int i = 0; i < 2; ++i) {
        fill(
            cr, [&](cairo_t* p) { roundRect(p, x + 8, y + h * 0.7 + i * 10, w * (0.7 - i * 0.2), 5, 2.5); },
            hex(0xD7CFC2));
    }
}

// All measures are fractions of s, and groundY is the bottom of the pot. The pot is drawn first so
// that the leaves can overlap its rim.
void plant(cairo_t* cr, double x, double groundY, double s) {
    fill(
        cr,
        [&](cairo_t* p) {
            polygon(p, {x - s * 0.3, groundY - s * 0.4, x + s * 0.3, groundY - s * 0.4, x + s * 0.22, groundY,
                        x - s * 0.22, groundY});
        },
        hex(0xE07A5F));
    for (int i = -2; i <= 2; ++i) {
        fill(
            cr,
            [&](cairo_t* p) {
                // The two minus signs cancel, so leaves further from the middle sit lower and the
                // crown is rounded. For s = 60 the middle leaf is centred 37.2 above the ground
                // and the outer pair 31.2.
                ellipse(p, x + i * s * 0.14, groundY - s * 0.62 - std::abs(i) * -s * 0.05, s * 0.1, s * 0.3);
            },
            hex(0x4E9F3D));
    }
}

void paperDoors(cairo_t* cr, double x, double y, double w, double h) {
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, x, y, w, h); }, hex(0x8A5A3B));
    int panels = 4;
    for (int i = 0; i < panels; ++i) {
        // The spacing keeps the dark frame 6 units wide at both ends and between panels. With w =
        // 250 the pitch is 61 and a panel is 55 wide, so the last one runs from x + 189 to x +
        // 244. A width of 30 or less would leave nothing for the paper.
        double px = x + 6 + i * (w - 6) / panels;
        double pw = (w - 6) / panels - 6;
        fill(
            cr, [&](cairo_t* p) { cairo_rectangle(p, px, y + 6, pw, h - 12); }, hex(0xFBF3E0));
        for (int k = 1; k < 4; ++k) {
            stroke(
                cr,
                [&](cairo_t* p) {
                    cairo_move_to(p, px, y + 6 + k * (h - 12) / 4);
                    cairo_line_to(p, px + pw, y + 6 + k * (h - 12) / 4);
                },
                hex(0xB88A62), 2);
        }
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, px + pw / 2, y + 6);
                cairo_line_to(p, px + pw / 2, y + h - 6);
            },
            hex(0xB88A62), 2);
    }
}

// topY is the upper surface and cx the middle. The legs add 50 below the 12-unit top, so the feet
// are at topY + 62: a table at 380 ends at 442, a little beyond the floor line, and must be drawn
// after the floor.
void table(cairo_t* cr, double cx, double topY, double w, Rgba c) {
    fill(
        cr, [&](cairo_t* p) { roundRect(p, cx - w / 2, topY, w, 12, 5); }, c);
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_rectangle(p, cx - w / 2 + 10, topY + 12, 8, 50);
            cairo_rectangle(p, cx + w / 2 - 18, topY + 12, 8, 50);
        },
        shade(c, -0.2));
}

// Paints the shell of a room in canvas coordinates: wall, wallpaper, lower panel, light rail, then
// floor. It has to run before indoor changes the transform, so that the wall fills the canvas from
// the top and the floor keeps its full height.
void room(cairo_t* cr, const Chapter& ch) {
    Rgba wall = hex(ch.wall);
    fillVertical(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, W, FLOOR_Y); }, shade(wall, 0.3), wall, 0, FLOOR_Y);
    // A quiet wallpaper of small diamonds gives the wall texture without competing with the figures.
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 17; ++col) {
            // Odd rows move right by 19, half the pitch of 38, which makes the diamonds interlock.
            // Rows run from y = 150 to 358, so the last one, 4 units tall each way, ends above the
            // panel that starts at 370.
            double x = 20 + col * 38 + (row % 2) * 19, y = 150 + row * 26;
            fill(
                cr,
                [x, y](cairo_t* p) {
                    polygon(p, {x, y - 4, x + 4, y, x, y + 4, x - 4, y});
                },
                withAlpha(shade(wall, -0.25), 0.18));
        }
    }
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, FLOOR_Y - 60, W, 60); }, withAlpha(shade(wall, -0.08), 1));
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, FLOOR_Y - 62, W, 4); }, withAlpha(hex(0xFFFFFF), 0.6));
    floorBand(cr, hex(0xD9B98F));
    for (int i = 0; i < 8; ++i) {
        stroke(
            cr,
            [i](cairo_t* p) {
                // Board joints lean left by 40 units on their way down. They are drawn after
                // floorBand, which would otherwise cover them.
                cairo_move_to(p, i * 90.0, FLOOR_Y);
                cairo_line_to(p, i * 90.0 - 40, H);
            },
            hex(0xC9A77A), 2);
    }
}

void outdoorSky(cairo_t* cr, Rgba top, Rgba bottom) {
    sky(cr, W, H, top, bottom);
    softCloud(cr, 60, 70, 150, 56, 0.9);
    softCloud(cr, 420, 120, 130, 46, 0.8);
}

// Draws the untransformed room first and then the furniture in a squeezed coordinate system. The
// transform is still in force on return, so a caller that goes on drawing with this context has to
// save before and restore after.
void indoor(cairo_t* cr, const Chapter& ch) {
    room(cr, ch);
    // The study screen's top bar covers the upper 150 units: the wall's furniture is drawn into
    // the band between it and the floor.
    cairo_translate(cr, 0, 130);
    // A furniture coordinate y lands at 130 + y * 300 / 430. So 0 becomes 130, 110 becomes about
    // 207, and FLOOR_Y stays at 430, which keeps plants and tables on the floor. Widths are
    // untouched, so round shapes come out about 30 percent flatter. The scale must follow the
    // translation, or the 130 would shrink too.
    cairo_scale(cr, 1, (FLOOR_Y - 130) / FLOOR_Y);
    switch (ch.setting) {
    case Setting::GuestHouse:
        paperDoors(cr, 40, 110, 250, 250);
        window(cr, 350, 110, 250, 180, ch.place);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 360, 330, 220, 40, 8); }, hex(0xC98B55));
        lantern(cr, 470, 0, 50, hex(0xFFE27A));
        plant(cr, 320, FLOOR_Y, 60);
        break;
    case Setting::Shop:
    case Setting::SouvenirShop:
    case Setting::PhoneShop:
        // The three shops share one layout whose parts fit side by side: shelf 30 to 230, window
        // 260 to 430, shelf 450 to 610, with the counter below the window. Moving one of them
        // means checking its neighbours.
        shelves(cr, 30, 90, 200, 290, ch.setting == Setting::PhoneShop ? 7 : 3);
        window(cr, 260, 90, 170, 170, ch.place, ch.rainy);
        shelves(cr, 450, 90, 160, 290, 11);
        counter(cr, 250, 190, hex(ch.setting == Setting::SouvenirShop ? 0xC98B55 : 0xFFFFFF));
        if (ch.rainy) {
            // The umbrella stand by the door of the rainy-day shop.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 20, 360, 50, 70, 6); }, hex(0x607D8B));
            Rgba umbrellas[] = {hex(0xE8503A), hex(0x00A5DE), hex(0xFFD54F)};
            for (int i = 0; i < 3; ++i) {
                stroke(
                    cr,
                    [i](cairo_t* p) {
                        cairo_move_to(p, 32 + i * 12, 360);
                        cairo_line_to(p, 30 + i * 13, 300);
                        // The arc's centre is 6 to the right of the shaft's end and its radius is
                        // 6, so it begins exactly where the line stopped and no extra segment
                        // appears between shaft and crook.
                        cairo_arc_negative(p, 36 + i * 13, 300, 6, M_PI, 0);
                    },
                    umbrellas[i], 5);
            }
        }
        if (ch.setting == Setting::PhoneShop) {
            for (int i = 0; i < 3; ++i) {
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 280 + i * 50, 330, 26, 44, 5); }, hex(0x37474F));
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 283 + i * 50, 334, 20, 34, 3); }, hex(0x80DEEA));
            }
        }
        break;
    case Setting::Cafe:
        window(cr, 40, 80, 560, 250, ch.place);
        for (int i = 0; i < 3; ++i) {
            lantern(cr, 140 + i * 180, 0, 44, hex(0xFFE27A));
        }
        table(cr, 160, 380, 140, hex(0x8D6E63));
        table(cr, 480, 380, 140, hex(0x8D6E63));
        fill(
            cr,
            [](cairo_t* p) {
                // The cups reach from 364 to 382 while the table tops start at 380. The overlap of
                // 2 avoids a gap between cup and table.
                roundRect(p, 140, 364, 18, 18, 4);
                roundRect(p, 470, 364, 18, 18, 4);
            },
            WHITE);
        plant(cr, 320, FLOOR_Y, 70);
        break;
    case Setting::RentalDesk:
    case Setting::HotelDesk:
    case Setting::TicketCounter:
    case Setting::Station: {
        // The braces of this case give the variable its own scope. Without them the later case
        // labels would jump past its initialisation, which C++ does not allow.
        bool wide = ch.setting == Setting::Station;
        window(cr, 40, 80, wide ? 560 : 250, 200, ch.place);
        if (!wide) {
            // The sign board above the counter carries a pictogram, never words.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 340, 90, 260, 70, 14); }, hex(palette::KEY_DARK));
            if (ch.setting == Setting::RentalDesk) {
                fill(
                    cr, [](cairo_t* p) { roundRect(p, 430, 112, 80, 28, 10); }, WHITE);
                fill(
                    cr,
                    [](cairo_t* p) {
                        circle(p, 446, 140, 8);
                        circle(p, 494, 140, 8);
                    },
                    hex(0x37474F));
            } else if (ch.setting == Setting::HotelDesk) {
                fill(
                    cr, [](cairo_t* p) { roundRect(p, 440, 112, 60, 30, 6); }, WHITE);
                fill(
                    cr, [](cairo_t* p) { circle(p, 456, 122, 6); }, hex(palette::KEY_DARK));
            } else {
                // What is left here is the ticket counter. The stub line at x = 470 splits the
                // ticket in half and is also the centre of the board, which spans 340 to 600.
                fill(
                    cr, [](cairo_t* p) { roundRect(p, 430, 110, 80, 34, 6); }, WHITE);
                stroke(
                    cr,
                    [](cairo_t* p) {
                        cairo_move_to(p, 470, 110);
                        cairo_line_to(p, 470, 144);
                    },
                    hex(palette::KEY_DARK), 2);
            }
            for (int i = 0; i < 2; ++i) {
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 350 + i * 130, 180, 110, 120, 10); },
                    hex(0xBFE6F5, 0.8));
            }
            counter(cr, 320, 300, hex(0xFFFFFF));
            // The bell's y of 348 is the top of the counter slab, 360 - 12. If the fixed height in
            // counter changes, this number has to follow.
            deskBell(cr, 560, 348);
        } else {
            // The station hall: a departure board and a clock above the crowd line.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 200, 300, 240, 60, 8); }, hex(0x263238));
            for (int i = 0; i < 3; ++i) {
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 212, 310 + i * 16, 140 - i * 20, 8, 3); },
                    hex(0xFFB135));
            }
            poster(cr, 60, 300, 90, 110, hex(palette::LINES[1]));
            poster(cr, 470, 300, 50, 70, hex(palette::LINES[4]));
            fill(
                cr, [](cairo_t* p) { circle(p, 560, 330, 26); }, WHITE);
            stroke(
                cr,
                [](cairo_t* p) {
                    // Circle and hands share one path and one stroke. The move_to before each hand
                    // starts a new piece, so no line is drawn from the rim to the centre.
                    circle(p, 560, 330, 26);
                    cairo_move_to(p, 560, 330);
                    cairo_line_to(p, 560, 314);
                    cairo_move_to(p, 560, 330);
                    cairo_line_to(p, 572, 334);
                },
                hex(0x37474F), 3);
        }
        plant(cr, 30, FLOOR_Y, 60);
        break;
    }
    case Setting::Restaurant:
        paperDoors(cr, 30, 100, 200, 230);
        window(cr, 260, 100, 200, 160, ch.place);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 480, 90, 130, 180, 10); }, hex(0x5D4037));
        for (int i = 0; i < 5; ++i) {
            fill(
                cr, [i](cairo_t* p) { roundRect(p, 496, 110 + i * 30, 98, 10, 4); }, hex(0xFFF3E0));
        }
        table(cr, 320, 376, 300, hex(0x8D6E63));
        if (ch.drinks) {
            // A brass kettle, shallow bowls and a row of bottles on the shelf.
            fill(
                cr, [](cairo_t* p) { roundRect(p, 240, 330, 44, 40, 10); }, hex(0xD4A437));
            fill(
                cr,
                [](cairo_t* p) {
                    polygon(p, {284, 340, 298, 330, 300, 334, 288, 348});
                },
                hex(0xD4A437));
            bowl(cr, 330, 368, 14, hex(0xD4A437));
            bowl(cr, 370, 368, 14, hex(0xD4A437));
            // The bottles end at y = 96, just above the paper doors that start at 100, and their
            // green labels are placed inside the bottle outline.
            for (int i = 0; i < 5; ++i) {
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 60 + i * 32, 60, 16, 36, 4); }, hex(0xF5F5F0));
                fill(
                    cr, [i](cairo_t* p) { cairo_rectangle(p, 60 + i * 32, 74, 16, 10); }, hex(0x43A047));
            }
        } else {
            bibimbap(cr, 260, 362, 22);
            bowl(cr, 360, 366, 14, hex(0xF2E3CC));
            bowl(cr, 400, 366, 14, hex(0xF2E3CC));
        }
        break;
    case Setting::Workshop:
        window(cr, 380, 90, 220, 170, ch.place);
        // Sheets of paper drying on the frames.
        for (int i = 0; i < 4; ++i) {
            fill(
                cr, [i](cairo_t* p) { cairo_rectangle(p, 40 + i * 80, 100, 66, 90); },
                i % 2 ? hex(0xFFF8E1) : hex(0xFCE4EC));
            stroke(
                cr, [i](cairo_t* p) { cairo_rectangle(p, 40 + i * 80, 100, 66, 90); }, hex(0xC98B55), 4);
        }
        // The rope is drawn over the tops of the frames. Its 5-unit width reaches down to 98.5 and
        // the frame strokes start at 98, so the sheets appear to hang from it.
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 30, 96);
                cairo_line_to(p, 360, 96);
            },
            hex(0x8A5A3B), 5);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 40, 300, 300, 30, 8); }, hex(0x8FC7D9));
        table(cr, 190, 330, 320, hex(0xC98B55));
        break;
    default:
        break;
    }
}

// Layers run from far to near: sky, city, road, wind, car frame, dashboard. The final floorBand
// hides everything under 430, including the lower part of the dashboard, so it has to stay last.
void taxi(cairo_t* cr, const Chapter& ch) {
    // Seen from the back seat: the windscreen shows the road into the city.
    sky(cr, W, H, hex(ch.wall), hex(0xD8ECFF));
    placeScene(cr, ch.place, W, 330, 250, false);
    fill(
        cr,
        [](cairo_t* p) {
            // The road widens from 200 units at y = 330 to the full 640 at 430, which gives the
            // perspective. The dashboard covers it from 380 down, so just the upper half stays
            // visible.
            polygon(p, {220, 330, 420, 330, 640, 430, 0, 430});
        },
        hex(0x9E9E9E));
    stroke(
        cr,
        [](cairo_t* p) {
            cairo_move_to(p, 320, 336);
            cairo_line_to(p, 320, 426);
        },
        hex(0xFFFFFF), 5);
    if (ch.place == Place::Jeju) {
        for (int i = 0; i < 5; ++i) {
            stroke(
                cr,
                [i](cairo_t* p) {
                    cairo_move_to(p, 40 + i * 120, 80 + i * 14);
                    cairo_curve_to(p, 90 + i * 120, 60 + i * 14, 120 + i * 120, 100 + i * 14, 170 + i * 120,
                                   80 + i * 14);
                },
                hex(0xFFFFFF, 0.7), 4);
        }
    }
    // Frame of the windscreen and the dashboard.
    fill(
        cr,
        [](cairo_t* p) {
            cairo_rectangle(p, 0, 0, W, 60);
            polygon(p, {0, 0, 60, 0, 0, 430});
            polygon(p, {640, 0, 580, 0, 640, 430});
        },
        hex(0x37474F));
    fill(
        cr, [](cairo_t* p) { roundRect(p, -20, 380, 680, 90, 30); }, hex(0x455A64));
    fill(
        cr, [](cairo_t* p) { roundRect(p, 80, 392, 120, 30, 8); }, hex(0x263238));
    fill(
        cr, [](cairo_t* p) { roundRect(p, 92, 398, 60, 16, 4); }, hex(0x80DEEA));
    fill(
        cr, [](cairo_t* p) { roundRect(p, 290, 10, 60, 30, 6); }, hex(0x263238));
    floorBand(cr, hex(0x5D6B73));
}

void subwayCar(cairo_t* cr) {
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, W, FLOOR_Y); }, hex(0xE9EEF1));
    for (double x : {60.0, 360.0}) {
        // The two windows span 60 to 280 and 360 to 580, so the car is symmetrical about x = 320.
        // The light bars go in before the grey frame is stroked.
        fill(
            cr, [x](cairo_t* p) { roundRect(p, x, 110, 220, 150, 22); }, hex(0x2B3440));
        for (int i = 0; i < 3; ++i) {
            fill(
                cr, [x, i](cairo_t* p) { roundRect(p, x + 20 + i * 70, 150, 40, 8, 4); }, hex(0xFFE27A, 0.8));
        }
        stroke(
            cr, [x](cairo_t* p) { roundRect(p, x, 110, 220, 150, 22); }, hex(0xB7C2C9), 8);
    }
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, 0, W, 50); }, hex(0xD5DDE2));
    fill(
        cr, [](cairo_t* p) { cairo_rectangle(p, 0, 46, W, 6); }, hex(0x00A8B3));
    for (int i = 0; i < 8; ++i) {
        stroke(
            cr,
            [i](cairo_t* p) {
                cairo_move_to(p, 40 + i * 80, 52);
                cairo_line_to(p, 40 + i * 80, 74);
            },
            hex(0x9AA7AF), 3);
        // The ring's centre at 84 and radius of 10 put its top at 74, precisely where the strap
        // above it ends.
        stroke(
            cr, [i](cairo_t* p) { circle(p, 40 + i * 80, 84, 10); }, hex(0x00A8B3), 5);
    }
    for (int i = 0; i < 6; ++i) {
        // W is a double, so the division is not cut to whole units: six stripes of about 106.7
        // fill the width without a gap. LINES needs at least six entries.
        fill(
            cr, [i](cairo_t* p) { cairo_rectangle(p, i * W / 6, 286, W / 6, 10); }, hex(palette::LINES[i]));
    }
    fill(
        cr, [](cairo_t* p) { roundRect(p, 10, 320, 620, 80, 22); }, hex(0x00A8B3));
    fill(
        cr, [](cairo_t* p) { roundRect(p, 10, 320, 620, 26, 13); }, hex(0x33C1CA));
    floorBand(cr, hex(0xC4CCD1));
}

// A far skyline for outdoor city scenes.
void skylineBand(cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
        // Heights vary in a fixed pattern between 60 and 129: tower 1 is 97 tall, tower 2 is 64.
        // All stand on y = 300, the line where the river park's water begins, so the towers rise
        // from the far bank.
        double x = i * 56, h = 60 + (i * 37) % 70;
        fill(
            cr, [x, h](cairo_t* p) { cairo_rectangle(p, x, 300 - h, 50, h); }, hex(0xB3D4F5, 0.9));
    }
}

// Chooses one of three skies first, then lets the setting add its scenery over it. Most cases put
// the floor in after the scenery to trim it, and then add what belongs in front.
void outdoor(cairo_t* cr, const Chapter& ch) {
    bool night = ch.setting == Setting::NightLandmark || ch.setting == Setting::NightMarket;
    bool warm = ch.setting == Setting::Sunrise || ch.setting == Setting::SunsetView;
    if (night) {
        sky(cr, W, H, hex(0x1F2A50), hex(0x4A5A8C));
        for (int i = 0; i < 30; ++i) {
            // Stars come from fixed remainders, so they never move between runs: star 7 is at 679
            // % 640 = 39 and 287 % 260 = 27. The limit of 260 keeps them in the upper sky.
            fill(
                cr, [i](cairo_t* p) { circle(p, (i * 97) % 640, (i * 41) % 260, 1.6 + (i % 3)); },
                hex(0xFFF8E1, 0.9));
        }
        fill(
            cr, [](cairo_t* p) { circle(p, 520, 90, 34); }, hex(0xFFF3C4));
    } else if (warm) {
        sky(cr, W, H, hex(0xFF9E7A), hex(0xFFE0B2));
        // The centre is 20 units above the line at 320 where both sunrise and sunset later draw
        // their sea, so the water covers the lower part of the disc.
        sun(cr, 320, 300, 50);
    } else {
        outdoorSky(cr, hex(ch.wall), hex(0xD8ECFF));
    }
    Rgba grass = hex(palette::GRASS);
    switch (ch.setting) {
    case Setting::RiverPark:
        skylineBand(cr);
        break;
    default:
        break;
    }
    switch (ch.setting) {
    case Setting::RiverPark:
        sea(cr, W, 300, 90);
        suspensionBridge(cr, -20, 660, 300, 60, hex(0xEDEDED));
        // The ground goes in before the two trees here. Their bases are at 440, ten units into the
        // grass, and would be cut off if the order were reversed.
        floorBand(cr, grass);
        cherryTree(cr, 80, FLOOR_Y + 10, 130);
        roundTree(cr, 580, FLOOR_Y + 10, 120, hex(0x6DB34A));
        break;
    case Setting::Palace:
        hills(cr, W, 220, 60, FLOOR_Y, hex(0x86B7A0), 3);
        palaceGate(cr, 320, FLOOR_Y - 10, 460);
        floorBand(cr, hex(0xE8DCC4));
        break;
    case Setting::FoodStall:
    case Setting::Market:
    case Setting::NightMarket:
    case Setting::FishMarket: {
        if (ch.setting == Setting::FishMarket) {
            sea(cr, W, 170, FLOOR_Y - 170);
        }
        building(cr, 0, FLOOR_Y - 80, 140, 240, hex(0xFFCC80), WHITE, 3);
        building(cr, 500, FLOOR_Y - 80, 140, 260, hex(0xB3E5FC), WHITE, 5);
        Rgba awnings[] = {hex(0xE8503A), hex(0x00A5DE), hex(0xF06A00), hex(0x3E9B5A)};
        for (int i = 0; i < 3; ++i) {
            // The place shifts the awning colours so that cities differ: a place with value 2
            // gives indexes 2, 3 and 0. Three neighbouring indexes modulo 4 are never equal, so no
            // two stalls in a scene match.
            marketStall(cr, 40 + i * 200, FLOOR_Y, 170, 200, awnings[(i + static_cast<int>(ch.place)) % 4],
                        i + 7);
        }
        if (ch.setting != Setting::FishMarket) {
            stroke(
                cr,
                [](cairo_t* p) {
                    cairo_move_to(p, 0, 40);
                    cairo_curve_to(p, 200, 80, 440, 80, 640, 40);
                },
                hex(0x5A4A3F), 2);
            for (int i = 0; i < 7; ++i) {
                lantern(cr, 40 + i * 94, 50 + std::sin(i * 0.9) * 8 + 10, 40,
                        i % 2 ? hex(0xE8503A) : hex(0xFFB135));
            }
        }
        floorBand(cr, hex(0xCFC6B8));
        break;
    }
    case Setting::Temple:
        hills(cr, W, 200, 50, FLOOR_Y, hex(0x86B7A0), 13);
        hanok(cr, 320, FLOOR_Y - 60, 420, 230, hex(0x4E5A63));
        // The terrace is drawn after the hall and begins at the hall's base line, 370, so it
        // covers anything that hangs lower. The pagodas follow because they stand in front of it.
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 60, FLOOR_Y - 60, 520, 60); }, hex(0xC9C0B0));
        stonePagoda(cr, 90, FLOOR_Y, 200);
        stonePagoda(cr, 550, FLOOR_Y, 180);
        floorBand(cr, hex(0xE8DCC4));
        break;
    case Setting::NightLandmark:
        hills(cr, W, 330, 30, FLOOR_Y, hex(0x2E4A3E), 23);
        cheomseongdae(cr, 320, FLOOR_Y, 300);
        // The faint glow is laid over the tower, not behind it, so it tints the stone and the
        // hills alike.
        fill(
            cr, [](cairo_t* p) { ellipse(p, 320, FLOOR_Y - 120, 200, 160); }, hex(0xFFE082, 0.12));
        floorBand(cr, hex(0x3E5A4A));
        break;
    case Setting::Tombs:
        hills(cr, W, 240, 40, FLOOR_Y, hex(0x9CC8A6), 33);
        tombMound(cr, 170, FLOOR_Y, 320, 150);
        tombMound(cr, 480, FLOOR_Y, 240, 110);
        pineTree(cr, 600, FLOOR_Y, 150);
        floorBand(cr, grass);
        fill(
            cr,
            [](cairo_t* p) {
                // The path widens from 120 units at the floor line to 280 at the bottom edge. It
                // lies on the grass, so it must come after floorBand.
                polygon(p, {260, FLOOR_Y, 380, FLOOR_Y, 460, H, 180, H});
            },
            hex(0xE8DCC4));
        break;
    case Setting::SeaTemple:
        sea(cr, W, 240, 200);
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 120, FLOOR_Y);
                // The rock's crest is near (325, 325), halfway along the curve, which is what the
                // hall's base at 320 rests on. Reshaping the curve means moving the hall.
                cairo_curve_to(p, 160, 300, 480, 280, 560, FLOOR_Y);
                cairo_close_path(p);
            },
            hex(0x8A8178));
        hanok(cr, 340, 320, 300, 170, hex(0x3F6B5E));
        pineTree(cr, 170, 360, 90);
        floorBand(cr, hex(0x9E958A));
        break;
    case Setting::Farm:
        hallasan(cr, 320, 320, 700, 200);
        stoneWall(cr, 0, W, 340, 30);
        for (int i = 0; i < 6; ++i) {
            tangerineTree(cr, 50 + i * 110, FLOOR_Y - 10 + (i % 2) * 8, 120);
        }
        floorBand(cr, grass);
        break;
    case Setting::Trail:
        hallasan(cr, 320, FLOOR_Y, 900, 330);
        for (int i = 0; i < 5; ++i) {
            pineTree(cr, 40 + i * 140, FLOOR_Y + 6, 120 + (i % 2) * 30);
        }
        // The pines stand at 436, so the floor drawn now hides their last 6 units and gives the
        // trunks a straight lower edge.
        floorBand(cr, hex(0xB9A27E));
        break;
    case Setting::Sunrise:
        sea(cr, W, 320, 110);
        // The tuff cone of the sunrise peak: a flat crater ridge rising from the sea.
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 300, FLOOR_Y);
                cairo_curve_to(p, 360, 200, 420, 190, 470, 200);
                cairo_line_to(p, 560, 200);
                cairo_curve_to(p, 600, 220, 640, 300, 660, FLOOR_Y);
                cairo_close_path(p);
            },
            hex(0x6D8F5A));
        floorBand(cr, hex(0x8CAF6A));
        break;
    case Setting::SunsetView:
        sea(cr, W, 320, 110);
        dolHareubang(cr, 560, FLOOR_Y, 170);
        floorBand(cr, hex(palette::SAND));
        break;
    default:
        break;
    }
}

} // namespace

// Takes lesson 1 to 5 and chapter 1 to 8 and uses them directly as array positions after
// subtracting 1. There is no range check, so the caller must stay within those limits.
void chapterBackground(cairo_t* cr, int lesson, int chapter) {
    const Chapter& ch = CHAPTERS[lesson - 1][chapter - 1];
    // All settings are listed and there is no default, so a compiler with enum switch warnings
    // turned on can point out a new value that has not been routed yet.
    switch (ch.setting) {
    case Setting::GuestHouse:
    case Setting::Shop:
    case Setting::Cafe:
    case Setting::RentalDesk:
    case Setting::HotelDesk:
    case Setting::TicketCounter:
    case Setting::SouvenirShop:
    case Setting::Restaurant:
    case Setting::Workshop:
    case Setting::PhoneShop:
    case Setting::Station:
        indoor(cr, ch);
        break;
    case Setting::Taxi:
        taxi(cr, ch);
        break;
    case Setting::Subway:
        subwayCar(cr);
        break;
    case Setting::RiverPark:
    case Setting::Palace:
    case Setting::FoodStall:
    case Setting::Temple:
    case Setting::NightLandmark:
    case Setting::Tombs:
    case Setting::NightMarket:
    case Setting::FishMarket:
    case Setting::Market:
    case Setting::SeaTemple:
    case Setting::Farm:
    case Setting::Trail:
    case Setting::Sunrise:
    case Setting::SunsetView:
        outdoor(cr, ch);
        break;
    }
}

} // namespace art
