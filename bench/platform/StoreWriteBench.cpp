// A save-record write (one committed, fully synced SQLite transaction) against the floor any
// durable write has: the same bytes written to a file and fsync'd. The two alternate write by
// write, so both see the same disk; each run gives their medians, and the figure is the median
// over the runs.
#include "bench/Figures.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 7;
constexpr int ROUNDS = 150;

// A reward history of 60 records, as the save record holds after some weeks of use.
engine::Value rewardHistory(int round) {
    engine::ValueList records;
    for (int i = 0; i < 60; ++i)
        records.emplace_back(
            engine::ValueRecord{{"type_no", 1 + i % 16},
                                {"type", "gold"},
                                {"sub", 50},
                                {"info", std::to_string(i / 8 + 1).append("_").append(std::to_string(round))},
                                {"time", 1767225600 + i * 86400}});
    return records;
}

using bench::median;

template <typename F>
double timeMs(F&& work) {
    auto start = Clock::now();
    if (!work())
        std::exit(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double openMs = 0;
    double store = 0;
    double raw = 0;
    double single = 0;
    double batch = 0;
};

// One fresh store, as a first start has it, written ROUNDS times.
Run measureRun(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Run run;
    std::unique_ptr<engine::SqliteKeyValueStore> store;
    run.openMs = timeMs([&] {
        auto opened = engine::SqliteKeyValueStore::open(folder, "savedData");
        if (!opened)
            std::fprintf(stderr, "platform_bench: %s\n", opened.error().message.c_str());
        store = opened ? std::move(opened->store) : nullptr;
        return store != nullptr;
    });
    int fd = ::open((folder / "raw.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::exit(1);
    std::vector<double> storeMs, rawMs, singleMs, batchMs;
    for (int round = 0; round < ROUNDS; ++round) {
        auto value = rewardHistory(round);
        auto encoded = engine::encodeValue(value);
        storeMs.push_back(timeMs([&] { return store->set("rewardStatus", std::move(value)).ok(); }));
        rawMs.push_back(timeMs([&] {
            return ::pwrite(fd, encoded.data(), encoded.size(), 0) == static_cast<ssize_t>(encoded.size()) &&
                   ::fsync(fd) == 0;
        }));
        singleMs.push_back(timeMs([&] { return store->set("gold", round).ok(); }));
        // An attendance count: three counters and the seven-day list in one transaction.
        batchMs.push_back(timeMs([&] {
            return store
                ->write(engine::WriteBatch()
                            .set("totalAttendance", round)
                            .set("currentCtnAttendance", round)
                            .set("maxCtnAttendance", round)
                            .set("attendanceDate", engine::ValueList(7, engine::Value(1767225600 + round))))
                .ok();
        }));
    }
    ::close(fd);
    run.store = median(storeMs);
    run.raw = median(rawMs);
    run.single = median(singleMs);
    run.batch = median(batchMs);
    return run;
}

} // namespace

int main(int, char** argv) {
    // Beside the executable, on the build's disk: a memory-backed /tmp would make fsync free.
    auto folder = std::filesystem::absolute(argv[0]).parent_path() / "platform-bench-data";
    std::vector<Run> runs;
    for (int i = 0; i < RUNS; ++i)
        runs.push_back(measureRun(folder));
    std::filesystem::remove_all(folder);

    auto pick = [&](double Run::*field) {
        std::vector<double> values;
        for (const auto& run : runs)
            values.push_back(run.*field);
        return values;
    };
    std::printf("store_write_bytes: %zu bytes\n", engine::encodeValue(rewardHistory(0)).size());
    std::printf("store_open_fresh_median: %.3f ms\n", median(pick(&Run::openMs)));
    std::printf("store_write_int_median: %.3f ms\n", median(pick(&Run::single)));
    std::printf("store_write_batch4_median: %.3f ms\n", median(pick(&Run::batch)));
    bench::Paired write;
    write.values = pick(&Run::store);
    write.references = pick(&Run::raw);
    write.value = median(write.values);
    write.reference = median(write.references);
    bench::printFigure("save-record write, committed", write, "ms", "raw write + fsync of the same bytes",
                       "at most 1.5 x");
    return 0;
}
