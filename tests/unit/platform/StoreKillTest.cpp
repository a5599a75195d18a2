// A child writes numbered steps to the store and reports each one after write() returned; the
// parent kills it with SIGKILL at a random moment, then opens the store. Every reported step
// must be there, a batch must be there whole or not at all, and the store must open cleanly.
#include "engine/platform/SqliteKeyValueStore.h"
#include "tests/unit/platform/TempFolder.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using engine::Bytes;
using engine::SqliteKeyValueStore;
using engine::Value;
using engine::ValueRecord;
using engine::WriteBatch;
using engine::testing::TempFolder;

namespace {

// Every third step is a single write of "last"; the others are batches that add their own entry
// and move the shared keys "a" and "b" and "last" together.
bool isBatch(std::int64_t step) {
    return step % 3 != 0;
}

Value entryOf(std::int64_t step) {
    return ValueRecord{{"n", step}, {"bytes", Bytes(static_cast<std::size_t>(step % 200), 0xAB)}};
}

WriteBatch stepWrites(std::int64_t step) {
    if (!isBatch(step))
        return WriteBatch().set("last", step);
    return WriteBatch()
        .set("k" + std::to_string(step), entryOf(step))
        .set("a", step)
        .set("b", step)
        .set("last", step);
}

[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int reportPipe) {
    auto opened = SqliteKeyValueStore::open(folder, "savedData");
    if (!opened.ok() || opened->recovery)
        _exit(2);
    auto& store = *opened->store;
    for (std::int64_t step = store.get("last").integerOr(0) + 1;; ++step) {
        if (!store.write(stepWrites(step)).ok())
            _exit(3);
        if (write(reportPipe, &step, sizeof step) != sizeof step)
            _exit(4);
    }
}

// What the store must hold after steps 1..last, and nothing of the step after.
void expectStepsUpTo(const SqliteKeyValueStore& store, std::int64_t last, int round) {
    std::int64_t lastBatch = 0;
    for (std::int64_t step = 1; step <= last; ++step) {
        if (!isBatch(step))
            continue;
        lastBatch = step;
        ASSERT_EQ(store.get("k" + std::to_string(step)), entryOf(step))
            << "round " << round << " step " << step;
    }
    EXPECT_EQ(store.get("a").integerOr(0), lastBatch) << "round " << round;
    EXPECT_EQ(store.get("b").integerOr(0), lastBatch) << "round " << round;
    EXPECT_FALSE(store.contains("k" + std::to_string(last + 1))) << "round " << round << ": a torn batch";
}

} // namespace

TEST(StoreDurability, EveryAcknowledgedWriteSurvivesSigkillAndEveryBatchIsWholeOrAbsent) {
    TempFolder folder;
    std::mt19937 random(20261223);
    constexpr int KILLS = 200;
    std::int64_t reportedMost = 0;
    for (int round = 0; round < KILLS; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            writeUntilKilled(folder.path(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Kill at 0 to 20 ms, including during the open of a store that was just created.
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed on its own with status " << WEXITSTATUS(status);
        std::int64_t reported = 0;
        std::int64_t n = 0;
        while (read(pipeEnds[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(pipeEnds[0]);

        auto opened = SqliteKeyValueStore::open(folder.path(), "savedData");
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        ASSERT_FALSE(opened->recovery) << "round " << round << ": " << opened->recovery->problem;
        const std::int64_t last = opened->store->get("last").integerOr(0);
        ASSERT_GE(last, reported) << "round " << round << ": an acknowledged step is missing";
        expectStepsUpTo(*opened->store, last, round);
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
        reportedMost = std::max(reportedMost, reported);
    }
    EXPECT_GT(reportedMost, 0) << "the child never got a write through";
}
