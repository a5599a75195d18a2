/*
 * Builds the learner's avatar from a skeleton asset and dresses it from a code of numbers, one per
 * feature. The setters store their field in _code first and touch the figure only once it is
 * built, so _code is the source from which the look can be applied again. init() builds on the
 * first call and afterwards refreshes the existing figure. Pose and face together name the idle
 * animation, which startAnimation(), startIdleLoop() and stop() play or end. setGameAvatarHead()
 * puts the same look on another skeleton.
 */
#include "src/component/AvatarContainer.h"

#include "engine/assets/AssetStore.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "src/app/Services.h"
#include "src/component/CustomAtlasAttachmentLoader.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using engine::skeleton::Loop;

// Skin tones run from 0 to 2, the range of code field 1.
constexpr int TONES = 3;
// A man's five styles use slots 0 to 4 and a woman's seven use 5 to 11, which makes 12; these
// counts and the offset have to change together.
constexpr int HAIR_SLOTS = 12;
constexpr int MAN_STYLES = 5;
constexpr int WOMAN_STYLES = 7;
constexpr int WOMAN_HAIR_OFFSET = 5; // a woman's style n uses hair slots n + 5
// Fields from index 8 on are decorations, where -1 means none; the eight before them start at 0.
constexpr std::size_t FIRST_DECO = 8;
// The values each field may hold; outfit 8 is the game-win costume, hair styles 5 and 6 a woman's.
constexpr std::array<std::pair<int, int>, AvatarContainer::CODE_LENGTH> FIELD_RANGES{{{0, 1},
                                                                                      {0, 2},
                                                                                      {0, 4},
                                                                                      {0, 6},
                                                                                      {0, 3},
                                                                                      {0, 8},
                                                                                      {0, 4},
                                                                                      {0, 4},
                                                                                      {-1, 19},
                                                                                      {-1, 19},
                                                                                      {-1, 19},
                                                                                      {-1, 9},
                                                                                      {-1, 9}}};

std::string tone(int s) {
    return std::to_string(s);
}

std::string bodySlot(std::string_view gender, int s) {
    return std::string(gender) + tone(s) + "_body";
}
std::string faceSlot(std::string_view gender, int s) {
    return std::string(gender) + tone(s) + "_face";
}
std::string_view genderName(int gender) {
    return gender == 0 ? "man" : "woman";
}

std::string noseSlot(int s) {
    return "common" + tone(s) + "_nose";
}
// The order matters: setFace() shows entries 0 and 1, the half and the closed lids.
std::array<std::string, 3> eyelidSlots(int s) {
    return {"common_halfEyes" + tone(s), "common_closeEyes" + tone(s), "common_complaintEyes" + tone(s)};
}
// The twelve skin-toned parts both genders share: nose, seven hand shapes, three eyelids, back skin.
std::vector<std::string> commonToneSlots(int s) {
    const std::string c = "common" + tone(s) + "_";
    std::vector<std::string> slots{noseSlot(s),     c + "leftHand",   c + "rightHand",  c + "leftHand2",
                                   c + "leftHand3", c + "rightHand2", c + "rightHand3", c + "rightHand4"};
    for (auto& lid : eyelidSlots(s))
        slots.push_back(lid);
    // This name carries its tone at the end, as the lids do, so the prefix above does not fit it.
    slots.push_back("right2_backSkin" + tone(s));
    return slots;
}
// A hair style consists of two slots, for number 3 "avt_h3_0" and "avt_h3_0s", which have to be
// hidden and tinted together.
std::array<std::string, 2> hairSlots(int n) {
    return {"avt_h" + std::to_string(n) + "_0", "avt_h" + std::to_string(n) + "_0s"};
}
constexpr std::array<const char*, 2> PUPILS{"common_leftPupil", "common_rightPupil"};

struct DecorationKind {
    const char* prefix;
    int count;
};
// In the order of code fields 8 to 11, so setDecoHead() uses entry 0 and setDecoBack() entry 3.
// Each count is one more than the field's highest value in FIELD_RANGES.
constexpr std::array<DecorationKind, 4> DECORATIONS{
    {{"deco_head_", 20}, {"deco_face_", 20}, {"deco_breast_", 20}, {"deco_back_", 10}}};

// The pose comes first: pose 2 with face 4 is "pose2_4".
std::string idleAnimation(int pose, int face) {
    return "pose" + std::to_string(pose) + "_" + std::to_string(face);
}

// Gives 0 to count - 1 as long as next() stays below 1: with a count of 5, a draw of 0.99 makes
// 4.95, which the cast cuts to 4.
int drawBelow(int count) {
    return static_cast<int>(Services::random().next() * count);
}

// Every slot, skin and animation the avatar's operations name, so that a skeleton asset lacking
// one is refused at the first build rather than failing later inside a property.
std::vector<std::string> missingNames(const engine::skeleton::SkeletonData& data) {
    // Collects every missing name instead of stopping at the first, so that build() can list them
    // in one error.
    std::vector<std::string> missing;
    auto slot = [&](const std::string& name) {
        if (!data.findSlot(name))
            missing.push_back("slot " + name);
    };
    for (int s = 0; s < TONES; ++s) {
        for (auto gender : {"man", "woman"}) {
            slot(bodySlot(gender, s));
            slot(faceSlot(gender, s));
        }
        for (const auto& name : commonToneSlots(s))
            slot(name);
    }
    for (const char* name : {"common_eyes", "common_leftPupil", "common_rightPupil", "body", "left", "right"})
        slot(name);
    for (int n = 0; n < HAIR_SLOTS; ++n)
        for (const auto& name : hairSlots(n))
            slot(name);
    for (const auto& kind : DECORATIONS)
        for (int i = 0; i < kind.count; ++i)
            slot(kind.prefix + std::to_string(i));
    for (const auto* list : {&AvatarContainer::MAN_CLOTHES(), &AvatarContainer::WOMAN_CLOTHES()})
        for (const auto& skin : *list)
            if (!data.findSkin(skin))
                missing.push_back("skin " + skin);
    // Five poses by five faces are the ranges of fields 7 and 6, so each name idleName() can form
    // from a normalized code is checked here.
    for (int pose = 0; pose < 5; ++pose)
        for (int face = 0; face < 5; ++face)
            if (!data.findAnimation(idleAnimation(pose, face)))
                missing.push_back("animation " + idleAnimation(pose, face));
    if (!data.findAnimation("normal"))
        missing.push_back("animation normal");
    return missing;
}

} // namespace

// Indexed by code field 5. randomize() draws from entries 0 to 7 only.
const std::array<std::string, 9>& AvatarContainer::MAN_CLOTHES() {
    static const std::array<std::string, 9> names{"cloth_Mbrown", "cloth_Mgreen", "cloth_Mnavy",
                                                  "cloth_Mjean",  "cloth_Mkorea", "cloth_Mwest",
                                                  "cloth_Mspain", "cloth_Mchina", "cloth_MgameWin"};
    return names;
}

// From index 4 on the outfits match those of MAN_CLOTHES(), so the order of the two lists has to
// stay in step: a gender change keeps the outfit number.
const std::array<std::string, 9>& AvatarContainer::WOMAN_CLOTHES() {
    static const std::array<std::string, 9> names{"cloth_Wgray",  "cloth_Wyellow", "cloth_Wred",
                                                  "cloth_Wpink",  "cloth_Wkorea",  "cloth_Wwest",
                                                  "cloth_Wspain", "cloth_Wchina",  "cloth_WgameWin"};
    return names;
}

// Makes any code fit for indexing: it is brought to CODE_LENGTH, then each field outside its range
// is reset. For example {1, 0, 9} becomes 1, 0, 0, five more zeros and -1 for each decoration,
// because 9 is no hair colour.
AvatarCode AvatarContainer::normalized(AvatarCode code) {
    // Taken before the resize, since the padding must start where the given values ended. For a
    // code that is too long the padding loop does not run.
    const std::size_t given = code.size();
    code.resize(CODE_LENGTH);
    // A missing decoration is none; a missing look field (never written so) its first value.
    for (std::size_t i = given; i < CODE_LENGTH; ++i)
        code[i] = i < FIRST_DECO ? 0 : -1;
    // Codes also come from the server; a value no slot, colour or outfit exists for would index
    // past the lists, so it reads as the field's first value (none for a decoration).
    for (std::size_t i = 0; i < CODE_LENGTH; ++i)
        if (code[i] < FIELD_RANGES[i].first || code[i] > FIELD_RANGES[i].second)
            code[i] = i < FIRST_DECO ? 0 : -1;
    return code;
}

// Reads numbers separated by commas, skipping spaces in front of each. A trailing comma adds no
// field, and an empty text gives the code that normalized() makes from nothing.
AvatarCode AvatarContainer::parseCode(std::string_view text) {
    AvatarCode code;
    while (!text.empty()) {
        const auto comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        while (!piece.empty() && piece.front() == ' ')
            piece.remove_prefix(1);
        // from_chars leaves the value alone when it fails, so an empty piece, a word or a number
        // too large for int counts as 0: "1,,x" reads as 1, 0, 0.
        int value = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), value);
        code.push_back(value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return normalized(std::move(code));
}

// Writes the code as given, without normalizing: {1, 0, -1} becomes "1,0,-1", which parseCode()
// can read back.
std::string AvatarContainer::codeText(const AvatarCode& code) {
    std::string text;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(code[i]);
    }
    return text;
}

AvatarContainer::AvatarContainer(const engine::AssetStore& assets, engine::skeleton::SkeletonClock& clock)
    : Node("avatar")
    , _assets(assets)
    , _clock(clock) {}

AvatarContainer::~AvatarContainer() = default;

// Makes the avatar ready for use. Without types the first call draws a random look, while later
// calls keep the present one. Later calls also undo a changed scale or mask and restart the idle
// loop.
engine::Status AvatarContainer::init(const std::optional<AvatarCode>& types) {
    if (!isBuilt())
        return build(types);
    if (types)
        setAllTo(*types);
    setScale(SCALE);
    setMask(nullptr); // a screen's mask (the sign-in's profile circle) ends here
    startIdleLoop();
    return {};
}

engine::Status AvatarContainer::build(const std::optional<AvatarCode>& types) {
    const nlohmann::json* json = _assets.json(SKELETON_ASSET);
    if (!json)
        return engine::Error{std::string("avatar: no skeleton \"") + SKELETON_ASSET +
                             "\" in the asset store"};
    auto loader = std::make_unique<CustomAtlasAttachmentLoader>(_assets);
    auto reader = std::make_unique<engine::skeleton::SkeletonReader>(*loader);
    auto data = reader->read(*json, SKELETON_ASSET);
    if (!data)
        return data.error();
    if (auto missing = missingNames(**data); !missing.empty()) {
        std::string message = std::string(SKELETON_ASSET) + " lacks";
        // Comparing addresses picks out the first name, which follows a space while the others
        // follow a comma, as in "lacks slot body, slot left".
        for (const auto& name : missing)
            message += (&name == &missing.front() ? " " : ", ") + name;
        return engine::Error{message};
    }
    // Stored only after the asset has passed its checks, so the error returns above leave the
    // members untouched. Moving a unique_ptr does not move the object, so the loader reference
    // given to the reader stays valid.
    _loader = std::move(loader);
    _reader = std::move(reader);
    _data = std::move(*data);

    if (types) {
        const AvatarCode code = normalized(*types);
        std::copy(code.begin(), code.end(), _code.begin());
    } else {
        randomize();
    }
    auto figure = std::make_unique<engine::skeleton::SkeletonNode>(_data, _clock, "avatarFigure");
    // A plain pointer is enough, since addChild() takes over the figure below. It is set now
    // because the setters reach the skeleton through it before then.
    _figure = figure.get();
    _currentIdleAniName = _currentAniName = idleName();
    (void)_figure->skeleton().setSkin(gender() == 0 ? MAN_CLOTHES()[cloth()] : WOMAN_CLOTHES()[cloth()]);
    (void)_figure->animationState().setAnimation(_currentIdleAniName, Loop::Yes);

    applyAllFields(false);

    // Comes after the fields, so that the slots start from the setup colours the setters have just
    // written.
    skeleton().setSlotsToSetupPose();
    addChild(std::move(figure));
    setScale(SCALE);
    _figure->animationState().setSpeed(SPEED);
    _figure->putOnClock();
    return {};
}

// Writes _code directly, as no figure exists yet; build() applies the fields afterwards.
void AvatarContainer::randomize() {
    // A draw of 0.5 or more gives 0, a man; anything lower gives 1, a woman.
    _code[0] = Services::random().next() * 10 >= 5 ? 0 : 1;
    _code[1] = drawBelow(TONES);
    _code[2] = drawBelow(static_cast<int>(COLOR_HAIR.size()));
    _code[4] = drawBelow(static_cast<int>(COLOR_EYE.size()));
    // Draws 0 to 7, which leaves out the game-win costume at 8.
    _code[5] = drawBelow(8);
    // Has to follow the gender, which decides between five and seven styles.
    _code[3] = drawBelow(gender() == 0 ? MAN_STYLES : WOMAN_STYLES);
    _code[6] = 0;
    _code[7] = 0;
    for (std::size_t i = FIRST_DECO; i < CODE_LENGTH; ++i)
        _code[i] = -1;
}

// The first build sets the style before its colour, a code applied later the colour first; both
// end in the same look, since the style takes the current colour.
void AvatarContainer::applyAllFields(bool hairColorFirst) {
    // The setters write to _code while this runs, so the values are read from a copy.
    const auto code = _code;
    // Writing a stored value again counts as no gender change, so no new hair style is drawn.
    setGender(code[0]);
    setSkinColor(code[1]);
    if (hairColorFirst) {
        setHairColor(code[2]);
        setHairStyle(code[3]);
    } else {
        setHairStyle(code[3]);
        setHairColor(code[2]);
    }
    setEyeColor(code[4]);
    setCloth(code[5]);
    // _code already holds both fields, so setFace() starts the final pose and face pair and
    // setPose() then asks for the same name.
    setFace(code[6]);
    setPose(code[7]);
    // The next four calls go by fields 8, 11, 10, 9. Each kind has its own slots, so their order
    // does not change the look, but each index has to match its setter.
    setDecoHead(code[8]);
    setDecoBack(code[11]);
    setDecoBreast(code[10]);
    setDecoFace(code[9]);
    setDecoBg(code[12]);
}

// Stores the whole code before any setter runs, because some setters read other fields:
// setHairStyle(), for one, needs the new gender and hair colour. Without a figure only the code is
// stored.
void AvatarContainer::setAllTo(const AvatarCode& avt_code) {
    const AvatarCode code = normalized(avt_code);
    std::copy(code.begin(), code.end(), _code.begin());
    if (!isBuilt())
        return;
    applyAllFields(true);
    // Needed because startIdleLoop() plays the stored name and does not work it out from pose and
    // face.
    _currentIdleAniName = idleName();
    startIdleLoop();
}

AvatarCode AvatarContainer::getCurrentAvatarTypes() const {
    return AvatarCode(_code.begin(), _code.end());
}

void AvatarContainer::startIdleLoop() {
    if (!isBuilt())
        return;
    // Off the clock while the animation is swapped, and back on at the end; this also sets a
    // figure going again after stop().
    _figure->takeOffClock();
    _currentAniName = _currentIdleAniName;
    auto& state = _figure->animationState();
    // A handler left by an earlier animation must not fire when the idle loop completes a round.
    state.onComplete = nullptr;
    (void)state.setAnimation(_currentAniName, Loop::Yes);
    skeleton().setSlotsToSetupPose();
    state.setSpeed(SPEED);
    _figure->putOnClock();
}

// Plays the named animation, or the current one when no name is given. An unknown name or a call
// before the build returns an error and leaves the animation as it is.
engine::Status AvatarContainer::startAnimation(const std::optional<std::string>& ani_name, int repeat) {
    if (!isBuilt())
        return engine::Error{"avatar: startAnimation before the first init"};
    // Serves only the check for an idle loop that already plays: -1 and counts above 0 are taken
    // as looping, 0 as not. play() gets the repeat value itself.
    const Loop loop = repeat == -1 || repeat > 0 ? Loop::Yes : Loop::No;
    const std::string name = ani_name.value_or(_currentAniName);
    auto& state = _figure->animationState();
    if (!_data->findAnimation(name))
        return engine::Error{"avatar: no animation \"" + name + "\" in " + SKELETON_ASSET};
    // A name containing "pose" is taken as an idle animation and becomes the one that
    // startIdleLoop() and stop() go back to. Any other name, such as "normal", leaves the stored
    // idle alone.
    if (name.find("pose") != std::string::npos) {
        // Asking again for the idle loop that plays keeps it going rather than restarting it.
        if (name == _currentAniName && loop == Loop::Yes && state.isLooping() && !state.isHeld() &&
            _figure->isOnClock())
            return {};
        _currentIdleAniName = name;
    }
    _currentAniName = name;
    skeleton().setSlotsToSetupPose();
    state.setSpeed(SPEED);
    return _figure->play(name, repeat);
}

// Leaves the figure still in its idle pose. _currentAniName is not changed, so startAnimation()
// without a name starts the animation from before the stop.
void AvatarContainer::stop() {
    if (!isBuilt())
        return;
    auto& state = _figure->animationState();
    state.onComplete = nullptr;
    (void)state.setAnimation(_currentIdleAniName, Loop::No);
    // Applied by hand, because the figure is about to leave the clock, and before clearTrack(),
    // which would leave nothing to apply.
    state.apply(_figure->skeleton());
    state.clearTrack();
    _figure->takeOffClock();
}

// The hair, eye colour and decoration setters do not reset the slots themselves; this does it once
// after any number of them.
void AvatarContainer::applySettings() {
    if (isBuilt())
        skeleton().setSlotsToSetupPose();
}

// Dereferences _figure without a check, so callers test isBuilt() first.
engine::skeleton::Skeleton& AvatarContainer::skeleton() {
    return _figure->skeleton();
}

void AvatarContainer::tint(std::string_view slot, engine::Color color) {
    // Every name was checked when the skeleton was read.
    (void)skeleton().setSlotSetupColor(slot, color);
}

std::string AvatarContainer::idleName() const {
    return idleAnimation(pose(), face());
}

// Style 3 is hair slot 3 for a man and slot 8 for a woman.
int AvatarContainer::hairSlotNumber() const {
    return gender() == 0 ? hairStyle() : hairStyle() + WOMAN_HAIR_OFFSET;
}

// Goes through both genders in all three tones, because the setters have already overwritten the
// old gender or tone in _code and it is no longer known which parts were showing.
void AvatarContainer::hideBodiesAndFaces() {
    for (int s = 0; s < TONES; ++s)
        for (auto gender : {"man", "woman"}) {
            hide(bodySlot(gender, s));
            hide(faceSlot(gender, s));
        }
}

void AvatarContainer::showBodyAndFace() {
    show(bodySlot(genderName(gender()), skinColor()));
    show(faceSlot(genderName(gender()), skinColor()));
}

void AvatarContainer::setGender(int value) {
    // Has to be compared before the field is overwritten.
    const bool changed = value != _code[0];
    _code[0] = value;
    if (!isBuilt())
        return;
    hideBodiesAndFaces();
    skeleton().setSlotsToSetupPose();
    showBodyAndFace();
    if (changed) {
        // The outfit number stays but now picks from the other gender's list; without this call
        // the old gender's skin would remain.
        setCloth(cloth());
        // Either gender draws from the five styles both share; 5 and 6 only by choice.
        setHairStyle(drawBelow(MAN_STYLES));
    }
}

void AvatarContainer::setSkinColor(int value) {
    _code[1] = value;
    if (!isBuilt())
        return;
    hideBodiesAndFaces();
    // Hands, nose, lids and back skin exist once per tone, so all three sets are hidden before the
    // chosen one is shown.
    for (int s = 0; s < TONES; ++s)
        for (const auto& slot : commonToneSlots(s))
            hide(slot);
    skeleton().setSlotsToSetupPose();
    showBodyAndFace();
    for (const auto& slot : commonToneSlots(value))
        show(slot);
}

void AvatarContainer::setHairColor(int value) {
    _code[2] = value;
    if (!isBuilt())
        return;
    // Only the worn pair is tinted; setHairStyle() gives a newly chosen pair the stored colour.
    // The value indexes the colour list unchecked, so it has to be within the field's range.
    for (const auto& slot : hairSlots(hairSlotNumber()))
        tint(slot, COLOR_HAIR[static_cast<std::size_t>(value)]);
}

void AvatarContainer::setHairStyle(int value) {
    _code[3] = value;
    if (!isBuilt())
        return;
    // Covers the slots of both genders, since the previous style or gender is no longer known.
    // Tinting the chosen pair below is what brings it back.
    for (int n = 0; n < HAIR_SLOTS; ++n)
        for (const auto& slot : hairSlots(n))
            hide(slot);
    for (const auto& slot : hairSlots(hairSlotNumber()))
        tint(slot, COLOR_HAIR[static_cast<std::size_t>(hairColor())]);
}

void AvatarContainer::setEyeColor(int value) {
    _code[4] = value;
    if (!isBuilt())
        return;
    for (const char* pupil : PUPILS)
        tint(pupil, COLOR_EYE[static_cast<std::size_t>(value)]);
}

// The same number means a different skin for each gender, so the gender has to be stored before
// this runs.
void AvatarContainer::setCloth(int value) {
    _code[5] = value;
    if (!isBuilt())
        return;
    const auto& outfits = gender() == 0 ? MAN_CLOTHES() : WOMAN_CLOTHES();
    (void)skeleton().setSkin(outfits[static_cast<std::size_t>(value)]);
}

// Brings the eyes back along with the new face: pupil colour, eyes and the first two lids for the
// current skin tone. The third lid is not shown here. The idle animation then changes to the one
// for this face and the current pose.
void AvatarContainer::setFace(int value) {
    _code[6] = value;
    if (!isBuilt())
        return;
    setEyeColor(eyeColor());
    show("common_eyes");
    const auto lids = eyelidSlots(skinColor());
    show(lids[0]);
    show(lids[1]);
    (void)startAnimation(idleName(), -1);
}

// The result can be ignored, as the 25 idle names were checked when the figure was built.
void AvatarContainer::setPose(int value) {
    _code[7] = value;
    if (isBuilt())
        (void)startAnimation(idleName(), -1);
}

// Hides the whole kind and then shows at most one. With "deco_back_", 10 and 3, slots deco_back_0
// to deco_back_9 are hidden and deco_back_3 is shown; -1 leaves none. A value from count upwards
// has no slot.
void AvatarContainer::applyDecoration(std::string_view prefix, int count, int value) {
    for (int i = 0; i < count; ++i)
        hide(std::string(prefix) + std::to_string(i));
    if (value >= 0)
        show(std::string(prefix) + std::to_string(value));
}

void AvatarContainer::setDecoHead(int value) {
    _code[8] = value;
    if (isBuilt())
        applyDecoration(DECORATIONS[0].prefix, DECORATIONS[0].count, value);
}

void AvatarContainer::setDecoFace(int value) {
    _code[9] = value;
    if (isBuilt())
        applyDecoration(DECORATIONS[1].prefix, DECORATIONS[1].count, value);
}

void AvatarContainer::setDecoBreast(int value) {
    _code[10] = value;
    if (isBuilt())
        applyDecoration(DECORATIONS[2].prefix, DECORATIONS[2].count, value);
}

void AvatarContainer::setDecoBack(int value) {
    _code[11] = value;
    if (isBuilt())
        applyDecoration(DECORATIONS[3].prefix, DECORATIONS[3].count, value);
}

// Gives the game's figure this avatar's face, skin tone, hair and eye colour by setting slot
// colours. It reads only _code, so it needs no built figure of its own. Slots that skData lacks do
// not stop the work: the others are still coloured, and the error names the missing ones.
engine::Status AvatarContainer::setGameAvatarHead(engine::skeleton::Skeleton& skData) const {
    std::vector<std::string> missing;
    auto color = [&](const std::string& slot, engine::Color c) {
        if (!skData.setSlotSetupColor(slot, c).ok())
            missing.push_back(slot);
    };
    auto toneSlots = [](int s) {
        // Hands, seat, legs and face top have names of their own on the game's skeleton; nose and
        // lids are named as on the avatar.
        std::vector<std::string> slots{"leftHand" + tone(s), "rightHand" + tone(s), "sitbody" + tone(s),
                                       "legs" + tone(s),     "faceTop" + tone(s),   noseSlot(s)};
        for (auto& lid : eyelidSlots(s))
            slots.push_back(lid);
        return slots;
    };
    // Everything is made transparent first and the chosen parts are coloured afterwards; the other
    // way round would wipe them out again.
    for (int s = 0; s < TONES; ++s) {
        color(faceSlot("woman", s), COLOR_TRANS);
        color(faceSlot("man", s), COLOR_TRANS);
        for (const auto& slot : toneSlots(s))
            color(slot, COLOR_TRANS);
    }
    color(faceSlot(genderName(gender()), skinColor()), COLOR_DEFAULT);
    for (const auto& slot : toneSlots(skinColor()))
        color(slot, COLOR_DEFAULT);
    for (int n = 0; n < HAIR_SLOTS; ++n)
        for (const auto& slot : hairSlots(n))
            color(slot, COLOR_TRANS);
    for (const auto& slot : hairSlots(hairSlotNumber()))
        color(slot, COLOR_HAIR[static_cast<std::size_t>(hairColor())]);
    for (const char* pupil : PUPILS)
        color(pupil, COLOR_EYE[static_cast<std::size_t>(eyeColor())]);
    if (missing.empty())
        return {};
    std::string message = "game figure lacks";
    for (const auto& name : missing)
        message += (&name == &missing.front() ? " " : ", ") + name;
    return engine::Error{message};
}

// Shows the hands and body for the current tone and gender together with the three untoned slots,
// then resets the slots so that they start from their setup state.
void AvatarContainer::showAll() {
    if (!isBuilt())
        return;
    const std::string s = tone(skinColor());
    // Only the learner's own gender's body: showing both would draw the other body over it.
    for (const std::string& slot : {"common" + s + "_leftHand", "common" + s + "_rightHand",
                                    bodySlot(genderName(gender()), skinColor()), std::string("body"),
                                    std::string("left"), std::string("right")})
        show(slot);
    skeleton().setSlotsToSetupPose();
}

} // namespace app
