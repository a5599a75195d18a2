// The monkey: a seeded random learner on the real application (the built package, a SQLite save
// record, the stand-in server behind a poor network) taps, drags, flicks, presses back, leaves and
// comes back, sees the calendar jump and the server go down. It fails on what a learner would
// call broken: touches or a spinner stuck long after the network went quiet, a pop-up with no
// control left to close it, memory that keeps growing; crashes and sanitizer reports end the
// process with the seed and event printed. By hand:
//   MonkeyTest --monkey-events 100000 --seed 7 [--monkey-device tablet]
#include "engine/display/Stage.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TextInput.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/component/LoadingSpinner.h"
#include "tests/robust/ChaosHttpClient.h"
#include "tests/robust/ProcessMemory.h"
#include "tests/ui/AppFixture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace app::testing {
namespace {

// Boots the app and feeds it random moves, then judges the state it is left in. main() fills the
// options and installs the crash handlers before the tests run, and run() derives one seed that
// drives the moves, the network and the fixture's random source. The fixture's hooks are set
// before boot(), since chaos exists only once the hook handed to wrapHttp has been called. Each
// event then goes through chooseMove(), play(), settle() and check() in that order, with timers
// kept in members between events. At the end the save record is closed and opened again.
struct MonkeyOptions {
    long long events = 1500; // per device profile and network
    std::uint64_t seed = 20261226;
    std::string device; // empty: every profile
};
MonkeyOptions options;

// What a crash report ends with: the run to replay.
char where[256] = "monkey: not started";

// Also called from a signal handler, so it uses write() and a fixed buffer: formatting or
// allocating here could deadlock when the crash came from inside the allocator.
void printWhere() {
    (void)!write(STDERR_FILENO, "\n", 1);
    (void)!write(STDERR_FILENO, where, std::strlen(where));
    (void)!write(STDERR_FILENO, "\n", 1);
}

// Puts the default action back before raising again, so the process still dies of the original
// signal and its exit status or core dump stays true.
void onFatalSignal(int signal) {
    printWhere();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr double QUIET_LIMIT = 30.0;  // seconds a spinner or blocked touches may outlast the network
constexpr double POP_UP_SETTLE = 1.0; // seconds a pop-up gets to fade in before it must be closable

bool shown(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (!n->isVisible() || n->alpha() <= 0.0f)
            return false;
    return true;
}

enum class Move {
    TapControl,
    TapAnywhere,
    Drag,
    Flick,
    Back,
    Type,
    Background,
    Calendar,
    Server,
    Weather,
    Wait
};

struct Monkey : AppFixture, ::testing::WithParamInterface<std::string> {
    // Empty until the app boots, because it wraps the app's own client, tasks and clock.
    std::optional<ChaosHttpClient> chaos;
    // One generator feeds all the moves, so an added, dropped or reordered draw changes everything
    // that follows it for a given seed.
    std::mt19937_64 dice;
    std::uint64_t seed = 0;
    long long event = 0;
    std::optional<double> blockedSince;
    std::optional<double> spinnerSince;
    // Kept for comparing addresses only; the pop-up may be gone by the next check, so it must not
    // be dereferenced.
    const engine::Node* seenPopUp = nullptr;
    double popUpSince = 0.0;
    // Sets the bound for the second half: a peak of 40 MiB allows 2 * 40 + 64 = 144 MiB, the fixed
    // part leaving a small heap room to vary.
    std::size_t firstHalfPeak = 0;
    std::size_t secondHalfPeak = 0;
    bool serverUp = true;
    bool badServer = false;
    std::map<std::string, int> screens; // events spent on each screen, for the run's summary

    [[nodiscard]] int badReplyCount() const {
        int count = 0;
        for (const auto& [path, n] : chaos->badRepliesByPath())
            count += n;
        return count;
    }

    [[nodiscard]] double now() { return ui().clock().now().count(); }

    // Prints the base seed for the command line, not the derived one: run() adds the offset for
    // profile and network again on replay.
    [[nodiscard]] std::string replay() const {
        return "seed " + std::to_string(seed) + ", event " + std::to_string(event) +
               " (replay: MonkeyTest --seed " + std::to_string(options.seed) + " --monkey-events " +
               std::to_string(options.events) + " --monkey-device " + GetParam() +
               (badServer ? " --gtest_filter=*BadServer*" : " --gtest_filter=*PoorNetwork*") + ")";
    }

    [[nodiscard]] double roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(dice); }
    // count must be at least 1, since count - 1 would otherwise wrap round to the largest size.
    [[nodiscard]] std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(dice);
    }
    [[nodiscard]] engine::Vec2 anywhere() {
        const engine::StageLayout& stage = ui().app().layout();
        return {static_cast<float>(roll() * stage.width), static_cast<float>(roll() * stage.exactHeight)};
    }

    // Controls a touch at their middle reaches now (nothing covers them, touches not blocked).
    [[nodiscard]] std::vector<engine::Node*> reachableControls() {
        std::vector<engine::Node*> found;
        if (ui().stage().isTouchBlocked())
            return found;
        for (engine::Node* node : ui().findAll([](const engine::Node& n) {
                 return n.hasEventListener(engine::TOUCH) && n.isTouchable() && shown(n);
             })) {
            const engine::Rect box = node->bounds(nullptr);
            const engine::Vec2 middle{box.x + box.width / 2, box.y + box.height / 2};
            // The hit may land on a child of the control and still counts; a hit on anything else
            // means the control is covered at its middle.
            engine::Node* hit = ui().stage().hitTest(middle);
            if (hit && (hit == node || node->isAncestorOf(*hit)))
                found.push_back(node);
        }
        return found;
    }

    [[nodiscard]] Move chooseMove() {
        struct Weighted {
            Move move;
            double weight;
        };
        static constexpr Weighted moves[] = {
            {Move::TapControl, 52}, {Move::TapAnywhere, 8}, {Move::Drag, 8},         {Move::Flick, 5},
            {Move::Back, 6},        {Move::Type, 5},        {Move::Background, 1.5}, {Move::Calendar, 1.5},
            {Move::Server, 0.7},    {Move::Weather, 2.3},   {Move::Wait, 10},
        };
        double total = 0;
        for (const auto& m : moves)
            total += m.weight;
        // The weights add up to 100, so they read as percentages. A roll of 0.65 gives 65: minus
        // 52 leaves 13, minus 8 leaves 5, minus 8 goes below zero, and the move is Drag.
        double at = roll() * total;
        for (const auto& m : moves) {
            if ((at -= m.weight) < 0)
                return m.move;
        }
        return Move::Wait;
    }

    void play(Move move) {
        switch (move) {
        case Move::TapControl: {
            auto controls = reachableControls();
            if (controls.empty()) {
                ui().tapAt(anywhere());
                break;
            }
            const engine::Rect box = controls[pick(controls.size())]->bounds(nullptr);
            // Taps within the middle 60 percent of each side, away from the edges: a box at x 100
            // with width 50 is hit between 110 and 140.
            ui().tapAt({static_cast<float>(box.x + (0.2 + 0.6 * roll()) * box.width),
                        static_cast<float>(box.y + (0.2 + 0.6 * roll()) * box.height)});
            break;
        }
        case Move::TapAnywhere:
            ui().tapAt(anywhere());
            break;
        case Move::Drag:
            ui().drag(anywhere(), anywhere(), engine::Seconds{0.1 + 0.5 * roll()});
            break;
        case Move::Flick: {
            const engine::Vec2 from = anywhere();
            const float dy = static_cast<float>((roll() - 0.5) * 1200);
            const float dx = static_cast<float>((roll() - 0.5) * 300);
            ui().drag(from, {from.x + dx, from.y + dy}, engine::Seconds{0.05});
            break;
        }
        case Move::Back:
            ui().back();
            break;
        case Move::Type: {
            static const char* texts[] = {
                "하늘",        "a",    "Hello world",      "가나다라마바사아자차카타파하",
                "' OR 1=1 --", "%s%n", "\xf0\x9f\x98\x80", "1234567890123456789012345678901234567890"};
            if (ui().app().textFocus() && roll() < 0.8)
                ui().type(texts[pick(std::size(texts))]);
            else
                ui().key(roll() < 0.5 ? engine::Key::Enter : engine::Key::Backspace);
            break;
        }
        case Move::Background:
            device.notifyBackground();
            ui().advance(0.5 + 20 * roll());
            device.notifyForeground();
            break;
        case Move::Calendar: {
            // Just before the next local midnight, or a week later.
            const std::int64_t ms = calendar.nowMilliseconds();
            // Drops the part of the day already gone, then adds a day less two seconds:
            // 100,000,000 becomes 86,400,000 and then 172,798,000. The events that follow carry
            // the date over midnight.
            if (roll() < 0.6)
                calendar.setNowMilliseconds(ms - ms % 86'400'000 + 86'400'000 - 2'000);
            else
                calendar.advanceMilliseconds(7LL * 86'400'000);
            break;
        }
        case Move::Server:
            if (serverUp)
                stopServer();
            else
                restartServer();
            serverUp = !serverUp;
            break;
        case Move::Weather: {
            if (badServer) {
                chaos->setWeather(badServerWeather());
                break;
            }
            ChaosHttpClient::Weather weather;
            // One roll decides on all three kinds of trouble, so they pile up: below 0.4 there is
            // none, from 0.4 malformed replies, from 0.5 failures too, and from 0.6 stalls as
            // well. At 0.55 requests may fail or come back malformed but do not stall.
            const double storm = roll();
            weather.failRate = storm < 0.5 ? 0.0 : roll() * 0.6;
            weather.stallRate = storm < 0.6 ? 0.0 : roll() * 0.3;
            weather.badRate = storm < 0.4 ? 0.0 : roll() * 0.8;
            weather.maxDelay = roll() < 0.2 ? 10.0 : 0.5;
            chaos->setWeather(weather);
            break;
        }
        case Move::Wait:
            ui().advance(roll() < 0.8 ? 0.5 + 2 * roll() : 5 + 25 * roll());
            break;
        }
    }

    // Nearly every reply malformed, of any kind, some late.
    [[nodiscard]] ChaosHttpClient::Weather badServerWeather() {
        ChaosHttpClient::Weather weather;
        weather.badRate = 0.8 + 0.2 * roll();
        weather.maxDelay = roll() < 0.2 ? 10.0 : 0.5;
        return weather;
    }

    // Real replies and pictures come in wall time: the clock waits for those due by now.
    void settle() {
        // Both waits are bounded and their results dropped: a reply or picture that does not come
        // in time is left for check() to judge.
        if (chaos->isWaitingForReply())
            (void)ui().pumpUntil([&] { return !chaos->isWaitingForReply(); }, engine::Seconds{10});
        if (indicatorShown())
            (void)ui().pumpUntil([&] { return !indicatorShown(); }, engine::Seconds{2});
    }

    [[nodiscard]] bool indicatorShown() {
        return !ui().findAll([](const engine::Node& n) {
                        if (auto* spinner = dynamic_cast<const LoadingSpinner*>(&n))
                            return shown(*spinner);
                        if (auto* pieces = dynamic_cast<const LoadingContainer*>(&n))
                            return pieces->isRunning() && shown(*pieces);
                        return false;
                    })
                    .empty();
    }

    // Seconds a state has lasted since it began or the network last moved, whichever is later.
    [[nodiscard]] double quietFor(std::optional<double>& since, bool holds) {
        // The start time belongs to the caller and lives between checks; clearing it here makes a
        // state that ends and returns count from zero again.
        if (!holds) {
            since.reset();
            return 0.0;
        }
        if (!since)
            since = now();
        // A pending request excuses the state for now but keeps its start. Once nothing is
        // pending, time counts from the later moment: blocked since 100, last activity at 110, now
        // 145 gives 35 seconds.
        if (chaos->pendingCount() > 0)
            return 0.0;
        return now() - std::max(*since, chaos->lastActivity().count());
    }

    void check() {
        // A failed ASSERT leaves only this method, so run() has to look at HasFatalFailure() after
        // calling it.
        ASSERT_LE(quietFor(blockedSince, ui().stage().isTouchBlocked()), QUIET_LIMIT)
            << "touches blocked with the network quiet, at " << replay() << "\n"
            << ui().dumpTree();
        ASSERT_LE(quietFor(spinnerSince, indicatorShown()), QUIET_LIMIT)
            << "a loading indicator still shows with the network quiet, at " << replay() << "\n"
            << ui().dumpTree();

        auto* popUps = Services::popUps();
        const engine::Node* top = popUps ? popUps->topPopUp() : nullptr;
        // A change of the top pop-up, also to none, restarts the settling time, so a pop-up
        // uncovered by another's closing gets its full second again.
        if (top != seenPopUp) {
            seenPopUp = top;
            popUpSince = now();
        } else if (top && now() - popUpSince > POP_UP_SETTLE && !ui().stage().isTouchBlocked()) {
            // Only controls inside the pop-up layer count, since the aim is to close what lies on
            // top, and a text field is left out because typing into it does not close anything.
            const auto controls = reachableControls();
            const bool closable = std::any_of(controls.begin(), controls.end(), [&](engine::Node* control) {
                return control != popUps && popUps->isAncestorOf(*control) &&
                       !dynamic_cast<engine::TextInput*>(control);
            });
            ASSERT_TRUE(closable) << "a pop-up with no control to close it, at " << replay() << "\n"
                                  << ui().dumpTree();
        }
    }

    void sampleMemory() {
        const std::size_t heap = heapInUse();
        (2 * event < options.events ? firstHalfPeak : secondHalfPeak) =
            std::max(2 * event < options.events ? firstHalfPeak : secondHalfPeak, heap);
    }

    // The run's record, closed as the process would close it, opens clean and starts the app.
    void expectTheRecordOpensAgain(engine::DeviceProfile profile) {
        // The app goes first because it uses chaos by reference, and the record has to be closed
        // before init() can open it as a fresh start would.
        shutDown();
        chaos.reset();
        ASSERT_TRUE(LocalSaveData::init(saveFolder.path)) << replay();
        ASSERT_FALSE(LocalSaveData::notice()) << LocalSaveData::notice()->detail << "; " << replay();
        wrapHttp = nullptr;
        boot(true, profile);
        ui().advance(3.0);
        ASSERT_TRUE(activeScreen() == ViewID::MAIN_VIEW || activeScreen() == ViewID::INTRO_VIEW)
            << activeScreen() << "; " << replay();
    }

    void run(bool againstABadServer) {
        badServer = againstABadServer;
        const auto profile = engine::findDeviceProfile(GetParam());
        ASSERT_TRUE(profile);
        if (!options.device.empty() && options.device != GetParam())
            GTEST_SKIP() << "another device profile asked for";
        const auto& all = engine::deviceProfiles();
        // The offset comes from the place in the full profile list, so filtering tests does not
        // change it. With the default base the third profile in that list against a bad server
        // gets 20261226 + 100 + 2 = 20261328.
        seed = options.seed + (badServer ? 100 : 0) +
               static_cast<std::uint64_t>(
                   std::find_if(all.begin(), all.end(),
                                [&](const engine::DeviceProfile& p) { return p.name == GetParam(); }) -
                   all.begin());
        dice.seed(seed);
        std::snprintf(where, sizeof where, "monkey: %s, before the first event", replay().c_str());

        useRealServices();
        if (IsSkipped() || HasFatalFailure())
            return;
        useDesktopSignIn();
        seeded = engine::SeededRandom(seed);
        randomSource = &seeded;
        wrapHttp = [this](engine::HttpClient& real, engine::Application& application) -> engine::HttpClient& {
            chaos.emplace(real, application.tasks(), application.clock(), seed);
            return *chaos;
        };
        // One run in four starts as a new learner on a fresh machine; the others meet a returning
        // one, who reaches more of the app in a bounded run.
        if (seed % 4 != 1)
            storeReturningLearner({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, 3});
        // A returning learner is stored before this, so the app finds the record when it starts.
        // The 100 added for a bad server leaves the remainder by 4 unchanged, so a profile meets
        // the same kind of learner on both networks.
        boot(true, *profile);
        if (HasFatalFailure())
            return;
        // Comes after boot() because that is when chaos is made; the boot itself runs with the
        // default weather.
        if (badServer)
            chaos->setWeather(badServerWeather());

        for (event = 0; event < options.events; ++event) {
            const Move move = chooseMove();
            // Written before the move is played, so a crash inside it names this move and not the
            // one before.
            std::snprintf(where, sizeof where, "monkey: %s, move %d", replay().c_str(),
                          static_cast<int>(move));
            const double before = now();
            play(move);
            ui().advance(0.05 + 0.25 * roll());
            settle();
            // Moves the calendar by the simulated time this event took, 2.5 seconds giving 2500
            // ms, so that dates and timers keep step apart from the deliberate jumps.
            calendar.advanceMilliseconds(static_cast<std::int64_t>((now() - before) * 1000));
            check();
            if (HasFatalFailure())
                return;
            if (event % 100 == 0)
                sampleMemory();
            ++screens[activeScreen()];
        }
        std::snprintf(where, sizeof where, "monkey: %s, after the last event", replay().c_str());
        // Whatever the run left open settles once the network is fine again.
        chaos->setWeather({});
        if (!serverUp)
            restartServer();
        // 35 seconds exceed the limit of 30, so a block or spinner noted at the last event and
        // still there, with the network quiet all the while, fails the check below.
        ui().advance(QUIET_LIMIT + 5);
        settle();
        check();
        ASSERT_TRUE(LocalSaveData::isOpen());
        std::string summary;
        for (const auto& [screen, count] : screens)
            summary += " " + screen + ":" + std::to_string(count);
        summary += "; malformed replies by operation:";
        for (const auto& [path, count] : chaos->badRepliesByPath())
            summary += " " + path + ":" + std::to_string(count);
        std::printf("monkey %s%s: %.0f s of simulated time, %llu requests, %d malformed replies; events by "
                    "screen:%s\n",
                    GetParam().c_str(), badServer ? " (bad server)" : "", now(),
                    static_cast<unsigned long long>(chaos->sentCount()), badReplyCount(), summary.c_str());
        expectTheRecordOpensAgain(*profile);
        if (HasFatalFailure())
            return;
        // Live heap, not process size: the sanitizer's quarantine and the allocator's caches grow
        // to their limits on their own. A leak per screen or per request doubles the heap in a run.
        ASSERT_LE(secondHalfPeak, firstHalfPeak * 2 + (64u << 20))
            << "the heap keeps growing: " << firstHalfPeak << " bytes at most in the first half of the run, "
            << secondHalfPeak << " in the second; " << replay();
    }
};

// replay() filters on PoorNetwork and BadServer, so the two test names must keep those words or
// the printed command selects nothing.
TEST_P(Monkey, WandersOnAPoorNetwork) {
    run(false);
}

TEST_P(Monkey, WandersAgainstABadServer) {
    run(true);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Monkey, ::testing::Values("phone", "tall", "tablet", "small"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace app::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using app::testing::options;
    // InitGoogleTest() has taken its own flags out by now, so what remains is read as pairs of
    // flag and value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--monkey-events") {
            options.events = std::max(1LL, std::atoll(argv[i + 1]));
        } else if (flag == "--seed") {
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (flag == "--monkey-device") {
            options.device = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--monkey-events N] [--seed S] [--monkey-device NAME]\n",
                         argv[0]);
            return 2;
        }
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, app::testing::onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer report can end the process without one of the signals above, so the place is
    // printed through this callback as well.
    __sanitizer_set_death_callback(app::testing::printWhere);
#endif
    return RUN_ALL_TESTS();
}
