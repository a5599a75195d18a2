// BoardCard: the white card under a post, a reply or the open post ("card_board", stretched).
#pragma once

#include "engine/display/Node.h"

namespace engine {
class NineSlice;
struct UiContext;
} // namespace engine

namespace app {

class BoardCard final : public engine::Node {
public:
    static constexpr const char* PICTURE = "card_board";

    explicit BoardCard(engine::UiContext& ui);
    // The card's white face covers this box; its shadow falls a little outside.
    void setSize(float width, float height);

    [[nodiscard]] std::string describe() const override { return "BoardCard"; }

private:
    engine::NineSlice* _slice = nullptr;
};

} // namespace app
