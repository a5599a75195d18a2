// The executable's own command line: usage, refused arguments and portal accounts.
#include "tests/server/ServerProcess.h"

#include <fstream>

#include <gtest/gtest.h>

namespace server::testing {
namespace {

// Runs the server executable with different command lines and judges it by its exit status, its
// printed text and the files it leaves.
TEST(CommandLine, HelpPrintsUsage) {
    const auto result = runServerCommand({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("usage: ov-grammar-server"), std::string::npos);
    EXPECT_NE(result.out.find("--postgres"), std::string::npos);
}

TEST(CommandLine, BadArgumentsAreRefused) {
    // The cases in turn: no store given, a port above 65535, an address without a port, two stores
    // at once, an unknown option, and a missing account name.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "127.0.0.1:0"},
        {"--listen", "127.0.0.1:99999", "--data", "/tmp/x"},
        {"--listen", "nohost", "--data", "/tmp/x"},
        {"--data", "/tmp/x", "--postgres", "host=127.0.0.1"},
        {"--frobnicate"},
        {"add-portal-user"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(runServerCommand(args).status, 2);
    }
}

TEST(CommandLine, PortalPasswordIsStoredOnlyAsAHash) {
    TempDir data;
    // A lone newline is an empty password. The same name is added again below with status 0, so
    // the refusal must leave no account behind.
    const auto empty = runServerCommand({"add-portal-user", "kim", "--data", data.path().string()}, "\n");
    EXPECT_NE(empty.status, 0) << "an empty password is refused";
    const std::string password = "Secret-한글-12345";
    const auto added =
        runServerCommand({"add-portal-user", "kim", "--data", data.path().string()}, password + "\n");
    ASSERT_EQ(added.status, 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
        if (!entry.is_regular_file())
            continue;
        // Raw bytes of each file in the folder are searched, so the password would be found in a
        // journal or log as well as in the database.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
    }
}

} // namespace
} // namespace server::testing
