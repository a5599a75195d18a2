/*
 * Follows missed questions through their review schedule. A miss becomes a ReviewItem in
 * LocalSaveData with a box and a due day; answers move it between boxes, and dueQuestions matches
 * the stored items with the loaded content to build a round. The schedule tests call
 * ReviewManager's date functions directly with a calendar of their own, while the record tests go
 * through a fixture that installs a memory store, a settable clock and editable content. The last
 * test checks that the record survives closing and reopening a store on disk.
 */
#include "src/app/ReviewManager.h"

#include "engine/platform/Calendar.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "tests/unit/platform/TempFolder.h"

#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using app::LocalSaveData;
using app::ReviewContent;
using app::ReviewItem;
using app::ReviewManager;
using app::ReviewRef;
using nlohmann::json;

namespace {

// The time defaults to noon, so cases name an hour only where it matters, such as just before or
// after midnight.
struct Date {
    int year, month, day, hour = 12, minute = 0;
};

// The instant of a local date and time in the calendar's own zone, so the same Date gives
// different numbers for Seoul and Berlin.
std::int64_t at(const engine::Calendar& calendar, Date d) {
    return calendar.fromLocal(d.year, d.month, d.day, d.hour, d.minute, 0);
}
// The start of the local day; the hour and minute in d are ignored. Due days are compared in this
// form.
std::int64_t midnight(const engine::Calendar& calendar, Date d) {
    return calendar.fromLocal(d.year, d.month, d.day, 0, 0, 0);
}

// Right answers climb a box and wait twice as long; a wrong one starts again at the next day.
// Days are the learner's calendar days, so month and year ends and daylight-saving changes move
// nothing.
TEST(ReviewSchedule, BoxMovesAndIntervalsByCalendarDays) {
    struct Case {
        const char* zone;
        int box;
        bool right;
        Date answered;
        int boxAfter; // 0: retired
        Date due;
    };
    // The wait belongs to the box the item moves into: 1, 2, 4, 8 and 16 days for boxes 1 to 5. A
    // right answer in box 3 on 25 February 2028 leads to box 4 and 8 days, which is 4 March
    // because that February has 29 days.
    const Case cases[] = {
        {"Asia/Seoul", 1, true, {2026, 1, 31}, 2, {2026, 2, 2}},
        {"Asia/Seoul", 2, true, {2026, 2, 27}, 3, {2026, 3, 3}},
        {"Asia/Seoul", 3, true, {2028, 2, 25}, 4, {2028, 3, 4}}, // through a leap day
        {"Asia/Seoul", 4, true, {2026, 12, 20}, 5, {2027, 1, 5}},
        {"Asia/Seoul", 5, true, {2026, 7, 1}, 0, {}},
        {"Asia/Seoul", 4, false, {2026, 4, 30}, 1, {2026, 5, 1}},
        {"Asia/Seoul", 1, false, {2026, 12, 31, 23, 59}, 1, {2027, 1, 1}},
        {"Asia/Seoul", 9, true, {2026, 7, 1}, 0, {}}, // a box out of range counts as the nearest
        {"Europe/Berlin", 1, true, {2026, 3, 28, 23, 30}, 2, {2026, 3, 30}},  // a 23-hour day
        {"Europe/Berlin", 2, true, {2026, 10, 24, 0, 10}, 3, {2026, 10, 28}}, // a 25-hour day
        {"America/Sao_Paulo", 1, false, {2026, 6, 30, 23, 0}, 1, {2026, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " box " + std::to_string(c.box) + " on " +
                     std::to_string(c.answered.year) + "-" + std::to_string(c.answered.month) + "-" +
                     std::to_string(c.answered.day));
        // The clock stays at 0, as the time of the answer is passed in as an argument.
        engine::ManualCalendar calendar{0, c.zone};
        ReviewItem item{{ReviewRef::SENTENCES, 1, 1, 0}, "h", 0, c.box, 0};
        auto next = ReviewManager::answered(calendar, item, c.right, at(calendar, c.answered));
        // A right answer in the last box gives no next item, so there is no box or due day left to
        // compare.
        if (c.boxAfter == 0) {
            EXPECT_FALSE(next);
            continue;
        }
        ASSERT_TRUE(next);
        EXPECT_EQ(next->box, c.boxAfter);
        // Counting in seconds would miss this. From midnight on 28 March in Berlin, two times
        // 86400 seconds lead to 01:00 on 30 March, because the 29th has only 23 hours.
        EXPECT_EQ(next->due, midnight(calendar, c.due));
        if (!c.right) {
            // A wrong answer also renews the time of the miss, which later decides the order among
            // questions due on the same day.
            EXPECT_EQ(next->missed, at(calendar, c.answered));
        }
    }
}

// A clock set back (or a record from a device whose clock ran ahead) holds nothing back for
// longer than its box allows from today; an ordinary due day stands.
TEST(ReviewSchedule, AClockSetBackHoldsAnItemNoLongerThanItsBox) {
    engine::ManualCalendar calendar{0, "Asia/Seoul"};
    struct Case {
        int box;
        Date due;
        Date today;
        Date expected;
    };
    // The result is the earlier of the stored due day and today plus the wait of the box. In the
    // first row box 3 allows 4 days from 1 May, so 10 June is brought forward to 5 May; in the
    // third, box 2 allows exactly 3 May and nothing changes.
    const Case cases[] = {
        {3, {2026, 6, 10}, {2026, 5, 1}, {2026, 5, 5}},
        {1, {2027, 1, 1}, {2026, 12, 31}, {2027, 1, 1}},
        {2, {2026, 5, 3}, {2026, 5, 1}, {2026, 5, 3}},
        {5, {2026, 4, 2}, {2026, 5, 1}, {2026, 4, 2}}, // overdue stays overdue
    };
    for (const Case& c : cases) {
        ReviewItem item{{ReviewRef::BLOCKS, 1, 1, 0}, "h", 0, c.box, midnight(calendar, c.due)};
        EXPECT_EQ(ReviewManager::dueDay(calendar, item, midnight(calendar, c.today)),
                  midnight(calendar, c.expected))
            << "box " << c.box;
    }
}

// A lesson of two sentence-choice questions (three items each) and two word-block lines in
// chapter 1, and a level test of one judgement question and one block line.
json practice0() {
    // The items form one flat list in which three neighbours make a question, so the second
    // question begins at index 3.
    auto item = [](const char* ex, const char* ans) {
        return json{{"ch", 1}, {"type", 1}, {"ex", ex}, {"ans", ans}, {"code", 1}};
    };
    // The JSON library turns a braced list of pairs that each begin with a string into an object,
    // and other lists into arrays. The braces here therefore give an object with the key "ls1"
    // holding an array of items.
    return json{{"ls1",
                 {item("가요.", "y"), item("가어요.", "n"), item("가아요.", "n"), item("먹어요.", "y"),
                  item("먹아요.", "n"), item("먹요.", "n")}}};
}
json practice1() {
    auto item = [](const char* b) {
        return json{{"ch", 1}, {"type", 2}, {"a", "A: 뭐 해요?"}, {"b", b}, {"alt", ""}, {"opt", "{책을 }"}};
    };
    return json{{"ls1", {item("B: {밥을 }{먹어요.}"), item("B: {책을 }{읽어요.}")}}};
}
json levelTest() {
    return json{{"t0",
                 {json{{"ch", 1}, {"type", 4}, {"ex", "창문이 {열고 있어요}."}, {"ans", "n"}},
                  json{{"ch", 1}, {"type", 4}, {"ex", "창문이 {열려 있어요}."}, {"ans", "y"}}}},
                {"t1", {json{{"ch", 1}, {"type", 2}, {"a", "A: 언제?"}, {"b", "B: {삼 년이 }{넘었어요.}"}}}}};
}

// The calendar and the random source are members that Services holds by pointer, so TearDown has
// to reset Services before the fixture is destroyed.
struct ReviewRecordTest : ::testing::Test {
    engine::ManualCalendar calendar{0, "Asia/Seoul"};
    engine::SeededRandom random{1};
    // Stands for the loaded content by asset name. Tests edit or erase entries to play a new
    // version or a file that is not loaded.
    std::map<std::string, json> files{
        {"practice0", practice0()}, {"practice1", practice1()}, {"level_test", levelTest()}};

    void SetUp() override {
        LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        app::Services::install({&calendar, &random});
        setDay({2026, 3, 10});
    }
    void TearDown() override {
        LocalSaveData::resetForTests();
        app::Services::resetForTests();
    }
    void setDay(Date d) { calendar.setNow(at(calendar, d)); }
    [[nodiscard]] ReviewManager::ContentLookup content() const {
        // Looks in files at the time of the call, so later edits are seen. A null result means
        // that the content is not loaded, which differs from content in which the question is
        // gone.
        return [this](std::string_view name) -> const json* {
            auto it = files.find(std::string(name));
            return it == files.end() ? nullptr : &it->second;
        };
    }
    // addMissTo only puts the miss into the update; nothing is stored until commit.
    void miss(const ReviewRef& ref) {
        LocalSaveData::Update update;
        ASSERT_TRUE(ReviewManager::addMissTo(update, files.at(ReviewContent::assetOf(ref.file)), ref));
        ASSERT_TRUE(update.commit());
    }
    [[nodiscard]] std::vector<ReviewRef> dueRefs() const {
        std::vector<ReviewRef> refs;
        for (const auto& due : ReviewManager::dueQuestions(content()))
            refs.push_back(due.question.ref);
        return refs;
    }
};

// Index 3 is the first of the three items of the second choice question.
const ReviewRef SECOND_CHOICE{ReviewRef::SENTENCES, 1, 1, 3};
const ReviewRef FIRST_LINE{ReviewRef::BLOCKS, 1, 1, 0};
const ReviewRef TEST_LINE{ReviewRef::TEST_BLOCKS, 0, 0, 0};

TEST_F(ReviewRecordTest, AMissIsKeptOncePerQuestionAndFallsDueTheNextDay) {
    miss(SECOND_CHOICE);
    miss(TEST_LINE);
    setDay({2026, 3, 10, 20});
    miss(SECOND_CHOICE); // again, later that day
    LocalSaveData::Update blank;
    // The lesson has two lines, so index 7 finds nothing; the call returns false and leaves the
    // update empty.
    EXPECT_FALSE(ReviewManager::addMissTo(blank, files.at("practice1"), {ReviewRef::BLOCKS, 1, 1, 7}));
    EXPECT_TRUE(blank.isEmpty()) << "no question there, nothing kept";

    const auto items = *LocalSaveData::reviewItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].ref, SECOND_CHOICE);
    // The second miss renews the time in the existing item, which keeps its place in the list,
    // instead of adding another.
    EXPECT_EQ(items[0].missed, at(calendar, {2026, 3, 10, 20}));
    EXPECT_TRUE(dueRefs().empty()) << "nothing is due on the day it was missed";

    // Five minutes past midnight is enough: an item falls due with the start of the local day, not
    // 24 hours after the miss.
    setDay({2026, 3, 11, 0, 5});
    // SECOND_CHOICE is stored first but was last missed at 20:00, so TEST_LINE, missed at noon,
    // comes before it.
    EXPECT_EQ(dueRefs(), (std::vector<ReviewRef>{TEST_LINE, SECOND_CHOICE})) << "the longest missed first";
    EXPECT_EQ(ReviewManager::dueCount(content()), 2);
}

TEST_F(ReviewRecordTest, AnAnswerInARoundMovesTheQuestionAlongItsSchedule) {
    miss(FIRST_LINE);
    setDay({2026, 3, 11});
    // Right on 11 March moves box 1 to box 2 and its wait of two days, so the question is due
    // again on 13 March.
    ASSERT_TRUE(ReviewManager::recordAnswer(FIRST_LINE, true));
    EXPECT_EQ(LocalSaveData::reviewItems()->at(0).box, 2);
    EXPECT_TRUE(dueRefs().empty());
    setDay({2026, 3, 13});
    EXPECT_EQ(dueRefs(), std::vector<ReviewRef>{FIRST_LINE});
    ASSERT_TRUE(ReviewManager::recordAnswer(FIRST_LINE, false));
    EXPECT_EQ(LocalSaveData::reviewItems()->at(0).box, 1);
    // Nothing is stored for lesson 2, so the call succeeds without adding an item.
    EXPECT_TRUE(ReviewManager::recordAnswer({ReviewRef::BLOCKS, 2, 1, 0}, true))
        << "an unknown question is no fault";
    EXPECT_EQ(LocalSaveData::reviewItems()->size(), 1u);
}

// The content of a new version: the first line was reworded, an item was put before the second
// choice question, and the level test is not loaded. The reworded one goes without a word, the
// moved one is followed, the unloaded one waits.
TEST_F(ReviewRecordTest, ChangedContentIsDroppedMovedContentFollowedUnloadedContentKept) {
    miss(SECOND_CHOICE);
    miss(FIRST_LINE);
    miss(TEST_LINE);
    files["practice1"]["ls1"][0]["b"] = "B: {밥을 }{먹었어요.}";
    auto& choices = files["practice0"]["ls1"];
    // Shifts the items behind it by one, so the question stored under index 3 now begins at index
    // 4.
    choices.insert(choices.begin(), json{{"ch", 1}, {"type", 3}, {"ex", "새 문장"}, {"ans", "y"}});
    files.erase("level_test");
    setDay({2026, 3, 12});

    // Three items have passed their due day, but only the moved one has both loaded content and
    // unchanged wording.
    const auto due = ReviewManager::dueQuestions(content());
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].question.ref, (ReviewRef{ReviewRef::SENTENCES, 1, 1, 4}));
    EXPECT_EQ(due[0].question.items.size(), 3u);
    EXPECT_EQ(due[0].question.grammarCodes, std::vector<int>{1});

    // Brings the record itself in line with the content: the reworded item is removed and the
    // moved one gets its new index. TEST_LINE stays because its content is not there to be
    // checked.
    ASSERT_TRUE(ReviewManager::tidy(content()));
    const auto kept = *LocalSaveData::reviewItems();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].ref.index, 4);
    EXPECT_EQ(kept[1].ref, TEST_LINE);
}

TEST_F(ReviewRecordTest, ARoundTakesTheTenLongestDue) {
    std::vector<ReviewItem> items;
    const std::int64_t today = calendar.today();
    // Twelve questions: the chapter gets twelve word-block lines.
    auto& lines = files["practice1"]["ls1"];
    // Two lines are there already, so ten are added, each with a different "a" text.
    while (lines.size() < 12)
        lines.push_back(
            json{{"ch", 1}, {"type", 2}, {"a", "A: " + std::to_string(lines.size())}, {"b", "B: {네.}"}});
    for (int i = 0; i < 12; ++i) {
        const ReviewRef ref{ReviewRef::BLOCKS, 1, 1, i};
        // The stored hash has to be the one computed from the content, or the item would count as
        // changed and not come up.
        auto question = ReviewContent::find(files["practice1"], ref);
        ASSERT_TRUE(question);
        // Line i fell due 12 - i days ago.
        items.push_back(
            {ref, question->hash, today - 100 * 86400, 1, ReviewManager::addDays(calendar, today, i - 12)});
    }
    ASSERT_TRUE(LocalSaveData::setReviewItems(items));
    const auto due = ReviewManager::dueQuestions(content());
    ASSERT_EQ(due.size(), ReviewManager::ROUND_SIZE);
    for (std::size_t i = 0; i < due.size(); ++i)
        EXPECT_EQ(due[i].question.ref.index, static_cast<int>(i));
    // The count is not capped, so it still shows all twelve.
    EXPECT_EQ(ReviewManager::dueCount(content()), 12);
}

// The record outlives the application: written, the store closed, opened again from its folder.
TEST(ReviewRecordStore, WrittenAndReadBackAfterARestart) {
    engine::testing::TempFolder folder;
    const std::vector<ReviewItem> items{
        {{ReviewRef::FILL_IN, 5, 8, 2}, "00ff00ff00ff00ff", 1'767'000'000, 4, 1'767'484'800},
        {{ReviewRef::TEST_SENTENCES, 0, 0, 12}, "0123456789abcdef", 1'767'000'100, 1, 1'767'052'800}};
    ASSERT_TRUE(LocalSaveData::init(folder.path()));
    ASSERT_TRUE(LocalSaveData::setReviewItems(items));
    // Without this reset the second init would not show that the items come from the folder.
    LocalSaveData::resetForTests();

    ASSERT_TRUE(LocalSaveData::init(folder.path()));
    // Compares an optional with a list, which is equal only if the record is present and matches
    // item by item, in order.
    EXPECT_EQ(LocalSaveData::reviewItems(), items);
    LocalSaveData::resetForTests();
}

} // namespace
