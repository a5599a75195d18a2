// The learner's avatar "all_man": every tone, gender, hair style, outfit and decoration as slots
// and skins of one skeleton, with the idle poses and the conversation animations.
#include "art/figures/Parts.h"

#include <cmath>

namespace figures {

using namespace art;

namespace {

const std::string ATLAS = "atlas_figures_avatar";
const std::string PARTNER_ATLAS = "atlas_figures_partner";
const std::vector<std::string> AVATAR_MOUTHS = {"smile", "grin", "o", "flat", "sad", "talk"};

std::string n(int v) {
    return std::to_string(v);
}

// One row per hand drawing. The slot suffix follows the tone in a name such as common0_leftHand3,
// and side is -1 for the left arm and 1 for the right.
struct HandSlots {
    // slot suffix -> attachment kind
    const char* slot;
    const char* kind;
    int side;
};
// No suffix occurs twice, so keyHands can find a hand by suffix alone. There is no pointing left
// hand: asking for leftHand4 would match no row and leave the left side empty.
const HandSlots HANDS[7] = {{"leftHand", "relaxed", -1}, {"leftHand2", "open", -1}, {"leftHand3", "fist", -1},
                            {"rightHand", "relaxed", 1}, {"rightHand2", "open", 1}, {"rightHand3", "fist", 1},
                            {"rightHand4", "point", 1}};

Box handBox(int side) {
    // The wrist point, which drawHand also gets, lies midway across the box and 18 below its top,
    // leaving 20 below it for the fingers.
    return {CX + side * ARM_DX - 18, SHOULDER_Y + ARM_LEN - 18, 36, 38};
}

// What an animation shows on the hands: the left and right hand slot suffixes.
struct Hands {
    std::string left = "leftHand", right = "rightHand";
    std::string sleeves = "cloth"; // or "akimbo": bent, for the hands on the hips
};

// Keys every hand slot of every tone at time 0, so the chosen hands show whatever played before.
using Tones = std::vector<std::string>;
// The tone is a name suffix, not a number, so the same animation code serves both rigs: the avatar
// has a slot set for each of its three tones, the partner one set marked P whose colour comes from
// the skin.
const Tones AVATAR_TONES{"0", "1", "2"};
const Tones PARTNER_TONES{"P"};

// Takes two suffixes and gives every other hand slot an empty key. For {"leftHand", "rightHand2"}
// and tone 0, common0_leftHand and common0_rightHand2 get "hand" and the other five get nothing.
// Tones are all keyed alike; which one is seen is left to the slot's SHOWN or HIDDEN setting.
void keyHands(Anim& a, const Hands& h, const Tones& tones) {
    for (const std::string& s : tones) {
        for (const HandSlots& hs : HANDS) {
            std::string slot = "common" + s + "_" + hs.slot;
            bool shown = hs.slot == h.left || hs.slot == h.right;
            a.attach(slot, {{0, shown ? std::optional<std::string>("hand") : std::nullopt}});
        }
    }
    // The sleeves are keyed for the same reason: bent ones from a hands-on-hips pose must give way
    // to straight ones.
    a.attach("left", {{0, h.sleeves}});
    a.attach("right", {{0, h.sleeves}});
}

// The face: eyelids (by tone), mouth and brows, with blinks at the given times.
struct Face {
    std::string lid; // "" open, else an eyelid attachment ("close", "wink", "happy", "half", "frown")
    std::string mouth = "smile";
    std::string brows = "normal";
};

// Each tone has three eyelid slots: close, wink and happy share the first, half and frown have one
// each. All three tracks start empty at 0 and f.lid replaces the start of one of them, so two lids
// never overlap at time 0.
void keyFace(Anim& a, const Face& f, std::vector<double> blinks, double duration, const Tones& tones) {
    for (const std::string& s : tones) {
        std::vector<std::pair<double, std::optional<std::string>>> close, half, frown;
        close.push_back({0, std::nullopt});
        half.push_back({0, std::nullopt});
        frown.push_back({0, std::nullopt});
        if (!f.lid.empty()) {
            auto& track = f.lid == "half" ? half : f.lid == "frown" ? frown : close;
            track[0].second = f.lid;
        }
        // A wink or happy lid already holds the close track, and the empty key that ends a blink
        // would remove it, so blinks are added only for the other lids.
        bool open = f.lid.empty() || f.lid == "half" || f.lid == "frown";
        if (open) {
            for (double t : blinks) {
                // A blink that would not finish before the animation is dropped, or the eyes would
                // end shut. For 1.3 in a 2 second pose the lid closes at 1.3 and opens at 1.42.
                // Keys are appended in the order given, so blinks must ascend to keep the track in
                // time order.
                if (t + 0.12 < duration) {
                    close.push_back({t, "close"});
                    close.push_back({t + 0.12, std::nullopt});
                }
            }
        }
        a.attach("common_closeEyes" + s, close);
        a.attach("common_halfEyes" + s, half);
        a.attach("common_complaintEyes" + s, frown);
    }
    a.attach("mouth", {{0, f.mouth}});
    a.attach("brows", {{0, f.brows}});
    // Takes away a book left from an idle pose; no conversation animation puts a prop back.
    a.attach("prop", {{0, std::nullopt}});
}

// A gentle breath: the torso stretches a little and the head sways.
void breathe(Anim& a, double d, double sway = 2) {
    // The last key repeats the first, so the motion can loop without a jump. For d = 2 the torso
    // is tallest, 1.025 times, at 1 and back at 2.
    a.scale("torso", {{0, 1, 1}, {d / 2, 1.01, 1.025}, {d, 1, 1}});
    a.rotate("head", {{0, 0}, {d / 2, sway}, {d, 0}});
}

struct Pose {
    double left, right; // arm angles (degrees, skeleton space)
    Hands hands;
    bool book = false;
    bool wave = false;
};

// Opposite signs mirror the arms: -4 and 4 hang a little outward, while 38 and -38 swing both
// hands inward to the book. An unlisted number gives the same stance as 0.
Pose stance(int p) {
    switch (p) {
    case 1:
        return {-8, 150, {"leftHand", "rightHand2"}, false, true}; // waving
    case 2:
        // The arm has no elbow bone, so the bend is in the akimbo sleeve drawing and both angles
        // stay 0.
        return {0, 0, {"leftHand3", "rightHand3", "akimbo"}}; // hands on hips
    case 3:
        return {38, -38, {"leftHand3", "rightHand3"}, true}; // holding a book
    case 4:
        return {-6, -128, {"leftHand", "rightHand4"}}; // thinking, hand at the chin
    default:
        return {-4, 4, {}}; // hands at the sides
    }
}

Face expression(int f) {
    switch (f) {
    case 1:
        return {"", "grin", "up"};
    case 2:
        return {"", "o", "up"};
    case 3:
        return {"half", "flat", "worried"};
    case 4:
        return {"wink", "smile", "normal"};
    default:
        return {"", "smile", "normal"};
    }
}

// The avatar and the partner stand on the same bones.
void addStandingBones(Rig& rig) {
    // Positions are canvas points, not offsets from the parent: the hand bones stand at SHOULDER_Y
    // + ARM_LEN. The eyes bone lets the pupils move on a face that stays still.
    rig.bone("root", "", CX, FEET_Y);
    rig.bone("torso", "root", CX, HIP_Y);
    rig.bone("head", "torso", CX, 160);
    rig.bone("eyes", "head", CX, EYE_Y);
    rig.bone("leftArm", "torso", CX - ARM_DX, SHOULDER_Y);
    rig.bone("rightArm", "torso", CX + ARM_DX, SHOULDER_Y);
    rig.bone("leftHandBone", "leftArm", CX - ARM_DX, SHOULDER_Y + ARM_LEN);
    rig.bone("rightHandBone", "rightArm", CX + ARM_DX, SHOULDER_Y + ARM_LEN);
}

// Builds one pose of the five by five grid, so stance 1 with expression 3 is pose1_3. Every moving
// track ends on its starting value, which lets the pose repeat smoothly.
void idle(Rig& rig, int p, int f) {
    const Tones& tones = AVATAR_TONES;
    const double d = 2;
    Anim a(rig.animation("pose" + n(p) + "_" + n(f)), d);
    Pose s = stance(p);
    breathe(a, d, f == 3 ? 4 : 2);
    keyHands(a, s.hands, tones);
    if (s.wave) {
        // Two waves of 22 degrees: from 150 the arm goes to 128, 150, 128 and back to 150.
        a.rotate("rightArm",
                 {{0, s.right}, {0.5, s.right - 22}, {1, s.right}, {1.5, s.right - 22}, {2, s.right}});
    } else {
        // A still arm drifts 2 degrees farther the way it already leans: 4 goes to 6, -128 to
        // -130. An angle of 0 takes the -2 branch.
        a.rotate("rightArm", {{0, s.right}, {1, s.right + (s.right > 0 ? 2 : -2)}, {2, s.right}});
    }
    a.rotate("leftArm", {{0, s.left}, {1, s.left + (s.left > 0 ? 2 : -2)}, {2, s.left}});
    keyFace(a, expression(f), {1.3}, d, tones);
    if (s.book) {
        // Must follow keyFace, which has just emptied the prop slot at the same time 0.
        a.attach("prop", {{0, "book"}});
    }
    if (f == 3) {
        // Two equal keys hold the pupils up and to the side for the whole pose.
        a.translate("eyes", {{0, 3, 3}, {d, 3, 3}});
    }
}

// Conversation animations: a second or two of acting, ending near the neutral pose.
void conversation(Rig& rig, const Tones& tones) {
    {
        // All ten animations start and end with the arms at -4 and 4, the angles of the default
        // stance, so one can follow another without a jump.
        Anim a(rig.animation("normal"), 2);
        breathe(a, 2);
        keyHands(a, {}, tones);
        a.rotate("leftArm", {{0, -4}, {1, -6}, {2, -4}});
        a.rotate("rightArm", {{0, 4}, {1, 6}, {2, 4}});
        keyFace(a, {}, {1.5}, 2, tones);
        // keyFace has already set a smile at 0; this track opens on the same smile and adds talk
        // from 0.3 to 0.55 and from 0.8 to 1.1.
        a.attach("mouth", {{0, "smile"}, {0.3, "talk"}, {0.55, "smile"}, {0.8, "talk"}, {1.1, "smile"}});
    }
    {
        Anim a(rig.animation("hello2"), 1.6);
        breathe(a, 1.6);
        keyHands(a, {"leftHand", "rightHand2"}, tones);
        a.rotate("rightArm",
                 {{0, 4}, {0.25, 150}, {0.5, 125}, {0.75, 150}, {1.0, 125}, {1.25, 150}, {1.6, 4}});
        // The resting arm is keyed as well, so its angle does not depend on what played before.
        a.rotate("leftArm", {{0, -4}, {1.6, -4}});
        keyFace(a, {"", "grin", "up"}, {}, 1.6, tones);
    }
    {
        Anim a(rig.animation("question"), 1.8);
        keyHands(a, {"leftHand", "rightHand4"}, tones);
        a.rotate("head", {{0, 0}, {0.4, 10}, {1.4, 10}, {1.8, 0}});
        a.rotate("rightArm", {{0, 4}, {0.4, -120}, {1.4, -120}, {1.8, 4}});
        a.rotate("leftArm", {{0, -4}, {1.8, -4}});
        a.translate("eyes", {{0, 0, 0}, {0.4, -3, 4}, {1.4, -3, 4}, {1.8, 0, 0}});
        keyFace(a, {"", "o", "up"}, {}, 1.8, tones);
    }
    {
        Anim a(rig.animation("happy"), 1.4);
        keyHands(a, {"leftHand3", "rightHand3"}, tones);
        // Two hops of 10, set on the root so that the whole figure leaves the ground. The arms
        // stay up until the second landing at 0.8.
        a.translate("root", {{0, 0, 0}, {0.2, 0, 10}, {0.4, 0, 0}, {0.6, 0, 10}, {0.8, 0, 0}, {1.4, 0, 0}});
        a.rotate("leftArm", {{0, -4}, {0.2, -140}, {0.8, -140}, {1.4, -4}});
        a.rotate("rightArm", {{0, 4}, {0.2, 140}, {0.8, 140}, {1.4, 4}});
        // The happy lid covers the eyes, so keyFace would ignore blink times given here.
        keyFace(a, {"happy", "grin", "up"}, {}, 1.4, tones);
    }
    {
        Anim a(rig.animation("surprise"), 1.4);
        keyHands(a, {"leftHand2", "rightHand2"}, tones);
        a.translate("root", {{0, 0, 0}, {0.12, 0, 8}, {0.3, 0, 0}, {1.4, 0, 0}});
        a.rotate("leftArm", {{0, -4}, {0.15, -60}, {1.0, -60}, {1.4, -4}});
        a.rotate("rightArm", {{0, 4}, {0.15, 60}, {1.0, 60}, {1.4, 4}});
        a.scale("head", {{0, 1, 1}, {0.15, 1.04, 1.04}, {0.4, 1, 1}, {1.4, 1, 1}});
        keyFace(a, {"", "o", "up"}, {}, 1.4, tones);
    }
    {
        Anim a(rig.animation("think"), 2);
        keyHands(a, {"leftHand", "rightHand4"}, tones);
        a.rotate("head", {{0, 0}, {0.5, 8}, {1.5, 6}, {2, 0}});
        a.rotate("rightArm", {{0, 4}, {0.4, -128}, {1.6, -128}, {2, 4}});
        a.rotate("leftArm", {{0, -4}, {2, -4}});
        a.translate("eyes", {{0, 0, 0}, {0.4, 4, 4}, {1.6, 4, 4}, {2, 0, 0}});
        keyFace(a, {"half", "flat", "worried"}, {}, 2, tones);
    }
    {
        Anim a(rig.animation("nod"), 1.2);
        keyHands(a, {}, tones);
        // Each nod moves the head down 6 and turns it -4 degrees at the same instants, 0.2 and
        // 0.6; a flat head cannot tip forward.
        a.translate("head", {{0, 0, 0}, {0.2, 0, -6}, {0.4, 0, 0}, {0.6, 0, -6}, {0.8, 0, 0}, {1.2, 0, 0}});
        a.rotate("head", {{0, 0}, {0.2, -4}, {0.4, 0}, {0.6, -4}, {0.8, 0}});
        a.rotate("leftArm", {{0, -4}, {1.2, -4}});
        a.rotate("rightArm", {{0, 4}, {1.2, 4}});
        keyFace(a, {"happy", "smile", "normal"}, {}, 1.2, tones);
    }
    {
        Anim a(rig.animation("point"), 1.6);
        keyHands(a, {"leftHand", "rightHand4"}, tones);
        a.rotate("rightArm", {{0, 4}, {0.3, 100}, {1.2, 100}, {1.6, 4}});
        a.rotate("leftArm", {{0, -4}, {1.6, -4}});
        a.rotate("head", {{0, 0}, {0.3, -5}, {1.2, -5}, {1.6, 0}});
        a.translate("eyes", {{0, 0, 0}, {0.3, 4, 0}, {1.2, 4, 0}, {1.6, 0, 0}});
        keyFace(a, {"", "talk", "up"}, {}, 1.6, tones);
    }
    {
        Anim a(rig.animation("sad"), 2);
        keyHands(a, {}, tones);
        a.rotate("head", {{0, 0}, {0.5, -6}, {1.5, -6}, {2, 0}});
        a.translate("head", {{0, 0, 0}, {0.5, 0, -4}, {1.5, 0, -4}, {2, 0, 0}});
        a.rotate("leftArm", {{0, -4}, {0.5, 6}, {1.5, 6}, {2, -4}});
        a.rotate("rightArm", {{0, 4}, {0.5, -6}, {1.5, -6}, {2, 4}});
        a.translate("eyes", {{0, 0, 0}, {0.5, 0, -4}, {1.5, 0, -4}, {2, 0, 0}});
        keyFace(a, {"half", "sad", "worried"}, {}, 2, tones);
    }
    {
        Anim a(rig.animation("thanks"), 1.8);
        keyHands(a, {"leftHand3", "rightHand3"}, tones);
        // A bow seen from the front: the head drops 10 while the torso shrinks to 95 percent of
        // its height.
        a.translate("head", {{0, 0, 0}, {0.4, 0, -10}, {1.2, 0, -10}, {1.8, 0, 0}});
        a.scale("torso", {{0, 1, 1}, {0.4, 1, 0.95}, {1.2, 1, 0.95}, {1.8, 1, 1}});
        a.rotate("leftArm", {{0, -4}, {0.4, 30}, {1.2, 30}, {1.8, -4}});
        a.rotate("rightArm", {{0, 4}, {0.4, -30}, {1.2, -30}, {1.8, 4}});
        keyFace(a, {"happy", "smile", "normal"}, {}, 1.8, tones);
    }
}

} // namespace

// The order of slot calls is the draw order, so it must not be shuffled. Every tone, gender, hair
// style and item is present at once; SHOWN and HIDDEN pick the starting look: a man's body in tone
// 0, hair 0 and no items.
FigureOutput buildAvatar() {
    Rig rig("atlas", ATLAS, CX, FEET_Y);
    addStandingBones(rig);

    const Box headBox{40, 20, 160, 170};
    const Box figureBox{40, 130, 160, 165};
    // draw order, back to front
    for (int i = 0; i < 10; ++i) {
        // Each item has its own slot with the picture already attached, so several can be worn
        // together and wearing one only needs its slot shown.
        rig.slot("deco_back_" + n(i), "torso", "item", HIDDEN);
    }
    for (int h = 0; h < HAIR_STYLES; ++h) {
        // The _0s slots hold the back of the hair, behind the body; the front halves are the _0
        // slots.
        rig.slot("avt_h" + n(h) + "_0s", "head", "hair", h == 0 ? HAIR_0 : HIDDEN);
    }
    for (const char* g : {"man", "woman"}) {
        for (int s = 0; s < 3; ++s) {
            bool shown = std::string(g) == "man" && s == 0;
            rig.slot(std::string(g) + n(s) + "_body", "torso", "body", shown ? SHOWN : HIDDEN);
        }
    }
    rig.slot("body", "torso", "cloth");
    for (int i = 0; i < 20; ++i) {
        rig.slot("deco_breast_" + n(i), "torso", "item", HIDDEN);
    }
    rig.slot("left", "leftArm", "cloth");
    rig.slot("right", "rightArm", "cloth");
    for (int s = 0; s < 3; ++s) {
        rig.slot("right2_backSkin" + n(s), "head", "ears", s == 0 ? SHOWN : HIDDEN);
    }
    addFaceSlots(rig);
    for (int i = 0; i < 20; ++i) {
        rig.slot("deco_face_" + n(i), "head", "item", HIDDEN);
    }
    for (int i = 0; i < 20; ++i) {
        rig.slot("deco_head_" + n(i), "head", "item", HIDDEN);
    }
    // Empty until an animation keys the book; placed before the hands so that the fingers lie over
    // it.
    rig.slot("prop", "torso");
    for (int s = 0; s < 3; ++s) {
        for (const HandSlots& h : HANDS) {
            // Only the two relaxed hands are attached at setup; without this, all seven would show
            // at once before an animation runs.
            bool setup = std::string(h.slot) == "leftHand" || std::string(h.slot) == "rightHand";
            rig.slot("common" + n(s) + "_" + h.slot, h.side < 0 ? "leftHandBone" : "rightHandBone",
                     setup ? "hand" : "", s == 0 ? SHOWN : HIDDEN);
        }
    }

    // default skin: the parts every outfit shares
    const std::string d = "default";
    for (int s = 0; s < 3; ++s) {
        for (bool woman : {false, true}) {
            std::string g = woman ? "woman" : "man";
            // Drawing callbacks capture by value, since they can outlive the loop variables.
            rig.region(d, g + n(s) + "_body", "body", "fig/avatar/" + g + "_body_" + n(s), figureBox,
                       [s](cairo_t* cr) { drawSkinBody(cr, s); });
            rig.region(d, g + n(s) + "_face", "face", "fig/avatar/" + g + "_face_" + n(s), headBox,
                       [s, woman](cairo_t* cr) { drawFace(cr, woman, s); });
        }
        rig.region(d, "right2_backSkin" + n(s), "ears", "fig/avatar/ears_" + n(s), headBox,
                   [s](cairo_t* cr) { drawEars(cr, s); });
        rig.region(d, "common" + n(s) + "_nose", "nose", "fig/avatar/nose_" + n(s), {100, 120, 40, 26},
                   [s](cairo_t* cr) { drawNose(cr, s); });
        const Box lidBox{CX - 60, EYE_Y - 30, 120, 56};
        for (const char* kind : {"close", "wink", "happy"}) {
            std::string k = kind;
            // Three lids share the slot, so showing one replaces another; the names must be those
            // that keyFace keys.
            rig.region(d, "common_closeEyes" + n(s), k, "fig/avatar/lid_" + k + "_" + n(s), lidBox,
                       [s, k](cairo_t* cr) { drawLids(cr, s, k); });
        }
        rig.region(d, "common_halfEyes" + n(s), "half", "fig/avatar/lid_half_" + n(s), lidBox,
                   [s](cairo_t* cr) { drawLids(cr, s, "half"); });
        rig.region(d, "common_complaintEyes" + n(s), "frown", "fig/avatar/lid_frown_" + n(s), lidBox,
                   [s](cairo_t* cr) { drawLids(cr, s, "frown"); });
        for (const HandSlots& h : HANDS) {
            std::string kind = h.kind;
            int side = h.side;
            // The attachment is called "hand" in every slot: the slot decides the shape, as in
            // fig/avatar/hand_fist_l_0 for common0_leftHand3.
            rig.region(d, "common" + n(s) + "_" + h.slot, "hand",
                       "fig/avatar/hand_" + kind + (side < 0 ? "_l_" : "_r_") + n(s), handBox(side),
                       [s, kind, side](cairo_t* cr) {
                           drawHand(cr, CX + side * ARM_DX, SHOULDER_Y + ARM_LEN, s, kind);
                       });
        }
    }
    addFaceRegions(rig, d, {"fig/avatar/", AVATAR_MOUTHS, std::nullopt});
    const Box hairBox{20, -20, 200, 240};
    for (int h = 0; h < HAIR_STYLES; ++h) {
        // The avatar's hair is drawn in tintBase(), not in a hair colour; the partner's colour is
        // part of the drawing.
        rig.region(d, "avt_h" + n(h) + "_0s", "hair", "fig/avatar/hair_" + n(h) + "_back", hairBox,
                   [h](cairo_t* cr) { drawHair(cr, h, true, tintBase()); });
        rig.region(d, "avt_h" + n(h) + "_0", "hair", "fig/avatar/hair_" + n(h) + "_front", hairBox,
                   [h](cairo_t* cr) { drawHair(cr, h, false, tintBase()); });
    }
    for (const char* kind : {"head", "face", "breast", "back"}) {
        std::string k = kind;
        // The counts must match the slots added above: 10 for the back, 20 for the others.
        for (int i = 0; i < (k == "back" ? 10 : 20); ++i) {
            rig.region(d, "deco_" + k + "_" + n(i), "item", "fig/avatar/deco_" + k + "_" + n(i),
                       decorationBox(k), [k, i](cairo_t* cr) { drawDecoration(cr, k, i); });
        }
    }
    rig.region(d, "prop", "book", "fig/avatar/book", {CX - 30, SHOULDER_Y + 14, 60, 44}, drawBook);

    // outfits: clothes and sleeves per skin; the default skin wears the first man's outfit
    auto dress = [&](const std::string& skin, const Outfit& o, const std::string& key) {
        rig.region(skin, "body", "cloth", "fig/avatar/cloth_" + key, figureBox,
                   [o](cairo_t* cr) { drawOutfitBody(cr, o); });
        rig.region(skin, "left", "cloth", "fig/avatar/cloth_" + key + "_l", sleeveBox(-1),
                   [o](cairo_t* cr) { drawSleeve(cr, o, -1); });
        rig.region(skin, "right", "cloth", "fig/avatar/cloth_" + key + "_r", sleeveBox(1),
                   [o](cairo_t* cr) { drawSleeve(cr, o, 1); });
        // Bent sleeves share the slots of the straight ones, so keyHands switches them with one
        // word.
        rig.region(skin, "left", "akimbo", "fig/avatar/cloth_" + key + "_l_bent", sleeveBox(-1),
                   [o](cairo_t* cr) { drawSleeveBent(cr, o, -1); });
        rig.region(skin, "right", "akimbo", "fig/avatar/cloth_" + key + "_r_bent", sleeveBox(1),
                   [o](cairo_t* cr) { drawSleeveBent(cr, o, 1); });
    };
    for (int i = 0; i < 9; ++i) {
        // substr(6) drops the first six characters of the skin name, the length of "cloth_",
        // because dress puts that prefix into the picture name itself.
        dress(MAN_CLOTHES[i], avatarOutfit(false, i), std::string(MAN_CLOTHES[i]).substr(6));
        dress(WOMAN_CLOTHES[i], avatarOutfit(true, i), std::string(WOMAN_CLOTHES[i]).substr(6));
    }
    dress(d, avatarOutfit(false, 0), "Mbrown");

    for (int p = 0; p < 5; ++p) {
        for (int f = 0; f < 5; ++f) {
            idle(rig, p, f);
        }
    }
    conversation(rig, AVATAR_TONES);
    return {"all_man", "json", rig.json(), rig.pictures()};
}

// ---- the conversation partner ----------------------------------------------------------------

namespace {

// One speaker, complete in one skin. The last three members are item numbers for drawDecoration,
// and -1 means none.
struct Partner {
    const char* skin;
    bool woman;
    int tone;
    int hair;
    unsigned hairColour;
    Outfit outfit;
    int hat = -1;     // a head item worn as part of the costume
    int glasses = -1; // a face item
    int badge = -1;   // a chest item
};

Outfit wear(Cut cut, bool woman, unsigned top, unsigned bottom, unsigned accent, bool skirt = false) {
    Outfit o;
    o.cut = cut;
    o.woman = woman;
    o.top = hex(top);
    // Only the cardigan has sleeves in the accent colour; all other cuts, the apron included, use
    // the top colour.
    o.sleeve =
        cut == Cut::Apron || cut == Cut::Cardigan ? hex(cut == Cut::Cardigan ? accent : top) : hex(top);
    o.bottom = hex(bottom);
    o.accent = hex(accent);
    o.skirt = skirt;
    o.shoes = woman ? hex(0x8D4E3A) : hex(0x4E342E);
    return o;
}

// Row order matters, since buildPartner takes row 1 for the default skin. A tail of 0, -1, 10
// means head item 0, no glasses and chest item 10.
std::vector<Partner> partners() {
    return {
        {"cloth_MlodgingOwner", false, 1, 0, 0x9E9E9E,
         wear(Cut::Cardigan, false, 0xFAFAFA, 0x6D4C41, 0xC8A97E), -1, 0},
        {"cloth_Mminsu", false, 0, 1, 0x2B2B2B, wear(Cut::Hoodie, false, 0x42A5F5, 0x3D5E9E, 0xFFFFFF)},
        {"cloth_MrentalCar", false, 1, 2, 0x2B2B2B, wear(Cut::Uniform, false, 0xE53935, 0x37474F, 0x283593),
         0, -1, 10},
        {"cloth_MshopAssistant", false, 0, 0, 0x5D4037,
         wear(Cut::Apron, false, 0xFAFAFA, 0x455A64, 0x43A047)},
        {"cloth_MtexiDriver", false, 2, 3, 0x2B2B2B, wear(Cut::Uniform, false, 0x90CAF9, 0x283593, 0x283593),
         -1, 11},
        {"cloth_Mtourist", false, 0, 4, 0xEDBD70, wear(Cut::Aloha, false, 0xFFA726, 0xD7CCC8, 0xFFFFFF), 8,
         -1, 0},
        {"cloth_Weugene", true, 0, 5, 0x2B2B2B, wear(Cut::Plain, true, 0x9575CD, 0x37474F, 0xFFFFFF, true)},
        {"cloth_Whayoung", true, 1, 7, 0x6D4C41, wear(Cut::Hoodie, true, 0xF06292, 0x5C8FD6, 0xFFFFFF)},
        {"cloth_Whotelier", true, 0, 8, 0x2B2B2B,
         wear(Cut::Uniform, true, 0x283593, 0x283593, 0xE53935, true), -1, -1, 10},
        {"cloth_Wliquor", true, 2, 6, 0x3E2723, wear(Cut::Apron, true, 0xFFF3E0, 0x6D4C41, 0xA1887F, true)},
        {"cloth_Wminyoung", true, 1, 9, 0x8D5524, wear(Cut::Plain, true, 0xFFCA28, 0x6D8FC7, 0xFFFFFF, true)},
        {"cloth_WshopAssistant", true, 0, 11, 0x2B2B2B,
         wear(Cut::Apron, true, 0xFAFAFA, 0x455A64, 0x26A69A, true)},
        {"cloth_Wsuzy", true, 0, 10, 0xB5651D, wear(Cut::Dress, true, 0xEF5350, 0xEF5350, 0xFFFFFF), 4},
        {"cloth_WticketCounter", true, 1, 6, 0x2B2B2B,
         wear(Cut::Uniform, true, 0x00838F, 0x006064, 0xFFCA28, true), 15},
    };
}

// Tone, hair and costume all go into the skin, so changing the speaker is one change of skin. Body
// parts are named by gender and tone, hair and clothes by speaker.
void dressPartner(Rig& rig, const std::string& skin, const Partner& p) {
    // The key is the speaker's own name even when skin is "default", so the default skin refers to
    // that speaker's pictures.
    const std::string key = p.skin;
    const int s = p.tone;
    const std::string g = p.woman ? "woman" : "man";
    const Box headBox{40, 20, 160, 170};
    const Box figureBox{40, 130, 160, 165};
    const Box lidBox{CX - 60, EYE_Y - 30, 120, 56};
    Outfit o = p.outfit;
    rig.region(skin, "commonP_body", "body", "fig/partner/" + g + "_body_" + n(s), figureBox,
               [s](cairo_t* cr) { drawSkinBody(cr, s); });
    rig.region(skin, "commonP_face", "face", "fig/partner/" + g + "_face_" + n(s), headBox,
               [s, w = p.woman](cairo_t* cr) { drawFace(cr, w, s); });
    rig.region(skin, "commonP_ears", "ears", "fig/partner/ears_" + n(s), headBox,
               [s](cairo_t* cr) { drawEars(cr, s); });
    rig.region(skin, "commonP_nose", "nose", "fig/partner/nose_" + n(s), {100, 120, 40, 26},
               [s](cairo_t* cr) { drawNose(cr, s); });
    for (const char* kind : {"close", "wink", "happy"}) {
        std::string k = kind;
        // The slot name ends in P because keyFace appends the tone from PARTNER_TONES.
        rig.region(skin, "common_closeEyesP", k, "fig/partner/lid_" + k + "_" + n(s), lidBox,
                   [s, k](cairo_t* cr) { drawLids(cr, s, k); });
    }
    rig.region(skin, "common_halfEyesP", "half", "fig/partner/lid_half_" + n(s), lidBox,
               [s](cairo_t* cr) { drawLids(cr, s, "half"); });
    rig.region(skin, "common_complaintEyesP", "frown", "fig/partner/lid_frown_" + n(s), lidBox,
               [s](cairo_t* cr) { drawLids(cr, s, "frown"); });
    for (const HandSlots& h : HANDS) {
        std::string kind = h.kind;
        int side = h.side;
        rig.region(skin, std::string("commonP_") + h.slot, "hand",
                   "fig/partner/hand_" + kind + (side < 0 ? "_l_" : "_r_") + n(s), handBox(side),
                   [s, kind, side](cairo_t* cr) {
                       drawHand(cr, CX + side * ARM_DX, SHOULDER_Y + ARM_LEN, s, kind);
                   });
    }
    const Box hairBox{20, -20, 200, 240};
    Rgba hc = hex(p.hairColour);
    int style = p.hair;
    rig.region(skin, "hairBack", "hair", "fig/partner/hair_" + key + "_back", hairBox,
               [style, hc](cairo_t* cr) { drawHair(cr, style, true, hc); });
    rig.region(skin, "hair", "hair", "fig/partner/hair_" + key + "_front", hairBox,
               [style, hc](cairo_t* cr) { drawHair(cr, style, false, hc); });
    // No akimbo sleeves are needed: every conversation animation leaves the sleeves at "cloth".
    rig.region(skin, "body", "cloth", "fig/partner/cloth_" + key, figureBox,
               [o](cairo_t* cr) { drawOutfitBody(cr, o); });
    rig.region(skin, "left", "cloth", "fig/partner/cloth_" + key + "_l", sleeveBox(-1),
               [o](cairo_t* cr) { drawSleeve(cr, o, -1); });
    rig.region(skin, "right", "cloth", "fig/partner/cloth_" + key + "_r", sleeveBox(1),
               [o](cairo_t* cr) { drawSleeve(cr, o, 1); });
    auto item = [&](const char* slot, const std::string& kind, int index) {
        // An index of -1 adds no region, so the speaker goes without that item.
        if (index >= 0) {
            rig.region(skin, slot, "item", "fig/partner/deco_" + kind + "_" + n(index), decorationBox(kind),
                       [kind, index](cairo_t* cr) { drawDecoration(cr, kind, index); });
        }
    };
    item("hat", "head", p.hat);
    item("glasses", "face", p.glasses);
    item("badge", "breast", p.badge);
}

} // namespace

// One slot for each part is enough here, because the skin changes tone, gender and hair; the
// avatar needs a slot for each choice.
FigureOutput buildPartner() {
    // In the start-up folder, because the partner is built where only start-up folders are
    // certain; its own atlas and pictures, so that the partner draws from one page.
    Rig rig("atlas", PARTNER_ATLAS, CX, FEET_Y);
    addStandingBones(rig);
    rig.slot("hairBack", "head", "hair");
    rig.slot("commonP_body", "torso", "body");
    rig.slot("body", "torso", "cloth");
    rig.slot("badge", "torso", "item");
    rig.slot("left", "leftArm", "cloth");
    rig.slot("right", "rightArm", "cloth");
    rig.slot("commonP_ears", "head", "ears");
    rig.slot("commonP_face", "head", "face");
    rig.slot("blush", "head", "blush");
    rig.slot("commonP_nose", "head", "nose");
    rig.slot("common_eyes", "head", "eyes");
    rig.slot("common_leftPupil", "eyes", "pupil");
    rig.slot("common_rightPupil", "eyes", "pupil");
    rig.slot("eyeShine", "eyes", "shine");
    // The lids have no setup attachment, so the eyes are open until keyFace closes them.
    rig.slot("common_halfEyesP", "head");
    rig.slot("common_closeEyesP", "head");
    rig.slot("common_complaintEyesP", "head");
    rig.slot("brows", "head", "normal");
    rig.slot("mouth", "head", "smile");
    rig.slot("hair", "head", "hair");
    rig.slot("glasses", "head", "item");
    rig.slot("hat", "head", "item");
    rig.slot("prop", "torso");
    for (const HandSlots& h : HANDS) {
        bool setup = std::string(h.slot) == "leftHand" || std::string(h.slot) == "rightHand";
        rig.slot(std::string("commonP_") + h.slot, h.side < 0 ? "leftHandBone" : "rightHandBone",
                 setup ? "hand" : "");
    }
    const std::string d = "default";
    // The avatar's face, with brown eyes.
    addFaceRegions(rig, d, {"fig/partner/", AVATAR_MOUTHS, hex(0x4E342E)});
    rig.region(d, "prop", "book", "fig/partner/book", {CX - 30, SHOULDER_Y + 14, 60, 44}, drawBook);
    auto list = partners();
    // An unknown speaker gets no skin: the default skin is then a plain young man.
    dressPartner(rig, d, list[1]);
    for (const Partner& p : list) {
        dressPartner(rig, p.skin, p);
    }
    conversation(rig, PARTNER_TONES);
    return {"conversationC", "json", rig.json(), rig.pictures()};
}

} // namespace figures
