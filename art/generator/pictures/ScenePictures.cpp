// Places: the lesson map and its buttons, the city scenes of the chapter list, the landscapes,
// the ten game stages (scenery layers and round stage buttons) and the stage map headings.
#include "art/generator/pictures/Kit.h"

#include <cmath>

namespace art {

namespace {

// The unnamed namespace keeps this name, like WHITE, private to the file, so it doesn't clash with
// the one in ProfilePictures.cpp.
const char* RECIPE = "ScenePictures.cpp";
const Rgba WHITE = hex(0xFFFFFF);
// Indexed by lesson and, in landscape, by theme. Code further down tests for theme 4 to add the
// Jeju details, so the order can't change on its own.
const Place PLACES[5] = {Place::Seoul, Place::Gyeongju, Place::Jeonju, Place::Busan, Place::Jeju};
// One accent per lesson, used for rings and plates.
const unsigned LESSON_ACCENT[5] = {0x00BCD4, 0xF19143, 0xA6D92A, 0x7FAFEB, 0xFFB135};
// Read by stageButton alone. The stage layers themselves paint no sky, so their upper parts stay
// open for whatever is shown behind them.
const unsigned STAGE_SKY[10] = {0x73ACFF, 0x64A5FF, 0x64A5FF, 0x64A5FF, 0x73DDFF,
                                0x73DDFF, 0x73ACFF, 0x73CAFF, 0x6BB1FF, 0x73CAFF};

// Fills in the recipe name and the scene atlas. The lesson map and the landscape layers bypass it
// and call addPicture with the "image" folder.
void scene(Registry& r, const std::string& name, double w, double h, DrawFunction draw,
           Trim trim = Trim::Yes) {
    addPicture(r, RECIPE, name, w, h, START_ATLAS_FOLDER, SCENE_ATLAS, std::move(draw), trim);
}

// ---- Game stages: three layers each, 320 wide (shown at 2x) ----

void ground(cairo_t* cr, double y, double h, Rgba c) {
    // The rectangle runs from -1 to 321, one unit past both sides, so the 320 wide layer is
    // covered right up to its edges.
    fill(
        cr, [&](cairo_t* p) { cairo_rectangle(p, -1, y, 322, h); }, c);
}

// Widths and heights come from seed and index by modulo, so the same seed gives the same row of
// buildings on each run. Widths fall between 22 and 39 and heights between 0.45 and 0.95 of h.
// With seed 3 and h 110 the first building is 22 + 21 % 18 = 25 wide and 110 * (0.45 + 5 / 18.0),
// about 80, high. The seed must not be negative, because the remainder would then turn negative
// too.
void skyline(cairo_t* cr, double groundY, double h, int seed, Rgba tint) {
    double x = -4;
    int i = 0;
    // The row starts left of the picture and goes on until x passes 320, so it leaves no gap at
    // either side. The last building may be cut off by the right edge.
    while (x < 320) {
        double bw = 22 + ((seed * 7 + i * 13) % 18);
        double bh = h * (0.45 + ((seed * 5 + i * 11) % 10) / 18.0);
        // The tint's share cycles through 0.35, 0.45 and 0.55, so neighbours differ a little in
        // colour.
        building(cr, x, groundY, bw, bh, mix(hex(0xB3D4F5), tint, 0.35 + (i % 3) * 0.1), hex(0xEAF4FF),
                 seed + i);
        x += bw + 2;
        ++i;
    }
}

// The far layer ends where the middle one, shown 280 lower, is 50 units down: from there on
// the middle layer is opaque (water by the sea, a soft ground elsewhere) so no sky shows between.
bool isCoastal(int stage) {
    return stage == 2 || stage == 4 || stage == 5 || stage == 6 || stage == 9;
}

// The zero entries stand at the stages for which isCoastal is true, and both callers ask isCoastal
// first, so they are never used as a colour. A stage that stops being coastal needs a real entry
// here. The stage must be 0 to 9.
Rgba stageBackdrop(int stage) {
    const unsigned grounds[10] = {0xD9D2C5, 0xB5D6A7, 0, 0xB5D6A7, 0, 0, 0, 0xD9D2C5, 0xB5D6A7, 0};
    return hex(grounds[stage]);
}

// The bottom band goes down first, so the scenery, which mostly stands on y 190, overlaps it and
// leaves no open strip beneath.
void drawStageFar(cairo_t* cr, int stage) {
    if (isCoastal(stage)) {
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 186, 320, 14); }, hex(palette::SEA));
    } else {
        fill(
            cr, [stage](cairo_t* p) { cairo_rectangle(p, 0, 186, 320, 14); }, stageBackdrop(stage));
    }
    double w = 320, h = 200, g = 190;
    switch (stage) {
    case 0: // Myeongdong: towers and the N Seoul Tower on its hill
        // The tower comes before the skyline, so buildings that reach it cover its foot. Stage 2
        // uses the opposite order and puts the tower in front.
        seoulTower(cr, 250, g, 170);
        skyline(cr, g, 110, 3, hex(0x7FAFEB));
        break;
    case 1: // Gyeongbokgung: the mountains behind the palace
        hills(cr, w, 110, 40, h, hex(0x86B7A0), 41);
        hills(cr, w, 150, 24, h, hex(0x9CC8A6), 42);
        break;
    case 2: // Han river park: the far bank's skyline
        skyline(cr, g, 90, 7, hex(0x9FC6F0));
        seoulTower(cr, 70, g, 130);
        break;
    case 3: // Bukchon: hills with the tower far away
        hills(cr, w, 130, 30, h, hex(0x9CC8A6), 43);
        // The foot is at 140 instead of g, which sets the tower up on the hills drawn just before.
        seoulTower(cr, 230, 140, 90);
        break;
    case 4: // Haeundae: the beachfront towers
        skyline(cr, g, 150, 11, hex(0x80DEEA));
        break;
    case 5: // Taejongdae: open sea to the horizon with a far island
        // The island reaches up to 190 - 22 = 168 and the water painted next starts at 180, so
        // just the top 12 units stay visible above the horizon. The cape in the default case works
        // the same way.
        fill(
            cr, [](cairo_t* p) { ellipse(p, 80, 190, 70, 22); }, hex(0x8FB8C9));
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 180, 320, 20); }, hex(0x8FD0F0));
        break;
    case 6: // Gwangalli: city and hills behind the bay
        hills(cr, w, 140, 30, h, hex(0x8FB8C9), 44);
        skyline(cr, g, 80, 13, hex(0x9FC6F0));
        break;
    case 7: // Gukje market: old buildings
        skyline(cr, g, 100, 17, hex(0xFFCC80));
        break;
    case 8: // Gamcheon: the hill the village climbs
        hills(cr, w, 100, 30, h, hex(0x86B7A0), 45);
        hillsideHouses(cr, 20, 110, 280, 80, 9);
        break;
    default: // Yonggungsa: sea horizon and a far cape
        fill(
            cr, [](cairo_t* p) { ellipse(p, 260, 190, 90, 30); }, hex(0x86A89A));
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 182, 320, 18); }, hex(0x8FD0F0));
        break;
    }
    // The product is taken before the remainder, so the cloud shifts with the stage and wraps
    // round: stage 7 gives 20 + 119 = 139, stage 8 gives 20 + 136 % 120 = 36.
    softCloud(cr, 20 + stage * 17 % 120, 20, 70, 26, 0.9);
}

// The water or ground from y 48 to the bottom is painted before the scenery, which may then leave
// gaps without letting the sky through. Above 48 the layer is open except where scenery stands, so
// the far layer shows there.
void drawStageMiddle(cairo_t* cr, int stage) {
    if (isCoastal(stage)) {
        sea(cr, 320, 48, 152);
    } else {
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 48, 320, 152); }, stageBackdrop(stage));
    }
    double h = 200, g = 170;
    switch (stage) {
    case 0:
        for (int i = 0; i < 5; ++i) {
            Rgba walls[] = {hex(0xFFE0B2), hex(0xF8BBD0), hex(0xC5E1A5), hex(0xB3E5FC), hex(0xFFF59D)};
            Rgba awnings[] = {hex(0xE8503A), hex(0x00A5DE), hex(0xF06A00), hex(0x8E63CE), hex(0x3E9B5A)};
            // Five fronts of 64 fill the 320 units exactly, with heights alternating between 110
            // and 130. Both colour arrays are indexed by i, so more shops need more entries.
            shopFront(cr, i * 64, g, 64, 110 + (i % 2) * 20, walls[i], awnings[i], WHITE);
        }
        ground(cr, g, h - g, hex(0xD9D2C5));
        break;
    case 1:
        // The wall goes in before the gate so that the gate stands in front of it.
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 130, 320, 40); }, hex(0xC9C0B0));
        palaceGate(cr, 160, g, 220);
        ground(cr, g, h - g, hex(0xE8DCC4));
        break;
    case 2:
        sea(cr, 320, 100, 80);
        // The bridge starts and ends 10 units outside the picture, so it seems to carry on past
        // both sides.
        suspensionBridge(cr, -10, 330, 110, 40, hex(0xEDEDED));
        // The grass begins at 175 while the water reaches 180. The overlap of 5 prevents a seam
        // between them.
        ground(cr, 175, 25, hex(palette::GRASS));
        break;
    case 3:
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 4; ++i) {
                // The back row is drawn first, so the front row, 50 lower, covers its lower part.
                // The front row is also shifted by 40 to stand between the houses behind: x is 20,
                // 102, 184, 266 and then 60, 142, 224, 306.
                hanok(cr, 40 + i * 82 + row * 40 - 20, 120 + row * 50, 100, 70);
            }
        }
        ground(cr, g, h - g, hex(0xD9D2C5));
        break;
    case 4:
        sea(cr, 320, 90, 110);
        ship(cr, 250, 120, 36, hex(0x1E888C));
        break;
    case 5:
        sea(cr, 320, 140, 60);
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 120, 200);
                cairo_line_to(p, 150, 90);
                cairo_curve_to(p, 190, 70, 260, 70, 300, 100);
                cairo_line_to(p, 330, 200);
                cairo_close_path(p);
            },
            hex(0x9A8B7A));
        // The grass cap follows the same upper curve as the cliff and returns along a lower one,
        // which gives a thin strip on the edge. If the cliff's curve changes, this one must change
        // with it.
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 150, 90);
                cairo_curve_to(p, 190, 70, 260, 70, 300, 100);
                cairo_line_to(p, 300, 110);
                cairo_curve_to(p, 250, 85, 190, 85, 150, 100);
                cairo_close_path(p);
            },
            hex(0x6DB34A));
        lighthouse(cr, 255, 88, 70);
        pineTree(cr, 180, 90, 34);
        break;
    case 6:
        sea(cr, 320, 110, 90);
        suspensionBridge(cr, -10, 330, 120, 70, hex(0xF4F4F4));
        break;
    case 7:
        for (int i = 0; i < 4; ++i) {
            Rgba awnings[] = {hex(0x00A5DE), hex(0xE8503A), hex(0xF06A00), hex(0x3E9B5A)};
            // Stalls 72 wide at steps of 79 leave gaps of 7, and the last one ends at 6 + 237 + 72
            // = 315.
            marketStall(cr, 6 + i * 79, g, 72, 110, awnings[i], i + 3);
        }
        ground(cr, g, h - g, hex(0xD9D2C5));
        break;
    case 8:
        hillsideHouses(cr, 0, 40, 320, 140, 21);
        ground(cr, 180, 20, hex(0xB9B2A6));
        break;
    default:
        sea(cr, 320, 120, 80);
        // The rock comes after the sea and before the hall and the pine, so that both stand on it.
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 60, 200);
                cairo_curve_to(p, 80, 120, 240, 110, 290, 200);
                cairo_close_path(p);
            },
            hex(0x8A8178));
        hanok(cr, 175, 140, 150, 90, hex(0x3F6B5E));
        pineTree(cr, 90, 160, 40);
        break;
    }
}

void drawStageNear(cairo_t* cr, int stage) {
    // The near layer starts 280 below the middle one, whose ground ends at its bottom: the
    // ground here begins high enough to meet it.
    double h = 200, g = 90;
    // Everything below lands 40 higher than its numbers say: the ground at 90 appears at 50, and
    // the bottom at 200 appears at 160, the height this picture is registered with. The shift
    // isn't undone here, so a caller that draws more afterwards must save and restore the context
    // itself.
    cairo_translate(cr, 0, -40);
    switch (stage) {
    case 0:
        ground(cr, g, h - g, hex(0xCFC6B8));
        for (int i = 0; i < 8; ++i) {
            // Slabs 38 wide at steps of 42 leave joints of 4, and the eighth runs past the right
            // edge.
            fill(
                cr, [i](cairo_t* p) { cairo_rectangle(p, i * 42, 96, 38, 3); }, hex(0xBDB3A3));
        }
        // The trunk's foot is 4 below the ground line, so the tree stands in the ground and not on
        // its edge.
        roundTree(cr, 40, g + 4, 60, hex(0x6DB34A));
        roundTree(cr, 280, g + 4, 54, hex(0x6DB34A));
        break;
    case 1:
        ground(cr, g, h - g, hex(0xE8DCC4));
        pineTree(cr, 30, g + 6, 70);
        pineTree(cr, 290, g + 6, 64);
        break;
    case 2:
        ground(cr, g, h - g, hex(palette::GRASS));
        roundTree(cr, 50, g + 4, 66, hex(0x6DB34A));
        cherryTree(cr, 270, g + 4, 60);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 130, 100, 70, 18, 4); }, hex(0xF48FB1));
        break;
    case 3:
        ground(cr, g, h - g, hex(0xD9D2C5));
        fill(
            cr,
            [](cairo_t* p) {
                cairo_rectangle(p, 0, 60, 110, 36);
                cairo_rectangle(p, 220, 60, 100, 36);
            },
            hex(0xE9DFCF));
        hanokRoof(cr, 55, 48, 130, 16, hex(0x5B6670));
        hanokRoof(cr, 270, 48, 120, 16, hex(0x5B6670));
        break;
    case 4:
    case 6:
        beach(cr, 320, g, h - g);
        for (int i = 0; i < 3; ++i) {
            Rgba tops[] = {hex(0xE8503A), hex(0x00A5DE), hex(0xFFD54F)};
            double x = 50 + i * 110;
            // The pole is drawn before the canopy, which covers its upper end at y 60, since the
            // canopy's flat lower side is at 66.
            stroke(
                cr,
                [x](cairo_t* p) {
                    cairo_move_to(p, x, 60);
                    cairo_line_to(p, x + 4, 120);
                },
                hex(0x8A5A3B), 2.5);
            fill(
                cr,
                [&, x](cairo_t* p) {
                    cairo_move_to(p, x - 30, 66);
                    cairo_curve_to(p, x - 24, 40, x + 24, 40, x + 30, 66);
                    cairo_close_path(p);
                },
                tops[i]);
        }
        break;
    case 5:
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 0, 200);
                cairo_line_to(p, 0, 80);
                cairo_curve_to(p, 80, 60, 240, 70, 320, 90);
                cairo_line_to(p, 320, 200);
                cairo_close_path(p);
            },
            hex(0x8A8178));
        pineTree(cr, 40, 80, 70);
        pineTree(cr, 290, 92, 56);
        break;
    case 7:
        ground(cr, g, h - g, hex(0xCFC6B8));
        for (int i = 0; i < 6; ++i) {
            // Even positions are amber and odd ones red, from x 25 to x 295.
            lantern(cr, 25 + i * 54, 46, 30, i % 2 ? hex(0xE8503A) : hex(0xFFB135));
        }
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 0, 46);
                cairo_curve_to(p, 100, 56, 220, 56, 320, 46);
            },
            hex(0x5A4A3F), 1.5);
        break;
    case 8:
        ground(cr, g, h - g, hex(0xB9B2A6));
        for (int i = 0; i < 5; ++i) {
            // Steps 12 high at intervals of 14 let 2 units of the darker ground show between them
            // as a dividing line.
            fill(
                cr, [i](cairo_t* p) { cairo_rectangle(p, 120, 90 + i * 14, 80, 12); }, hex(0xD9D2C5));
        }
        roundTree(cr, 40, g + 4, 56, hex(0x6DB34A));
        fill(
            cr, [](cairo_t* p) { circle(p, 270, 84, 18); }, hex(0xF48FB1));
        fill(
            cr, [](cairo_t* p) { circle(p, 292, 88, 14); }, hex(0xFFD54F));
        break;
    default:
        fill(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 0, 200);
                cairo_line_to(p, 0, 90);
                cairo_curve_to(p, 60, 70, 140, 100, 200, 84);
                // The control points on both sides of (200, 84) lie almost on one line, so the two
                // curves join without a visible corner.
                cairo_curve_to(p, 250, 72, 300, 90, 320, 86);
                cairo_line_to(p, 320, 200);
                cairo_close_path(p);
            },
            hex(0x7F776E));
        for (int i = 0; i < 5; ++i) {
            lantern(cr, 50 + i * 55, 50, 28, i % 2 ? hex(0xF48FB1) : hex(0xFFD54F));
        }
        stroke(
            cr,
            [](cairo_t* p) {
                cairo_move_to(p, 20, 50);
                cairo_line_to(p, 300, 50);
            },
            hex(0x5A4A3F), 1.5);
        break;
    }
}

// The circle has radius 84, and 168 / 320 scales the layers to exactly its diameter, starting at x
// 6. The sky comes from the vignette, since the layers have none.
void stageButton(cairo_t* cr, int stage) {
    double s = 180, c = s / 2, r = s / 2 - 6;
    Rgba skyColour = hex(STAGE_SKY[stage]);
    vignetteBegin(cr, c, c - 2, r, skyColour, shade(skyColour, 0.5));
    // The three layers, squeezed into the circle the same way the win scene stacks them.
    cairo_save(cr);
    cairo_translate(cr, 6, 6);
    cairo_scale(cr, 168.0 / 320, 168.0 / 320);
    drawStageFar(cr, stage);
    // The shifts add up in picture units: the middle layer starts at 70 and the near one at 220.
    // With the near layer's own shift of -40 its ground begins at 220 - 40 + 90 = 270, right where
    // the middle layer ends at 70 + 200.
    cairo_translate(cr, 0, 70);
    drawStageMiddle(cr, stage);
    cairo_translate(cr, 0, 150);
    drawStageNear(cr, stage);
    // Drops the scale and the shifts, including the one drawStageNear leaves behind, so that
    // vignetteEnd works in button coordinates again.
    cairo_restore(cr);
    vignetteEnd(cr, c, c - 2, r, WHITE);
}

// ---- Lesson map ----

void lessonMap(cairo_t* cr) {
    double w = 640, h = 954;
    sky(cr, w, h, hex(0x8ED3F5), hex(0x5FB8E8));
    // Multiplying by fixed numbers and wrapping at the map's size scatters the waves the same way
    // each time; i = 5 lands at (45, 101). They are painted before the land, which hides those
    // that fall under it.
    for (int i = 0; i < 40; ++i) {
        double x = (i * 137) % 640, y = (i * 211) % 954;
        stroke(
            cr,
            [&](cairo_t* p) {
                cairo_move_to(p, x, y);
                cairo_curve_to(p, x + 6, y - 4, x + 12, y - 4, x + 18, y);
            },
            hex(0xFFFFFF, 0.45), 2.5);
    }
    // The peninsula: a friendly blob that holds the first four stops; Jeju sits below.
    auto land = [](cairo_t* p) {
        cairo_move_to(p, 40, 0);
        cairo_line_to(p, 620, 0);
        cairo_curve_to(p, 640, 180, 610, 420, 600, 620);
        cairo_curve_to(p, 590, 700, 520, 720, 440, 700);
        cairo_curve_to(p, 360, 690, 300, 720, 220, 690);
        cairo_curve_to(p, 120, 660, 60, 600, 70, 500);
        cairo_curve_to(p, 80, 420, 30, 360, 40, 260);
        cairo_curve_to(p, 50, 160, 20, 80, 40, 0);
        cairo_close_path(p);
    };
    // The same outline in sand colour, 8 units lower, goes under the green one, so a strip of
    // beach shows along the lower shores.
    fill(
        cr,
        [&](cairo_t* p) {
            cairo_save(p);
            // Cairo transforms points as they join the path, and restoring the context leaves the
            // path alone. The outline therefore stays shifted when it is filled after the restore.
            cairo_translate(p, 0, 8);
            land(p);
            cairo_restore(p);
        },
        hex(0xE9D9A8));
    fill(cr, land, hex(0xA8D88E));
    auto jeju = [](cairo_t* p) {
        ellipse(p, 270, 836, 170, 66);
    };
    // Jeju gets its beach by the same trick, with the sand ellipse centred at 844 against 836 for
    // the land.
    fill(
        cr, [](cairo_t* p) { ellipse(p, 270, 844, 170, 66); }, hex(0xE9D9A8));
    fill(cr, jeju, hex(0xA8D88E));
    // Mountains, fields and trees between the stops.
    hallasan(cr, 300, 850, 140, 46);
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {360, 90}, {420, 150}, {300, 380}, {380, 430}, {520, 470}, {250, 230}}) {
        // The copies x = x and y = y are needed because structured bindings can't be captured by
        // plain name before C++20.
        fill(
            cr,
            [x = x, y = y](cairo_t* p) {
                polygon(p, {x - 40, y + 20, x, y - 34, x + 40, y + 20});
            },
            hex(0x86B79A));
        // The snow shares the mountain's peak. At its lower edge, 20 below the peak, the mountain
        // is about 14.8 wide to each side and the snow 12, so the cap stays inside the slopes.
        fill(
            cr,
            [x = x, y = y](cairo_t* p) {
                polygon(p, {x - 12, y - 14, x, y - 34, x + 12, y - 14});
            },
            WHITE);
    }
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {90, 300}, {560, 150}, {110, 620}, {420, 640}, {330, 560}, {560, 380}}) {
        roundTree(cr, x, y, 40, hex(0x6DB34A));
        roundTree(cr, x + 24, y + 6, 32, hex(0x5FA33E));
    }
    // The river is a closed band between two curves, 14 thick at its left end and 12 at its right.
    // It starts at x 20, outside the shore, so that its mouth runs into the sea.
    fill(
        cr,
        [](cairo_t* p) {
            cairo_move_to(p, 20, 170);
            cairo_curve_to(p, 120, 190, 220, 150, 330, 180);
            cairo_line_to(p, 330, 192);
            cairo_curve_to(p, 220, 164, 120, 204, 20, 184);
            cairo_close_path(p);
        },
        hex(0x6EC3EE));
    ship(cr, 580, 760, 50, hex(0x1E888C));
    ship(cr, 90, 760, 40, hex(0xE8503A));
    softCloud(cr, 440, 40, 120, 44, 0.85);
    softCloud(cr, 30, 700, 100, 36, 0.8);
    softCloud(cr, 470, 880, 110, 40, 0.8);
}

// The scene is drawn into the square around the circle: its corner is at 92 - 84 = 8 and its side
// is 168. The ground line passed to placeScene is 84 * 1.35 = 113.4, about two thirds of the way
// down.
void lessonButton(cairo_t* cr, int lesson) {
    double c = 92, r = 84;
    vignetteBegin(cr, c, c, r, hex(0x73ACFF), hex(0xD8ECFF));
    cairo_save(cr);
    cairo_translate(cr, c - r, c - r);
    placeScene(cr, PLACES[lesson], r * 2, r * 2, r * 1.35, false);
    cairo_restore(cr);
    vignetteEnd(cr, c, c, r, WHITE);
    // The accent ring covers radius 83 to 87 and comes last, so it lies over the edge of the
    // finished vignette.
    stroke(
        cr, [&](cairo_t* p) { circle(p, c, c, r + 1); }, hex(LESSON_ACCENT[lesson]), 4);
}

// ---- City scenes of the chapter list and the landscapes ----

Person cityPerson(int lesson, int k) {
    Person p;
    // For lesson + k from 0 to 5 this gives 0, 1, 1, 1, 0, 1. k must be 0 or 1, as the table of
    // tops has two columns.
    p.skin = (lesson + k) % 3 == 2 ? 1 : (lesson + k) % 2;
    p.hair = hex(palette::HAIR[(lesson + k) % 2]);
    const unsigned tops[5][2] = {{0x4FA3E0, 0xF48FB1},
                                 {0xFFB135, 0x7FAFEB},
                                 {0x8CCB5E, 0xE8503A},
                                 {0x00BCD4, 0xFFD54F},
                                 {0xFF9A1F, 0x8E63CE}};
    p.top = hex(tops[lesson][k]);
    // The second person's hair, skirt and lower colour all hang on whether the lesson is even, so
    // they change together: even lessons get long hair and a skirt, odd ones a ponytail and none.
    if (k == 1) {
        p.hairStyle = lesson % 2 ? HairStyle::Ponytail : HairStyle::Long;
        p.skirt = lesson % 2 == 0;
        p.bottom = hex(lesson % 2 ? 0x3D4F7A : 0x5C6BC0);
        p.waving = true;
    } else {
        p.hairStyle = lesson % 2 ? HairStyle::Short : HairStyle::Parted;
        p.bottom = hex(0x3D4F7A);
        p.cap = lesson == 3 || lesson == 4;
        p.accessory = lesson == 3 ? hex(0x1E888C) : (lesson == 4 ? hex(0xFF9A1F) : Rgba{0, 0, 0, 0});
    }
    return p;
}

// Uses the same placeScene as the lesson buttons, in a wide 320 by 120 format with the ground at
// 78.
void cityGround(cairo_t* cr, int lesson) {
    double w = 320, h = 120, g = 78;
    placeScene(cr, PLACES[lesson], w, h, g, false);
    // A soft edge on top keeps the scene floating over the list background.
    hills(cr, w, g + 18, 6, h, hex(palette::GRASS_DARK), 60 + lesson);
}

// Each layer's h must agree with the heights table in addScenePictures. For layer 1 that is 96
// less the shift of 16, which makes 80. Layers 1 and 2 leave the context shifted, so one call per
// fresh context is expected.
void landscape(cairo_t* cr, int theme, int layer) {
    double w = 320;
    switch (layer) {
    case 3: { // far hills
        double h = 170;
        hills(cr, w, 70, 30, h, hex(0xA9CFE0), 70 + theme);
        hills(cr, w, 110, 22, h, hex(0x9CCBB0), 80 + theme);
        if (theme == 4) {
            hallasan(cr, 160, 120, 260, 90);
        }
        break;
    }
    case 2: { // middle town, raised so that it stands above the front layer's grass
        double h = 130;
        // Painted before the shift on purpose. Raising the town by 26 puts its y 130 at 104, and
        // this block in the same green fills the strip left below.
        fill(
            cr, [](cairo_t* p) { cairo_rectangle(p, 0, 60, 320, 70); }, hex(0x8CC37A));
        cairo_translate(cr, 0, -26);
        hills(cr, w, 80, 12, h, hex(0x8CC37A), 90 + theme);
        switch (PLACES[theme]) {
        case Place::Seoul:
            seoulTower(cr, 250, 90, 90);
            building(cr, 30, 96, 26, 54, hex(0xB3D4F5), WHITE, 1);
            building(cr, 58, 96, 22, 40, hex(0xFFE0B2), WHITE, 2);
            hanok(cr, 140, 100, 70, 40);
            break;
        case Place::Gyeongju:
            tombMound(cr, 80, 100, 110, 36);
            tombMound(cr, 170, 100, 70, 24);
            cheomseongdae(cr, 250, 100, 58);
            break;
        case Place::Jeonju:
            hanok(cr, 70, 100, 90, 50);
            hanok(cr, 170, 100, 90, 46, hex(0x4E5A63));
            hanok(cr, 260, 100, 80, 42);
            break;
        case Place::Busan:
            fill(
                cr, [](cairo_t* p) { cairo_rectangle(p, 0, 84, 320, 46); }, hex(palette::SEA));
            suspensionBridge(cr, 20, 300, 86, 36, hex(0xEDEDED));
            break;
        case Place::Jeju:
            tangerineTree(cr, 60, 100, 44);
            tangerineTree(cr, 110, 102, 38);
            dolHareubang(cr, 200, 104, 42);
            tangerineTree(cr, 270, 100, 44);
            break;
        }
        break;
    }
    default: { // near grass: a low strip, so the town behind it stays in view
        double h = 96;
        cairo_translate(cr, 0, -16);
        hills(cr, w, 40, 10, h, hex(palette::GRASS), 100 + theme);
        Rgba flowers[] = {hex(0xFFD54F), hex(0xF48FB1), WHITE};
        for (int i = 0; i < 14; ++i) {
            // The remainders keep x within 10 to 309 and y within 56 to 81, which the shift turns
            // into 40 to 65 of the 80 visible units. For i = 6 the flower is at (28, 80) before
            // the shift.
            double x = 10 + (i * 53) % 300, y = 56 + (i * 17) % 26;
            fill(
                cr, [x, y](cairo_t* p) { circle(p, x, y, 3); }, flowers[i % 3]);
        }
        roundTree(cr, 24, 52, 30, hex(0x5FA33E));
        roundTree(cr, 300, 50, 34, hex(0x5FA33E));
        if (theme == 4) {
            stoneWall(cr, 110, 210, 66, 26);
        }
        break;
    }
    }
}

} // namespace

// The loop variables are captured by value, so a registered drawing keeps its own lesson, person,
// layer or stage however late it runs.
void addScenePictures(Registry& r) {
    addPicture(
        r, RECIPE, "lessonMap", 640, 954, "image", "", [](cairo_t* cr) { lessonMap(cr); }, Trim::No);
    for (int lesson = 0; lesson < 5; ++lesson) {
        std::string l = std::to_string(lesson);
        scene(
            r, "btn_lesson" + l + "_open", 184, 184, [lesson](cairo_t* cr) { lessonButton(cr, lesson); },
            Trim::No);
        scene(
            r, "lc" + l + "_ground", 320, 120, [lesson](cairo_t* cr) { cityGround(cr, lesson); }, Trim::No);
        for (int k = 0; k < 2; ++k) {
            scene(
                r, "lc" + l + "_character" + std::to_string(k), 60, 110,
                [lesson, k](cairo_t* cr) { person(cr, 30, 106, 100, cityPerson(lesson, k)); }, Trim::No);
        }
        for (int layer = 1; layer <= 3; ++layer) {
            // Indexed by layer, which starts at 1, so the leading 0 is just filler.
            double heights[] = {0, 80, 130, 170};
            addPicture(
                r, RECIPE, l + "/bg_" + std::to_string(layer), 320, heights[layer], "image", "",
                [lesson, layer](cairo_t* cr) { landscape(cr, lesson, layer); }, Trim::No);
        }
    }
    scene(
        r, "chapterLine", 390, 16,
        [](cairo_t* cr) {
            fill(
                cr, [](cairo_t* p) { roundRect(p, 0, 3, 390, 10, 5); }, hex(0x000000, 0.12));
            for (int i = 0; i < 20; ++i) {
                // The last of the 20 dashes starts at 4 + 19 * 19.4 = 372.6 and ends at 384.6,
                // inside the 390 wide bar.
                fill(
                    cr, [i](cairo_t* p) { roundRect(p, 4 + i * 19.4, 4, 12, 8, 4); }, WHITE);
            }
        },
        Trim::No);

    for (int stage = 0; stage < 10; ++stage) {
        // Folders count from 1 but the stage buttons from 0, so stage 0 fills bg_1 and
        // btn_stage_0.
        std::string folder = "bg_" + std::to_string(stage + 1) + "/";
        scene(
            r, folder + "area_stage0", 320, 200, [stage](cairo_t* cr) { drawStageFar(cr, stage); }, Trim::No);
        scene(
            r, folder + "gm_bg0", 320, 200, [stage](cairo_t* cr) { drawStageMiddle(cr, stage); }, Trim::No);
        scene(
            r, folder + "gm_bg1", 320, 160, [stage](cairo_t* cr) { drawStageNear(cr, stage); }, Trim::No);
        scene(r, "btn_stage_" + std::to_string(stage), 180, 180,
              [stage](cairo_t* cr) { stageButton(cr, stage); });
    }
    auto cityTitle = [](cairo_t* cr, const char* word, Rgba c) {
        TextStyle style{52, c, WHITE, 6};
        style.letterSpacing = 3;
        shadow(
            cr, [](cairo_t* p) { roundRect(p, 20, 14, 200, 56, 28); }, 2, 6, 0.12);
        text(cr, word, 120, 42, style);
    };
    // cityTitle is a local variable, so the drawing takes a copy; a reference would be left
    // dangling once this function returns.
    scene(r, "stageTitle_Seoul", 240, 84,
          [cityTitle](cairo_t* cr) { cityTitle(cr, "SEOUL", hex(palette::LINES[0])); });
    scene(r, "stageTitle_busan", 240, 84,
          [cityTitle](cairo_t* cr) { cityTitle(cr, "BUSAN", hex(palette::LINES[3])); });
    // The three medals differ in colour alone, so position and size should be changed in all of
    // them together.
    scene(r, "star_gold", 64, 64, [](cairo_t* cr) { medal(cr, 32, 31, 26, hex(0xFFC107)); });
    scene(r, "star_silver", 64, 64, [](cairo_t* cr) { medal(cr, 32, 31, 26, hex(0xB8C2CC)); });
    scene(r, "star_bronze", 64, 64, [](cairo_t* cr) { medal(cr, 32, 31, 26, hex(0xD08A4E)); });
    scene(r, "popUp/medalStrap", 110, 100, [](cairo_t* cr) {
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {10, 0, 44, 0, 66, 96, 40, 96});
            },
            hex(0x00A5DE));
        // This strap mirrors the first around x 55, so 10 becomes 100 and 66 becomes 44. Being
        // drawn later, it lies on top where they cross.
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {100, 0, 66, 0, 44, 96, 70, 96});
            },
            hex(0xE8503A));
        // The pale stripe runs along the first strap but is painted after both, so it also shows
        // over the crossing.
        fill(
            cr,
            [](cairo_t* p) {
                polygon(p, {22, 0, 32, 0, 54, 96, 48, 96});
            },
            withAlpha(WHITE, 0.5));
    });
    scene(r, "popUp/wins", 140, 64, [](cairo_t* cr) {
        auto shape = [](cairo_t* p) {
            roundRect(p, 4, 4, 132, 50, 25);
        };
        shadow(cr, shape, 2, 4, 0.16);
        fill(cr, shape, hex(palette::GOLD));
        // The white disc sits almost exactly in the pill's rounded left end, whose centre is at
        // (29, 29), and leaves the right side plain gold.
        fill(
            cr, [](cairo_t* p) { circle(p, 30, 29, 18); }, WHITE);
        fill(
            cr, [](cairo_t* p) { star(p, 30, 30, 12, 5); }, hex(palette::GOLD));
    });
}

} // namespace art
