// The save record as the app reads it back: the bytes are decoded as a record of stored values
// (a damaged or edited file can hold any kind under any key) and every typed read of the
// learner's data runs on it.
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/ValueCodec.h"
#include "src/app/LocalSaveData.h"

#include <cstdlib>
#include <memory>

namespace {

void readEverything() {
    using app::LocalSaveData;
    (void)LocalSaveData::uniqId();
    (void)LocalSaveData::username();
    (void)LocalSaveData::language();
    (void)LocalSaveData::nationIndex();
    (void)LocalSaveData::signInState();
    (void)LocalSaveData::gold();
    (void)LocalSaveData::gemStone();
    (void)LocalSaveData::totalAttendance();
    (void)LocalSaveData::currentCtnAttendance();
    (void)LocalSaveData::maxCtnAttendance();
    (void)LocalSaveData::avatarTypes();
    (void)LocalSaveData::picProfile();
    (void)LocalSaveData::progressStudy();
    (void)LocalSaveData::gameClearCount();
    (void)LocalSaveData::itemStatus();
    (void)LocalSaveData::rewardStatus();
    (void)LocalSaveData::attendanceDate();
    for (int lesson = -1; lesson <= 5; ++lesson) {
        (void)LocalSaveData::isLessonStudied(lesson);
        (void)LocalSaveData::completedChapters(lesson);
        for (int chapter = -1; chapter <= 8; ++chapter)
            (void)LocalSaveData::progressEntry(lesson, chapter);
    }
    (void)LocalSaveData::applyFirstStartDefaults();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = engine::decodeValue(std::span<const std::uint8_t>(data, size));
    if (!value || !value->record())
        return 0;
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    for (const auto& [key, item] : *value->record())
        if (!store->set(key, item))
            std::abort();
    app::LocalSaveData::resetForTests();
    app::LocalSaveData::installForTests(std::move(store));
    readEverything();
    app::LocalSaveData::resetForTests();
    return 0;
}
