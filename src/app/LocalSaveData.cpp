#include "src/app/LocalSaveData.h"

#include "engine/core/Assert.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "src/app/AppSettings.h"

#include <limits>

namespace app {

std::unique_ptr<engine::KeyValueStore> LocalSaveData::_store;
std::string LocalSaveData::_recoveryNote;

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueRecord;

// A damaged or edited record may hold any number; one outside the type's range (or NaN) reads
// as the fallback, as a missing one does, since the cast would have no defined result.
int intOf(const Value& value, int fallback) {
    const double number = value.number(fallback);
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : fallback;
}

std::int64_t int64Of(const Value& value) {
    const double number = value.number(0.0);
    // -2^63 is exact as a double and 2^63 the first value past the range.
    return number >= -9223372036854775808.0 && number < 9223372036854775808.0
               ? static_cast<std::int64_t>(number)
               : 0;
}

Value intList(const std::vector<int>& values) {
    ValueList list;
    for (int v : values)
        list.emplace_back(v);
    return list;
}

std::vector<int> toIntList(const ValueList& list) {
    std::vector<int> values;
    values.reserve(list.size());
    for (const auto& v : list)
        values.push_back(intOf(v, 0));
    return values;
}

std::string textField(const ValueRecord& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end())
        return {};
    if (const auto* text = it->second.text())
        return *text;
    return {};
}

std::int64_t numberField(const ValueRecord& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? 0 : int64Of(it->second);
}

} // namespace

engine::Result<engine::KeyValueStore*> LocalSaveData::init(const std::filesystem::path& dataFolder) {
    if (_store)
        return _store.get();
    auto opened = engine::SqliteKeyValueStore::open(dataFolder, STORE_NAME);
    if (!opened)
        return engine::Error{opened.error().message};
    if (opened->recovery)
        _recoveryNote = opened->recovery->problem + " (kept in " + opened->recovery->copy.string() + ")";
    _store = std::move(opened->store);
    return _store.get();
}

void LocalSaveData::installForTests(std::unique_ptr<engine::KeyValueStore> store) {
    _store = std::move(store);
    _recoveryNote.clear();
}

void LocalSaveData::resetForTests() {
    _store.reset();
    _recoveryNote.clear();
}

bool LocalSaveData::isOpen() {
    return _store != nullptr;
}

const std::string& LocalSaveData::recoveryNote() {
    return _recoveryNote;
}

engine::KeyValueStore& LocalSaveData::store() {
    ENGINE_ASSERT(_store, "LocalSaveData used before init() or installForTests()");
    return *_store;
}

namespace {

std::optional<std::string> readText(engine::KeyValueStore& store, std::string_view key) {
    Value v = store.get(key);
    if (const auto* text = v.text())
        return *text;
    return std::nullopt;
}

int readInt(engine::KeyValueStore& store, std::string_view key) {
    return intOf(store.get(key), 0);
}

std::optional<ValueList> readList(engine::KeyValueStore& store, std::string_view key) {
    Value v = store.get(key);
    if (const auto* list = v.list())
        return *list;
    return std::nullopt;
}

} // namespace

std::optional<std::string> LocalSaveData::uniqId() {
    return readText(store(), "gamerId");
}
engine::Status LocalSaveData::setUniqId(const std::string& id) {
    return store().set("gamerId", id);
}
std::optional<std::string> LocalSaveData::username() {
    return readText(store(), "username");
}
engine::Status LocalSaveData::setUsername(const std::string& name) {
    return store().set("username", name);
}
std::optional<std::string> LocalSaveData::language() {
    return readText(store(), "language");
}
engine::Status LocalSaveData::setLanguage(const std::string& code) {
    return store().set("language", code);
}

int LocalSaveData::nationIndex() {
    return readInt(store(), "nationIndex");
}
engine::Status LocalSaveData::setNationIndex(int code) {
    return store().set("nationIndex", code);
}
int LocalSaveData::signInState() {
    return readInt(store(), "signInState");
}
engine::Status LocalSaveData::setSignInState(int state) {
    return store().set("signInState", state);
}
int LocalSaveData::gold() {
    return readInt(store(), "gold");
}
engine::Status LocalSaveData::setGold(int amount) {
    return store().set("gold", amount);
}
int LocalSaveData::gemStone() {
    return readInt(store(), "gemStone");
}
engine::Status LocalSaveData::setGemStone(int count) {
    return store().set("gemStone", count);
}
int LocalSaveData::totalAttendance() {
    return readInt(store(), "totalAttendance");
}
engine::Status LocalSaveData::setTotalAttendance(int days) {
    return store().set("totalAttendance", days);
}
int LocalSaveData::currentCtnAttendance() {
    return readInt(store(), "currentCtnAttendance");
}
engine::Status LocalSaveData::setCurrentCtnAttendance(int days) {
    return store().set("currentCtnAttendance", days);
}
int LocalSaveData::maxCtnAttendance() {
    return readInt(store(), "maxCtnAttendance");
}
engine::Status LocalSaveData::setMaxCtnAttendance(int days) {
    return store().set("maxCtnAttendance", days);
}

std::optional<std::vector<int>> LocalSaveData::avatarTypes() {
    auto list = readList(store(), "avatarTypes");
    return list ? std::optional(toIntList(*list)) : std::nullopt;
}

engine::Status LocalSaveData::setAvatarTypes(const std::vector<int>& code) {
    return store().set("avatarTypes", intList(code));
}

std::optional<std::vector<std::uint8_t>> LocalSaveData::picProfile() {
    Value v = store().get("picProfile");
    if (const auto* bytes = v.bytes())
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    return std::nullopt;
}

engine::Status LocalSaveData::setPicProfile(const std::vector<std::uint8_t>& png) {
    return store().set("picProfile", engine::Bytes(png.begin(), png.end()));
}

std::optional<std::vector<ProgressLesson>> LocalSaveData::progressStudy() {
    auto list = readList(store(), "progressStudy");
    if (!list)
        return std::nullopt;
    std::vector<ProgressLesson> lessons;
    for (const auto& lesson : *list) {
        const auto* entries = lesson.list();
        lessons.push_back(entries ? *entries : ProgressLesson{});
    }
    return lessons;
}

engine::Status LocalSaveData::setProgressStudy(const std::vector<ProgressLesson>& progress) {
    ValueList lessons;
    for (const auto& lesson : progress)
        lessons.emplace_back(ValueList(lesson.begin(), lesson.end()));
    return store().set("progressStudy", lessons);
}

engine::Status LocalSaveData::setProgressStudy(const std::vector<std::vector<int>>& progress) {
    ValueList lessons;
    for (const auto& lesson : progress)
        lessons.push_back(intList(lesson));
    return store().set("progressStudy", lessons);
}

std::optional<std::vector<int>> LocalSaveData::gameClearCount() {
    auto list = readList(store(), "gameClearCount");
    return list ? std::optional(toIntList(*list)) : std::nullopt;
}

engine::Status LocalSaveData::setGameClearCount(const std::vector<int>& counts) {
    return store().set("gameClearCount", intList(counts));
}

std::optional<std::vector<ItemRecord>> LocalSaveData::itemStatus() {
    auto list = readList(store(), "itemStatus");
    if (!list)
        return std::nullopt;
    std::vector<ItemRecord> items;
    for (const auto& element : *list)
        if (const auto* record = element.record())
            items.push_back({textField(*record, "type"), static_cast<int>(numberField(*record, "sub"))});
    return items;
}

engine::Status LocalSaveData::setItemStatus(const std::vector<ItemRecord>& items) {
    ValueList list;
    for (const auto& item : items)
        list.emplace_back(ValueRecord{{"type", item.type}, {"sub", item.sub}});
    return store().set("itemStatus", list);
}

std::optional<std::vector<RewardRecord>> LocalSaveData::rewardStatus() {
    auto list = readList(store(), "rewardStatus");
    if (!list)
        return std::nullopt;
    std::vector<RewardRecord> rewards;
    for (const auto& element : *list)
        if (const auto* record = element.record())
            rewards.push_back({static_cast<int>(numberField(*record, "type_no")), textField(*record, "type"),
                               static_cast<int>(numberField(*record, "sub")), textField(*record, "info"),
                               numberField(*record, "time")});
    return rewards;
}

engine::Status LocalSaveData::setRewardStatus(const std::vector<RewardRecord>& rewards) {
    ValueList list;
    for (const auto& r : rewards)
        list.emplace_back(ValueRecord{{"type_no", r.type_no},
                                      {"type", r.type},
                                      {"sub", r.sub},
                                      {"info", r.info},
                                      {"time", static_cast<std::int64_t>(r.time)}});
    return store().set("rewardStatus", list);
}

std::optional<std::vector<std::int64_t>> LocalSaveData::attendanceDate() {
    auto list = readList(store(), "attendanceDate");
    if (!list)
        return std::nullopt;
    std::vector<std::int64_t> days;
    for (const auto& v : *list)
        days.push_back(int64Of(v));
    return days;
}

engine::Status LocalSaveData::setAttendanceDate(const std::vector<std::int64_t>& days) {
    ValueList list;
    for (auto day : days)
        list.emplace_back(day);
    return store().set("attendanceDate", list);
}

int LocalSaveData::progressEntry(int lesson, int chapter) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return -1;
    const auto& entries = (*progress)[lesson];
    if (chapter < 0 || chapter >= static_cast<int>(entries.size()))
        return -1;
    return intOf(entries[chapter], -1);
}

engine::Status LocalSaveData::setProgressEntry(int lesson, int chapter, int score) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()) || chapter < 0 ||
        chapter >= static_cast<int>((*progress)[lesson].size()))
        return engine::Error{"progressStudy has no entry for lesson " + std::to_string(lesson + 1) +
                             ", chapter " + std::to_string(chapter + 1)};
    (*progress)[lesson][chapter] = Value(score);
    return setProgressStudy(*progress);
}

bool LocalSaveData::isLessonStudied(int lesson) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return false;
    for (const auto& entry : (*progress)[lesson])
        if (intOf(entry, -1) == -1)
            return false;
    return true;
}

int LocalSaveData::completedChapters(int lesson) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return 0;
    int count = 0;
    for (const auto& entry : (*progress)[lesson])
        count += intOf(entry, -1) > -1 ? 1 : 0;
    return count;
}

bool LocalSaveData::applyFirstStartDefaults() {
    if (gameClearCount())
        return false;
    // The clear counts mark the first start as done, so they are written last: a start killed
    // half-way writes all four again next time.
    (void)setProgressStudy(AppSettings::DEF_PROGRESS_STUDY());
    (void)setRewardStatus({});
    (void)setItemStatus({});
    (void)setGameClearCount(AppSettings::DEF_GAME_CLEAR_COUNT());
    return true;
}

} // namespace app
