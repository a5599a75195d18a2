// The deployment beyond one machine: two servers on one PostgreSQL behind nginx. What one
// writes the other reads at once (cached board pages included), nginx spreads the requests and
// holds slow clients itself, and the servers see each client's own address through it.
#include "tests/server/NginxProcess.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

#include <fstream>
#include <thread>

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The configuration docs/deploy.md shows, with both servers as one upstream.
std::string proxyConfig(int first, int second) {
    // Neither port is the listening one, so {PORT} stays in the text as it is. Reusing upstream
    // connections needs both HTTP/1.1 and the emptied Connection header, since nginx would
    // otherwise send "close". X-Forwarded-For is set to $remote_addr alone, which replaces
    // whatever list a client sent, and request buffering makes nginx collect the body before it
    // contacts a server.
    return "    upstream grammar {\n"
           "        server 127.0.0.1:" +
           std::to_string(first) + ";\n        server 127.0.0.1:" + std::to_string(second) +
           ";\n        keepalive 32;\n    }\n"
           "    server {\n"
           "        listen 127.0.0.1:{PORT};\n"
           "        client_max_body_size 1m;\n"
           "        client_header_timeout 20s;\n"
           "        client_body_timeout 20s;\n"
           "        location / {\n"
           "            proxy_pass http://grammar;\n"
           "            proxy_http_version 1.1;\n"
           "            proxy_set_header Connection \"\";\n"
           "            proxy_set_header Host $host;\n"
           "            proxy_set_header X-Forwarded-For $remote_addr;\n"
           "            proxy_request_buffering on;\n"
           "            proxy_buffering on;\n"
           "        }\n"
           "    }\n";
}

// Members are destroyed in reverse order of declaration: nginx first, then the servers, then the
// cluster they use, and last the directory with their audit logs. Keep that order when adding one.
class ProxyTest : public ::testing::Test {
protected:
    // A missing PostgreSQL or nginx skips the test, while a database or server that cannot be made
    // fails it. Either way the test body does not run, so the tests use _servers and _nginx
    // without a null check.
    void SetUp() override {
        std::string why;
        _cluster = PostgresCluster::start(&why);
        if (!_cluster)
            GTEST_SKIP() << "PostgreSQL unavailable: " << why;
        const std::string conninfo = _cluster->createDatabase(&why);
        ASSERT_FALSE(conninfo.empty()) << why;
        // Both servers get the same conninfo and so share one database, but each writes its own
        // log, audit0 or audit1.
        for (int i = 0; i < 2; ++i) {
            // A one-second head deadline: a client that slow would be cut off without the proxy.
            _servers.push_back(
                ServerProcess::start({"--postgres", conninfo, "--trusted-proxy", "127.0.0.1",
                                      "--header-timeout", "1", "--body-timeout", "1", "--audit-log",
                                      (_audit.path() / ("audit" + std::to_string(i))).string()},
                                     &why));
            ASSERT_NE(_servers.back(), nullptr) << why;
        }
        _nginx = NginxProcess::start(proxyConfig(_servers[0]->port(), _servers[1]->port()), &why);
        if (!_nginx)
            GTEST_SKIP() << "nginx unavailable: " << why;
    }

    std::unique_ptr<httplib::Client> proxied() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", _nginx->port());
        client->set_read_timeout(10s);
        return client;
    }

    TempDir _audit;
    std::unique_ptr<PostgresCluster> _cluster;
    std::vector<std::unique_ptr<ServerProcess>> _servers;
    std::unique_ptr<NginxProcess> _nginx;
};

TEST_F(ProxyTest, WhatOneServerWritesTheOtherReads) {
    auto first = _servers[0]->client();
    auto second = _servers[1]->client();
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    const std::string picture = makePng(142, 142, 5);
    auto registered = first->Post(
        "/M1/registerUser", multipartBody(registrationFields("fb-two", "둘"), "fb-two", picture, boundary),
        "multipart/form-data; boundary=" + boundary);
    ASSERT_TRUE(registered && registered->status == 200);
    const std::string id = json::parse(registered->body)["uniq_id"];

    const httplib::Params page{{"page_no", "1"}, {"per_page", "15"}, {"category", "0"}};
    auto list = [&](httplib::Client& client) {
        return json::parse(client.Post("/getBoardList", page)->body);
    };
    // This read has to come before the write below. It gives the second server an old page to
    // hold, without which the later read could not tell a stale cache from a fresh one.
    ASSERT_EQ(list(*second).size(), 1u) << "the seeded post, now cached by the second server";
    ASSERT_EQ(first
                  ->Post("/addContent",
                         httplib::Params{{"uniq_id", id}, {"category", "0"}, {"content", "첫째가 쓴 글"}})
                  ->status,
              200);
    const json after = list(*second);
    ASSERT_EQ(after.size(), 2u) << "the second server served a page from before the first one's write";
    EXPECT_EQ(after[0]["CONTENT"], "첫째가 쓴 글");
    // Now the other way round: the second server writes and the first one reads.
    auto replied = second->Post("/addReply",
                                httplib::Params{{"uniq_id", id},
                                                {"item_no", std::to_string(after[0]["ITEM_NO"].get<long>())},
                                                {"reply", "둘째가 단 답글"}});
    ASSERT_TRUE(replied && replied->status == 200);
    EXPECT_EQ(list(*first)[0]["REPLY_CNT"], 1) << "the reply count changed under the first server's cache";
    first->Post("/M1/setUserGold", httplib::Params{{"uniq_id", id}, {"gold", "321"}});
    EXPECT_EQ(json::parse(second->Post("/M1/getUser", httplib::Params{{"user_id", "fb-two"}})->body)["gold"],
              321);
    // The picture was uploaded to the first server, so equal bytes here mean it is not kept where
    // just that server can reach it.
    EXPECT_EQ(second->Get(("/Grammar/user_pic/" + id + ".png").c_str())->body, picture);

    // Through the proxy, every request is answered, by either server.
    auto client = proxied();
    for (int i = 0; i < 20; ++i) {
        auto reply = client->Post("/getBoardList", page);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }
}

TEST_F(ProxyTest, TheProxyHoldsSlowClientsAndForwardsTheirAddress) {
    auto first = _servers[0]->client();
    const std::string body = "page_no=1&per_page=15";
    // 128 bytes of head and 21 of body, 149 in all.
    const std::string request = "POST /getBoardList HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // Three seconds to send one request: three times the servers' own deadline.
    auto trickle = [&](int port) {
        auto connection = RawConnection::open(port, "127.0.0.9");
        // 3000 / 149 rounds down to 20 ms a byte, about 2.98 s in all. The head alone takes 128 *
        // 20 = 2560 ms, already past the one-second header deadline. The result of send() is
        // ignored, so after an early close the loop simply runs on to its end.
        for (char c : request) {
            connection->send(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(3000 / static_cast<int>(request.size())));
        }
        return statusesIn(connection->readUntilClosed(10s));
    };
    EXPECT_EQ(trickle(_nginx->port()), std::vector<int>{200})
        << "nginx gathered the request, then passed it on whole";
    const auto direct = trickle(_servers[0]->port());
    // Both outcomes mean a cut-off. Bytes that reach a closed socket can bring a reset, and a
    // reset can discard the 408 before it is read, which leaves no response at all.
    EXPECT_TRUE(direct == std::vector<int>{408} || direct.empty())
        << "the server itself does not wait that long";

    // A write through the proxy from 127.0.0.9 is audited as 127.0.0.9, not as the proxy.
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    const std::string upload =
        multipartBody(registrationFields("fb-far", "멀리"), "fb-far", makePng(4, 4), boundary);
    auto connection = RawConnection::open(_nginx->port(), "127.0.0.9");
    connection->send(
        "POST /M1/registerUser HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=" +
        boundary + "\r\nContent-Length: " + std::to_string(upload.size()) + "\r\nConnection: close\r\n\r\n" +
        upload);
    EXPECT_EQ(statusesIn(connection->readUntilClosed(10s)), std::vector<int>{200});
    std::string audit;
    // nginx may have picked either server, so the two logs are searched as one text.
    for (const auto* name : {"audit0", "audit1"}) {
        std::ifstream in(_audit.path() / name);
        audit += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(audit.find(" 127.0.0.9 /M1/registerUser 200 "), std::string::npos) << audit;
}

} // namespace
} // namespace server::testing
