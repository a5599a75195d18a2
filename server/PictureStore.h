// PictureStore: the profile pictures, one PNG per server id. Files under the data folder with
// SQLite; a table with PostgreSQL, so several server processes share them.
#pragma once

#include "server/Database.h"

#include <filesystem>

namespace server {

class PictureStore {
public:
    virtual ~PictureStore() = default;
    // The id must already be a validated server id; it is the only part of the file name.
    [[nodiscard]] virtual Status save(const std::string& serverId, const std::string& png) = 0;
    // nullopt when the learner has no picture.
    [[nodiscard]] virtual Result<std::optional<std::string>> load(const std::string& serverId) = 0;
};

class FilePictureStore final : public PictureStore {
public:
    // Creates the folder owner-only and removes the temporary files a killed server left in it.
    [[nodiscard]] static Result<std::unique_ptr<FilePictureStore>> open(std::filesystem::path folder);
    Status save(const std::string& serverId, const std::string& png) override;
    Result<std::optional<std::string>> load(const std::string& serverId) override;

private:
    explicit FilePictureStore(std::filesystem::path folder);

    std::filesystem::path _folder;
};

class SqlPictureStore final : public PictureStore {
public:
    explicit SqlPictureStore(Database& database);
    Status save(const std::string& serverId, const std::string& png) override;
    Result<std::optional<std::string>> load(const std::string& serverId) override;

private:
    Database& _database;
};

} // namespace server
