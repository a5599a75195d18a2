// Board-list requests per second against a real server on loopback: one client, then several
// keep-alive clients at once, on SQLite and, where a cluster can be started, PostgreSQL.
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestPng.h"

#include <atomic>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

using namespace server::testing;

constexpr auto MEASURE_FOR = std::chrono::seconds(2);
constexpr int POSTS = 300;
constexpr int PARALLEL_CLIENTS = 8;

bool seed(ServerProcess& server) {
    auto client = server.client();
    client->set_keep_alive(true);
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i) {
        const std::string userId = "bench-" + std::to_string(i);
        const Fields fields = {
            {"user_id", userId},     {"uname", "학생" + std::to_string(i)},          {"ulang", "ko"},
            {"unation", "162"},      {"avt_code", "0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1"}, {"device_id", "bench"},
            {"login_mode", "google"}};
        auto reply =
            client->Post("/M1/registerUser", multipartBody(fields, userId, makePng(142, 142), boundary),
                         "multipart/form-data; boundary=" + boundary);
        if (!reply || reply->status != 200)
            return false;
        ids.push_back(nlohmann::json::parse(reply->body)["uniq_id"]);
    }
    for (int i = 0; i < POSTS; ++i) {
        auto reply = client->Post("/addContent", httplib::Params{{"uniq_id", ids[i % ids.size()]},
                                                                 {"category", "200"},
                                                                 {"content", "게시글 " + std::to_string(i)}});
        if (!reply || reply->status != 200)
            return false;
    }
    return true;
}

// Requests per second over MEASURE_FOR with `clients` keep-alive connections; -1 on any error.
double measure(ServerProcess& server, int clients) {
    std::atomic<long> done = 0;
    std::atomic<bool> failed = false;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + MEASURE_FOR;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto client = server.client();
            client->set_keep_alive(true);
            for (long n = 0; std::chrono::steady_clock::now() < end; ++n) {
                const std::string page = std::to_string(1 + (n + c) % 5);
                auto reply =
                    client->Post("/getBoardList",
                                 httplib::Params{{"page_no", page}, {"per_page", "15"}, {"category", "200"}});
                if (!reply || reply->status != 200) {
                    failed = true;
                    return;
                }
                ++done;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return failed ? -1.0 : static_cast<double>(done) / elapsed.count();
}

void report(const std::string& backend, const std::vector<std::string>& storeArgs) {
    std::string why;
    auto server = ServerProcess::start(storeArgs, &why);
    if (!server || !seed(*server)) {
        std::cout << "server_board_list_" << backend << ": skipped (" << (server ? "seeding failed" : why)
                  << ")\n";
        return;
    }
    std::cout << "server_board_list_" << backend << "_1_client: " << static_cast<long>(measure(*server, 1))
              << " requests/s\n";
    std::cout << "server_board_list_" << backend << "_" << PARALLEL_CLIENTS
              << "_clients: " << static_cast<long>(measure(*server, PARALLEL_CLIENTS)) << " requests/s\n";
}

} // namespace

int main() {
    {
        TempDir data;
        report("sqlite", {"--data", data.path().string()});
    }
    std::string why;
    auto cluster = PostgresCluster::start(&why);
    if (!cluster) {
        std::cout << "server_board_list_postgres: skipped (" << why << ")\n";
        return 0;
    }
    const std::string conninfo = cluster->createDatabase(&why);
    if (conninfo.empty()) {
        std::cout << "server_board_list_postgres: skipped (" << why << ")\n";
        return 0;
    }
    report("postgres", {"--postgres", conninfo});
    return 0;
}
