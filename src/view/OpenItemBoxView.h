// OpenItemBoxView: the item box. For 200 gold the learner opens a box holding one random
// decoration; one the learner owns already is paid out as 100 gems instead. The opening plays
// its animation in full before the learner may leave, and a box is opened once per visit.
#pragma once

#include "engine/ui/Screen.h"
#include "src/app/ItemBox.h"
#include "src/app/ItemManager.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class Node;
struct UiContext;
namespace skeleton {
class SkeletonNode;
}
} // namespace engine

namespace app {

class BalanceBars;

class OpenItemBoxView final : public engine::Screen {
public:
    static constexpr const char* OPEN_TEXT = "상자 열기";
    static constexpr const char* CONFIRM_TEXT = "확인";
    static constexpr const char* BOX_SKELETON = "itemBoxSpine";
    static constexpr float BOX_Y = 0.65f; // of the stage height
    static constexpr float RAYS_SCALE = 2.6f;
    static constexpr float DISABLED_ALPHA = 0.5f;

    // The opening, in seconds from the tap.
    static constexpr double REVEAL_AT = 1.2; // the rays and the item appear
    static constexpr double REVEAL_SECONDS = 0.15;
    static constexpr float ITEM_SCALE = 1.5f;
    static constexpr float ITEM_RISE = 120.0f;
    static constexpr double BOB_DELAY = 0.2; // after the item has risen
    static constexpr float BOB_DROP = 20.0f;
    static constexpr double BOB_SECONDS = 1.0; // each way
    static constexpr double RAYS_TURN_SECONDS = 0.15;
    static constexpr float RAYS_TURN_DEGREES = 15.0f;
    static constexpr double GEM_AT = 1.5; // a duplicate's gems
    static constexpr double GEM_GROW_SECONDS = 0.4;
    static constexpr float GEM_SCALE = 2.5f;
    static constexpr float GEM_ABOVE_ITEM = 10.0f;
    static constexpr double GEM_RISE_AT = 2.0;
    static constexpr double GEM_RISE_SECONDS = 0.8;
    static constexpr float GEM_RISE = 300.0f;
    static constexpr double CONFIRM_AT = 2.0;
    static constexpr double CONFIRM_FADE_SECONDS = 0.5;

    explicit OpenItemBoxView(engine::UiContext& ui);

    enum class Stage { Ready, Opening, Result };
    [[nodiscard]] Stage stage() const { return _stage; }
    // What the box held; none before it is opened.
    [[nodiscard]] const std::optional<ItemBox::Prize>& prize() const { return _prize; }
    [[nodiscard]] bool isDuplicate() const { return _duplicate; }

    [[nodiscard]] engine::Button& boxButton() const { return *_button; }
    [[nodiscard]] engine::Button& backButton() const { return *_back; }
    [[nodiscard]] BalanceBars* balanceBars() const { return _bars; }
    [[nodiscard]] engine::Node& rays() const { return *_rays; }
    // The drawn item's picture and the duplicate's gems; null before the box is opened.
    [[nodiscard]] engine::Image* itemPicture() const { return _item; }
    [[nodiscard]] engine::Image* gemPicture() const { return _gem; }
    [[nodiscard]] engine::skeleton::SkeletonNode* box() const { return _box; }

    [[nodiscard]] std::string describe() const override { return "OpenItemBoxView"; }

private:
    void addTopBar();
    void addRays();
    void addBox();
    void addPriceAndButton();

    void openBox();
    void record();
    void play();
    void reveal();
    void showGems();
    void resultShown();
    void tellFailure();
    void close();

    engine::UiContext& _ui;
    engine::Button* _back = nullptr;
    BalanceBars* _bars = nullptr;
    engine::Node* _rays = nullptr;
    engine::skeleton::SkeletonNode* _box = nullptr;
    engine::Node* _price = nullptr;
    engine::Button* _button = nullptr;
    engine::Image* _item = nullptr;
    engine::Image* _gem = nullptr;
    Stage _stage = Stage::Ready;
    std::optional<ItemBox::Prize> _prize;
    bool _duplicate = false;
    // Why nothing was received, once known; told when "확인" has appeared.
    std::optional<ItemManager::Failure> _failure;
    bool _failureTold = false;
    bool _leaving = false;
};

} // namespace app
