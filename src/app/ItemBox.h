// ItemBox: what one item box holds. A kind of the first four (backgrounds never come from a box)
// is drawn with odds 1/4 each, then one item of that kind that is not locked (for sale, owned or
// worn), each equally likely. An item the learner owns already is a duplicate, paid out in gems.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace app {

class ItemBox final {
public:
    ItemBox() = delete;

    static constexpr int KIND_COUNT = 4; // ItemManager::decoTypes()[0..3]
    static constexpr int DUPLICATE_GEMS = 100;

    struct Prize {
        int kind = 0; // index into ItemManager::decoTypes()
        int item = 0;
        [[nodiscard]] const std::string& type() const;
        // The item's own picture, as the decoration screen shows it.
        [[nodiscard]] std::string picture() const;
        friend bool operator==(const Prize&, const Prize&) = default;
    };

    // The status tables of the four kinds, in kind order.
    using Tables = std::array<const std::vector<int>*, KIND_COUNT>;
    [[nodiscard]] static Tables statusTables();

    // The items of a status table a box can hold, in item order.
    [[nodiscard]] static std::vector<int> candidates(const std::vector<int>& statuses);
    // Two draws from `random`: the kind, then the candidate. None when that kind has no candidate.
    [[nodiscard]] static std::optional<Prize> draw(engine::Random& random, const Tables& tables);
};

} // namespace app
