/*
 * Gives each server test a running server with an empty store, and the helpers to talk to it. A
 * global environment starts one PostgreSQL cluster before the first test; SetUp then takes a new
 * database from it or makes a temporary folder, records the choice in _storeArgs and calls
 * startServer. The request helpers build on each other: postJson uses post, and registerLearner
 * uses upload. They report problems as non-fatal failures, so callers still have to check results
 * before using them.
 */
#include "tests/server/ServerFixture.h"

#include "tests/server/PostgresCluster.h"

namespace server::testing {
namespace {

// One cluster for the whole test program; each test gets its own database in it.
class PostgresEnvironment final : public ::testing::Environment {
public:
    // A failed start leaves _cluster null and the reason in _why, which SetUp of the fixture shows
    // when it skips.
    void SetUp() override { _cluster = PostgresCluster::start(&_why); }
    void TearDown() override { _cluster.reset(); }
    PostgresCluster* cluster() const { return _cluster.get(); }
    const std::string& why() const { return _why; }

private:
    std::unique_ptr<PostgresCluster> _cluster;
    std::string _why;
};

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// owns the object and deletes it, so this pointer must not be deleted.
PostgresEnvironment* const postgresEnvironment =
    static_cast<PostgresEnvironment*>(::testing::AddGlobalTestEnvironment(new PostgresEnvironment));

} // namespace

// Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

Fields registrationFields(const std::string& userId, const std::string& uname) {
    return {{"user_id", userId},      {"uname", uname},     {"ulang", "ko"},
            {"unation", "162"},       {"avt_code", AVATAR}, {"device_id", "debug-mode1766491200000"},
            {"login_mode", "google"}, {"Filename", userId}};
}

void ServerFixture::SetUp() {
    if (GetParam() == Backend::Postgres) {
        PostgresCluster* cluster = postgresEnvironment->cluster();
        if (!cluster)
            GTEST_SKIP() << "PostgreSQL unavailable: " << postgresEnvironment->why();
        std::string why;
        const std::string conninfo = cluster->createDatabase(&why);
        ASSERT_FALSE(conninfo.empty()) << why;
        // Kept for the whole test, so that a later startServer opens the same store again.
        _storeArgs = {"--postgres", conninfo};
    } else {
        _data = std::make_unique<TempDir>();
        ASSERT_FALSE(_data->path().empty());
        _storeArgs = {"--data", _data->path().string()};
    }
    startServer();
}

void ServerFixture::startServer(const std::vector<std::string>& extraArgs) {
    // The old client and server go first, so two servers never run on one store.
    _client.reset();
    _server.reset();
    std::string why;
    std::vector<std::string> args = _storeArgs;
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    _server = ServerProcess::start(args, &why);
    ASSERT_NE(_server, nullptr) << why;
    _client = _server->client();
}

httplib::Result ServerFixture::post(const std::string& path, const httplib::Params& fields) {
    auto result = _client->Post(path.c_str(), fields);
    EXPECT_TRUE(result) << path << ": transport failure " << httplib::to_string(result.error());
    return result;
}

nlohmann::json ServerFixture::postJson(const std::string& path, const httplib::Params& fields) {
    auto result = post(path, fields);
    // Null instead of a crash on a missing reply; post has already recorded the failure.
    if (!result)
        return nullptr;
    EXPECT_EQ(result->status, 200) << path << ": " << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // A body that is not JSON gives a discarded value, not an exception.
    return nlohmann::json::parse(result->body, nullptr, false);
}

httplib::Result ServerFixture::upload(const std::string& path, const Fields& fields,
                                      const std::string& fileName, const std::string& picture) {
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    httplib::Headers headers{{"Cache-Control", "no-cache"}};
    auto result = _client->Post(path.c_str(), headers, multipartBody(fields, fileName, picture, boundary),
                                "multipart/form-data; boundary=" + boundary);
    EXPECT_TRUE(result) << path << ": transport failure " << httplib::to_string(result.error());
    return result;
}

std::string ServerFixture::registerLearner(const std::string& userId, const std::string& uname,
                                           const std::string& picture) {
    auto result = upload("/M1/registerUser", registrationFields(userId, uname), userId, picture);
    if (!result || result->status != 200) {
        ADD_FAILURE() << "registerUser failed: " << (result ? result->body : "no reply");
        return {};
    }
    const auto reply = nlohmann::json::parse(result->body, nullptr, false);
    // An empty string tells the caller that the reply held no id.
    return reply.is_object() && reply.contains("uniq_id") ? reply["uniq_id"].get<std::string>()
                                                          : std::string{};
}

} // namespace server::testing
