/*
 * Appends lines to a descriptor, at once or in batches. write() puts the line into _pending under
 * _mutex; with Flush::EachLine it is written out before the call returns, with Flush::Batched
 * drain() does so on a helper thread, every 100 ms or once 64 KiB have gathered. The destructor
 * stops that thread, writes what is left and closes the descriptor only if open() created it.
 */
#include "server/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace server {
namespace {

constexpr auto BATCH_INTERVAL = std::chrono::milliseconds(100);
constexpr std::size_t BATCH_BYTES = 64 * 1024;

} // namespace

LogFile::LogFile(int fd, Flush flush)
    : _fd(fd)
    , _flush(flush) {
    // Started in the body, when the members drain() uses have all been built.
    if (_flush == Flush::Batched)
        _thread = std::thread([this] { drain(); });
}

Result<std::unique_ptr<LogFile>> LogFile::open(const std::filesystem::path& path, Flush flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error{path.string() + ": " + std::strerror(errno)};
    auto file = std::make_unique<LogFile>(fd, flush);
    file->_ownsFd = true;
    return file;
}

LogFile::~LogFile() {
    {
        // Set under the lock, so drain() cannot test the flag, miss the notification and then
        // sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // The join comes before the close, or the helper could write to a closed descriptor.
    if (_thread.joinable())
        _thread.join();
    flush();
    if (_ownsFd)
        ::close(_fd);
}

void LogFile::write(std::string_view line) {
    std::unique_lock lock(_mutex);
    _pending.append(line);
    _pending.push_back('\n');
    if (_flush == Flush::EachLine) {
        writeOut(_pending);
        _pending.clear();
    } else if (_pending.size() >= BATCH_BYTES) {
        _wake.notify_one();
    }
}

void LogFile::flush() {
    std::lock_guard lock(_mutex);
    writeOut(_pending);
    _pending.clear();
}

// Callers hold _mutex. A partial write continues at `done`, an interrupted one is retried; after
// another failure the rest is dropped, as callers clear _pending anyway.
void LogFile::writeOut(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nowhere to write a complaint about the log; the server goes on
        done += static_cast<std::size_t>(n);
    }
}

void LogFile::drain() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, BATCH_INTERVAL, [this] { return _stopping || _pending.size() >= BATCH_BYTES; });
        // Written under the lock so a flush() from another thread never overtakes it.
        writeOut(_pending);
        _pending.clear();
    }
}

} // namespace server
