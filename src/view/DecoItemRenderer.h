// DecoItemRenderer: one item toggle of the decoration screen's row, showing the item's picture:
// at half opacity under a lock picture while locked, at half opacity while for sale, fully once
// owned or worn; the check picture lies on it while it is selected.
#pragma once

#include "engine/ui/ToggleButton.h"

#include <string>

namespace engine {
class Image;
}

namespace app {

class DecoItemRenderer final : public engine::ToggleButton {
public:
    static constexpr float DIMMED_ALPHA = 0.5f;

    // `status`: the item's status (ItemManager::LOCKED ... WORN).
    DecoItemRenderer(engine::UiContext& ui, const std::string& type, int item, int status);

    [[nodiscard]] int item() const { return _item; }
    [[nodiscard]] int status() const { return _status; }
    void setStatus(int status);
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] bool isOwned() const;
    [[nodiscard]] bool isForSale() const;

    [[nodiscard]] std::string describe() const override { return "DecoItemRenderer"; }

protected:
    void layoutFace() override;

private:
    engine::Image* addMark(const char* picture, const char* name);

    int _item = 0;
    int _status = 0;
    engine::Image* _lock = nullptr;
    engine::Image* _check = nullptr;
};

} // namespace app
