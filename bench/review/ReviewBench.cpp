// The lesson map counts the mistakes due each time it is built: every kept question is found again
// in the content and its hash compared. Measured over a record that keeps every question of the
// five lessons and the level test (the worst a learner can reach), against reading the record
// alone, and held to one 60 Hz frame: the map is built in one.
#include "bench/Figures.h"
#include "engine/core/Clock.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/Services.h"

#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace {

constexpr int RUNS = 9;
constexpr std::int64_t DAY_MS = 24LL * 3600 * 1000;

int fail(const std::string& message) {
    std::fprintf(stderr, "review bench: %s\n", message.c_str());
    return 1;
}

double millisecondsOf(const std::function<void()>& work) {
    const engine::RealClock clock;
    const engine::Seconds start = clock.now();
    work();
    return (clock.now() - start).count() * 1000.0;
}

} // namespace

int main() {
    std::map<std::string, nlohmann::json> files;
    for (const char* name : {"practice0", "practice1", "practice2", "level_test"}) {
        std::ifstream in(std::string(OV_PACKAGE_DIR) + "/json/" + name + ".json");
        if (!in)
            return fail(std::string("no ") + name + ".json in " + OV_PACKAGE_DIR);
        files[name] = nlohmann::json::parse(in, nullptr, false);
    }
    const app::ReviewManager::ContentLookup content =
        [&files](std::string_view name) -> const nlohmann::json* {
        auto it = files.find(std::string(name));
        return it == files.end() ? nullptr : &it->second;
    };

    // Written two days ago on a set clock; counted on the system's, as on a device (a set clock
    // switches the process's zone for every conversion, which no device does).
    engine::SystemCalendar system;
    engine::ManualCalendar calendar{system.nowMilliseconds() - 2 * DAY_MS, "Asia/Seoul"};
    engine::SeededRandom random{1};
    app::Services::install({&calendar, &random});
    app::LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());

    // Every question of the course, missed yesterday.
    app::LocalSaveData::Update update;
    using app::ReviewRef;
    for (const char* file : {ReviewRef::SENTENCES, ReviewRef::BLOCKS, ReviewRef::FILL_IN}) {
        for (int lesson = 1; lesson <= 5; ++lesson)
            for (int chapter = 1; chapter <= 8; ++chapter)
                for (int index = 0; index < 60; ++index)
                    (void)app::ReviewManager::addMissTo(update, files.at(file),
                                                        {file, lesson, chapter, index});
    }
    for (const char* part : {ReviewRef::TEST_SENTENCES, ReviewRef::TEST_BLOCKS})
        for (int index = 0; index < 30; ++index)
            (void)app::ReviewManager::addMissTo(update, files.at("level_test"), {part, 0, 0, index});
    if (!update.commit())
        return fail("the record could not be written");
    app::Services::install({&system, &random});
    const std::size_t kept = app::LocalSaveData::reviewItems()->size();

    int due = 0;
    const auto paired = bench::alternate(
        RUNS, [&] { return millisecondsOf([&] { due = app::ReviewManager::dueCount(content); }); },
        [&] { return millisecondsOf([&] { (void)app::LocalSaveData::reviewItems(); }); });
    if (due != static_cast<int>(kept))
        return fail("counted " + std::to_string(due) + " of " + std::to_string(kept) + " kept");
    bench::printFigure("review due count (" + std::to_string(kept) + " kept)", paired, "ms",
                       "reading the record", "under 16.7 ms, one 60 Hz frame");
    app::LocalSaveData::resetForTests();
    app::Services::resetForTests();
    return 0;
}
