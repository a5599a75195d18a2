// The world the reward and item managers run in: a save record in memory, a calendar the test
// sets, and the real server client, either on a scripted HTTP client or against a loopback port
// that nothing listens on.
#pragma once

#include "engine/core/UiTaskQueue.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/AttendanceManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/NetSetup.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/utils/DateUtils.h"
#include "tests/unit/net/LoopbackPort.h"

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace economy_testing {

struct RecordingToasts final : app::ToastSink {
    struct Shown {
        std::vector<app::ToastEntry> entries;
        double seconds = 0;
    };
    std::vector<Shown> shown;
    void showItem(const std::vector<app::ToastEntry>& entries, double seconds) override {
        shown.push_back({entries, seconds});
    }
};

enum class Server { Scripted, Unreachable };

struct EconomyFixture : ::testing::Test {
    engine::ManualCalendar calendar{0, "Asia/Seoul"};
    engine::SeededRandom random{7};
    engine::UiTaskQueue tasks;
    engine::FakeHttpClient scripted{tasks};
    std::unique_ptr<engine::CurlHttpClient> curl;
    std::unique_ptr<app::NetManager> net;
    RecordingToasts toasts;
    engine::MemoryKeyValueStore* disk = nullptr; // the save record's store; can fail writes

    void SetUp() override { start(Server::Scripted); }
    void TearDown() override {
        net.reset();
        curl.reset();
        app::Services::resetForTests();
        app::NetManager::resetForTests();
        app::NetSettings::resetForTests();
        app::LocalSaveData::resetForTests();
    }

    void start(Server server) {
        net.reset();
        auto store = std::make_unique<engine::MemoryKeyValueStore>();
        disk = store.get();
        app::LocalSaveData::installForTests(std::move(store));
        (void)app::LocalSaveData::setUniqId("learner-1");
        app::AttendanceManager::resetForTests();
        app::DateUtils::resetForTests();
        engine::HttpClient* http = &scripted;
        if (server == Server::Unreachable) {
            app::NetSettings::pointAtServer("http://127.0.0.1:" +
                                            std::to_string(app::testing::closedLoopbackPort()));
            curl = std::make_unique<engine::CurlHttpClient>(tasks);
            http = curl.get();
        }
        app::Services::Platform services;
        services.calendar = &calendar;
        services.random = &random;
        services.http = http;
        net = std::make_unique<app::NetManager>(app::makeNetSetup(services));
        services.netManager = net.get();
        app::Services::install(services);
        app::Services::setToastSink(&toasts);
    }

    // Runs the client until `done` holds; a refused connection answers within milliseconds.
    void pumpUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            if (curl) {
                curl->pump();
                curl->waitForActivity(std::chrono::milliseconds(20));
            }
            tasks.drain();
        }
        ASSERT_TRUE(done()) << "the client never answered";
    }

    // The last request sent to the scripted client, by its operation's path.
    [[nodiscard]] std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& sent : scripted.history())
            paths.push_back(sent.request.url.substr(sent.request.url.find("/M1/")));
        return paths;
    }
};

} // namespace economy_testing
