// ChapterListView: the chapters of one lesson, each a plate with its best score, scrolling above
// a little scene of the lesson's city; below the last chapter the lesson's reward button, which
// hands out the lesson's item once every chapter is practised and the server has confirmed it.
#pragma once

#include "engine/ui/Screen.h"
#include "src/app/RewardManager.h"

#include <string>

namespace engine {
class Button;
class Node;
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class ChapterListView final : public engine::Screen {
public:
    static constexpr float ROW_HEIGHT = 100.0f;
    static constexpr float LIST_GAP = 10.0f;
    // The city scene takes this much of the stage's bottom; the list scrolls above it.
    static constexpr float SCENE_HEIGHT = 260.0f;
    static constexpr double BOUNCE_SECONDS = 0.7;
    static constexpr float FIRST_BOUNCE = 300.0f;
    static constexpr float SECOND_BOUNCE = 200.0f;
    static constexpr double SECOND_BOUNCE_DELAY = 0.1;
    static constexpr float REWARD_RISE = 100.0f;
    static constexpr double REWARD_FADE_SECONDS = 0.5;
    static constexpr const char* REWARD_SUFFIX = " 아이템 획득";

    explicit ChapterListView(engine::UiContext& ui);

    // The lesson's reward kind: lesson L (from 0) gives kind L + 4.
    [[nodiscard]] static int rewardKind(int lesson) { return lesson + 4; }

    [[nodiscard]] engine::ScrollContainer& list() const { return *_list; }
    // Null when the lesson's reward was received before.
    [[nodiscard]] engine::Button* rewardButton() const { return _rewardButton; }

    [[nodiscard]] std::string describe() const override { return "ChapterListView"; }

private:
    void addChapter(int chapter, float y);
    float addRewardButton(float y);
    void addScene();
    void openChapter(int chapter);
    void claimReward();
    void rewardGranted();
    void rewardFailed(RewardManager::Failure failure);
    void leave(const char* event);

    engine::UiContext& _ui;
    int _lesson = 0;
    engine::ScrollContainer* _list = nullptr;
    engine::Button* _rewardButton = nullptr;
    bool _leaving = false;
};

} // namespace app
