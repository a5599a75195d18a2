#include "src/app/LocalSaveData.h"

#include "engine/platform/MemoryKeyValueStore.h"
#include "src/app/AppSettings.h"

#include <csignal>
#include <filesystem>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using app::LocalSaveData;
using engine::Value;

namespace {

struct LocalSaveDataTest : ::testing::Test {
    void SetUp() override { LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>()); }
    void TearDown() override { LocalSaveData::resetForTests(); }
};

} // namespace

TEST_F(LocalSaveDataTest, FreshInstallationReadsAbsentValues) {
    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::nationIndex(), 0);
    EXPECT_FALSE(LocalSaveData::uniqId().has_value());
    EXPECT_FALSE(LocalSaveData::avatarTypes().has_value());
    EXPECT_FALSE(LocalSaveData::picProfile().has_value());
    EXPECT_FALSE(LocalSaveData::progressStudy().has_value());
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), -1);
}

TEST_F(LocalSaveDataTest, FirstStartWritesDefaultsOnceAndNeverResetsThem) {
    ASSERT_TRUE(LocalSaveData::applyFirstStartDefaults());
    EXPECT_EQ(*LocalSaveData::gameClearCount(), std::vector<int>(10, 0));
    EXPECT_TRUE(LocalSaveData::rewardStatus()->empty());
    EXPECT_TRUE(LocalSaveData::itemStatus()->empty());
    for (int lesson = 0; lesson < 5; ++lesson)
        for (int chapter = 0;
             chapter < static_cast<int>(app::AppSettings::DEF_PROGRESS_STUDY()[lesson].size()); ++chapter)
            EXPECT_EQ(LocalSaveData::progressEntry(lesson, chapter), -1);
    // Attendance and currencies are not written by the first start.
    EXPECT_FALSE(LocalSaveData::attendanceDate().has_value());

    ASSERT_TRUE(LocalSaveData::setProgressEntry(0, 2, 60).ok());
    EXPECT_FALSE(LocalSaveData::applyFirstStartDefaults());
    EXPECT_EQ(LocalSaveData::progressEntry(0, 2), 60);
}

TEST_F(LocalSaveDataTest, RestoredProgressTextsCountByValue) {
    LocalSaveData::applyFirstStartDefaults();
    auto progress = *LocalSaveData::progressStudy();
    progress[1] = {Value("80"), Value("-1"), Value("100"), Value("-1"),
                   Value("-1"), Value("-1"), Value("-1")};
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress).ok());
    EXPECT_EQ(*LocalSaveData::progressStudy()->at(1).at(0).text(), "80");
    EXPECT_EQ(LocalSaveData::progressEntry(1, 0), 80);
    EXPECT_EQ(LocalSaveData::progressEntry(1, 1), -1);
    EXPECT_EQ(LocalSaveData::completedChapters(1), 2);
    EXPECT_FALSE(LocalSaveData::isLessonStudied(1));
}

TEST_F(LocalSaveDataTest, RecordsRoundTrip) {
    std::vector<app::RewardRecord> rewards = {{13, "decoBreast", 0, "", 1700000000},
                                              {2, "gold", 20, "2_3", 1700000100}};
    ASSERT_TRUE(LocalSaveData::setRewardStatus(rewards).ok());
    EXPECT_EQ(*LocalSaveData::rewardStatus(), rewards);
    std::vector<app::ItemRecord> items = {{"decoBreast", 0}, {"decoBg", 9}};
    ASSERT_TRUE(LocalSaveData::setItemStatus(items).ok());
    EXPECT_EQ(*LocalSaveData::itemStatus(), items);
    std::vector<int> code = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, -1};
    ASSERT_TRUE(LocalSaveData::setAvatarTypes(code).ok());
    EXPECT_EQ(*LocalSaveData::avatarTypes(), code);
}

// A damaged or edited record can hold numbers no int holds; they read as absent ones do rather
// than as whatever an out-of-range cast gives (on x86 the lowest int: negative gold).
TEST_F(LocalSaveDataTest, NumbersBeyondTheirTypeReadAsAbsent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    ASSERT_TRUE(store->set("gold", Value(1e30)).ok());
    ASSERT_TRUE(store->set("gemStone", Value("-1e300")).ok());
    ASSERT_TRUE(store->set("nationIndex", Value(nan)).ok());
    ASSERT_TRUE(store->set("totalAttendance", Value(std::int64_t{1} << 40)).ok());
    ASSERT_TRUE(store->set("avatarTypes", Value(engine::ValueList{Value(-3e9), Value(7)})).ok());
    ASSERT_TRUE(store
                    ->set("progressStudy", Value(engine::ValueList{
                                               Value(engine::ValueList{Value(1e20), Value(nan), Value(80)})}))
                    .ok());
    ASSERT_TRUE(store->set("attendanceDate", Value(engine::ValueList{Value(1e300), Value(1766448000)})).ok());
    ASSERT_TRUE(store
                    ->set("rewardStatus", Value(engine::ValueList{Value(engine::ValueRecord{
                                              {"type_no", Value(2)}, {"time", Value(-1e30)}})}))
                    .ok());
    LocalSaveData::resetForTests();
    LocalSaveData::installForTests(std::move(store));

    EXPECT_EQ(LocalSaveData::gold(), 0);
    EXPECT_EQ(LocalSaveData::gemStone(), 0);
    EXPECT_EQ(LocalSaveData::nationIndex(), 0);
    EXPECT_EQ(LocalSaveData::totalAttendance(), 0);
    EXPECT_EQ(*LocalSaveData::avatarTypes(), (std::vector<int>{0, 7}));
    EXPECT_EQ(LocalSaveData::progressEntry(0, 0), -1);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 1), -1);
    EXPECT_EQ(LocalSaveData::progressEntry(0, 2), 80);
    EXPECT_EQ(LocalSaveData::completedChapters(0), 1);
    EXPECT_EQ(*LocalSaveData::attendanceDate(), (std::vector<std::int64_t>{0, 1766448000}));
    EXPECT_EQ(LocalSaveData::rewardStatus()->at(0).time, 0);
}

TEST(LocalSaveDataDurability, ProgressWrittenJustBeforeAKillSurvives) {
    auto folder = std::filesystem::temp_directory_path() / ("ov-savedata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!LocalSaveData::init(folder).ok())
            ::_exit(2);
        LocalSaveData::applyFirstStartDefaults();
        (void)LocalSaveData::setProgressEntry(2, 5, 77);
        ::raise(SIGKILL); // no destructors, no orderly close
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    LocalSaveData::resetForTests();
    ASSERT_TRUE(LocalSaveData::init(folder).ok());
    EXPECT_EQ(LocalSaveData::progressEntry(2, 5), 77);
    LocalSaveData::resetForTests();
    std::filesystem::remove_all(folder);
}
