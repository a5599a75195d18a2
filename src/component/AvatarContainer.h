// AvatarContainer: the learner's one animated figure and its 13-field avatar code. Looks change
// through setup-pose slot colours and one outfit skin, never by rebuilding the skeleton.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"
#include "engine/display/Node.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetStore;
namespace skeleton {
class Skeleton;
class SkeletonClock;
class SkeletonNode;
class SkeletonReader;
class SkeletonData;
} // namespace skeleton
} // namespace engine

namespace app {

class CustomAtlasAttachmentLoader;

// gender, skinColor, hairColor, hairStyle, eyeColor, cloth, face, pose, decoHead, decoFace,
// decoBreast, decoBack, decoBg.
using AvatarCode = std::vector<int>;

class AvatarContainer final : public engine::Node {
public:
    static constexpr std::size_t CODE_LENGTH = 13;
    static constexpr const char* SKELETON_ASSET = "all_man";
    static constexpr float SCALE = 1.2f;
    static constexpr float SPEED = 0.8f; // of the animations' authored speed

    static const std::array<std::string, 9>& MAN_CLOTHES();
    static const std::array<std::string, 9>& WOMAN_CLOTHES();

    static constexpr std::array<engine::Color, 5> COLOR_HAIR{{{0.22f, 0.15f, 0.11f, 1.0f},
                                                              {0.33f, 0.19f, 0.09f, 1.0f},
                                                              {0.82f, 0.31f, 0.18f, 1.0f},
                                                              {0.87f, 0.49f, 0.19f, 1.0f},
                                                              {0.93f, 0.74f, 0.44f, 1.0f}}};
    static constexpr std::array<engine::Color, 4> COLOR_EYE{{{0.22f, 0.09f, 0.06f, 1.0f},
                                                             {0.6f, 0.21f, 0.15f, 1.0f},
                                                             {0.0f, 0.4f, 0.58f, 1.0f},
                                                             {0.27f, 0.55f, 0.27f, 1.0f}}};
    static constexpr engine::Color COLOR_TRANS{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr engine::Color COLOR_DEFAULT{1.0f, 1.0f, 1.0f, 1.0f};

    // The code as the server writes it: decimal numbers joined by ",". Pieces that are not
    // numbers read as 0; missing decoration fields as -1.
    [[nodiscard]] static AvatarCode parseCode(std::string_view text);
    [[nodiscard]] static std::string codeText(const AvatarCode& code);
    // Thirteen fields: a shorter code padded with -1 (no decoration), a longer one cut; a value
    // outside its field's range reads as the field's first value, or none for a decoration.
    [[nodiscard]] static AvatarCode normalized(AvatarCode code);

    // The store and the clock must outlive the container.
    AvatarContainer(const engine::AssetStore& assets, engine::skeleton::SkeletonClock& clock);
    ~AvatarContainer() override;

    // The first call builds the figure, from the code or with a random look; it fails, leaving
    // the container empty, when "all_man" is missing or lacks a name the avatar needs. Later
    // calls apply the code if given, set the scale, drop any mask and restart the idle loop.
    engine::Status init(const std::optional<AvatarCode>& types = std::nullopt);
    [[nodiscard]] bool isBuilt() const { return _figure != nullptr; }

    // Applies all 13 fields to the built figure and restarts the idle animation.
    void setAllTo(const AvatarCode& avt_code);
    void setAllTo(std::string_view avt_code) { setAllTo(parseCode(avt_code)); }
    [[nodiscard]] AvatarCode getCurrentAvatarTypes() const;

    // Plays an animation on the figure; none means the current one. repeat -1 loops for good, n > 0
    // loops n times and 0 plays once, then the figure holds still where the animation ended.
    // Fails for an animation the skeleton lacks, leaving the figure as it was.
    engine::Status startAnimation(const std::optional<std::string>& ani_name = std::nullopt, int repeat = -1);
    // Leaves the figure still in the first frame of its idle animation.
    void stop();
    // Resets the slots to the setup pose, so that changed colours show.
    void applySettings();

    // The 13 fields. Each write changes the look at once or at the next applySettings().
    [[nodiscard]] int gender() const { return _code[0]; }
    void setGender(int value);
    [[nodiscard]] int skinColor() const { return _code[1]; }
    void setSkinColor(int value);
    [[nodiscard]] int hairColor() const { return _code[2]; }
    void setHairColor(int value);
    [[nodiscard]] int hairStyle() const { return _code[3]; }
    void setHairStyle(int value);
    [[nodiscard]] int eyeColor() const { return _code[4]; }
    void setEyeColor(int value);
    [[nodiscard]] int cloth() const { return _code[5]; }
    void setCloth(int value);
    [[nodiscard]] int face() const { return _code[6]; }
    void setFace(int value);
    [[nodiscard]] int pose() const { return _code[7]; }
    void setPose(int value);
    [[nodiscard]] int decoHead() const { return _code[8]; }
    void setDecoHead(int value);
    [[nodiscard]] int decoFace() const { return _code[9]; }
    void setDecoFace(int value);
    [[nodiscard]] int decoBreast() const { return _code[10]; }
    void setDecoBreast(int value);
    [[nodiscard]] int decoBack() const { return _code[11]; }
    void setDecoBack(int value);
    [[nodiscard]] int decoBg() const { return _code[12]; }
    void setDecoBg(int value) { _code[12] = value; }

    // Gives the quiz game's seated figure the avatar's skin tone, hair and eyes, as setup colours;
    // the caller resets that figure's slots to the setup pose.
    // Fails naming the slots that figure lacks, having set the others.
    engine::Status setGameAvatarHead(engine::skeleton::Skeleton& skData) const;
    // Shows the hands and the body of the current tone and gender and the slots "body", "left"
    // and "right" again, then resets the slots to the setup pose.
    void showAll();

    // The shared skeleton reader for the other figures; null until the first build.
    [[nodiscard]] const engine::skeleton::SkeletonReader* skeletonJson() const { return _reader.get(); }
    [[nodiscard]] const std::string& currentIdleAniName() const { return _currentIdleAniName; }
    [[nodiscard]] const std::string& currentAniName() const { return _currentAniName; }
    // The figure, for screens that place it; null until the first build.
    [[nodiscard]] engine::skeleton::SkeletonNode* figure() const { return _figure; }

    [[nodiscard]] std::string describe() const override { return "AvatarContainer"; }

private:
    engine::Status build(const std::optional<AvatarCode>& types);
    void randomize();
    void applyAllFields(bool hairColorFirst);
    void startIdleLoop();
    engine::skeleton::Skeleton& skeleton();
    void tint(std::string_view slot, engine::Color color);
    void hide(std::string_view slot) { tint(slot, COLOR_TRANS); }
    void show(std::string_view slot) { tint(slot, COLOR_DEFAULT); }
    void hideBodiesAndFaces();
    void showBodyAndFace();
    void applyDecoration(std::string_view prefix, int count, int value);
    [[nodiscard]] int hairSlotNumber() const;
    [[nodiscard]] std::string idleName() const;

    const engine::AssetStore& _assets;
    engine::skeleton::SkeletonClock& _clock;
    std::array<int, CODE_LENGTH> _code{0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1};
    std::unique_ptr<CustomAtlasAttachmentLoader> _loader;
    std::unique_ptr<engine::skeleton::SkeletonReader> _reader;
    std::shared_ptr<const engine::skeleton::SkeletonData> _data;
    engine::skeleton::SkeletonNode* _figure = nullptr; // a child of this container
    std::string _currentIdleAniName = "pose0_0";
    std::string _currentAniName = "pose0_0";
};

} // namespace app
