// ServerFixture: each test gets its own server on a fresh store, once on SQLite and once on a
// throw-away PostgreSQL cluster (skipped with the reason when PostgreSQL cannot run here).
#pragma once

#include "tests/server/ServerProcess.h"
#include "tests/server/TestPng.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace server::testing {

enum class Backend { Sqlite, Postgres };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;

    // Starts (again) a server on this test's store, with any further arguments.
    void startServer(const std::vector<std::string>& extraArgs = {});
    [[nodiscard]] ServerProcess& process() { return *_server; }
    [[nodiscard]] const std::vector<std::string>& storeArgs() const { return _storeArgs; }

    // A form post; the test fails on a transport failure.
    httplib::Result post(const std::string& path, const httplib::Params& fields);
    // A form post expected to answer 200 with JSON.
    nlohmann::json postJson(const std::string& path, const httplib::Params& fields);
    // An upload in the app's exact multipart form.
    httplib::Result upload(const std::string& path, const Fields& fields, const std::string& fileName,
                           const std::string& picture);
    // Registers a learner through the upload path; returns the new server id.
    std::string registerLearner(const std::string& userId, const std::string& uname,
                                const std::string& picture = makePng(142, 142));

    std::unique_ptr<TempDir> _data;
    std::vector<std::string> _storeArgs;
    std::unique_ptr<ServerProcess> _server;
    std::unique_ptr<httplib::Client> _client;
};

constexpr const char* AVATAR = "0,1,2,3,1,2,0,0,-1,5,-1,-1,3";
Fields registrationFields(const std::string& userId, const std::string& uname);

} // namespace server::testing
