// The learner seated in the subway car ("gameSpine") and the item box ("itemBoxSpine").
#include "art/figures/Parts.h"

#include <cmath>

namespace figures {

using namespace art;

namespace {

std::string n(int v) {
    return std::to_string(v);
}

// Canvas positions with y growing downwards, so the hands rest 12 units above the knees. Sleeves,
// hand bones and hand pictures all use the hand values and therefore stay together when these
// change.
const double KNEE_Y = 258;
const double HAND_DX = 20, HAND_Y = 246;

// Paints from back to front: shins and shoes, lap, knees, then the crease between the legs. Tone
// affects only the woman's bare legs; a man's come out the same for each tone.
void seatedLegs(cairo_t* cr, bool woman, int tone) {
    Rgba skin = skinColour(tone);
    Rgba trousers = woman ? skin : hex(0x455A64);
    // -1 is the left side of the picture and 1 the right, so one set of offsets from CX draws both
    // legs as mirror images.
    for (int side : {-1, 1}) {
        // shins straight down from the knees, feet on the floor
        part(cr, trousers,
             [&](cairo_t* p) { roundRect(p, CX + side * 14 - 8, KNEE_Y - 6, 16, FEET_Y - KNEE_Y - 2, 6); });
        // The curve's control points lie 12 above the floor, but the curve itself rises only to 9.
        // That still covers the end of the shin, which stops 8 above the floor.
        part(cr, woman ? hex(0xC2185B) : hex(0x4E342E), [&](cairo_t* p) {
            cairo_move_to(p, CX + side * 14 - 11, FEET_Y);
            cairo_curve_to(p, CX + side * 14 - 12, FEET_Y - 12, CX + side * 14 + 12, FEET_Y - 12,
                           CX + side * 14 + 13, FEET_Y);
            cairo_close_path(p);
        });
    }
    // thighs seen end-on: the laps
    Rgba lap = woman ? hex(0x3949AB) : hex(0x455A64);
    part(cr, lap, [&](cairo_t* p) { roundRect(p, CX - 32, HIP_Y - 10, 64, KNEE_Y - HIP_Y + 4, 10); });
    // the knees, rounded towards the viewer
    for (int side : {-1, 1}) {
        // Painted after the lap to hide its lower edge and the top of the shins, both at KNEE_Y -
        // 6.
        part(cr, woman ? skin : lap, [&](cairo_t* p) { ellipse(p, CX + side * 15, KNEE_Y - 2, 15, 10); });
    }
    if (woman) {
        // The skirt is painted again over the knees, this time ending at KNEE_Y - 12 instead of
        // KNEE_Y - 6, so the bare knees stay visible below it.
        part(cr, lap, [&](cairo_t* p) { roundRect(p, CX - 32, HIP_Y - 10, 64, KNEE_Y - HIP_Y - 2, 10); });
    }
    stroke(
        cr,
        [](cairo_t* p) {
            cairo_move_to(p, CX, HIP_Y - 4);
            cairo_line_to(p, CX, KNEE_Y - 4);
        },
        shade(lap, -0.3), 1.8);
}

void sittingTop(cairo_t* cr, bool woman, int tone) {
    Rgba skin = skinColour(tone);
    // The neck goes first, so the top painted afterwards covers its lower end. It is the only
    // place where the skin tone shows in this picture.
    part(cr, skin, [](cairo_t* p) { roundRect(p, CX - 10, 150, 20, 30, 6); });
    Rgba top = woman ? hex(0xFFCA28) : hex(0x26A69A);
    part(cr, top, [](cairo_t* p) {
        // The outline starts at the left of the collar and runs over the right shoulder, down to
        // the hip and back up the left side. Each point has its mirror image about CX, so change
        // them in pairs.
        cairo_move_to(p, CX - 18, SHOULDER_Y - 14);
        cairo_line_to(p, CX + 18, SHOULDER_Y - 14);
        cairo_curve_to(p, CX + 32, SHOULDER_Y - 12, CX + 36, SHOULDER_Y - 4, CX + 34, SHOULDER_Y + 8);
        cairo_line_to(p, CX + 32, HIP_Y);
        cairo_line_to(p, CX - 32, HIP_Y);
        cairo_line_to(p, CX - 34, SHOULDER_Y + 8);
        cairo_curve_to(p, CX - 36, SHOULDER_Y - 4, CX - 32, SHOULDER_Y - 12, CX - 18, SHOULDER_Y - 14);
        cairo_close_path(p);
    });
    // With y downwards, these angles give the lower part of the circle: a neckline that hangs to
    // SHOULDER_Y - 4 in the middle.
    stroke(
        cr, [](cairo_t* p) { cairo_arc(p, CX, SHOULDER_Y - 16, 12, 0.15 * M_PI, 0.85 * M_PI); },
        shade(top, -0.3), 3);
    if (woman) {
        part(
            cr, hex(0xFFFFFF), [](cairo_t* p) { star(p, CX, SHOULDER_Y + 22, 8, 3.5); }, 1.4);
    } else {
        part(
            cr, shade(top, -0.1), [](cairo_t* p) { roundRect(p, CX - 16, HIP_Y - 26, 32, 16, 5); }, 1.6);
    }
}

// A sleeve is a capsule from the shoulder to just above the hand. Its end has radius 8 and its
// centre at HAND_Y - 8, so it reaches HAND_Y, where the hand is drawn over it.
void seatedSleeve(cairo_t* cr, bool woman, int side) {
    Rgba top = woman ? hex(0xFFCA28) : hex(0x26A69A);
    double x0 = CX + side * ARM_DX, y0 = SHOULDER_Y, x1 = CX + side * HAND_DX, y1 = HAND_Y - 8;
    part(cr, top, [&](cairo_t* p) {
        // Two half circles, turned to the arm's direction; cairo joins them with straight lines.
        // For an arm pointing straight down, a is 90 degrees: the first arc rounds the bottom from
        // 0 to 180, the second the top from 180 to 360.
        double a = std::atan2(y1 - y0, x1 - x0), r = 8;
        cairo_new_sub_path(p);
        cairo_arc(p, x1, y1, r, a - M_PI / 2, a + M_PI / 2);
        cairo_arc(p, x0, y0, r, a + M_PI / 2, a + 3 * M_PI / 2);
        cairo_close_path(p);
    });
}

// Falls from a tip at CX + 56, 64 to 90, within the region box that buildGameFigure gives it;
// moving the drop means moving that box too.
void sweatDrop(cairo_t* cr) {
    fillStroke(
        cr,
        [](cairo_t* p) {
            cairo_move_to(p, CX + 56, 64);
            cairo_curve_to(p, CX + 66, 80, CX + 66, 88, CX + 56, 90);
            cairo_curve_to(p, CX + 46, 88, CX + 46, 80, CX + 56, 64);
            cairo_close_path(p);
        },
        hex(0x81D4FA), hex(0x0288D1), 2);
}

// Keys the complete face of one animation: lids for each tone, mouth and brows. The tones are
// keyed alike, because the slot colours decide which one is seen. An empty lid means open eyes;
// "half" and "frown" have slots of their own, and other names go to the closed-eye slot.
void keyGameFace(Anim& a, const std::string& lid, const std::string& mouth, const std::string& brows,
                 std::vector<double> blinks, double d) {
    for (int s = 0; s < 3; ++s) {
        // Each list starts with an empty key at time 0, so a lid left over from the previous
        // animation disappears unless this one sets it.
        std::vector<std::pair<double, std::optional<std::string>>> close{{0, std::nullopt}},
            half{{0, std::nullopt}}, frown{{0, std::nullopt}};
        if (lid == "half") {
            half[0].second = "half";
        } else if (lid == "frown") {
            frown[0].second = "frown";
        } else if (!lid.empty()) {
            close[0].second = lid;
        }
        // Eyes that are shut for the whole animation don't blink.
        if (lid.empty() || lid == "half" || lid == "frown") {
            for (double t : blinks) {
                // A blink lasts 0.12 s and is left out unless it ends before the animation does,
                // so the eyes can't stay shut at the end. With d = 1.5 a blink at 1.0 closes the
                // lids until 1.12.
                if (t + 0.12 < d) {
                    close.push_back({t, "close"});
                    close.push_back({t + 0.12, std::nullopt});
                }
            }
        }
        a.attach("common_closeEyes" + n(s), close);
        a.attach("common_halfEyes" + n(s), half);
        a.attach("common_complaintEyes" + n(s), frown);
    }
    a.attach("mouth", {{0, mouth}});
    a.attach("brows", {{0, brows}});
}

} // namespace

FigureOutput buildGameFigure() {
    Rig rig("games", "atlas_gamefigures", CX, FEET_Y);
    // Bone positions are canvas coordinates, not offsets from the parent. The torso turns and
    // scales about the hips and carries head and arms; each hand hangs on its arm and follows when
    // the arm rotates.
    rig.bone("root", "", CX, FEET_Y);
    rig.bone("torso", "root", CX, HIP_Y);
    rig.bone("head", "torso", CX, 160);
    rig.bone("eyes", "head", CX, EYE_Y);
    rig.bone("leftArm", "torso", CX - ARM_DX, SHOULDER_Y);
    rig.bone("rightArm", "torso", CX + ARM_DX, SHOULDER_Y);
    rig.bone("leftHandBone", "leftArm", CX - HAND_DX, HAND_Y);
    rig.bone("rightHandBone", "rightArm", CX + HAND_DX, HAND_Y);

    // Slots are drawn in the order they are added, so the back hair comes first and lies behind
    // legs, body and head. Only style 0 starts visible.
    for (int h = 0; h < HAIR_STYLES; ++h) {
        rig.slot("avt_h" + n(h) + "_0s", "head", "hair", h == 0 ? HAIR_0 : HIDDEN);
    }
    // One slot per skin tone, with tone 0 shown at the start. Changing the tone is then a matter
    // of slot colours and needs no other skin.
    for (int s = 0; s < 3; ++s) {
        rig.slot("legs" + n(s), "root", "legs", s == 0 ? SHOWN : HIDDEN);
    }
    for (int s = 0; s < 3; ++s) {
        rig.slot("sitbody" + n(s), "torso", "body", s == 0 ? SHOWN : HIDDEN);
    }
    rig.slot("leftSleeve", "leftArm", "cloth");
    rig.slot("rightSleeve", "rightArm", "cloth");
    for (int s = 0; s < 3; ++s) {
        rig.slot("faceTop" + n(s), "head", "ears", s == 0 ? SHOWN : HIDDEN);
    }
    addFaceSlots(rig);
    rig.slot("sweat", "head");
    // Added last, so the hands lie over the sleeves and the lap.
    for (int s = 0; s < 3; ++s) {
        rig.slot("leftHand" + n(s), "leftHandBone", "hand", s == 0 ? SHOWN : HIDDEN);
        rig.slot("rightHand" + n(s), "rightHandBone", "hand", s == 0 ? SHOWN : HIDDEN);
    }

    const std::string d = "default";
    // A box is the part of the canvas (x, y, width, height) that becomes the picture. It must
    // enclose the whole drawing with its outline, since anything outside is cut off. The same box
    // for face, ears and other head parts keeps them aligned.
    const Box headBox{40, 20, 160, 170};
    const Box lidBox{CX - 60, EYE_Y - 30, 120, 56};
    const Box lowBox{60, HIP_Y - 20, 120, FEET_Y - HIP_Y + 22};
    const Box topBox{60, 140, 120, HIP_Y - 136};
    for (int s = 0; s < 3; ++s) {
        for (bool woman : {false, true}) {
            std::string g = woman ? "woman" : "man";
            // The draw functions capture by value because they run much later, when the generator
            // finds the picture missing from its cache and this function has long returned.
            rig.region(d, g + n(s) + "_face", "face", "fig/game/" + g + "_face_" + n(s), headBox,
                       [s, woman](cairo_t* cr) { drawFace(cr, woman, s); });
        }
        rig.region(d, "faceTop" + n(s), "ears", "fig/game/ears_" + n(s), headBox,
                   [s](cairo_t* cr) { drawEars(cr, s); });
        rig.region(d, "common" + n(s) + "_nose", "nose", "fig/game/nose_" + n(s), {100, 120, 40, 26},
                   [s](cairo_t* cr) { drawNose(cr, s); });
        // Two attachments share the closed-eye slot; keyGameFace picks between them by name.
        for (const char* kind : {"close", "happy"}) {
            std::string k = kind;
            rig.region(d, "common_closeEyes" + n(s), k, "fig/game/lid_" + k + "_" + n(s), lidBox,
                       [s, k](cairo_t* cr) { drawLids(cr, s, k); });
        }
        rig.region(d, "common_halfEyes" + n(s), "half", "fig/game/lid_half_" + n(s), lidBox,
                   [s](cairo_t* cr) { drawLids(cr, s, "half"); });
        rig.region(d, "common_complaintEyes" + n(s), "frown", "fig/game/lid_frown_" + n(s), lidBox,
                   [s](cairo_t* cr) { drawLids(cr, s, "frown"); });
        for (int side : {-1, 1}) {
            // The box is centred on the hand, 14 units to each side. For the left hand it spans CX
            // - 34 to CX - 6 and y 232 to 260.
            rig.region(d, (side < 0 ? "leftHand" : "rightHand") + n(s), "hand",
                       "fig/game/hand_" + std::string(side < 0 ? "l_" : "r_") + n(s),
                       {CX + side * HAND_DX - 14, HAND_Y - 14, 28, 28},
                       [s, side](cairo_t* cr) { drawHand(cr, CX + side * HAND_DX, HAND_Y, s, "relaxed"); });
        }
    }
    // The list has to contain each mouth that the animations below pass to keyGameFace.
    addFaceRegions(rig, d, {"fig/game/", {"smile", "o", "flat", "sad"}, std::nullopt});
    rig.region(d, "sweat", "drop", "fig/game/sweat", {CX + 40, 56, 32, 40}, sweatDrop);
    const Box hairBox{20, -20, 200, 240};
    // Drawn in the tint base instead of a real hair colour, because the slot's colour supplies
    // that. Back and front are separate pictures so that the head can lie between them.
    for (int h = 0; h < HAIR_STYLES; ++h) {
        rig.region(d, "avt_h" + n(h) + "_0s", "hair", "fig/game/hair_" + n(h) + "_back", hairBox,
                   [h](cairo_t* cr) { drawHair(cr, h, true, tintBase()); });
        rig.region(d, "avt_h" + n(h) + "_0", "hair", "fig/game/hair_" + n(h) + "_front", hairBox,
                   [h](cairo_t* cr) { drawHair(cr, h, false, tintBase()); });
    }
    // outfits: the seated body, the legs and the sleeves
    for (bool woman : {false, true}) {
        std::string skin = woman ? "cloth_Wgame" : "cloth_Mgame";
        std::string g = woman ? "W" : "M";
        for (int s = 0; s < 3; ++s) {
            rig.region(skin, "sitbody" + n(s), "body", "fig/game/sitbody_" + g + n(s), topBox,
                       [woman, s](cairo_t* cr) { sittingTop(cr, woman, s); });
            // trousers hide the skin, so a man's legs are one picture for every tone
            rig.region(skin, "legs" + n(s), "legs", "fig/game/legs_" + g + (woman ? n(s) : std::string()),
                       lowBox, [woman, s](cairo_t* cr) { seatedLegs(cr, woman, s); });
        }
        rig.region(skin, "leftSleeve", "cloth", "fig/game/sleeve_" + g + "_l",
                   {CX - 50, SHOULDER_Y - 12, 50, 80}, [woman](cairo_t* cr) { seatedSleeve(cr, woman, -1); });
        rig.region(skin, "rightSleeve", "cloth", "fig/game/sleeve_" + g + "_r", {CX, SHOULDER_Y - 12, 50, 80},
                   [woman](cairo_t* cr) { seatedSleeve(cr, woman, 1); });
    }
    // The default skin repeats the man's clothes under the same picture names, so the figure is
    // dressed even before a skin is chosen.
    for (int s = 0; s < 3; ++s) {
        rig.region(d, "sitbody" + n(s), "body", "fig/game/sitbody_M" + n(s), topBox,
                   [s](cairo_t* cr) { sittingTop(cr, false, s); });
        rig.region(d, "legs" + n(s), "legs", "fig/game/legs_M", lowBox,
                   [s](cairo_t* cr) { seatedLegs(cr, false, s); });
    }
    // These refer by name to the pictures described in the cloth_Mgame pass above, which is why
    // they carry no box or drawing. They must stay after that loop.
    rig.region(d, "leftSleeve", "cloth", "fig/game/sleeve_M_l", {}, nullptr);
    rig.region(d, "rightSleeve", "cloth", "fig/game/sleeve_M_r", {}, nullptr);

    // The timer: "normal" then "grade1".."grade5", 1.5 s each, 9 s per question in all.
    const double T = 1.5;
    {
        Anim a(rig.animation("normal"), T);
        // Breathing: the torso grows slightly until 0.75 s and is back at its starting size at the
        // end, so the movement joins without a jump.
        a.scale("torso", {{0, 1, 1}, {T / 2, 1.01, 1.02}, {T, 1, 1}});
        keyGameFace(a, "", "smile", "normal", {1.0}, T);
        // Each animation keys the sweat slot, with or without the drop. Left unkeyed here, a drop
        // from an earlier animation could remain.
        a.attach("sweat", {{0, std::nullopt}});
    }
    {
        Anim a(rig.animation("grade1"), T); // glancing about
        // Equal neighbouring keys hold the glance: left from 0.3 to 0.7, right from 0.9 to 1.3,
        // then back to the centre for the next step.
        a.translate("eyes", {{0, 0, 0}, {0.3, -5, 0}, {0.7, -5, 0}, {0.9, 5, 0}, {1.3, 5, 0}, {T, 0, 0}});
        a.rotate("head", {{0, 0}, {0.3, 3}, {0.9, -3}, {T, 0}});
        keyGameFace(a, "", "smile", "normal", {}, T);
        a.attach("sweat", {{0, std::nullopt}});
    }
    {
        Anim a(rig.animation("grade2"), T); // tapping fingers on the knee
        // Four taps, each 0.15 s up and 0.15 s down, then a pause from 1.2 to the end.
        a.rotate(
            "rightArm",
            {{0, 0}, {0.15, 6}, {0.3, 0}, {0.45, 6}, {0.6, 0}, {0.75, 6}, {0.9, 0}, {1.05, 6}, {1.2, 0}});
        keyGameFace(a, "", "flat", "normal", {0.8}, T);
        a.attach("sweat", {{0, std::nullopt}});
    }
    {
        Anim a(rig.animation("grade3"), T); // a bead of sweat
        a.translate("eyes", {{0, 0, 0}, {0.3, 0, 5}, {T, 0, 5}});
        a.rotate("head", {{0, 0}, {0.75, 4}, {T, 0}});
        keyGameFace(a, "half", "flat", "worried", {}, T);
        a.attach("sweat", {{0, "drop"}});
        a.translate("eyes", {{0, 0, 0}, {0.4, 0, 5}, {T, 0, 4}});
    }
    {
        Anim a(rig.animation("grade4"), T); // frowning, shaking the head
        a.rotate("head", {{0, 0}, {0.2, -6}, {0.4, 6}, {0.6, -6}, {0.8, 6}, {1.0, 0}});
        keyGameFace(a, "frown", "sad", "cross", {}, T);
        a.attach("sweat", {{0, "drop"}});
    }
    {
        Anim a(rig.animation("grade5"), T); // panic: hands up, trembling
        // The arms turn by opposite angles to rise as mirror images, and the second equal key
        // keeps them up until the end.
        a.rotate("leftArm", {{0, 0}, {0.2, -150}, {T, -150}});
        a.rotate("rightArm", {{0, 0}, {0.2, 150}, {T, 150}});
        std::vector<std::array<double, 3>> shake;
        // Sixteen keys 0.1 s apart, alternating between -2.5 and 2.5, reach 15 * 0.1 = 1.5 s,
        // exactly T. A longer step would need more keys. Moving the torso makes the head and
        // raised arms tremble with it.
        for (int k = 0; k <= 15; ++k) {
            shake.push_back({k * 0.1, k % 2 ? 2.5 : -2.5, 0});
        }
        a.translate("torso", shake);
        keyGameFace(a, "", "o", "worried", {}, T);
        a.attach("sweat", {{0, "drop"}});
    }
    {
        Anim a(rig.animation("lose"), 2);
        // The first and last keys are equal in all three tracks of this animation, so it can
        // repeat without a jump.
        a.translate("head", {{0, 0, -6}, {1, 0, -8}, {2, 0, -6}});
        a.rotate("head", {{0, -6}, {1, 6}, {2, -6}});
        a.scale("torso", {{0, 1, 0.97}, {1, 1, 0.95}, {2, 1, 0.97}});
        keyGameFace(a, "close", "sad", "worried", {}, 2);
        a.attach("sweat", {{0, "drop"}});
    }
    return {"gameSpine", "games", rig.json(), rig.pictures()};
}

FigureOutput buildItemBox() {
    // canvas 200 x 200, the box standing at (100, 170)
    Rig rig("atlas", "atlas_figures_box", 100, 170);
    rig.bone("root", "", 100, 170);
    rig.bone("box", "root", 100, 170);
    // The lid hangs on the box and follows its hops and squashes, while the glow hangs on the root
    // and stays where it is.
    rig.bone("lid", "box", 100, 84);
    rig.bone("glow", "root", 100, 80);
    // Starts fully transparent, as does the sparkle, and only the colour keys of "boxOpen" bring
    // them up; "normal" never shows them.
    rig.slot("glow", "glow", "glow", {1, 1, 1, 0});
    rig.slot("shadow", "root", "shadow");
    rig.slot("box", "box", "box");
    rig.slot("lid", "lid", "lid");
    // Added last to lie over the box and the lid. It shares the glow's bone, so scaling the glow
    // scales the sparkles too.
    rig.slot("sparkle", "glow", "sparkle", {1, 1, 1, 0});
    const Rgba body = hex(0x00BCD4), ribbon = hex(0xE53935), gold = hex(palette::GOLD);
    rig.region("default", "glow", "glow", "fig/box/glow", {20, 0, 160, 160}, [gold](cairo_t* cr) {
        // The gradient reaches zero alpha at radius 78, the same radius as the circle filled
        // below, so the glow fades out without a visible rim.
        cairo_pattern_t* g = cairo_pattern_create_radial(100, 80, 6, 100, 80, 78);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.5, gold.r, gold.g, gold.b, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, gold.r, gold.g, gold.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 100, 80, 78, 0, 2 * M_PI);
        cairo_fill(cr);
        // cairo_set_source holds a reference of its own, so the one from the creation has to be
        // released here or each drawing would leak a pattern.
        cairo_pattern_destroy(g);
    });
    // Attached to the root, so the shadow stays on the ground when the box hops.
    rig.region("default", "shadow", "shadow", "fig/box/shadow", {30, 160, 140, 22}, [](cairo_t* cr) {
        fill(
            cr, [](cairo_t* p) { ellipse(p, 100, 171, 62, 8); }, hex(0x000000, 0.18));
    });
    rig.region("default", "box", "box", "fig/box/box", {30, 80, 140, 95}, [body, ribbon](cairo_t* cr) {
        part(
            cr, body, [](cairo_t* p) { roundRect(p, 42, 88, 116, 82, 10); }, 3);
        // A dark strip from y 92 to 102 under the lid, whose edge ends at 96, so 6 units remain
        // visible as its shadow. The ribbon is painted afterwards and stays bright.
        fill(
            cr, [](cairo_t* p) { roundRect(p, 46, 92, 108, 10, 5); }, hex(0x000000, 0.12));
        part(
            cr, ribbon, [](cairo_t* p) { cairo_rectangle(p, 90, 88, 20, 82); }, 2.4);
        fill(
            cr, [](cairo_t* p) { roundRect(p, 50, 108, 10, 50, 5); }, hex(0xFFFFFF, 0.25));
    });
    rig.region("default", "lid", "lid", "fig/box/lid", {20, 30, 160, 70}, [body, ribbon](cairo_t* cr) {
        // The bow's two loops come first; the lid, the ribbon band and finally the knot are
        // painted over the place where they meet.
        for (int side : {-1, 1}) {
            part(
                cr, ribbon,
                [side](cairo_t* p) {
                    cairo_move_to(p, 100, 70);
                    cairo_curve_to(p, 100 + side * 44, 30, 100 + side * 48, 76, 100, 72);
                    cairo_close_path(p);
                },
                2.4);
        }
        // The lid is 132 wide against 116 for the box, an overhang of 8 on each side, and its
        // lower edge covers the top 8 units of the box.
        part(
            cr, shade(body, 0.12), [](cairo_t* p) { roundRect(p, 34, 70, 132, 26, 9); }, 3);
        part(
            cr, ribbon, [](cairo_t* p) { cairo_rectangle(p, 89, 70, 22, 26); }, 2.4);
        part(
            cr, shade(ribbon, -0.1), [](cairo_t* p) { circle(p, 100, 70, 9); }, 2.4);
    });
    rig.region("default", "sparkle", "sparkle", "fig/box/sparkle", {10, 0, 180, 120}, [gold](cairo_t* cr) {
        // Each entry is a star's x, y and outer size; the inner size is 0.4 of the outer, so 10
        // goes with 4.
        const double spots[][3] = {{40, 40, 10}, {160, 30, 12}, {70, 14, 7},
                                   {140, 90, 8}, {28, 96, 6},   {118, 10, 6}};
        for (const auto& s : spots) {
            part(
                cr, gold, [&](cairo_t* p) { star(p, s[0], s[1], s[2], s[2] * 0.4, 4); }, 1.4);
        }
    });
    {
        Anim a(rig.animation("normal"), 1.2);
        // A hop: flattened at 0.25, stretched at 0.5 while the next track lifts the box by 10,
        // landed at 0.75 and then at rest until 1.2.
        a.scale("box", {{0, 1, 1}, {0.25, 1.05, 0.94}, {0.5, 0.97, 1.04}, {0.75, 1, 1}, {1.2, 1, 1}});
        a.translate("box", {{0, 0, 0}, {0.25, 0, 0}, {0.5, 0, 10}, {0.75, 0, 0}, {1.2, 0, 0}});
        a.rotate("lid", {{0, 0}, {0.5, 4}, {0.75, -3}, {1, 0}});
        // Adds to the box's own movement, so at the top of the hop the lid lifts 4 units away from
        // the box.
        a.translate("lid", {{0, 0, 0}, {0.5, 0, 4}, {0.75, 0, 0}});
    }
    {
        Anim a(rig.animation("boxOpen"), 1.2);
        a.scale("box", {{0, 1, 1}, {0.2, 1.1, 0.86}, {0.35, 0.94, 1.08}, {0.55, 1, 1}});
        // The lid first presses down with the squash, then flies off to the side while turning,
        // and fades on the way.
        a.translate("lid", {{0, 0, 0}, {0.2, 0, -6}, {0.4, 30, 70}, {0.8, 80, 170}});
        a.rotate("lid", {{0, 0}, {0.2, 0}, {0.8, -70}});
        // The second SHOWN key holds the lid solid until 0.5; without it the fade would begin at
        // 0. The glow and the sparkle use the same pair of equal keys to wait until 0.3 and 0.4.
        a.color("lid", {{0, SHOWN}, {0.5, SHOWN}, {0.8, HIDDEN}});
        a.color("glow", {{0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 0}}, {0.6, SHOWN}});
        a.scale("glow", {{0.3, 0.4, 0.4}, {0.7, 1.1, 1.1}, {1.2, 1, 1}});
        a.color("sparkle", {{0, {1, 1, 1, 0}}, {0.4, {1, 1, 1, 0}}, {0.7, SHOWN}});
    }
    // The skeleton goes to the "json" folder, while its pictures go to the folder given to the
    // rig, "atlas".
    return {"itemBoxSpine", "json", rig.json(), rig.pictures()};
}

} // namespace figures
