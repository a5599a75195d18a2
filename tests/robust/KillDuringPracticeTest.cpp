// The real application on a save folder, killed with SIGKILL at random moments while a learner
// signs up and works through practices, and started again on the same folder each time. A child
// process runs the app; its save record reports every batch to the parent before writing it and
// again once the write returned. After each kill the record must open untouched by any repair,
// hold every acknowledged batch, and hold the batch in flight whole or not at all.
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/platform/ValueCodec.h"
#include "engine/testing/UiDriver.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ViewID.h"
#include "src/shell/TourApp.h"
#include "src/shell/tour/Tour.h"
#include "tests/ui/AppFixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace app {
engine::Status practiceTour(TourContext& tour);
}

namespace app::testing {
namespace {

// What a key holds, as the journal names it: a hash of its encoded value, "-" when absent.
std::string digestOf(const engine::Value& value) {
    if (value.isNull())
        return "-";
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char byte : engine::encodeValue(value))
        hash = (hash ^ byte) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string hexOf(std::string_view key) {
    std::string out;
    char pair[3];
    for (unsigned char c : key) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

// The store the app writes to, telling the parent "B" + each key and digest + "E" before a
// batch goes to the file, and "A" once write() has returned ok.
class JournalingStore final : public engine::KeyValueStore {
public:
    JournalingStore(std::unique_ptr<engine::KeyValueStore> real, int journal)
        : _real(std::move(real))
        , _journal(journal) {}

    [[nodiscard]] engine::Value get(std::string_view key) const override { return _real->get(key); }
    [[nodiscard]] bool contains(std::string_view key) const override { return _real->contains(key); }
    [[nodiscard]] std::vector<std::string> keys() const override { return _real->keys(); }
    engine::Status flush() override { return _real->flush(); }

    engine::Status write(engine::WriteBatch batch) override {
        std::string message = "B\n";
        for (const auto& w : batch.writes())
            message += hexOf(w.key) + " " + digestOf(w.value) + "\n";
        message += "E\n";
        send(message);
        engine::Status written = _real->write(std::move(batch));
        if (written)
            send("A\n");
        return written;
    }
    // A milestone of the run: "R" on the main menu, ready to practise; "P" a practice finished.
    void mark(const char* milestone) { send(std::string(milestone) + "\n"); }

private:
    void send(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(_journal, text.data() + done, text.size() - done);
            if (n <= 0)
                ::_exit(5);
            done += static_cast<std::size_t>(n);
        }
    }

    std::unique_ptr<engine::KeyValueStore> _real;
    int _journal;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "practice child: %s\n", why.c_str());
    std::fflush(stderr);
    ::_exit(4);
}

// The child: the app on `folder`, a new learner signed up on the first start, then one practice
// after another from the main menu until it is killed.
[[noreturn]] void practiseUntilKilled(const std::filesystem::path& folder,
                                      const std::filesystem::path& package,
                                      const std::filesystem::path& shots, int journal) {
    auto opened = engine::SqliteKeyValueStore::open(folder, LocalSaveData::STORE_NAME);
    if (!opened)
        fail("the record does not open: " + opened.error().message);
    if (opened->recovery)
        fail("the record needed repair: " + opened->recovery->problem);
    Root::resetForTests();
    auto store = std::make_unique<JournalingStore>(std::move(opened->store), journal);
    JournalingStore& journalist = *store;
    LocalSaveData::installForTests(std::move(store));
    const bool signedUp = LocalSaveData::signInState() != 0;
    auto app = TourApp::boot(engine::defaultDeviceProfile(), package, folder);
    if (!app)
        fail(app.error().message);
    TourOptions options;
    options.checks = ShotChecks::Off; // the pictures are the tour's business; this run only writes
    TourContext tour((*app)->ui(), (*app)->entry(), shots, "", options);
    if (!signedUp) {
        if (auto s = signUpOffline(tour); !s)
            fail("sign-up: " + s.error().message);
    } else {
        auto loaded = tour.ui().pumpUntil([&] { return (*app)->entry().root().hasLoadedAssets(); });
        if (!loaded)
            fail(loaded.error().message);
    }
    for (int round = 0;; ++round) {
        for (int i = 0; i < 60 && Root::viewControl()->activeScreenId() != ViewID::MAIN_VIEW; ++i) {
            tour.ui().advance(0.2);
            if (i % 10 == 9)
                tour.back();
        }
        journalist.mark("R");
        if (auto s = practiceTour(tour); !s)
            fail("practice " + std::to_string(round) + ": " + s.error().message);
        journalist.mark("P");
        tour.back(1.0);
    }
}

// The journal as far as the parent has read it.
struct Journal {
    std::map<std::string, std::string> acknowledged; // hex key -> digest
    std::optional<std::map<std::string, std::string>> inFlight;
    std::optional<std::map<std::string, std::string>> opening;
    std::string partial; // a line not ended yet; one cut by the kill is dropped
    int batches = 0;
    int practices = 0;
    bool ready = false;

    // Reads what is there; false once the writer has gone and everything is read.
    bool readSome(int fd, int waitMs) {
        pollfd wanted{fd, POLLIN, 0};
        if (::poll(&wanted, 1, waitMs) <= 0)
            return true;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        partial.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1)
            take(partial.substr(start, end - start));
        partial.erase(0, start);
        return true;
    }

    void take(const std::string& line) {
        if (line == "B") {
            opening.emplace();
        } else if (line == "E") {
            inFlight = std::move(opening);
            opening.reset();
        } else if (line == "A") {
            for (const auto& [key, digest] : *inFlight)
                acknowledged[key] = digest;
            inFlight.reset();
            ++batches;
        } else if (line == "R") {
            ready = true;
        } else if (line == "P") {
            ++practices;
        } else if (opening) {
            const auto space = line.find(' ');
            (*opening)[line.substr(0, space)] = line.substr(space + 1);
        }
    }

    // The next run starts from what the record holds.
    void startOver(std::map<std::string, std::string> stored) {
        acknowledged = std::move(stored);
        inFlight.reset();
        opening.reset();
        partial.clear();
        ready = false;
    }
};

TEST(KillDuringPractice, TheRecordOpensHoldingEveryAcknowledgedBatchAndNoHalfBatch) {
    const char* package = std::getenv("OV_PACKAGE_DIR");
    if (!package || !std::filesystem::exists(std::filesystem::path(package) / "atlas"))
        GTEST_SKIP() << "no built installation folder";
    TempFolder folder;
    TempFolder shots;
    std::mt19937 random(20261226);
    constexpr int KILLS = 100;
    Journal journal;
    int runsThatWrote = 0;
    int killsInFlight = 0;
    for (int round = 0; round < KILLS; ++round) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // Room for a whole run's journal: the parent reads it only after the kill.
        (void)::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            practiseUntilKilled(folder.path, package, shots.path, ends[1]);
        }
        ::close(ends[1]);
        // Mostly inside a practice, once the app is on the main menu; now and then during the
        // start or the sign-up.
        const bool duringStart = random() % 4 == 0;
        const int ms = std::uniform_int_distribution<int>(0, duringStart ? 1500 : 3000)(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!duringStart && !journal.ready && std::chrono::steady_clock::now() < deadline)
            journal.readSome(ends[0], 50);
        ::usleep(static_cast<useconds_t>(ms) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int before = journal.batches;
        while (journal.readSome(ends[0], 1000)) {
        }
        ::close(ends[0]);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child stopped on its own, status " << WEXITSTATUS(status);

        auto opened = engine::SqliteKeyValueStore::open(folder.path, LocalSaveData::STORE_NAME);
        ASSERT_TRUE(opened) << "round " << round << ": " << opened.error().message;
        ASSERT_FALSE(opened->recovery) << "round " << round << ": " << opened->recovery->problem;
        std::map<std::string, std::string> stored;
        for (const std::string& key : opened->store->keys())
            stored[hexOf(key)] = digestOf(opened->store->get(key));
        const auto holds = [&](const std::string& key) {
            auto it = stored.find(key);
            return it == stored.end() ? std::string("-") : it->second;
        };
        const auto acknowledged = [&](const std::string& key) {
            auto it = journal.acknowledged.find(key);
            return it == journal.acknowledged.end() ? std::string("-") : it->second;
        };
        int applied = 0;
        int changing = 0;
        killsInFlight += journal.inFlight.has_value();
        if (journal.inFlight) {
            for (const auto& [key, digest] : *journal.inFlight) {
                if (digest == acknowledged(key))
                    continue;
                ++changing;
                applied += holds(key) == digest;
            }
        }
        EXPECT_TRUE(applied == 0 || applied == changing)
            << "round " << round << ": " << applied << " of the " << changing << " writes of a batch applied";
        for (const auto& [key, digest] : journal.acknowledged) {
            const bool inFlight = journal.inFlight && journal.inFlight->contains(key);
            if (!(inFlight && applied > 0)) {
                EXPECT_EQ(holds(key), digest) << "round " << round << ": key " << key;
            }
        }
        for (const auto& [key, digest] : stored)
            EXPECT_TRUE(journal.acknowledged.contains(key) ||
                        (journal.inFlight && journal.inFlight->contains(key)))
                << "round " << round << ": key " << key << " was never written";
        if (HasFailure())
            return;
        journal.startOver(std::move(stored));
        runsThatWrote += journal.batches > before;
    }
    EXPECT_GT(journal.practices, 0) << "no practice reached its result between the kills";
    std::printf("%d acknowledged batches over %d kills, %d runs that wrote, %d practices finished, %d kills "
                "during a write\n",
                journal.batches, KILLS, runsThatWrote, journal.practices, killsInFlight);
}

} // namespace
} // namespace app::testing
