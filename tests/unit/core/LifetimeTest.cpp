/*
 * Checks that callbacks and weak handles tied to a Lifetime go dead when it is destroyed or reset,
 * and that a copy lives independently.
 */
#include "engine/core/Lifetime.h"

#include <optional>

#include <gtest/gtest.h>

using engine::Lifetime;

TEST(Lifetime, GuardedCallbackRunsOnlyWhileOwnerLives) {
    int calls = 0;
    std::function<void(int)> callback;
    {
        Lifetime owner;
        callback = owner.guard([&calls](int n) { calls += n; });
        callback(2);
    }
    // The owner has left its scope, so this call is dropped and the sum stays 2 instead of 7.
    callback(5);
    EXPECT_EQ(calls, 2);
}

TEST(Lifetime, CopyGetsItsOwnTokenAndResetEndsOldGuards) {
    std::optional<Lifetime> original(std::in_place);
    Lifetime copy = *original;
    auto weakOfCopy = copy.weak();
    original.reset();
    EXPECT_TRUE(weakOfCopy.isAlive());

    auto before = copy.weak();
    copy.reset();
    EXPECT_FALSE(before.isAlive());
    EXPECT_TRUE(copy.weak().isAlive());
}
