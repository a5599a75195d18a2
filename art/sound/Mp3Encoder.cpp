/*
 * Turns PCM samples into an MP3 by running the external lame program and waiting for it. The
 * samples go to a raw work file, whose name is passed to the program runner, and the result moves
 * to its destination only after exit code 0. The runner sends both output streams of the child to
 * one log, whose tail becomes the error text when the run fails.
 */
#include "art/sound/Mp3Encoder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using engine::Error;
using engine::Status;

namespace art {

namespace {

std::string lastLines(const fs::path& log) {
    std::ifstream in(log);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    constexpr std::size_t KEEP = 400;
    return text.size() > KEEP ? text.substr(text.size() - KEEP) : text;
}

} // namespace

// argv must hold at least the program name, and its strings must outlive the spawn, because args
// only borrows their pointers.
Status runProgram(const std::vector<std::string>& argv, const fs::path& errorLog) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order added, so stdout is already the log here; sharing its file
    // offset keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        return Error{argv[0] + ": cannot be started (" + std::strerror(spawned) + ")"};
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return Error{argv[0] + ": lost track of the process"};
        }
    }
    // A child killed by a signal has no exit code, so WIFEXITED is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Error{argv[0] + " failed: " + lastLines(errorLog)};
    }
    return {};
}

Status Mp3Encoder::encode(const Pcm& pcm, int kilobitsPerSecond, const fs::path& mp3,
                          const fs::path& workStem) {
    fs::path raw = workStem.string() + ".raw";
    fs::path partial = workStem.string() + ".part.mp3";
    fs::path log = workStem.string() + ".lame.log";
    {
        // The inner scope closes the stream, which flushes the samples before lame opens the file.
        std::ofstream out(raw, std::ios::binary);
        // The raw input is little-endian, which is what this machine writes.
        out.write(reinterpret_cast<const char*>(pcm.samples.data()),
                  static_cast<std::streamsize>(pcm.samples.size() * sizeof(std::int16_t)));
        if (!out) {
            return Error{raw.string() + ": cannot be written"};
        }
    }
    // lame takes kilohertz: 22050 becomes 22.050000.
    std::string rate = std::to_string(pcm.sampleRate / 1000.0);
    Status encoded =
        runProgram({"lame", "--quiet", "-r", "-s", rate, "--bitwidth", "16", "--signed", "--little-endian",
                    "-m", "m", "--resample", rate, "--abr", std::to_string(kilobitsPerSecond),
                    "--noreplaygain", "-T", raw.string(), partial.string()},
                   log);
    std::error_code ignored;
    fs::remove(raw, ignored);
    if (!encoded) {
        fs::remove(partial, ignored);
        return encoded;
    }
    // Only a successful run drops its log; a failed one leaves it for inspection.
    fs::remove(log, ignored);
    std::error_code renameError;
    fs::rename(partial, mp3, renameError);
    if (renameError) {
        return Error{mp3.string() + ": cannot be written (" + renameError.message() + ")"};
    }
    return {};
}

} // namespace art
