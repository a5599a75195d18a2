// The stand-in server under wrk on loopback, each figure against a reference measured in the
// same run: board-list pages against nginx serving the same reply from a file (the goal is half
// of nginx's rate), on SQLite and PostgreSQL; pages past the cached ones; the write path with a
// hundred clients against one; board lists while a thousand idle and slow connections are open.
#include "bench/Figures.h"
#include "tests/server/NginxProcess.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestPng.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

using namespace server::testing;
using namespace std::chrono_literals;

// Measures the server twice, first on a temporary data folder and then on a PostgreSQL database.
// For each store one server process is started and filled over HTTP, and its figures are all taken
// from that process, since the pages need the seeded posts and the writes a seeded learner's id.
// The load comes from wrk as a child process, whose printed report is parsed into numbers. A step
// that cannot start prints a skipped line and main still returns 0, so the output, not the exit
// code, tells which figures exist.
constexpr int POSTS = 300;
constexpr int RUNS = 3;
constexpr const char* WRK_SECONDS = "3";
// Both sides get the same cores to work with: four I/O threads, four nginx workers.
constexpr int THREADS = 4;

struct WrkRun {
    // Stays -1 when no rate was found in wrk's output, which keeps a failed run apart from a
    // measured rate of 0.
    double requestsPerSecond = -1;
    long timeouts = 0;
    long errors = 0; // connect, read and write errors and non-2xx answers
};

// wrk with its own Lua script; every argument is ours (a temporary file and a loopback address).
WrkRun wrk(const std::string& url, const std::string& script, int connections, int threads) {
    // mkstemps writes over the six X in place, so this must be a writable array; the 4 is the
    // length of the .lua suffix.
    char name[] = "/tmp/ov-wrk-XXXXXX.lua";
    const int fd = mkstemps(name, 4);
    if (fd < 0)
        return {};
    // Only the unique name is needed. The unnamed stream below closes at the end of its statement,
    // so the script is written out before wrk opens it.
    close(fd);
    std::ofstream(name) << script;
    // The shell sees the URL unquoted, so it must hold no & or other shell characters; request
    // bodies travel in the script file instead. Joining stderr to stdout brings wrk's own error
    // text into output.
    const std::string command = "wrk -t" + std::to_string(threads) + " -c" + std::to_string(connections) +
                                " -d" + WRK_SECONDS + "s --timeout 5s -s " + name + " " + url + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    std::remove(name);
    WrkRun run;
    std::smatch match;
    if (std::regex_search(output, match, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
        run.requestsPerSecond = std::stod(match[1]);
    // wrk prints this line only when a socket error occurred, so no match leaves the zeros. From
    // "connect 0, read 3, write 1, timeout 2" come 4 errors and 2 timeouts.
    if (std::regex_search(output, match,
                          std::regex(R"(connect (\d+), read (\d+), write (\d+), timeout (\d+))"))) {
        run.errors += std::stol(match[1]) + std::stol(match[2]) + std::stol(match[3]);
        run.timeouts = std::stol(match[4]);
    }
    if (std::regex_search(output, match, std::regex(R"(Non-2xx or 3xx responses: (\d+))")))
        run.errors += std::stol(match[1]);
    if (run.requestsPerSecond < 0)
        std::cerr << "wrk failed: " << output << '\n';
    return run;
}

// Sets wrk's global request, which is then sent unchanged each time; the path here replaces that
// of the URL, so callers pass just the server's base address. Both arguments land in Lua string
// literals without escaping and must hold no double quote, backslash or line break.
std::string postScript(const std::string& path, const std::string& body) {
    return "wrk.method = \"POST\"\nwrk.path = \"" + path + "\"\nwrk.body = \"" + body +
           "\"\nwrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n";
}

// Ten learners and POSTS posts on the free board; the first learner's id.
std::string seed(ServerProcess& server) {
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
            return {};
        ids.push_back(nlohmann::json::parse(reply->body)["uniq_id"]);
    }
    // The remainder deals the posts out in turn: with 10 ids and 300 posts each learner writes 30.
    for (int i = 0; i < POSTS; ++i) {
        auto reply = client->Post(
            "/addContent",
            httplib::Params{{"uniq_id", ids[i % ids.size()]},
                            {"category", "0"},
                            {"content", "게시글 " + std::to_string(i) + " 오늘 배운 문법을 써 봤어요."}});
        if (!reply || reply->status != 200)
            return {};
    }
    return ids.front();
}

const std::string PAGE_BODY = "page_no=1&per_page=15&category=0";

// nginx serving the server's own page-1 reply as a file, on the same number of cores.
std::unique_ptr<NginxProcess> fileServer(ServerProcess& server, std::string* why) {
    auto reply = server.client()->Post("/getBoardList", PAGE_BODY, "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200) {
        *why = "no page to serve";
        return nullptr;
    }
    auto nginx = NginxProcess::start(
        "    server {\n        listen 127.0.0.1:{PORT};\n"
        "        location = /page.json {\n            root {PREFIX};\n"
        "            default_type \"application/json; charset=utf-8\";\n        }\n    }\n",
        why, THREADS);
    // The folder is known once nginx has started; the file only has to be there before the first
    // request.
    if (nginx)
        std::ofstream(nginx->folder() / "page.json") << reply->body;
    return nginx;
}

void boardListAgainstNginx(const std::string& backend, ServerProcess& server) {
    std::string why;
    auto nginx = fileServer(server, &why);
    if (!nginx) {
        std::cout << "server_board_list_" << backend << ": skipped (" << why << ")\n";
        return;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const auto paired = bench::alternate(
        RUNS,
        [&] { return wrk(base, postScript("/getBoardList", PAGE_BODY), 100, THREADS).requestsPerSecond; },
        [&] {
            // The empty script leaves wrk at its default GET, which a plain file served by nginx
            // needs.
            return wrk("http://127.0.0.1:" + std::to_string(nginx->port()) + "/page.json", "", 100, THREADS)
                .requestsPerSecond;
        });
    bench::printFigure("board list, requests/s (wrk -t4 -c100, " + backend + ")", paired, "requests/s",
                       "nginx serving the same reply from a file", "at least 0.5 x");
    // Pages past the cached ones: every request reads the database, by key.
    const std::string deep = "request = function()\n  local page = math.random(21, 30)\n"
                             "  return wrk.format(\"POST\", \"/getBoardList\", {[\"Content-Type\"] = "
                             "\"application/x-www-form-urlencoded\"}, \"page_no=\" .. page .. "
                             "\"&per_page=10&category=0\")\nend\n";
    // math.random includes both ends, so pages 21 to 30 of 10 entries reach posts 201 to 300. With
    // a smaller POSTS the last pages would come back empty.
    const WrkRun uncached = wrk(base, deep, 100, THREADS);
    std::printf("server_board_list_uncached_pages_%s: %.0f requests/s (%ld errors)\n", backend.c_str(),
                uncached.requestsPerSecond, uncached.errors);
}

void writePath(const std::string& backend, ServerProcess& server, const std::string& learner) {
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const std::string script = postScript("/M1/setUserGold", "uniq_id=" + learner + "&gold=1200");
    WrkRun many;
    // many is overwritten in each round, so the label below shows the last run's timeouts and
    // errors. The lone client gets one thread because wrk refuses fewer connections than threads.
    const auto paired = bench::alternate(
        RUNS,
        [&] {
            many = wrk(base, script, 100, THREADS);
            return many.requestsPerSecond;
        },
        [&] { return wrk(base, script, 1, 1).requestsPerSecond; });
    bench::printFigure("writes, requests/s with 100 clients (" + backend + ", " +
                           std::to_string(many.timeouts) + " timeouts, " + std::to_string(many.errors) +
                           " errors in the last run)",
                       paired, "requests/s", "one client", "at least 0.5 x, no timeouts");
}

// Board-list latency of one client while a thousand connections (half silent, half sending a
// head a byte at a time) are open.
void underSlowConnections(ServerProcess& server) {
    allowManyConnections();
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < 1000; ++i) {
        // Spreads the connections over eight loopback addresses, 125 on each: the last number runs
        // from 100 for i = 0 to 107 for i = 999.
        auto connection = RawConnection::open(server.port(), "127.0.0." + std::to_string(100 + i / 125));
        if (!connection)
            break;
        if (i % 2)
            connection->send("POST /getBoardList HTTP/1.1\r\nHost: x\r\nX-Slow: ");
        // Stopping at the first failure instead of skipping it keeps the index in open equal to i,
        // so the odd entries are just those with a begun head.
        open.push_back(std::move(connection));
    }
    std::atomic<bool> done = false;
    // The thread walks open without a lock, which holds only because nothing changes the vector
    // until the join.
    std::thread dripper([&] {
        while (!done) {
            for (std::size_t i = 1; i < open.size(); i += 2)
                open[i]->send("a");
            std::this_thread::sleep_for(200ms);
        }
    });
    auto client = server.client();
    std::vector<double> milliseconds;
    for (int i = 0; i < 200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto reply = client->Post("/getBoardList", PAGE_BODY, "application/x-www-form-urlencoded");
        if (reply && reply->status == 200)
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Must be set before the join, since the dripper loops until it sees it.
    done = true;
    dripper.join();
    std::sort(milliseconds.begin(), milliseconds.end());
    const double worst = milliseconds.empty() ? -1 : milliseconds.back();
    std::printf(
        "server_board_list_beside_%zu_idle_and_slow_connections: median %.2f ms, worst %.2f ms, %zu of 200 "
        "answered\n",
        open.size(), bench::median(milliseconds), worst, milliseconds.size());
}

void report(const std::string& backend, const std::vector<std::string>& storeArgs, bool all) {
    std::string why;
    std::vector<std::string> args = storeArgs;
    args.insert(args.end(), {"--io-threads", std::to_string(THREADS), "--header-timeout", "60"});
    auto server = ServerProcess::start(args, &why);
    // An empty id means that seeding failed; without a server, seed is not called and why holds
    // the cause instead.
    const std::string learner = server ? seed(*server) : std::string();
    if (!server || learner.empty()) {
        std::cout << "server_" << backend << ": skipped (" << (server ? "seeding failed" : why) << ")\n";
        return;
    }
    boardListAgainstNginx(backend, *server);
    writePath(backend, *server, learner);
    if (all)
        underSlowConnections(*server);
}

} // namespace

int main() {
    {
        // The folder must outlive report, whose server works in it.
        TempDir data;
        report("sqlite", {"--data", data.path().string()}, true);
    }
    std::string why;
    auto cluster = PostgresCluster::start(&why);
    const std::string conninfo = cluster ? cluster->createDatabase(&why) : std::string();
    if (conninfo.empty()) {
        std::cout << "server_postgres: skipped (" << why << ")\n";
        return 0;
    }
    report("postgres", {"--postgres", conninfo}, false);
    return 0;
}
