// Stand-in for libFuzzer's main where the compiler has none (g++): replays the seed corpus, then a
// bounded, repeatable stream of mutations of it, so every target runs under ctest and the
// sanitizer build. With clang and -fsanitize=fuzzer this file is not built.
//
//   fuzz_multipart [-runs=N] [-max_total_time=SECONDS] [-seed=N] [DIR_OR_FILE...]
//
// Files given on the command line are run once each and nothing else (to replay a crash); folders
// replace the built-in corpus folder. The input running when a fault stops the process is written
// to crash-<target> in the working folder first.
#include "engine/core/Clock.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Present only in sanitizer builds; the weak reference stays null elsewhere.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::vector<std::uint8_t>;

// Mutated inputs grow no larger than this, as libFuzzer's -max_len.
constexpr std::size_t MAX_INPUT_BYTES = 16384;
// One input running longer than this is a hang, as libFuzzer's -timeout.
constexpr unsigned HANG_SECONDS = 10;

struct Options {
    long runs = OV_FUZZ_RUNS;
    double seconds = OV_FUZZ_SECONDS;
    std::uint64_t seed = 1;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
};

// The input under test, for the fault handlers; they may only read it.
const Input* currentInput = nullptr;
char crashPath[256] = "crash-" OV_FUZZ_TARGET;

void writeCurrentInput() {
    const Input* input = currentInput;
    if (!input)
        return;
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    std::size_t written = 0;
    while (written < input->size()) {
        const ssize_t n = ::write(fd, input->data() + written, input->size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char note[] = "fuzz driver: the failing input is in crash-" OV_FUZZ_TARGET "\n";
    (void)!::write(2, note, sizeof note - 1);
}

extern "C" void onFatalSignal(int signal) {
    writeCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void onHang(int) {
    static const char note[] = "fuzz driver: one input ran longer than the hang limit\n";
    (void)!::write(2, note, sizeof note - 1);
    writeCurrentInput();
    ::_exit(1);
}

void installFaultHandlers() {
    // The sanitizers handle faults themselves and call this back before they stop the process;
    // a handler of ours would take SIGSEGV away from them.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(writeCurrentInput);
    else
        for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
            std::signal(signal, onFatalSignal);
    std::signal(SIGALRM, onHang);
}

// splitmix64: small, fast and the same on every platform, so a run can be repeated by its seed.
class Prng {
public:
    explicit Prng(std::uint64_t seed)
        : _state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, bound); bound > 0.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t _state;
};

// Values that often sit on a parser's edges: zero, sign bits, all ones, small counts.
constexpr std::uint8_t INTERESTING_BYTES[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF, 0xFE, '0', '9',  '"', '\\',
                                              '{',  '}',  '[',  ']',  ',',  ':',  '<',  '>', '\r', '\n'};

void mutateOnce(Input& input, const std::vector<Input>& corpus, Prng& prng) {
    switch (prng.below(input.empty() ? 2 : 8)) {
    case 0: { // insert a byte
        const std::uint8_t byte = prng.below(2) ? static_cast<std::uint8_t>(prng.next())
                                                : INTERESTING_BYTES[prng.below(std::size(INTERESTING_BYTES))];
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(prng.below(input.size() + 1)), byte);
        return;
    }
    case 1: { // splice in a piece of another seed, as a dictionary would
        const Input& other = corpus[prng.below(corpus.size())];
        if (other.empty())
            return;
        const std::size_t from = prng.below(other.size());
        const std::size_t length = 1 + prng.below(std::min<std::size_t>(other.size() - from, 64));
        const auto at = input.begin() + static_cast<std::ptrdiff_t>(prng.below(input.size() + 1));
        input.insert(at, other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + length));
        return;
    }
    case 2: // flip a bit
        input[prng.below(input.size())] ^= static_cast<std::uint8_t>(1u << prng.below(8));
        return;
    case 3: // replace a byte
        input[prng.below(input.size())] = prng.below(2)
                                              ? static_cast<std::uint8_t>(prng.next())
                                              : INTERESTING_BYTES[prng.below(std::size(INTERESTING_BYTES))];
        return;
    case 4: { // delete a range
        const std::size_t from = prng.below(input.size());
        const std::size_t length = 1 + prng.below(std::min<std::size_t>(input.size() - from, 16));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                    input.begin() + static_cast<std::ptrdiff_t>(from + length));
        return;
    }
    case 5: { // duplicate a range in place (repeats nesting, lists, headers)
        const std::size_t from = prng.below(input.size());
        const std::size_t length = 1 + prng.below(std::min<std::size_t>(input.size() - from, 32));
        const Input piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                          input.begin() + static_cast<std::ptrdiff_t>(from + length));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(prng.below(input.size() + 1)), piece.begin(),
                     piece.end());
        return;
    }
    case 6: { // add a small number to a byte (counts and lengths just off by one)
        const int delta = static_cast<int>(prng.below(9)) - 4;
        std::uint8_t& byte = input[prng.below(input.size())];
        byte = static_cast<std::uint8_t>(byte + delta);
        return;
    }
    case 7: // cut the tail (truncated files)
        input.resize(prng.below(input.size()));
        return;
    }
}

Input mutate(const std::vector<Input>& corpus, Prng& prng) {
    Input input = corpus[prng.below(corpus.size())];
    const std::size_t steps = 1 + prng.below(prng.below(2) ? 3 : 12);
    for (std::size_t i = 0; i < steps; ++i)
        mutateOnce(input, corpus, prng);
    if (input.size() > MAX_INPUT_BYTES)
        input.resize(MAX_INPUT_BYTES);
    return input;
}

bool readFile(const std::filesystem::path& path, Input& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Seed files in name order, so the stream of mutations is the same on every machine.
std::vector<Input> readCorpus(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> paths;
    for (const auto& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Input> corpus;
    for (const auto& path : paths) {
        Input input;
        if (readFile(path, input))
            corpus.push_back(std::move(input));
    }
    return corpus;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto valueOf = [&](std::string_view flag) -> const char* {
            return arg.starts_with(flag) ? argv[i] + flag.size() : nullptr;
        };
        if (const char* v = valueOf("-runs="))
            options.runs = std::strtol(v, nullptr, 10);
        else if (const char* v = valueOf("-max_total_time="))
            options.seconds = std::strtod(v, nullptr);
        else if (const char* v = valueOf("-seed="))
            options.seed = std::strtoull(v, nullptr, 10);
        else if (arg.starts_with("-")) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        } else if (std::filesystem::is_directory(arg))
            options.folders.emplace_back(arg);
        else
            options.files.emplace_back(arg);
    }
    return true;
}

void run(const Input& input) {
    currentInput = &input;
    ::alarm(HANG_SECONDS);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ::alarm(0);
    currentInput = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    installFaultHandlers();

    if (!options.files.empty()) {
        for (const auto& path : options.files) {
            Input input;
            if (!readFile(path, input)) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 2;
            }
            run(input);
        }
        std::printf("%s: %zu files ran\n", OV_FUZZ_TARGET, options.files.size());
        return 0;
    }

    if (options.folders.empty())
        options.folders.emplace_back(OV_FUZZ_CORPUS_DIR);
    std::vector<Input> corpus = readCorpus(options.folders);
    if (corpus.empty()) {
        std::fprintf(stderr, "%s: no seed files in the corpus folder\n", OV_FUZZ_TARGET);
        return 2;
    }
    // The empty input is always worth one run.
    run(Input{});
    for (const Input& seed : corpus)
        run(seed);

    const engine::RealClock clock;
    Prng prng(options.seed);
    long done = 0;
    for (; done < options.runs; ++done) {
        // Reading the clock every input would cost more than the small parsers themselves.
        if (done % 64 == 0 && clock.now().count() >= options.seconds)
            break;
        run(mutate(corpus, prng));
    }
    std::printf("%s: %zu seeds, %ld mutations (seed %llu), %.1f s\n", OV_FUZZ_TARGET, corpus.size(), done,
                static_cast<unsigned long long>(options.seed), clock.now().count());
    return 0;
}
