// A save-record write (one committed, fully synced SQLite transaction) against the floor any
// durable write has: the same bytes written to a file and fsync'd. Prints the ratio.
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ROUNDS = 200;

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

double medianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int, char** argv) {
    // Beside the executable, on the build's disk: a memory-backed /tmp would make fsync free.
    auto folder = std::filesystem::absolute(argv[0]).parent_path() / "platform-bench-data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    auto opened = engine::SqliteKeyValueStore::open(folder, "savedData");
    if (!opened) {
        std::fprintf(stderr, "platform_bench: %s\n", opened.error().message.c_str());
        return 1;
    }
    auto& store = *opened->store;
    std::vector<double> storeMs;
    std::vector<double> storeIntMs;
    std::size_t bytes = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        auto value = rewardHistory(round);
        bytes = engine::encodeValue(value).size();
        auto start = Clock::now();
        if (!store.set("rewardStatus", value).ok())
            return 1;
        storeMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        if (!store.set("gold", round).ok())
            return 1;
        storeIntMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    int fd = ::open((folder / "raw.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    std::vector<double> rawMs;
    for (int round = 0; round < ROUNDS; ++round) {
        auto encoded = engine::encodeValue(rewardHistory(round));
        auto start = Clock::now();
        if (::pwrite(fd, encoded.data(), encoded.size(), 0) != static_cast<ssize_t>(encoded.size()) ||
            ::fsync(fd) != 0)
            return 1;
        rawMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    ::close(fd);
    opened->store.reset();
    std::filesystem::remove_all(folder);

    double storeWrite = medianMs(storeMs);
    double raw = medianMs(rawMs);
    std::printf("store_write_bytes: %zu bytes\n", bytes);
    std::printf("store_write_median: %.3f ms\n", storeWrite);
    std::printf("store_write_int_median: %.3f ms\n", medianMs(storeIntMs));
    std::printf("raw_write_fsync_median: %.3f ms\n", raw);
    std::printf("store_write_vs_raw_fsync: %.2f x\n", raw > 0 ? storeWrite / raw : 0.0);
    return 0;
}
