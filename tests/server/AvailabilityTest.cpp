// Availability under idle, slow and greedy clients: a thousand open connections cost no worker,
// heads that never finish are cut off at their deadline, one address cannot take every
// connection, and work beyond the queues is refused with 503 and Retry-After, never queued.
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

#include <atomic>
#include <map>
#include <thread>

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Opens raw loopback connections that stall, drip or crowd, and measures what the server still
// does for everyone else. Tests that need special limits or deadlines start the server with their
// own. Clients are spread over addresses in 127.0.0.x because the server counts connections per
// address, and boardListAnswers() is the probe that ordinary work goes on meanwhile.
class AvailabilityTest : public ServerFixture {
protected:
    // 1200 is the thousand connections plus 200 to spare. The skip comes before the base SetUp(),
    // so nothing is prepared in vain, and the test body does not run.
    void SetUp() override {
        // A thousand connections, with room for the rest of the test program.
        if (allowManyConnections() < 1200)
            GTEST_SKIP() << "this machine allows too few open files for a thousand connections";
        ServerFixture::SetUp();
    }

    // A fresh client's board list, answered within `patience`.
    bool boardListAnswers(std::chrono::milliseconds patience = 2s) {
        // A new client needs a connection of its own, so a full server shows up here; a timeout or
        // broken connection leaves the result empty and counts as no answer.
        auto client = process().client();
        client->set_read_timeout(patience);
        client->set_connection_timeout(patience);
        auto result = client->Post("/getBoardList", httplib::Params{{"page_no", "1"}, {"per_page", "15"}});
        return result && result->status == 200;
    }

    // Loopback addresses 127.0.0.first, first + 1, ...: one client each.
    static std::string address(int n) { return "127.0.0." + std::to_string(n); }
};

TEST_P(AvailabilityTest, AThousandIdleAndSlowConnectionsLeaveTheServerAnswering) {
    // With a 60-second deadline the slow heads are not cut off while the probes run, so the final
    // count can demand all 1000.
    startServer({"--header-timeout", "60"});
    constexpr int CONNECTIONS = 1000;
    constexpr int PER_ADDRESS = 125; // under the default limit of 256 per address
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < CONNECTIONS; ++i) {
        auto connection = RawConnection::open(process().port(), address(10 + i / PER_ADDRESS));
        ASSERT_NE(connection, nullptr) << "connection " << i;
        if (i % 2 == 0) {
            idle.push_back(std::move(connection));
        } else {
            // A head that never ends: the slowloris attack.
            connection->send("POST /getBoardList HTTP/1.1\r\nHost: x\r\nX-Slow: ");
            slow.push_back(std::move(connection));
        }
    }
    std::atomic<bool> done = false;
    std::thread dripper([&] {
        while (!done) {
            for (auto& connection : slow)
                connection->send("a");
            std::this_thread::sleep_for(200ms);
        }
    });
    int answered = 0;
    for (int i = 0; i < 20; ++i)
        answered += boardListAnswers() ? 1 : 0;
    done = true;
    // The dripper walks the slow list without a lock, so it must be joined before the loops below
    // touch the same connections.
    dripper.join();
    EXPECT_EQ(answered, 20) << "while " << CONNECTIONS << " connections were open";
    int stillOpen = 0;
    for (auto& connection : idle)
        stillOpen += connection->closedByServer(1ms) ? 0 : 1;
    for (auto& connection : slow)
        stillOpen += connection->closedByServer(1ms) ? 0 : 1;
    EXPECT_EQ(stillOpen, CONNECTIONS) << "the server held every connection, within its deadlines";
}

TEST_P(AvailabilityTest, HeadsThatNeverFinishAreCutOffAtTheDeadline) {
    startServer({"--header-timeout", "1", "--body-timeout", "1", "--idle-timeout", "1"});
    // An empty statuses list means that only the closing is checked, as for the client that sent
    // nothing and need not get a reply.
    struct Case {
        std::string name;
        std::string start;
        bool drip;
        std::vector<int> statuses;
    };
    const std::vector<Case> cases = {
        {"connects and says nothing", "", false, {}},
        {"half a head, then silence", "POST /getBoardList HTTP/1.1\r\nHost: x\r\n", false, {408}},
        {"a byte at a time", "POST /getBoardList HTTP/1.1\r\nHost: x\r\nX-Slow: ", true, {408}},
        {"a head, then half a body",
         "POST /getBoardList HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\npage",
         false,
         {408}},
    };
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const auto& c : cases) {
        connections.push_back(RawConnection::open(process().port()));
        ASSERT_NE(connections.back(), nullptr);
        connections.back()->send(c.start);
    }
    // Three seconds of dripping: far past the one-second deadline.
    for (int tick = 0; tick < 15; ++tick) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // A byte every 200 ms would keep restarting a timer of silence, so only a deadline for
            // the whole head can end this connection.
            if (cases[i].drip)
                connections[i]->send("a");
        }
        std::this_thread::sleep_for(200ms);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string answer = connections[i]->readUntilClosed(2s);
        EXPECT_TRUE(connections[i]->sawClose());
        if (!cases[i].statuses.empty())
            EXPECT_EQ(statusesIn(answer), cases[i].statuses) << answer;
    }
    EXPECT_TRUE(boardListAnswers());
}

TEST_P(AvailabilityTest, OneAddressCannotTakeEveryConnection) {
    startServer({"--max-connections-per-address", "10"});
    std::vector<std::unique_ptr<RawConnection>> greedy;
    // These ten take every place the address has, so the next one from it must be refused while
    // they stay open.
    for (int i = 0; i < 10; ++i) {
        greedy.push_back(RawConnection::open(process().port(), address(20)));
        ASSERT_NE(greedy.back(), nullptr);
    }
    auto refused = RawConnection::open(process().port(), address(20));
    ASSERT_NE(refused, nullptr);
    const std::string answer = refused->readUntilClosed(2s);
    EXPECT_EQ(statusesIn(answer), std::vector<int>{503});
    EXPECT_NE(answer.find("Retry-After: "), std::string::npos);
    EXPECT_TRUE(refused->sawClose());

    auto neighbour = RawConnection::open(process().port(), address(21));
    ASSERT_NE(neighbour, nullptr);
    neighbour->send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusesIn(neighbour->readUntil("}")), std::vector<int>{200}) << "another address is served";

    // Destroying one connection gives back one of the ten places, which the same address then
    // takes again.
    greedy.pop_back();
    std::this_thread::sleep_for(300ms); // the server notices the close
    auto again = RawConnection::open(process().port(), address(20));
    ASSERT_NE(again, nullptr);
    again->send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusesIn(again->readUntil("}")), std::vector<int>{200}) << "a freed place can be taken again";
}

TEST_P(AvailabilityTest, PasswordChecksBeyondTheQueueAreRefusedAtOnce) {
    const auto added =
        runServerCommand({"add-portal-user", "guessed", storeArgs()[0], storeArgs()[1]}, "right-password\n");
    ASSERT_EQ(added.status, 0);
    // Forty guessers from eight addresses, all at once: two checks run, sixteen wait, the rest
    // are told to come back.
    constexpr int GUESSERS = 40;
    std::vector<std::unique_ptr<RawConnection>> guessers;
    for (int i = 0; i < GUESSERS; ++i) {
        // Forty guessers over eight addresses make five each, far below the limit per address, so
        // a 503 here comes from the queue of checks.
        guessers.push_back(RawConnection::open(process().port(), address(30 + i % 8)));
        ASSERT_NE(guessers.back(), nullptr);
    }
    for (int i = 0; i < GUESSERS; ++i) {
        guessers[i]->send("POST /api/member/security/guessed/wrong" + std::to_string(i) +
                          "/json HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    }
    std::atomic<int> listed = 0;
    std::thread reader([&] {
        for (int i = 0; i < 10; ++i)
            listed += boardListAnswers() ? 1 : 0;
    });
    std::map<int, int> statuses;
    int retryAfter = 0;
    for (auto& guesser : guessers) {
        // A queued guess is answered only after those ahead of it, hence the generous 30 seconds.
        const std::string answer = guesser->readUntil("}", 30s);
        for (int status : statusesIn(answer))
            ++statuses[status];
        retryAfter += answer.find("Retry-After: ") != std::string::npos ? 1 : 0;
    }
    reader.join();
    EXPECT_EQ(listed, 10) << "board lists were answered while the checks ran";
    EXPECT_GT(statuses[503], 0) << "no guess was refused: the queue of checks is unbounded";
    EXPECT_EQ(retryAfter, statuses[503]);
    // A wrong guess that was checked is also answered with 200, so the two counts together must
    // cover all forty, one reply each.
    EXPECT_EQ(statuses[200] + statuses[503], GUESSERS);
}

INSTANTIATE_TEST_SUITE_P(Front, AvailabilityTest, ::testing::Values(Backend::Sqlite), backendName);

} // namespace
} // namespace server::testing
