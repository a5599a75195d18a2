// ConversationPage: the study screen's first page, the chapter's conversation as a little scene -
// the chapter's background with the learner's avatar and the partner, a thought balloon for the
// line's pictures, and below a list of speech balloons with their translations and the play
// control that plays every line in turn. A line plays its recording, makes its speaker gesture
// and shows its pictures.
#pragma once

#include "engine/anim/Animation.h"
#include "src/content/StudyContent.h"
#include "src/view/study/SpeechBalloon.h"
#include "src/view/study/StudyPages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetStore;
class Button;
class Image;
class ScrollContainer;
struct UiContext;
namespace skeleton {
class SkeletonNode;
}
} // namespace engine

namespace app {

class AvatarContainer;
class AvatarDock;
class ImageBallon;

class ConversationPage final : public ConversationPageBase {
public:
    // What one chapter's conversation is made of, read from the content files.
    struct Chapter {
        int lesson = 0;  // from 0
        int chapter = 0; // from 0
        std::vector<ConversationLine> lines;
        // The translation of each line, at the same index; missing ones show no toggle.
        std::vector<TranslationLine> translations;
        std::vector<InfoRecord> info;

        // The chapter's lines of "conversation_main", their translations for the interface
        // language (English for Korean) and "info_conv". A file that is missing or damaged
        // leaves its part empty.
        [[nodiscard]] static Chapter read(const engine::AssetStore& assets, int lesson, int chapter,
                                          std::string_view language);
    };

    enum class Trigger { Tap, Playback };

    static constexpr float FIGURE_HEIGHT = 635.0f;
    static constexpr float TABLET_FIGURE_HEIGHT = 520.0f;
    static constexpr float SPLIT_SHARE = 0.55f; // of the stage height, between those two
    static constexpr float FIGURE_SCALE = 0.83f;
    static constexpr engine::Vec2 LEARNER_AT{153, 525};
    static constexpr engine::Vec2 PARTNER_AT{495, 530};
    static constexpr engine::Vec2 THOUGHT_AT{170, 152};
    static constexpr float CONTROL_HEIGHT = 90.0f;
    static constexpr float BALLOON_GAP = 20.0f;  // above the first, between the others
    static constexpr float BALLOON_SIDE = 10.0f; // from the stage's edge
    static constexpr float DIMMED_ALPHA = 0.5f;  // other balloons while the lines play
    static constexpr float PARTNER_SPEED = 0.7f;
    static constexpr int LINE_PLAYS = 2;
    static constexpr double SLIDE_SECONDS = 0.25;
    static constexpr double LIST_DELAY_SECONDS = 0.8;
    static constexpr double SCROLL_SECONDS = 0.2;
    static constexpr double EXIT_SECONDS = 0.1;
    static constexpr double FIGURES_EXIT_SECONDS = 0.12;
    static constexpr float EXIT_TOP = -15.0f;
    // A line whose recording cannot be loaded stays this long before the lines go on.
    static constexpr double SILENT_LINE_SECONDS = 1.5;
    static constexpr const char* PARTNER_SKELETON = "conversationC";
    static constexpr const char* SHOP_ASSISTANT = "cloth_MshopAssistant";
    static constexpr const char* INFO_FILE = "info_conv";

    // The chapter of CacheData, from the asset store, in the interface language.
    ConversationPage(engine::UiContext& ui, bool skipEntrance);
    ConversationPage(engine::UiContext& ui, Chapter chapter, bool skipEntrance);
    ~ConversationPage() override;

    void hide(std::function<void()> onComplete) override;
    bool onBack() override;

    // The recording of line `sequence` (from 0) of a chapter (lesson and chapter from 0):
    // "conv/Ls1/m/ch1/d1", "conv/Ls1/ch1/d0a".
    [[nodiscard]] static std::string clipName(int lesson, int chapter, int sequence, LearnerGender gender,
                                              SpeechBalloon::Mode mode, bool hasAlt);
    // The partner's costume for the chapter's first partner speaker; empty for an unknown one.
    [[nodiscard]] static std::string partnerSkin(std::string_view speaker);
    // Where the scene ends and the list begins, for a stage of that height.
    [[nodiscard]] static float splitLine(float stageHeight, bool isTablet);

    [[nodiscard]] const std::vector<SpeechBalloon*>& balloons() const { return _balloons; }
    [[nodiscard]] int currentSequence() const { return _current; }
    [[nodiscard]] bool isPlaying() const { return _isPlaying; }
    [[nodiscard]] bool isUnfolding() const { return _isUnfolding; }
    [[nodiscard]] const std::string& chapterCostume() const { return _chapterCostume; }
    [[nodiscard]] const std::string& partnerCostume() const { return _partnerCostume; }
    [[nodiscard]] engine::skeleton::SkeletonNode* partner() const { return _partner; }
    [[nodiscard]] ImageBallon& thoughtBalloon() const { return *_thought; }
    [[nodiscard]] engine::ScrollContainer& list() const { return *_list; }
    [[nodiscard]] engine::Button& playButton() const { return *_playButton; }
    // The info card while it is open.
    [[nodiscard]] engine::Node* infoCard() const;

    [[nodiscard]] std::string describe() const override { return "ConversationPage"; }

private:
    void addScene();
    void addFigures();
    void addLowerPart();
    void addList();
    void addControl();
    void startIdle();
    void enter();
    void placeAtOnce();
    void listen();

    void playLine(int sequence, Trigger trigger);
    void playRecording(const SpeechBalloon& balloon, Trigger trigger);
    void gestureLearner(const SpeechBalloon& balloon);
    void gesturePartner(const SpeechBalloon& balloon, Trigger trigger);
    void showPictures(const SpeechBalloon& balloon);
    void dressPartner(const std::string& skin);
    void playPartner(const std::string& animation, int repeat);

    void pressPlay();
    void startPlayback();
    void lineEnded(unsigned generation);
    void stopPlayback();
    void setPlaying(bool playing);
    void scrollToBalloon(int sequence);
    void dimOthers(bool dimmed);
    void selectLine(int sequence);
    void toggleTranslation(int sequence, bool unfolded);
    void restack();
    void openInfo(int sequence);
    void closeInfo();
    [[nodiscard]] AvatarContainer* learner() const;

    engine::UiContext& _ui;
    Chapter _chapter;
    LearnerGender _gender = LearnerGender::Female;
    float _stageHeight = 0.0f;
    float _split = 0.0f;
    float _figureHeight = 0.0f;
    float _figureShift = 0.0f;
    std::string _chapterCostume;
    std::string _partnerCostume;

    engine::Node* _figures = nullptr;
    AvatarDock* _dock = nullptr;
    engine::skeleton::SkeletonNode* _partner = nullptr;
    ImageBallon* _thought = nullptr;
    engine::Node* _lower = nullptr;
    engine::ScrollContainer* _list = nullptr;
    engine::Node* _control = nullptr;
    engine::Button* _playButton = nullptr;
    std::vector<SpeechBalloon*> _balloons;

    int _current = 0;
    bool _isPlaying = false;
    bool _isUnfolding = false;
    // Changes whenever a line starts or playback stops, so a late completion of an earlier line
    // does nothing.
    unsigned _generation = 0;
    std::vector<engine::AnimationHandle> _unfoldings;
    engine::Node* _infoCard = nullptr;
    engine::WeakLifetime _infoAlive;
};

} // namespace app
