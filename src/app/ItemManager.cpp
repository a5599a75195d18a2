/*
 * Keeps two views of the decorations: status tables in memory, and the item records in the save
 * record, which say what is owned. Recording an item here changes only the save record; init()
 * carries the records into the tables, so a new item shows there after the next init(). Purchases
 * go to the server first and are stored when it answers, while items added without a callback are
 * stored first and reported after. An item and its price share one LocalSaveData::Update, so
 * neither is kept without the other.
 */
#include "src/app/ItemManager.h"

#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/net/NetManager.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

// Fills all `count` entries with `rest`, then overwrites the listed numbers with LOCKED. The
// numbers are not checked against count, so each must be below it: catalogue(20, {5, 16}) gives 20
// entries, 0 except for -1 at 5 and 16.
std::vector<int> catalogue(int count, std::initializer_list<int> locked, int rest = ItemManager::FOR_SALE) {
    std::vector<int> table(static_cast<std::size_t>(count), rest);
    for (int i : locked)
        table[static_cast<std::size_t>(i)] = ItemManager::LOCKED;
    return table;
}

std::vector<int> headCatalogue() {
    return catalogue(20, {11, 12, 14});
}
std::vector<int> faceCatalogue() {
    return catalogue(20, {});
}
std::vector<int> breastCatalogue() {
    return catalogue(20, {5, 16});
}
std::vector<int> backCatalogue() {
    return catalogue(10, {});
}
std::vector<int> bgCatalogue() {
    // All backgrounds start locked; init() raises one only when the records hold it.
    return catalogue(10, {}, ItemManager::LOCKED);
}

std::vector<ItemRecord> records() {
    return LocalSaveData::itemStatus().value_or(std::vector<ItemRecord>{});
}

} // namespace

std::vector<int> ItemManager::headStatus = headCatalogue();
std::vector<int> ItemManager::faceStatus = faceCatalogue();
std::vector<int> ItemManager::breastStatus = breastCatalogue();
std::vector<int> ItemManager::backStatus = backCatalogue();
std::vector<int> ItemManager::bgStatus = bgCatalogue();

const std::array<std::string, 5>& ItemManager::decoTypes() {
    static const std::array<std::string, 5> kinds{"decoHead", "decoFace", "decoBreast", "decoBack", "decoBg"};
    return kinds;
}

const std::array<std::string, 5>& ItemManager::picturePrefixes() {
    static const std::array<std::string, 5> prefixes{"btn_head", "btn_face", "btn_breast", "btn_back",
                                                     "btn_bg"};
    return prefixes;
}

std::string ItemManager::itemPicture(std::string_view type, int sub) {
    const auto& kinds = decoTypes();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == type)
            return "btn_deco/" + picturePrefixes()[i] + "_" + std::to_string(sub);
    return {};
}

std::vector<int>* ItemManager::statusOf(std::string_view type) {
    // In decoTypes() order, since the position of the matching name picks the table.
    std::array<std::vector<int>*, 5> tables{&headStatus, &faceStatus, &breastStatus, &backStatus, &bgStatus};
    const auto& kinds = decoTypes();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == type)
            return tables[i];
    return nullptr;
}

void ItemManager::init(const std::vector<int>& avatarCode) {
    const auto& kinds = decoTypes();
    for (const ItemRecord& item : records()) {
        const auto kind = std::find(kinds.begin(), kinds.end(), item.type);
        std::vector<int>* table = statusOf(item.type);
        // A record of a kind or number outside the catalogue (a damaged log) shows nowhere.
        if (!table || item.sub < 0 || item.sub >= static_cast<int>(table->size()))
            continue;
        // "decoBreast" is at position 2, so its worn item stands in field 10. A code too short for
        // the field gives -1, which matches no item because item.sub is 0 or more here.
        const std::size_t field = FIRST_DECO_FIELD + static_cast<std::size_t>(kind - kinds.begin());
        const int worn = field < avatarCode.size() ? avatarCode[field] : -1;
        (*table)[static_cast<std::size_t>(item.sub)] = item.sub == worn ? WORN : OWNED;
    }
}

// Appends without looking for an existing copy; the caller still has to commit `update`.
ItemRecord ItemManager::addItemTo(LocalSaveData::Update& update, const std::string& type, int sub) {
    auto list = update.itemStatus().value_or(std::vector<ItemRecord>{});
    list.push_back({type, sub});
    update.setItemStatus(list);
    return list.back();
}

void ItemManager::report(const ItemRecord& item) {
    Services::net().addUserItemLog(item.type, item.sub);
}

engine::Status ItemManager::appendRecord(const std::string& type, int sub) {
    LocalSaveData::Update update;
    addItemTo(update, type, sub);
    return update.commit();
}

engine::Status ItemManager::addItem(const std::string& type, int sub, std::function<void()> onComplete,
                                    std::function<void(Failure)> onFail) {
    // onFail is not used on this path: the caller gets the error as the returned status.
    if (!onComplete) {
        // The server hears of what the device keeps, never of an item it failed to keep.
        if (auto written = appendRecord(type, sub); !written)
            return written;
        report({type, sub});
        return {};
    }
    // The empty Price leaves both balances alone. The success returned below says nothing about
    // the outcome, which arrives through the callbacks.
    buyItem(type, sub, {}, std::move(onComplete), std::move(onFail));
    return {};
}

void ItemManager::buyItem(const std::string& type, int sub, Price price, std::function<void()> onComplete,
                          std::function<void(Failure)> onFail) {
    // Captures by value, because the answer can come after the caller's arguments are gone.
    auto answered = [type, sub, price, onComplete = std::move(onComplete),
                     onFail = std::move(onFail)](engine::Status reply) {
        // A failed exchange, or an answer whose item cannot be stored, records and takes nothing.
        const std::optional<Failure> failure =
            reply ? storePurchase(type, sub, price) : std::optional{Failure::Connection};
        if (!failure) {
            if (onComplete)
                onComplete();
            return;
        }
        if (onFail)
            onFail(*failure);
    };
    Services::net().addUserItemLog(type, sub, std::move(answered));
}

std::optional<ItemManager::Failure> ItemManager::storePurchase(const std::string& type, int sub,
                                                               Price price) {
    // Item and balances go into the same update. With 300 gold and two purchases at 200, the first
    // leaves 100 and the second 0, not -100.
    LocalSaveData::Update update;
    addItemTo(update, type, sub);
    // Two purchases answered together never leave a balance below zero.
    if (price.gold > 0)
        update.setGold(std::max(0, update.gold() - price.gold));
    if (price.gems > 0)
        update.setGemStone(std::max(0, update.gemStone() - price.gems));
    if (!update.commit())
        return Failure::Storage;
    return std::nullopt;
}

bool ItemManager::hasItem(std::string_view type, int sub) const {
    const auto list = records();
    return std::any_of(list.begin(), list.end(),
                       [&](const ItemRecord& r) { return r.type == type && r.sub == sub; });
}

std::vector<ItemRecord> ItemManager::recordsFromLog(const std::vector<ItemLogEntry>& log) {
    std::vector<ItemRecord> list;
    for (const ItemLogEntry& entry : log)
        list.push_back({entry.type, entry.sub});
    return list;
}

engine::Status ItemManager::restoreFromLog(const std::vector<ItemLogEntry>& log) {
    return LocalSaveData::setItemStatus(recordsFromLog(log));
}

// Resets the tables only; the item records stay as they are.
void ItemManager::resetForTests() {
    headStatus = headCatalogue();
    faceStatus = faceCatalogue();
    breastStatus = breastCatalogue();
    backStatus = backCatalogue();
    bgStatus = bgCatalogue();
}

} // namespace app
