/*
 * Stores and loads one PNG per server id in two interchangeable ways. The file store writes a
 * temporary file, syncs it and renames it into place; its open prepares the folder and clears
 * leftovers before there is a store to save through. The SQL store passes the bytes through the
 * database as hex text, made by toHex on the way in and undone by fromHex on the way out. In both,
 * load returns an empty optional for a missing picture and keeps errors for failures.
 */
#include "server/PictureStore.h"

#include "server/Fields.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace server {
namespace {

// Closes its descriptor on every way out of save; a negative one means there is nothing to close.
// A copy would close the same descriptor twice.
struct FdClose {
    int fd = -1;
    ~FdClose() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads errno, so it must run before another system call can overwrite it.
Error systemError(const std::filesystem::path& path, std::string_view step) {
    return Error{path.string() + ": " + std::string(step) + ": " + std::strerror(errno)};
}

std::string toHex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        // A plain char may be signed, and a byte such as 0xAF would then give a negative index; as
        // unsigned it yields 10 and 15, so "af".
        const auto value = static_cast<unsigned char>(byte);
        hex.push_back(DIGITS[value >> 4]);
        hex.push_back(DIGITS[value & 0x0F]);
    }
    return hex;
}

// Takes lower-case digits only, which is what PostgreSQL's encode writes. "4f" becomes 4 * 16 + 15
// = 79; an odd length or any other character gives nullopt, and empty input an empty string.
std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// Temporary names are the picture's name and six characters (mkostemp's "XXXXXX").
bool isTemporaryName(const std::string& name) {
    const std::size_t mark = name.find(".png.");
    // The 32 id characters, ".png." and six more make 43 in all. Without the mark, find returns
    // npos and the first test fails.
    return mark == 32 && isServerId(std::string_view(name).substr(0, 32)) && name.size() == mark + 5 + 6;
}

} // namespace

FilePictureStore::FilePictureStore(std::filesystem::path folder)
    : _folder(std::move(folder)) {}

Result<std::unique_ptr<FilePictureStore>> FilePictureStore::open(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Error{folder.string() + ": " + ec.message()};
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    if (ec)
        return Error{folder.string() + ": " + ec.message()};
    // Must finish before any save into this folder starts: a temporary file still being written
    // looks the same as a leftover.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && isTemporaryName(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), ec);
    }
    if (ec)
        return Error{folder.string() + ": " + ec.message()};
    return std::unique_ptr<FilePictureStore>(new FilePictureStore(std::move(folder)));
}

Status FilePictureStore::save(const std::string& serverId, const std::string& png) {
    if (!isServerId(serverId))
        return Error{"picture id is not a server id"};
    // Written beside the target and renamed over it, so a reader never sees half a picture.
    const auto target = _folder / (serverId + ".png");
    // A unique temporary name: two uploads for the same learner may run at once.
    std::string temporaryName = (_folder / (serverId + ".png.XXXXXX")).string();
    FdClose file{::mkostemp(temporaryName.data(), O_CLOEXEC)};
    // Taken only now, because mkostemp fills in the six characters inside temporaryName.
    const std::filesystem::path temporary = temporaryName;
    if (file.fd < 0)
        return systemError(temporary, "open");
    std::size_t written = 0;
    while (written < png.size()) {
        const ssize_t n = ::write(file.fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Built before unlink, which may change errno.
            const Error failed = systemError(temporary, "write");
            ::unlink(temporary.c_str());
            return failed;
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(file.fd) != 0) {
        const Error failed = systemError(temporary, "fsync");
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const Error failed = systemError(target, "rename");
        ::unlink(temporary.c_str());
        return failed;
    }
    // Syncing the folder makes the rename itself durable. The new picture is already in place, so
    // a failure here is not reported.
    FdClose folder{::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0)
        (void)::fsync(folder.fd);
    return {};
}

Result<std::optional<std::string>> FilePictureStore::load(const std::string& serverId) {
    if (!isServerId(serverId))
        return std::optional<std::string>{};
    std::ifstream in(_folder / (serverId + ".png"), std::ios::binary);
    if (!in)
        return std::optional<std::string>{};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::optional<std::string>{bytes.str()};
}

SqlPictureStore::SqlPictureStore(Database& database)
    : _database(database) {}

Status SqlPictureStore::save(const std::string& serverId, const std::string& png) {
    // Hex keeps the bytes inside an ordinary text parameter.
    auto done = _database.write("INSERT INTO pictures (uniq_id, png) VALUES ($1, decode($2, 'hex')) "
                                "ON CONFLICT (uniq_id) DO UPDATE SET png = excluded.png",
                                {serverId, toHex(png)});
    if (!done)
        return done.error();
    return {};
}

Result<std::optional<std::string>> SqlPictureStore::load(const std::string& serverId) {
    auto rows = _database.read("SELECT encode(png, 'hex') FROM pictures WHERE uniq_id = $1", {serverId});
    if (!rows)
        return rows.error();
    // No row and a NULL png both count as no picture.
    if (rows->empty() || !rows->front()[0])
        return std::optional<std::string>{};
    auto bytes = fromHex(*rows->front()[0]);
    if (!bytes)
        return Error{"pictures: stored value is not hex"};
    return std::optional<std::string>{std::move(bytes)};
}

} // namespace server
