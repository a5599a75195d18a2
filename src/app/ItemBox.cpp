/*
 * Draws a box's prize from the live status tables of ItemManager. One random value settles the
 * kind and a second settles the item among those not locked; the kind and item numbers are turned
 * into a type name and a picture through ItemManager when asked for. Nothing is stored or paid
 * here.
 */
#include "src/app/ItemBox.h"

#include "engine/platform/Random.h"
#include "src/app/ItemManager.h"

#include <algorithm>

namespace app {

namespace {

// A random fraction times `count`, truncated: 0 to count - 1.
int pick(engine::Random& random, std::size_t count) {
    // The min() below keeps the index in range should the product reach count. With count 4, 0.74
    // gives 2.96 and so 2. count must be above 0, which draw() checks before its second pick.
    const auto index = static_cast<std::size_t>(random.next() * static_cast<double>(count));
    return static_cast<int>(std::min(index, count - 1));
}

} // namespace

const std::string& ItemBox::Prize::type() const {
    return ItemManager::decoTypes()[static_cast<std::size_t>(kind)];
}

std::string ItemBox::Prize::picture() const {
    return ItemManager::itemPicture(type(), item);
}

ItemBox::Tables ItemBox::statusTables() {
    return {&ItemManager::headStatus, &ItemManager::faceStatus, &ItemManager::breastStatus,
            &ItemManager::backStatus};
}

std::vector<int> ItemBox::candidates(const std::vector<int>& statuses) {
    std::vector<int> items;
    for (std::size_t i = 0; i < statuses.size(); ++i)
        if (statuses[i] >= ItemManager::FOR_SALE)
            items.push_back(static_cast<int>(i));
    return items;
}

std::optional<ItemBox::Prize> ItemBox::draw(engine::Random& random, const Tables& tables) {
    const int kind = pick(random, KIND_COUNT);
    const std::vector<int>* table = tables[static_cast<std::size_t>(kind)];
    const std::vector<int> items = table ? candidates(*table) : std::vector<int>{};
    if (items.empty())
        return std::nullopt;
    return Prize{kind, items[static_cast<std::size_t>(pick(random, items.size()))]};
}

} // namespace app
