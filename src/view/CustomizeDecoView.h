// CustomizeDecoView: where the learner tries decorations on the avatar, tab by tab (head, face,
// chest, back, background), buys the ones for sale with gems and saves what the avatar wears.
// Only saving changes the stored look, and it keeps only items the learner owns.
#pragma once

#include "engine/ui/Screen.h"
#include "engine/ui/ToggleGroup.h"
#include "src/app/ItemManager.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class NineSlice;
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class AvatarContainer;
class AvatarZoom;
class BackgroundScene;
class CustomizeTopBar;
class DecoItemRenderer;

class CustomizeDecoView final : public engine::Screen {
public:
    static constexpr int TAB_COUNT = 5; // the decoration kinds, in ItemManager::decoTypes() order
    static constexpr int BACKGROUND_TAB = 4;
    // The tabs' titles, in Korean whatever the interface language.
    static constexpr std::array<const char*, TAB_COUNT> TITLES{"머리", "얼굴", "장식", "등", "배경"};
    // The tabs' pictures (+ "_n" or "_s"); each tab toggle is named after its picture.
    static constexpr std::array<const char*, TAB_COUNT> TAB_PICTURES{"top_head", "top_eyes", "top_breast",
                                                                     "top_back", "top_bg"};
    static constexpr const char* PURCHASE_LABEL = "500 S";
    static constexpr const char* NOT_ENOUGH_GEMS_TEXT = "구매에 필요한 보석이 부족 합니다.";
    static constexpr const char* PURCHASE_QUESTION = "보석을 소모하여 아이템을 구매하시겠습니까?";

    // Where the avatar stands, as parts of the stage height, and how large.
    static constexpr float OPENING_Y = 0.47f;
    static constexpr float CLOSE_UP_Y = 0.63f;
    static constexpr float CLOSE_UP_SCALE = 2.0f;
    static constexpr float TABLET_CLOSE_UP_SCALE = 1.8f;
    static constexpr float WHOLE_Y = 0.42f;
    static constexpr float WHOLE_SCALE = 1.2f;
    static constexpr float TABLET_WHOLE_SCALE = 1.0f;

    explicit CustomizeDecoView(engine::UiContext& ui);
    ~CustomizeDecoView() override;

    [[nodiscard]] static float closeUpScale();
    [[nodiscard]] static float wholeScale();
    // What a locked item of a tab needs: "Lesson n 학습완료 필요" for the lesson rewards, "Stage n 3회
    // 클리어 필요" for backgrounds; empty for an item no condition unlocks.
    [[nodiscard]] static std::string conditionText(int tab, int item);

    [[nodiscard]] int tab() const { return _tab; }
    [[nodiscard]] const std::vector<DecoItemRenderer*>& items() const { return _items; }
    [[nodiscard]] engine::ScrollContainer& row() const { return *_row; }
    [[nodiscard]] engine::Button& purchaseButton() const { return *_purchase; }
    [[nodiscard]] engine::Label& conditionLabel() const { return *_condition; }
    // The condition text with its card; hidden unless a locked item is selected.
    [[nodiscard]] engine::Node& conditionCard() const { return *_conditionCard; }
    [[nodiscard]] BackgroundScene& scene() const { return *_scene; }
    [[nodiscard]] bool isPurchasing() const { return _purchasing.has_value(); }

    [[nodiscard]] std::string describe() const override { return "CustomizeDecoView"; }

private:
    struct Purchase {
        int tab = 0;
        int item = 0;
    };

    void placeAvatar();
    void addRow();
    void addPurchaseButton();
    void addConditionLabel();
    void showCondition(const std::string& text);

    void openTab(int tab);
    void showView();
    void itemChanged(int index);
    void apply(int value);
    void showPurchaseFor(const DecoItemRenderer* item);
    [[nodiscard]] DecoItemRenderer* selectedItem() const;

    void buy();
    void confirmPurchase(int tab, int item);
    void purchaseConfirmed(const Purchase& purchase);
    void purchaseFailed(ItemManager::Failure failure);

    void save();
    void close();
    void leave();
    [[nodiscard]] std::vector<int> savedCode() const;

    engine::UiContext& _ui;
    AvatarContainer* _avatar = nullptr;
    std::unique_ptr<AvatarZoom> _zoom;
    BackgroundScene* _scene = nullptr;
    CustomizeTopBar* _topBar = nullptr;
    engine::ScrollContainer* _row = nullptr;
    engine::Button* _purchase = nullptr;
    engine::Node* _conditionCard = nullptr;
    engine::NineSlice* _conditionBackground = nullptr;
    engine::Label* _condition = nullptr;
    engine::ToggleGroup _itemGroup{engine::EmptySelection::Allowed};
    std::vector<DecoItemRenderer*> _items;
    // The stored avatar code as it was when the screen opened.
    std::vector<int> _workingCode;
    int _tab = 0;
    std::optional<Purchase> _purchasing;
    bool _leaving = false;
};

} // namespace app
