// LogFile: lines appended to a file or to standard error. The request log is written in batches
// by a helper thread (a line per request must not cost a system call); the audit log writes each
// line at once, so a crash loses none of it.
#pragma once

#include "server/Result.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

class LogFile {
public:
    enum class Flush { EachLine, Batched };

    // Appends to `fd`, which stays open (standard error).
    LogFile(int fd, Flush flush);
    // Opens (or creates, readable by the owner only) a file to append to.
    [[nodiscard]] static Result<std::unique_ptr<LogFile>> open(const std::filesystem::path& path,
                                                               Flush flush);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // One line; the line break is added.
    void write(std::string_view line);
    void flush();

private:
    void writeOut(const std::string& bytes);
    void drain();

    int _fd = -1;
    bool _ownsFd = false;
    Flush _flush;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::string _pending;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace server
