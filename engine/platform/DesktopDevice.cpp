/*
 * Answers the application's questions about a Linux machine from uname, the environment and the
 * options it was built with, and hands addresses to a separate opener process. The id takes the
 * longest path: memory first, then the file, and only when neither holds a valid one is a new one
 * drawn and written. After the first call the id in memory decides, so later changes to the file
 * go unnoticed until the next run.
 */
#include "engine/platform/DesktopDevice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <SDL.h>

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t ID_LENGTH = 32;

// Accepts upper-case digits too, though freshId writes lower case. The cast matters: isxdigit is
// undefined for a negative char.
bool isDeviceId(const std::string& text) {
    return text.size() == ID_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string freshId() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    // Each 32-bit draw yields eight digits, lowest four bits first, so the 32 digits take four
    // draws; 0x1234ABCD gives "dcba4321".
    for (std::size_t i = 0; i < ID_LENGTH; i += 8) {
        std::uint32_t bits = device();
        for (int n = 0; n < 8; ++n, bits >>= 4)
            id.push_back(HEX[bits & 0xF]);
    }
    return id;
}

// fsync works on the file behind the descriptor, so a fresh read-only one also flushes what
// another stream wrote. The same call serves folders when given O_DIRECTORY.
bool syncPath(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes through a temporary file renamed over the old one, so a crash leaves the old id or
// the new one, never half of either.
bool writeDurably(const std::filesystem::path& path, const std::string& text) {
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out.flush())
            return false;
    }
    // The stream's flush only hands the bytes to the kernel. They must reach the disk before the
    // rename, or a crash could leave the final name on an empty file.
    if (!syncPath(temporary, O_RDONLY))
        return false;
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        return false;
    // The rename itself is a change to the folder, so the folder is synced as well to make the new
    // name last.
    return syncPath(path.parent_path(), O_RDONLY | O_DIRECTORY);
}

} // namespace

DesktopDevice::DesktopDevice(Options options)
    : _options(std::move(options)) {}

std::string DesktopDevice::manufacturer() const {
    utsname name{};
    if (uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.machine;
}

std::string DesktopDevice::language() const {
    // A variable set to nothing counts as unset: with LC_ALL="" and LANG="ko_KR.UTF-8" the answer
    // is "ko".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return normalizeLanguage(value);
    }
    return normalizeLanguage("");
}

std::string DesktopDevice::uniqueId() {
    if (_uniqueId)
        return *_uniqueId;
    auto path = _options.dataFolder / DEVICE_ID_FILE;
    std::string stored;
    if (std::ifstream in(path); in)
        std::getline(in, stored);
    // getline has dropped the newline writeDurably adds. A missing file leaves the text empty,
    // which fails the length test and leads to a new id.
    if (isDeviceId(stored)) {
        _uniqueId = stored;
        return stored;
    }
    std::string id = freshId();
    std::error_code error;
    std::filesystem::create_directories(_options.dataFolder, error);
    // When the folder cannot be written the id still holds for this run.
    (void)writeDurably(path, id);
    _uniqueId = id;
    return id;
}

Status DesktopDevice::openUrl(std::string_view url) {
    if (!isOpenableUrl(url))
        return Error{"cannot open \"" + std::string(url) + "\": not an address"};
    // argv needs writable text ending in a zero byte, which a string_view does not promise.
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself instead of setting errno. Success means only that the opener
    // started; its exit status is not reported.
    int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0)
        return Error{std::string("cannot open \"") + address + "\": xdg-open: " + std::strerror(error)};
    // The opener may linger while the browser starts; reap it without holding the UI thread.
    std::thread([child] {
        // The thread holds its own copy of the pid because openUrl has usually returned by now. A
        // signal can interrupt waitpid, so that case alone is retried.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

void DesktopDevice::quit() {
    if (_options.onQuit)
        _options.onQuit();
}

void DesktopDevice::setKeepAwake(bool keepAwake) {
    _keepAwake = keepAwake;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

} // namespace engine
