/*
 * Keeps the save record as typed values over a key-value store that holds loosely typed ones.
 * Reads and writes go through an Update: setters collect in its batch, getters look in the batch
 * before the store, and commit() hands the batch over in one write. The static accessors wrap an
 * Update for a single key, and the progress helpers near the end build on them. The store and the
 * notice about its state are static, so the whole program shares them, and init(), openInMemory()
 * or installForTests() has to supply a store before a value is read or written.
 */
#include "src/app/LocalSaveData.h"

#include "engine/core/Assert.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "src/app/AppSettings.h"

#include <algorithm>
#include <limits>

namespace app {

// Owns the open store. It is null until one of the opening functions succeeds, and pointers handed
// out by init() die when it is replaced or reset.
std::unique_ptr<engine::KeyValueStore> LocalSaveData::_store;
// Holds one notice at a time: a later problem replaces an earlier one that was not yet cleared.
std::optional<LocalSaveData::Notice> LocalSaveData::_notice;

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueRecord;

// A damaged or edited record may hold any number; one outside the type's range (or NaN) reads
// as the fallback, as a missing one does, since the cast would have no defined result.
int intOf(const Value& value, int fallback) {
    // The cast drops a fraction, so 2.7 reads as 2, while 3000000000 lies past the range of int
    // and gives the fallback.
    const double number = value.number(fallback);
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : fallback;
}

// Takes no fallback as intOf does: an unusable number reads as 0, so callers cannot tell it from a
// stored 0.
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

// An unusable element becomes 0 instead of being dropped, so the ones after it keep their
// positions.
std::vector<int> toIntList(const ValueList& list) {
    std::vector<int> values;
    values.reserve(list.size());
    for (const auto& v : list)
        values.push_back(intOf(v, 0));
    return values;
}

// Returns a copy because callers pass the temporary that read() gives back; a pointer into it
// would dangle once their statement ends.
std::optional<std::string> textOf(const Value& value) {
    if (const auto* text = value.text())
        return *text;
    return std::nullopt;
}

std::optional<ValueList> listOf(const Value& value) {
    if (const auto* list = value.list())
        return *list;
    return std::nullopt;
}

// A missing field and one that holds something other than text both read as empty.
std::string textField(const ValueRecord& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end())
        return {};
    if (const auto* text = it->second.text())
        return *text;
    return {};
}

// Gives a reference without copying: it points into the record, so it must not outlive it, or to a
// static null value when the key is absent. With that null, intOf falls back as for a missing
// number.
const Value& fieldOf(const ValueRecord& record, const char* key) {
    static const Value none;
    auto it = record.find(key);
    return it == record.end() ? none : it->second;
}

std::int64_t numberField(const ValueRecord& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? 0 : int64Of(it->second);
}

} // namespace

namespace {

using Key = LocalSaveData::Key;
using Problem = engine::SqliteKeyValueStore::OpenProblem;

// The switch has no default label, so compilers can warn when a new problem is not handled; the
// last return covers a value that matches no case.
const char* textKeyOf(Problem problem) {
    switch (problem) {
    case Problem::Busy:
        return "INFO_SAVE_BUSY";
    case Problem::CannotWrite:
        return "INFO_SAVE_READONLY";
    case Problem::Full:
        return "INFO_SAVE_FULL";
    case Problem::NewerLayout:
        return "INFO_SAVE_NEWER";
    case Problem::Other:
        return "INFO_SAVE_OPEN";
    }
    return "INFO_SAVE_OPEN";
}

// The separator depends on whether anything was written yet, so two keys give "a", "b" and an
// empty list gives an empty text.
std::string quotedList(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& key : keys)
        out += (out.empty() ? "\"" : ", \"") + key + "\"";
    return out;
}

// Turns what the store repaired while opening into a notice: a text key for the screen and a
// detailed message that says where the old data can be found.
LocalSaveData::Notice noticeOf(const engine::SqliteKeyValueStore::Recovery& recovery) {
    using Kind = engine::SqliteKeyValueStore::Recovery::Kind;
    switch (recovery.kind) {
    case Kind::EntriesSetAside: {
        // The table name tells the two outcomes apart: entries moved to the set-aside table, or
        // entries left unread in their old place. Only the wording of the message differs.
        const bool moved = recovery.table == engine::SqliteKeyValueStore::SET_ASIDE_TABLE;
        return {LocalSaveData::Notice::Kind::EntriesKeptAside, "INFO_SAVE_PART_KEPT",
                "part of the save record could not be read: the entries " + quotedList(recovery.keys) +
                    (moved ? " are kept as they were in table " + recovery.table + " of "
                           : " are left unread where they were in ") +
                    recovery.copy.string() + "; everything else is in use"};
    }
    case Kind::FileMovedAside:
        return {LocalSaveData::Notice::Kind::RecordKeptAside, "INFO_SAVE_FILE_KEPT",
                "the save record could not be read (" + recovery.problem + "); it is kept as " +
                    recovery.copy.string() + " and a new record started"};
    }
    // Reached just for a kind that matches no case; the notice is then a default one.
    return {};
}

} // namespace

engine::Result<engine::KeyValueStore*> LocalSaveData::init(const std::filesystem::path& dataFolder) {
    // A second call returns the store already open and ignores its folder argument, so pointers
    // from the first call stay valid.
    if (_store)
        return _store.get();
    auto opened = engine::SqliteKeyValueStore::open(dataFolder, STORE_NAME);
    if (!opened) {
        const auto& failed = opened.error();
        // The failure is reported twice: as a notice that stays until it is cleared or replaced,
        // and as the error returned to the caller. The store stays null, so the caller has to open
        // one, for example in memory, before using an accessor, or may call init() again.
        _notice = Notice{Notice::Kind::Unavailable, textKeyOf(failed.problem),
                         "the save record cannot be opened: " + failed.message +
                             "; nothing done in this run is kept"};
        return engine::Error{failed.message};
    }
    // A recovery is not a failure: the store is usable, and the notice only tells what was set
    // aside.
    if (opened->recovery)
        _notice = noticeOf(*opened->recovery);
    _store = std::move(opened->store);
    return _store.get();
}

// Leaves the notice alone, so one set by a failed init() is still there after the switch to
// memory. Values written from here on last as long as this store does.
void LocalSaveData::openInMemory() {
    _store = std::make_unique<engine::MemoryKeyValueStore>();
}

// Unlike openInMemory(), also drops the notice, so that one test does not see the outcome of
// another.
void LocalSaveData::installForTests(std::unique_ptr<engine::KeyValueStore> store) {
    _store = std::move(store);
    _notice.reset();
}

void LocalSaveData::resetForTests() {
    _store.reset();
    _notice.reset();
}

// Can be asked at any time, while store() asserts when nothing is open.
bool LocalSaveData::isOpen() {
    return _store != nullptr;
}

// The reference follows the static notice, so copy what is needed before clearNotice() empties it.
const std::optional<LocalSaveData::Notice>& LocalSaveData::notice() {
    return _notice;
}

void LocalSaveData::clearNotice() {
    _notice.reset();
}

engine::KeyValueStore& LocalSaveData::store() {
    ENGINE_ASSERT(_store, "LocalSaveData used before init() or installForTests()");
    return *_store;
}

// Update: every key's reading and writing; the static accessors are updates of one key.

engine::Value LocalSaveData::Update::read(std::string_view key) const {
    // A pending write wins over the stored value, so an update sees its own changes before commit.
    // After setGold(50), gold() on the same update gives 50 while the static gold() still gives
    // the old balance. The search takes the first match, which relies on the batch keeping one
    // write per key.
    const auto& writes = _batch.writes();
    auto it = std::find_if(writes.begin(), writes.end(), [&](const auto& w) { return w.key == key; });
    return it != writes.end() ? it->value : store().get(key);
}

// Asks whether a value exists, not whether it is readable: a value of the wrong type counts as
// held, although its getter finds nothing. A pending null counts as absent.
bool LocalSaveData::Update::holds(std::string_view key) const {
    const auto& writes = _batch.writes();
    auto it = std::find_if(writes.begin(), writes.end(), [&](const auto& w) { return w.key == key; });
    return it != writes.end() ? !it->value.isNull() : store().contains(key);
}

// Only fills the batch and returns the update, so that setters can be chained; the store is not
// touched before commit().
LocalSaveData::Update& LocalSaveData::Update::write(std::string_view key, Value value) {
    _batch.set(key, std::move(value));
    return *this;
}

// Moves the batch out, so an update is spent after this call, whether the write succeeded or not.
// Build a new one for further changes.
engine::Status LocalSaveData::Update::commit() {
    return store().write(std::move(_batch));
}

std::optional<std::string> LocalSaveData::Update::uniqId() const {
    return textOf(read(Key::GAMER_ID));
}
LocalSaveData::Update& LocalSaveData::Update::setUniqId(const std::string& id) {
    return write(Key::GAMER_ID, id);
}
std::optional<std::string> LocalSaveData::Update::username() const {
    return textOf(read(Key::USERNAME));
}
LocalSaveData::Update& LocalSaveData::Update::setUsername(const std::string& name) {
    return write(Key::USERNAME, name);
}
std::optional<std::string> LocalSaveData::Update::language() const {
    return textOf(read(Key::LANGUAGE));
}
LocalSaveData::Update& LocalSaveData::Update::setLanguage(const std::string& code) {
    return write(Key::LANGUAGE, code);
}

// This and the number getters below read a missing or unusable value as 0, so they cannot show
// whether the key was ever written.
int LocalSaveData::Update::nationIndex() const {
    return intOf(read(Key::NATION_INDEX), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setNationIndex(int code) {
    return write(Key::NATION_INDEX, code);
}
int LocalSaveData::Update::signInState() const {
    return intOf(read(Key::SIGN_IN_STATE), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setSignInState(int state) {
    return write(Key::SIGN_IN_STATE, state);
}
int LocalSaveData::Update::gold() const {
    return intOf(read(Key::GOLD), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setGold(int amount) {
    return write(Key::GOLD, amount);
}
int LocalSaveData::Update::gemStone() const {
    return intOf(read(Key::GEM_STONE), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setGemStone(int count) {
    return write(Key::GEM_STONE, count);
}
int LocalSaveData::Update::totalAttendance() const {
    return intOf(read(Key::TOTAL_ATTENDANCE), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setTotalAttendance(int days) {
    return write(Key::TOTAL_ATTENDANCE, days);
}
int LocalSaveData::Update::currentCtnAttendance() const {
    return intOf(read(Key::CURRENT_CTN_ATTENDANCE), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setCurrentCtnAttendance(int days) {
    return write(Key::CURRENT_CTN_ATTENDANCE, days);
}
int LocalSaveData::Update::maxCtnAttendance() const {
    return intOf(read(Key::MAX_CTN_ATTENDANCE), 0);
}
LocalSaveData::Update& LocalSaveData::Update::setMaxCtnAttendance(int days) {
    return write(Key::MAX_CTN_ATTENDANCE, days);
}

// No value means that the key is missing or holds no list; a stored empty list comes back as an
// empty vector. The other list getters keep the same distinction.
std::optional<std::vector<int>> LocalSaveData::Update::avatarTypes() const {
    auto list = listOf(read(Key::AVATAR_TYPES));
    return list ? std::optional(toIntList(*list)) : std::nullopt;
}
LocalSaveData::Update& LocalSaveData::Update::setAvatarTypes(const std::vector<int>& code) {
    return write(Key::AVATAR_TYPES, intList(code));
}

std::optional<std::vector<std::uint8_t>> LocalSaveData::Update::picProfile() const {
    // The value needs a name here: bytes() points into it, and a temporary would be gone before
    // the copy below is made.
    Value v = read(Key::PIC_PROFILE);
    if (const auto* bytes = v.bytes())
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    return std::nullopt;
}
LocalSaveData::Update& LocalSaveData::Update::setPicProfile(const std::vector<std::uint8_t>& png) {
    return write(Key::PIC_PROFILE, engine::Bytes(png.begin(), png.end()));
}

std::optional<std::vector<ProgressLesson>> LocalSaveData::Update::progressStudy() const {
    auto list = listOf(read(Key::PROGRESS_STUDY));
    if (!list)
        return std::nullopt;
    std::vector<ProgressLesson> lessons;
    // A lesson that is not a list becomes an empty one instead of being skipped, because a lesson
    // is found by its position. Its entries stay raw values, so that writing the list back keeps
    // even those that do not read as numbers.
    for (const auto& lesson : *list) {
        const auto* entries = lesson.list();
        lessons.push_back(entries ? *entries : ProgressLesson{});
    }
    return lessons;
}
// Takes raw entries as progressStudy() returns them, so a read, change and write cycle leaves the
// other entries as they were.
LocalSaveData::Update& LocalSaveData::Update::setProgressStudy(const std::vector<ProgressLesson>& progress) {
    ValueList lessons;
    for (const auto& lesson : progress)
        lessons.emplace_back(ValueList(lesson.begin(), lesson.end()));
    return write(Key::PROGRESS_STUDY, std::move(lessons));
}
LocalSaveData::Update&
LocalSaveData::Update::setProgressStudy(const std::vector<std::vector<int>>& progress) {
    // Stores the same nested layout as the overload above, but from plain scores.
    ValueList lessons;
    for (const auto& lesson : progress)
        lessons.push_back(intList(lesson));
    return write(Key::PROGRESS_STUDY, std::move(lessons));
}

std::optional<std::vector<int>> LocalSaveData::Update::gameClearCount() const {
    auto list = listOf(read(Key::GAME_CLEAR_COUNT));
    return list ? std::optional(toIntList(*list)) : std::nullopt;
}
LocalSaveData::Update& LocalSaveData::Update::setGameClearCount(const std::vector<int>& counts) {
    return write(Key::GAME_CLEAR_COUNT, intList(counts));
}

std::optional<std::vector<ItemRecord>> LocalSaveData::Update::itemStatus() const {
    auto list = listOf(read(Key::ITEM_STATUS));
    if (!list)
        return std::nullopt;
    std::vector<ItemRecord> items;
    // Elements that are not records are dropped, so a position in the result may differ from the
    // one in the stored list. A record that lacks a field is kept, with an empty type or a sub of
    // 0.
    for (const auto& element : *list)
        if (const auto* record = element.record())
            items.push_back({textField(*record, "type"), static_cast<int>(numberField(*record, "sub"))});
    return items;
}
LocalSaveData::Update& LocalSaveData::Update::setItemStatus(const std::vector<ItemRecord>& items) {
    ValueList list;
    for (const auto& item : items)
        list.emplace_back(ValueRecord{{"type", item.type}, {"sub", item.sub}});
    // The field names must match those itemStatus() looks up; a name changed on one side would
    // read as empty or 0, without an error.
    return write(Key::ITEM_STATUS, std::move(list));
}

std::optional<std::vector<RewardRecord>> LocalSaveData::Update::rewardStatus() const {
    auto list = listOf(read(Key::REWARD_STATUS));
    if (!list)
        return std::nullopt;
    // Elements that are not records are dropped here too, while missing fields read as empty text
    // or 0. A record without type_no thus gets 0, which LearningStatus::read leaves out of the
    // history.
    std::vector<RewardRecord> rewards;
    for (const auto& element : *list)
        if (const auto* record = element.record())
            rewards.push_back({static_cast<int>(numberField(*record, "type_no")), textField(*record, "type"),
                               static_cast<int>(numberField(*record, "sub")), textField(*record, "info"),
                               numberField(*record, "time")});
    return rewards;
}
// Saves the whole list in place of the old one, so to add a reward, read the list, append to it
// and write it back. The field names are the ones rewardStatus() reads.
LocalSaveData::Update& LocalSaveData::Update::setRewardStatus(const std::vector<RewardRecord>& rewards) {
    ValueList list;
    for (const auto& r : rewards)
        list.emplace_back(ValueRecord{{"type_no", r.type_no},
                                      {"type", r.type},
                                      {"sub", r.sub},
                                      {"info", r.info},
                                      {"time", static_cast<std::int64_t>(r.time)}});
    return write(Key::REWARD_STATUS, std::move(list));
}

std::optional<std::vector<std::int64_t>> LocalSaveData::Update::attendanceDate() const {
    auto list = listOf(read(Key::ATTENDANCE_DATE));
    if (!list)
        return std::nullopt;
    std::vector<std::int64_t> days;
    // An unusable date becomes 0 and keeps its place, so the number of dates stays the same.
    for (const auto& v : *list)
        days.push_back(int64Of(v));
    return days;
}
LocalSaveData::Update& LocalSaveData::Update::setAttendanceDate(const std::vector<std::int64_t>& days) {
    ValueList list;
    for (auto day : days)
        list.emplace_back(day);
    return write(Key::ATTENDANCE_DATE, std::move(list));
}

std::optional<std::vector<ReviewItem>> LocalSaveData::Update::reviewItems() const {
    auto list = listOf(read(Key::REVIEW_ITEMS));
    if (!list)
        return std::nullopt;
    std::vector<ReviewItem> items;
    for (const auto& element : *list) {
        const auto* record = element.record();
        // The file is the one field an item cannot do without: an element that has none, or is no
        // record, is skipped, while other missing fields get defaults.
        if (!record || textField(*record, "file").empty())
            continue;
        ReviewItem item;
        item.ref = {textField(*record, "file"), intOf(fieldOf(*record, "lesson"), 0),
                    intOf(fieldOf(*record, "chapter"), 0), intOf(fieldOf(*record, "index"), 0)};
        item.hash = textField(*record, "hash");
        item.missed = numberField(*record, "missed");
        // The box is kept within 1-5: a missing one reads as 1, a stored 0 becomes 1 and a stored
        // 9 becomes 5.
        item.box = std::clamp(intOf(fieldOf(*record, "box"), 1), 1, 5);
        item.due = numberField(*record, "due");
        items.push_back(std::move(item));
    }
    return items;
}
LocalSaveData::Update& LocalSaveData::Update::setReviewItems(const std::vector<ReviewItem>& items) {
    // The nested ref is flattened into the same record as the other fields, and reviewItems() puts
    // it together again from these names.
    ValueList list;
    for (const auto& item : items)
        list.emplace_back(ValueRecord{{"file", item.ref.file},
                                      {"lesson", item.ref.lesson},
                                      {"chapter", item.ref.chapter},
                                      {"index", item.ref.index},
                                      {"hash", item.hash},
                                      {"missed", item.missed},
                                      {"box", item.box},
                                      {"due", item.due}});
    return write(Key::REVIEW_ITEMS, std::move(list));
}

// The static accessors: one key, read or written on its own.

std::optional<std::string> LocalSaveData::uniqId() {
    // The fresh Update has an empty batch, so this reads the store itself and does not see what
    // another, uncommitted Update holds.
    return Update().uniqId();
}
// Each static setter is a write of its own. Values that must change together, such as a balance
// and the item it pays for, belong in one Update with a single commit().
engine::Status LocalSaveData::setUniqId(const std::string& id) {
    return Update().setUniqId(id).commit();
}
std::optional<std::string> LocalSaveData::username() {
    return Update().username();
}
engine::Status LocalSaveData::setUsername(const std::string& name) {
    return Update().setUsername(name).commit();
}
std::optional<std::string> LocalSaveData::language() {
    return Update().language();
}
engine::Status LocalSaveData::setLanguage(const std::string& code) {
    return Update().setLanguage(code).commit();
}
int LocalSaveData::nationIndex() {
    return Update().nationIndex();
}
engine::Status LocalSaveData::setNationIndex(int code) {
    return Update().setNationIndex(code).commit();
}
int LocalSaveData::signInState() {
    return Update().signInState();
}
engine::Status LocalSaveData::setSignInState(int state) {
    return Update().setSignInState(state).commit();
}
int LocalSaveData::gold() {
    return Update().gold();
}
engine::Status LocalSaveData::setGold(int amount) {
    return Update().setGold(amount).commit();
}
int LocalSaveData::gemStone() {
    return Update().gemStone();
}
engine::Status LocalSaveData::setGemStone(int count) {
    return Update().setGemStone(count).commit();
}
int LocalSaveData::totalAttendance() {
    return Update().totalAttendance();
}
engine::Status LocalSaveData::setTotalAttendance(int days) {
    return Update().setTotalAttendance(days).commit();
}
int LocalSaveData::currentCtnAttendance() {
    return Update().currentCtnAttendance();
}
engine::Status LocalSaveData::setCurrentCtnAttendance(int days) {
    return Update().setCurrentCtnAttendance(days).commit();
}
int LocalSaveData::maxCtnAttendance() {
    return Update().maxCtnAttendance();
}
engine::Status LocalSaveData::setMaxCtnAttendance(int days) {
    return Update().setMaxCtnAttendance(days).commit();
}
std::optional<std::vector<int>> LocalSaveData::avatarTypes() {
    return Update().avatarTypes();
}
engine::Status LocalSaveData::setAvatarTypes(const std::vector<int>& code) {
    return Update().setAvatarTypes(code).commit();
}
std::optional<std::vector<std::uint8_t>> LocalSaveData::picProfile() {
    return Update().picProfile();
}
engine::Status LocalSaveData::setPicProfile(const std::vector<std::uint8_t>& png) {
    return Update().setPicProfile(png).commit();
}
std::optional<std::vector<ProgressLesson>> LocalSaveData::progressStudy() {
    return Update().progressStudy();
}
engine::Status LocalSaveData::setProgressStudy(const std::vector<ProgressLesson>& progress) {
    return Update().setProgressStudy(progress).commit();
}
engine::Status LocalSaveData::setProgressStudy(const std::vector<std::vector<int>>& progress) {
    return Update().setProgressStudy(progress).commit();
}
std::optional<std::vector<int>> LocalSaveData::gameClearCount() {
    return Update().gameClearCount();
}
engine::Status LocalSaveData::setGameClearCount(const std::vector<int>& counts) {
    return Update().setGameClearCount(counts).commit();
}
std::optional<std::vector<ItemRecord>> LocalSaveData::itemStatus() {
    return Update().itemStatus();
}
engine::Status LocalSaveData::setItemStatus(const std::vector<ItemRecord>& items) {
    return Update().setItemStatus(items).commit();
}
std::optional<std::vector<RewardRecord>> LocalSaveData::rewardStatus() {
    return Update().rewardStatus();
}
engine::Status LocalSaveData::setRewardStatus(const std::vector<RewardRecord>& rewards) {
    return Update().setRewardStatus(rewards).commit();
}
std::optional<std::vector<std::int64_t>> LocalSaveData::attendanceDate() {
    return Update().attendanceDate();
}
engine::Status LocalSaveData::setAttendanceDate(const std::vector<std::int64_t>& days) {
    return Update().setAttendanceDate(days).commit();
}
std::optional<std::vector<ReviewItem>> LocalSaveData::reviewItems() {
    return Update().reviewItems();
}
engine::Status LocalSaveData::setReviewItems(const std::vector<ReviewItem>& items) {
    return Update().setReviewItems(items).commit();
}

// Gives -1 for a chapter never practised and also for a missing list, an index out of range or an
// unusable entry. Each call reads and copies the whole progress list.
int LocalSaveData::progressEntry(int lesson, int chapter) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return -1;
    const auto& entries = (*progress)[lesson];
    if (chapter < 0 || chapter >= static_cast<int>(entries.size()))
        return -1;
    // The fallback is -1 and not the usual 0, because 0 is a real score and would count as a
    // completed chapter.
    return intOf(entries[chapter], -1);
}

engine::Status LocalSaveData::setProgressEntry(int lesson, int chapter, int score) {
    const auto& defaults = AppSettings::DEF_PROGRESS_STUDY();
    // The defaults set the limits, not the stored list, which may be shorter. The message counts
    // from 1, so lesson 0, chapter 2 is reported as lesson 1, chapter 3.
    if (lesson < 0 || lesson >= static_cast<int>(defaults.size()) || chapter < 0 ||
        chapter >= static_cast<int>(defaults[lesson].size()))
        return engine::Error{"progressStudy has no entry for lesson " + std::to_string(lesson + 1) +
                             ", chapter " + std::to_string(chapter + 1)};
    // A missing or unreadable list starts empty and is filled from the defaults below.
    auto progress = progressStudy().value_or(std::vector<ProgressLesson>{});
    // Brings the list up to the size of the defaults, which ensures that the entry written below
    // exists. With 2 stored chapters and 4 by default, entries 2 and 3 are added; stored entries
    // are kept, also those past the default length.
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        if (progress.size() <= i)
            progress.emplace_back();
        for (std::size_t j = progress[i].size(); j < defaults[i].size(); ++j)
            progress[i].emplace_back(defaults[i][j]);
    }
    progress[lesson][chapter] = Value(score);
    return setProgressStudy(progress);
}

// One chapter at -1, or with an unusable entry, is enough for false; a score of 0 counts as
// studied. A missing list or a lesson out of range gives false too.
bool LocalSaveData::isLessonStudied(int lesson) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return false;
    for (const auto& entry : (*progress)[lesson])
        if (intOf(entry, -1) == -1)
            return false;
    return true;
}

// Counts scores of 0 and above: a lesson holding 80, -1 and 0 gives 2.
int LocalSaveData::completedChapters(int lesson) {
    auto progress = progressStudy();
    if (!progress || lesson < 0 || lesson >= static_cast<int>(progress->size()))
        return 0;
    int count = 0;
    for (const auto& entry : (*progress)[lesson])
        count += intOf(entry, -1) > -1 ? 1 : 0;
    return count;
}

// Returns true only when this call wrote the defaults. False means either that an earlier start
// did so or that the write failed; the WriteFailed notice marks the second case.
bool LocalSaveData::applyFirstStartDefaults() {
    Update update;
    // Readable clear counts mean an earlier start wrote the defaults.
    if (update.gameClearCount())
        return false;
    // holds() is asked instead of the getter, so a value that exists but cannot be read is left in
    // place and not replaced by a default.
    if (!update.holds(Key::PROGRESS_STUDY))
        update.setProgressStudy(AppSettings::DEF_PROGRESS_STUDY());
    if (!update.holds(Key::REWARD_STATUS))
        update.setRewardStatus({});
    if (!update.holds(Key::ITEM_STATUS))
        update.setItemStatus({});
    // The clear counts mark the first start as done, so they go into the same commit as the other
    // defaults. Written on their own beforehand, they would make the next start skip defaults that
    // never got stored.
    update.setGameClearCount(AppSettings::DEF_GAME_CLEAR_COUNT());
    if (auto written = update.commit(); !written) {
        _notice = Notice{Notice::Kind::WriteFailed, WRITE_FAILED_TEXT,
                         "the save record cannot be written: " + written.error().message};
        return false;
    }
    return true;
}

} // namespace app
