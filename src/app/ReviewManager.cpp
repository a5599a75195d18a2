/*
 * Turns the saved review items into a round of questions and moves them through the boxes. The
 * schedule functions work only on their arguments, while the others take the clock from Services
 * and the items from the save record. read() matches every saved item with the loaded content;
 * dueQuestions() picks from what it shows, and tidy() writes back what it keeps. addMissTo() and
 * recordAnswer() edit the list inside an update, but only recordAnswer() commits; after
 * addMissTo() the caller must.
 */
#include "src/app/ReviewManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/platform/Calendar.h"
#include "src/app/Services.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace app {

namespace {

// The predicate holds a reference to `ref`, so it must not outlive the reference it was made from.
auto sameRef(const ReviewRef& ref) {
    return [&ref](const ReviewItem& item) {
        return item.ref == ref;
    };
}

} // namespace

int ReviewManager::intervalDays(int box) {
    // Clamping keeps the index inside the table: box 0 reads entry 0 (1 day), box 9 reads entry 4
    // (16 days).
    return INTERVAL_DAYS[static_cast<std::size_t>(std::clamp(box, 1, BOX_COUNT) - 1)];
}

std::int64_t ReviewManager::addDays(const engine::Calendar& calendar, std::int64_t day, int days) {
    const engine::LocalTime local = calendar.toLocal(day);
    // Noon of the day wanted lies inside it whatever its daylight-saving change; its midnight
    // follows from there.
    return calendar.midnightOf(calendar.fromLocal(local.year, local.month, local.day + days, 12));
}

std::int64_t ReviewManager::dueDay(const engine::Calendar& calendar, const ReviewItem& item,
                                   std::int64_t today) {
    // For example, an item in box 3 whose stored day lies 30 days ahead is seen as due in 4. The
    // stored day itself is not changed.
    return std::min(item.due, addDays(calendar, today, intervalDays(item.box)));
}

ReviewItem ReviewManager::missed(const engine::Calendar& calendar, ReviewItem item, std::int64_t now) {
    item.box = 1;
    item.missed = now;
    item.due = addDays(calendar, calendar.midnightOf(now), intervalDays(1));
    return item;
}

std::optional<ReviewItem> ReviewManager::answered(const engine::Calendar& calendar, ReviewItem item,
                                                  bool right, std::int64_t now) {
    if (!right)
        return missed(calendar, std::move(item), now);
    // A stored box of 7 counts as 5 here, so a right answer retires it instead of moving it to a
    // box that does not exist.
    const int box = std::clamp(item.box, 1, BOX_COUNT);
    if (box == BOX_COUNT)
        return std::nullopt;
    item.box = box + 1;
    // The interval is that of the new box: a right answer in box 2 leads to box 3, due in 4 days.
    // `missed` stays as it was, since dueQuestions() sorts by it.
    item.due = addDays(calendar, calendar.midnightOf(now), intervalDays(item.box));
    return item;
}

bool ReviewManager::addMissTo(LocalSaveData::Update& update, const nlohmann::json& asset,
                              const ReviewRef& ref) {
    auto question = ReviewContent::find(asset, ref);
    if (!question)
        return false;
    addMissTo(update, *question);
    return true;
}

void ReviewManager::addMissTo(LocalSaveData::Update& update, const ReviewQuestion& question) {
    const engine::Calendar& calendar = Services::calendar();
    auto items = update.reviewItems().value_or(std::vector<ReviewItem>{});
    auto kept = std::find_if(items.begin(), items.end(), sameRef(question.ref));
    // The new item's values only fill the fields; the hash, box, miss time and due day are all set
    // below, as for an item already kept. insert() returns a fresh iterator, as growth may
    // invalidate the old one.
    if (kept == items.end())
        kept = items.insert(items.end(), ReviewItem{question.ref, {}, 0, 1, 0});
    kept->hash = question.hash;
    *kept = missed(calendar, *kept, calendar.now());
    update.setReviewItems(items);
}

ReviewManager::Reading ReviewManager::read(const ContentLookup& content) {
    Reading reading;
    const engine::Calendar& calendar = Services::calendar();
    const std::int64_t today = calendar.today();
    // Each chapter's questions are built once, however many of them are kept.
    std::map<std::tuple<std::string, int, int>, std::vector<ReviewQuestion>> chapters;
    for (ReviewItem& item : LocalSaveData::reviewItems().value_or(std::vector<ReviewItem>{})) {
        const std::string asset = ReviewContent::assetOf(item.ref.file);
        // The lookup is tested before the call because calling an empty std::function throws.
        const nlohmann::json* file = asset.empty() || !content ? nullptr : content(asset);
        if (!file) {
            // A file this version does not read, or one that did not load: kept as it is.
            reading.kept.push_back(std::move(item));
            continue;
        }
        auto [chapter, fresh] = chapters.try_emplace({item.ref.file, item.ref.lesson, item.ref.chapter});
        if (fresh)
            chapter->second = ReviewContent::chapterOf(*file, item.ref);
        auto question = ReviewContent::find(chapter->second, item.ref, item.hash);
        // Two saved items can lead to the same question once one has moved; the first in the list
        // stays and the later one is dropped.
        const bool twice =
            question && std::any_of(reading.kept.begin(), reading.kept.end(), sameRef(question->ref));
        if (!question || twice) {
            reading.changed = true;
            continue;
        }
        if (question->ref != item.ref) {
            item.ref = question->ref;
            reading.changed = true;
        }
        // `kept` takes a copy and the due day is worked out first, because the next step moves the
        // item away.
        reading.kept.push_back(item);
        const std::int64_t due = dueDay(calendar, item, today);
        reading.shown.push_back({std::move(item), std::move(*question), due});
    }
    return reading;
}

std::vector<ReviewManager::DueQuestion> ReviewManager::dueQuestions(const ContentLookup& content,
                                                                    std::size_t limit) {
    const std::int64_t today = Services::calendar().today();
    std::vector<DueQuestion> due;
    // Binding to a member of the temporary keeps the whole Reading alive for the loop, so its
    // questions can be moved out.
    for (auto& question : read(content).shown)
        if (question.due <= today)
            due.push_back(std::move(question));
    std::stable_sort(due.begin(), due.end(), [](const DueQuestion& a, const DueQuestion& b) {
        return a.due != b.due ? a.due < b.due : a.item.missed < b.item.missed;
    });
    if (due.size() > limit)
        due.resize(limit);
    return due;
}

int ReviewManager::dueCount(const ContentLookup& content) {
    return static_cast<int>(dueQuestions(content, std::numeric_limits<std::size_t>::max()).size());
}

ReviewManager::ContentLookup ReviewManager::loadedContent() {
    // The store is fetched at every lookup, so a lookup made before the store exists works once it
    // does.
    return [](std::string_view asset) -> const nlohmann::json* {
        auto* assets = Services::assets();
        return assets ? assets->json(asset) : nullptr;
    };
}

engine::Status ReviewManager::tidy(const ContentLookup& content) {
    Reading reading = read(content);
    if (!reading.changed)
        return {};
    return LocalSaveData::setReviewItems(reading.kept);
}

engine::Status ReviewManager::recordAnswer(const ReviewRef& ref, bool right) {
    const engine::Calendar& calendar = Services::calendar();
    LocalSaveData::Update update;
    auto items = update.reviewItems().value_or(std::vector<ReviewItem>{});
    auto kept = std::find_if(items.begin(), items.end(), sameRef(ref));
    if (kept == items.end())
        return {};
    // answered() works on a copy; no result means the question has left the last box and goes from
    // the list.
    if (auto next = answered(calendar, *kept, right, calendar.now()))
        *kept = std::move(*next);
    else
        items.erase(kept);
    update.setReviewItems(items);
    return update.commit();
}

} // namespace app
