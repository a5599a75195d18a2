// The upload body reader on its own: the app's exact form, the variants other clients send, and
// bodies that must be refused.
#include "server/Multipart.h"

#include "tests/server/TestPng.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(Multipart, ReadsTheAppsBodyWithoutFinalCrlf) {
    // The content holds a CRLF and two dashes followed by other text, so a reader that ends a part
    // at anything less than the full boundary would cut the file short. The explicit length of 8
    // covers the PNG signature.
    const std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + "\r\n--not-the-boundary\r\n";
    const std::string body =
        testing::multipartBody({{"uniq_id", "abc"}, {"avt_code", "1,2"}, {"Filename", "한글.png"}},
                               "한글.png", file, "abcdefghijklmnopqrstuvwxy1234567");
    // Checks the helper's output first: the body must end right at the closing dashes, or the test
    // would not cover the missing final CRLF.
    ASSERT_TRUE(body.ends_with("--abcdefghijklmnopqrstuvwxy1234567--"));
    auto parts = parseMultipart(body, "abcdefghijklmnopqrstuvwxy1234567");
    ASSERT_TRUE(parts) << parts.error().message;
    // Three fields, the file, then the Upload field that the helper appends. Fatal because the
    // parts are indexed below.
    ASSERT_EQ(parts->size(), 5u);
    EXPECT_EQ((*parts)[0].name, "uniq_id");
    EXPECT_EQ((*parts)[0].content, "abc");
    EXPECT_EQ((*parts)[2].content, "한글.png");
    EXPECT_EQ((*parts)[3].name, "Filedata");
    EXPECT_EQ((*parts)[3].fileName, "한글.png");
    EXPECT_EQ((*parts)[3].content, file + "\r\n") << "the file keeps one CRLF of the two the app writes";
    EXPECT_EQ((*parts)[4].name, "Upload");
    EXPECT_EQ((*parts)[4].content, "Submit Query");
}

TEST(Multipart, BoundaryComesFromTheMediaType) {
    struct Case {
        std::string contentType;
        std::optional<std::string> boundary;
    };
    // The media type matches in any letter case, and a quoted value keeps its space and semicolon.
    // The last case has 71 characters, one over the 70 that MIME allows for a boundary.
    const std::vector<Case> cases = {
        {"multipart/form-data; boundary=abc", "abc"},
        {"Multipart/Form-Data;boundary=\"a b;c\"", "a b;c"},
        {"multipart/form-data; charset=utf-8; boundary=xyz", "xyz"},
        {"multipart/form-data", std::nullopt},
        {"multipart/form-data; boundary=", std::nullopt},
        {"multipart/mixed; boundary=abc", std::nullopt},
        {"multipart/form-data; boundary=" + std::string(71, 'a'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType);
        // Compares optionals, so an empty string returned for a missing boundary would fail
        // against nullopt.
        EXPECT_EQ(multipartBoundary(c.contentType), c.boundary);
    }
}

TEST(Multipart, RefusesMalformedBodies) {
    // Well formed but without a closing boundary, so cases can reuse it and add their own ending.
    const std::string part = "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nv\r\n";
    std::string tooMany;
    // The inclusive bound builds one part more than the limit: a limit of 3 would give 4. The
    // parts are valid and the body is closed, leaving the count as the reason for refusal.
    for (std::size_t i = 0; i <= MAX_MULTIPART_PARTS; ++i)
        tooMany += part;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no opening boundary", "garbage" + part + "--b--"},
        {"no closing boundary", part},
        {"part cut short", "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nvalue"},
        {"no headers end", "--b\r\nContent-Disposition: form-data; name=\"x\""},
        {"no name", "--b\r\nContent-Disposition: form-data\r\n\r\nv\r\n--b--"},
        {"not form-data", "--b\r\nContent-Disposition: attachment; name=\"x\"\r\n\r\nv\r\n--b--"},
        {"no disposition", "--b\r\nContent-Type: text/plain\r\n\r\nv\r\n--b--"},
        {"junk after boundary", "--bXX\r\n"},
        {"too many parts", tooMany + "--b--"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parseMultipart(body, "b"));
    }
    // The same part is accepted once closed, which shows that the refusals above do not come from
    // the part itself.
    EXPECT_TRUE(parseMultipart(part + "--b--\r\n", "b")) << "a CRLF after the closing boundary is fine too";
}

} // namespace
} // namespace server
