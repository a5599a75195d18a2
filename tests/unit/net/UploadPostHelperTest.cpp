// The upload body byte for byte against a golden file, and the rules of the boundary.
#include "tests/unit/net/NetTestSupport.h"

#include <fstream>
#include <iterator>
#include <set>

namespace app::testing {
namespace {

// Binary mode keeps each CRLF as it is on disk. A file that cannot be opened gives an empty
// string, so the caller has to check for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Numbers that make the boundary "abcdefghijklmnopqrstuvwxyabcdefg".
std::vector<double> alphabetNumbers() {
    // Each number sits in the middle of its letter's 1/25 step, away from rounding at the edges: i
    // = 0 gives 0.02 for 'a', i = 24 gives 0.98 for 'y', and i = 25 starts again at 'a'.
    std::vector<double> numbers;
    for (int i = 0; i < 32; ++i)
        numbers.push_back((i % 25 + 0.5) / 25.0);
    return numbers;
}

// The environment is built anew for every test and resets the helper, so a boundary kept by one
// test does not reach the next.
struct UploadPostHelperTest : ::testing::Test {
    ClientEnvironment env;
};

TEST_F(UploadPostHelperTest, BodyMatchesTheGoldenFileByteForByte) {
    // The scripted source must be installed before the first getBoundary(), because the boundary
    // is drawn once and then kept.
    engine::ScriptedRandom letters(alphabetNumbers());
    Services::install({&env.calendar, &letters});
    ASSERT_EQ(UploadPostHelper::getBoundary(), "abcdefghijklmnopqrstuvwxyabcdefg");

    // The file bytes hold a CRLF and a boundary-like run: they are copied, never interpreted.
    const std::string file =
        std::string("\x89PNG\r\n\x1a\n\x00\xff\r\n--", 14) + "abcdefghijklmnopqrstuvwxyabcdefg";
    // The explicit length of 14 above keeps the zero byte, at which a plain literal would have
    // ended.
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    const std::string body = UploadPostHelper::getPostData(
        "사진", bytes,
        {{"uniq_id", "ab12cd34"}, {"uname", "김민수"}, {"avt_code", "0,1,2,3,1,2,0,0,-1,5,-1,-1,3"}});

    const std::string golden = readFile("tests/unit/net/fixtures/upload_body.bin");
    ASSERT_FALSE(golden.empty()) << "fixture missing";
    EXPECT_EQ(body, golden);
    EXPECT_TRUE(body.ends_with("\r\n--abcdefghijklmnopqrstuvwxyabcdefg--")) << "no line break after the end";
    EXPECT_NE(body.find(file + "\r\n\r\n--abcdefghijklmnopqrstuvwxyabcdefg\r\n"), std::string::npos)
        << "two CRLFs follow the file bytes";
}

// The file name argument wins over a Filename field from the caller: the value "old" is replaced
// by "new", and the field stays ahead of "a" instead of being added a second time.
TEST_F(UploadPostHelperTest, AFilenameFieldAlreadyThereKeepsItsPlace) {
    const std::string body = UploadPostHelper::getPostData("new", {}, {{"Filename", "old"}, {"a", "1"}});
    const std::string& b = UploadPostHelper::getBoundary();
    EXPECT_TRUE(body.starts_with("--" + b +
                                 "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\nnew\r\n--" +
                                 b + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"))
        << body;
    EXPECT_EQ(body.find("old"), std::string::npos);
}

TEST_F(UploadPostHelperTest, BoundaryLettersRunFromAToY) {
    struct Case {
        double r;
        char want;
    };
    // The letter is the whole part of r * 25 counted from 'a': 0.5 gives 12.5, so 12 and 'm';
    // 0.9599 gives 23.99, so 'x'; 0.96 gives 24, so 'y'.
    const std::vector<Case> cases = {{0.0, 'a'},    {0.0399, 'a'}, {0.04, 'b'},        {0.5, 'm'},
                                     {0.9599, 'x'}, {0.96, 'y'},   {0.9999999999, 'y'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // A script of one number starts over after each draw, so all 32 letters come out the same.
        engine::ScriptedRandom random({c.r});
        EXPECT_EQ(UploadPostHelper::makeBoundary(random), std::string(32, c.want));
    }
}

TEST_F(UploadPostHelperTest, BoundaryIsMadeOnceAndNeverHoldsZ) {
    // The seed differs from run to run, but 200 boundaries hold 6400 letters, so missing one of
    // the 25 by chance is practically impossible.
    engine::SeededRandom random = engine::SeededRandom::fromEntropy();
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string boundary = UploadPostHelper::makeBoundary(random);
        ASSERT_EQ(boundary.size(), 32u);
        seen.insert(boundary.begin(), boundary.end());
    }
    // The set is sorted, so 25 distinct characters with 'a' first and 'y' last leave no room for
    // 'z' or anything outside that run.
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(*seen.begin(), 'a');
    EXPECT_EQ(*seen.rbegin(), 'y');

    // Taken as a copy, so the next line compares two separate texts and not one string with
    // itself.
    const std::string first = UploadPostHelper::getBoundary();
    EXPECT_EQ(UploadPostHelper::getBoundary(), first);
    const std::string body = UploadPostHelper::getPostData("f", {}, {});
    EXPECT_TRUE(body.starts_with("--" + first + "\r\n"));
    EXPECT_TRUE(body.ends_with("--" + first + "--"));
}

} // namespace
} // namespace app::testing
