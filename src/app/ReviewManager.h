// ReviewManager: the learner's mistakes kept for review ("reviewItems" in the save record) on a
// Leitner schedule of five boxes, due 1, 2, 4, 8 and 16 local calendar days after the question was
// last missed or answered. A wrong answer in a practice, the level test or the game puts the
// question into the first box, due the next day; in a review round a right answer moves it up a
// box and a wrong one back to the first; a right answer in the last box retires it. Questions
// whose content changed or went are dropped without a word. Nothing of it is sent anywhere.
#pragma once

#include "engine/core/Result.h"
#include "src/app/LocalSaveData.h"
#include "src/content/ReviewContent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Calendar;
}

namespace app {

class ReviewManager {
public:
    static constexpr int BOX_COUNT = 5;
    static constexpr std::array<int, BOX_COUNT> INTERVAL_DAYS{1, 2, 4, 8, 16};
    // Questions in one review round, at most.
    static constexpr std::size_t ROUND_SIZE = 10;

    // The loaded content file of that name ("practice0", "level_test"), or null.
    using ContentLookup = std::function<const nlohmann::json*(std::string_view asset)>;

    // The schedule, by local calendar days of `calendar`; `day` and the results are local
    // midnights. A box outside 1 to 5 counts as the nearest.
    [[nodiscard]] static int intervalDays(int box);
    [[nodiscard]] static std::int64_t addDays(const engine::Calendar& calendar, std::int64_t day, int days);
    // The day the item falls due, seen from `today`: never later than its box's interval from
    // today, so a clock set back does not hold an item back for longer than its box allows.
    [[nodiscard]] static std::int64_t dueDay(const engine::Calendar& calendar, const ReviewItem& item,
                                             std::int64_t today);
    // Missed at `now`: the first box, due the next day.
    [[nodiscard]] static ReviewItem missed(const engine::Calendar& calendar, ReviewItem item,
                                           std::int64_t now);
    // Answered in a review round at `now`: up a box, or back to the first; none once a right
    // answer leaves the last box.
    [[nodiscard]] static std::optional<ReviewItem> answered(const engine::Calendar& calendar, ReviewItem item,
                                                            bool right, std::int64_t now);

    // Keeps the question at `ref` of `asset` (the content file the reference reads) as missed
    // now, with the calendar of Services, in the update of the event that found the mistake;
    // false, and nothing written, when the content holds no such question.
    static bool addMissTo(LocalSaveData::Update& update, const nlohmann::json& asset, const ReviewRef& ref);
    // The same for a question already found in the content.
    static void addMissTo(LocalSaveData::Update& update, const ReviewQuestion& question);

    struct DueQuestion {
        ReviewItem item;
        ReviewQuestion question; // as the content holds it now
        std::int64_t due = 0;
    };
    // The kept questions due today whose content is there unchanged (found again where it moved
    // within its chapter), the longest due first, then the longest missed, at most `limit`.
    // Questions of a content file that is not loaded are neither shown nor dropped.
    [[nodiscard]] static std::vector<DueQuestion> dueQuestions(const ContentLookup& content,
                                                               std::size_t limit = ROUND_SIZE);
    [[nodiscard]] static int dueCount(const ContentLookup& content);
    // The content files of the asset store of Services, as they are loaded.
    [[nodiscard]] static ContentLookup loadedContent();
    // Drops the kept questions whose content changed or went and follows the ones that moved, in
    // one write when there is anything to change.
    [[nodiscard]] static engine::Status tidy(const ContentLookup& content);
    // A review round's answer on the question kept under `ref`; nothing when none is.
    [[nodiscard]] static engine::Status recordAnswer(const ReviewRef& ref, bool right);

private:
    struct Reading {
        std::vector<ReviewItem> kept;   // the record as it should stand
        std::vector<DueQuestion> shown; // found in the content, due or not
        bool changed = false;
    };
    [[nodiscard]] static Reading read(const ContentLookup& content);
};

} // namespace app
