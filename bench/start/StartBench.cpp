// Start and memory figures of the application, each against its reference in the same run:
// - start to the first frame, against a bare SDL2 program opening the same hidden GL window;
// - start to the intro title (start assets loaded), against the same PNG files decoded on four
//   threads, and against the 0.4 s goal;
// - peak memory over the screenshot tour, against the bare program's; the tour's boards need the
//   stand-in server, which the bench starts on loopback with a data folder of its own, as
//   scripts/run does.
// Every figure is a median of runs of the release executables, the reference and the application
// taking turns, all pinned to the same cores (OV_BENCH_CPUS, default the first four this process
// may use).
#include "bench/ChildProcess.h"
#include "bench/Figures.h"
#include "tests/server/ServerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int START_RUNS = 7;
constexpr int TOUR_RUNS = 3;
constexpr const char* WIDTH = "1080"; // the phone profile, the application's default
constexpr const char* HEIGHT = "1920";

// "0-3,8" -> those CPUs; empty or unreadable: the first four of the current mask.
void pinCpus(const char* spec) {
    cpu_set_t current;
    CPU_ZERO(&current);
    if (sched_getaffinity(0, sizeof current, &current) != 0)
        return;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    if (spec && *spec) {
        std::string s = spec;
        for (std::size_t at = 0; at < s.size();) {
            std::size_t comma = s.find(',', at);
            std::string part = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            std::size_t dash = part.find('-');
            int first = std::atoi(part.c_str());
            int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
            for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu)
                CPU_SET(cpu, &wanted);
            at = comma == std::string::npos ? s.size() : comma + 1;
        }
    } else {
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 4; ++cpu)
            if (CPU_ISSET(cpu, &current)) {
                CPU_SET(cpu, &wanted);
                ++taken;
            }
    }
    if (sched_setaffinity(0, sizeof wanted, &wanted) == 0)
        std::printf("start_pinned_cpus: %d\n", CPU_COUNT(&wanted));
}

struct Paths {
    std::string app;
    std::string bare;
    std::string decode;
    std::string package;
    fs::path scratch;
};

double secondsOf(const bench::ChildRun& run) {
    return run.ok ? run.secondsToPoint : -1.0;
}

double mebibytesOf(const bench::ChildRun& run) {
    return run.ok ? run.peakMebibytes : -1.0;
}

std::vector<std::string> appAt(const Paths& paths, const std::string& point) {
    return {paths.app, "--headless",  "--exit-at", point,
            "--data",  paths.package, "--save",    (paths.scratch / "save").string()};
}

} // namespace

int main() {
    const char* build = std::getenv("OV_BUILD_DIR");
    Paths paths;
    fs::path dir = build ? fs::path(build) : fs::path(OV_BUILD_DIR);
    paths.app = (dir / "ov-grammar").string();
    paths.package = (dir / "package").string();
    paths.bare = (dir / "bench" / "ov_bare_window").string();
    paths.decode = (dir / "bench" / "ov_png_decode").string();
    paths.scratch = fs::temp_directory_path() / ("ov-start-bench-" + std::to_string(getpid()));
    fs::create_directories(paths.scratch / "save");
    pinCpus(std::getenv("OV_BENCH_CPUS"));

    const std::vector<std::string> bare = {paths.bare, WIDTH, HEIGHT};
    const std::vector<std::string> decode = {paths.decode, paths.package, "atlas", "json", "image"};
    // Warm the file cache and write the first start's defaults before anything is measured.
    (void)bench::runChild(appAt(paths, "title"));
    (void)bench::runChild(decode);

    auto firstFrame = bench::alternate(
        START_RUNS, [&] { return secondsOf(bench::runChild(appAt(paths, "first-frame"))); },
        [&] { return secondsOf(bench::runChild(bare)); });
    bench::printFigure("start to first frame", firstFrame, "s", "bare SDL2 window", "at most 1.5 x");

    auto title = bench::alternate(
        START_RUNS, [&] { return secondsOf(bench::runChild(appAt(paths, "title"))); },
        [&] { return secondsOf(bench::runChild(decode)); });
    bench::printFigure("start to intro title", title, "s", "start PNGs decoded on 4 threads",
                       "at most 1.5 x, and at most 0.4 s");

    server::testing::TempDir serverData;
    std::string why;
    auto server = server::testing::ServerProcess::start({"--data", serverData.path().string()}, &why);
    if (!server)
        std::fprintf(stderr, "start bench: no stand-in server for the tour: %s\n", why.c_str());
    const std::string serverUrl = server ? "http://127.0.0.1:" + std::to_string(server->port()) : "";
    auto tour = bench::alternate(
        TOUR_RUNS,
        [&] {
            if (!server)
                return -1.0;
            fs::path shots = paths.scratch / "shots";
            return mebibytesOf(bench::runChild(
                {paths.app, "--shots", shots.string(), "--data", paths.package, "--server", serverUrl}));
        },
        [&] { return mebibytesOf(bench::runChild(bare)); });
    bench::printFigure("peak memory over the --shots tour", tour, "MiB", "bare SDL2 window",
                       "at most +100 MiB", bench::Compare::Difference);

    std::error_code ignored;
    fs::remove_all(paths.scratch, ignored);
    return 0;
}
