// Runs a program as a child process and measures it from the outside: the time until it prints
// a line beginning with "reached " (a point of its start it announces), and its peak resident
// memory once it has ended. Start figures are taken this way so that loading the executable,
// its libraries and the GL driver count as they do for a learner.
#pragma once

#include "engine/core/Clock.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;            // exited with status 0 after announcing its point
    double secondsToPoint = -1; // from the start of the process to the announcement
    double peakMebibytes = -1;  // highest resident set size over its whole life
    std::string announcement;   // the line, without "reached "
};

// `args[0]` is the program's path. Its standard error goes where the bench's goes; its other
// output is read and dropped.
[[nodiscard]] inline ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    engine::RealClock clock;
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, STDIN_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (run.secondsToPoint < 0 && line.rfind("reached ", 0) == 0) {
            run.secondsToPoint = clock.now().count();
            run.announcement = line.substr(8);
        }
        line.clear();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!run.ok)
        std::fprintf(stderr, "bench: %s did not finish cleanly\n", args[0].c_str());
    return run;
}

} // namespace bench
