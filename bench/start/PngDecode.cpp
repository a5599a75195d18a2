// The reference of the intro-title figure: the PNG files of the start folders decoded on four
// threads with the application's own decoder, and nothing else (no GPU, no parsing).
//   ov_png_decode PACKAGE FOLDER...
#include "engine/display/PngFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ov_png_decode PACKAGE FOLDER...\n");
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fs::path(argv[1]) / argv[i], ec), end; it != end && !ec;
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".png")
                files.push_back(it->path().string());
    }
    // Largest first, so that no thread is left with a big page at the end.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return fs::file_size(a) > fs::file_size(b); });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
            if (!engine::readPngFile(files[i]))
                failed = true;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    if (failed) {
        std::fprintf(stderr, "ov_png_decode: a picture did not decode\n");
        return 1;
    }
    std::printf("reached decoded %zu\n", files.size());
    return 0;
}
