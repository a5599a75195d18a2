// Helpers of the key-value store tests: files, raw SQL on a store's file, and the kinds of value
// the save record holds.
#pragma once

#include "engine/platform/SqliteKeyValueStore.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace engine::testing {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens a store that must open cleanly, without any recovery.
inline std::unique_ptr<SqliteKeyValueStore> openStore(const std::filesystem::path& folder) {
    auto opened = SqliteKeyValueStore::open(folder, "savedData");
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
    if (!opened.ok())
        return nullptr;
    EXPECT_FALSE(opened->recovery) << opened->recovery->problem;
    return std::move(opened->store);
}

// Runs SQL on a database file directly, as another program or a damaged disk would leave it.
inline void runSql(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(raw);
}

// Every row of a query, each column as "typeof:quote(value)" so types and bytes both show.
inline std::vector<std::vector<std::string>> queryRows(const std::filesystem::path& db,
                                                       const std::string& sql) {
    sqlite3* raw = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << db;
        sqlite3_close(raw);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.emplace_back(text ? text : "NULL");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return rows;
}

inline Value avatarCode() {
    ValueList code;
    for (int v : {0, 2, 1, 3, 0, 4, 1, 0, -1, -1, 7, -1, 2})
        code.emplace_back(v);
    return code;
}

// The kinds the save record holds, nested as it nests them, with the boundaries of each kind.
inline std::vector<std::pair<std::string, Value>> sampleValues() {
    ValueList progress;
    for (int n : {8, 7, 8, 8, 8})
        progress.emplace_back(ValueList(static_cast<std::size_t>(n), Value(-1)));
    progress[1] = ValueList{Value("80"), Value(-1), Value("100")}; // restored from the server as texts
    ValueList rewards{
        ValueRecord{{"type_no", 3}, {"type", "gold"}, {"sub", 50}, {"info", "1_2"}, {"time", 1767225600}},
        ValueRecord{{"info", ""}, {"nested", ValueRecord{{"deeper", ValueList{Value(), 1.5}}}}}};
    return {
        {"gamerId", "localuser"},
        {"username", "김하늘"},
        {"empty text", ""},
        {"gold", std::numeric_limits<std::int64_t>::max()},
        {"most negative", std::numeric_limits<std::int64_t>::min()},
        {"real", -0.1},
        {"avatarTypes", avatarCode()},
        {"picProfile", Bytes{0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00}},
        {"empty bytes", Bytes{}},
        {"progressStudy", progress},
        {"rewardStatus", rewards},
        {"itemStatus", ValueList{}},
        {"", "an empty key is still a key"},
    };
}

} // namespace engine::testing
