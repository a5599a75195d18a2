/*
 * Opens libraries by name and binds their functions to typed pointers, checking that a failure
 * names the missing library.
 */
#include "engine/platform/SharedLibrary.h"

#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SharedLibrary, FindsFunctionsAndNamesWhatIsMissing) {
    auto missing = SharedLibrary::open("libov-nothing.so.9");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error().message, ::testing::HasSubstr("libov-nothing.so.9"));

    auto c = SharedLibrary::open("libc.so.6");
    ASSERT_TRUE(c) << c.error().message;
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(c->bind(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(c->bind(length, "ov_no_such_function"));
    // A failed bind clears the pointer, so the earlier strlen address does not linger.
    EXPECT_EQ(length, nullptr);
}

} // namespace
} // namespace engine
