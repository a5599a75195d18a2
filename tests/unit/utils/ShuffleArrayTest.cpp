// The two shuffles: setArray reaches every order with equal chance, the given one included;
// forObject always makes one single cycle, so no element keeps its place.
#include "src/utils/ShuffleArray.h"

#include "engine/platform/Random.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

namespace app {
namespace {

struct ShuffleArrayTest : ::testing::Test {
    void TearDown() override { ShuffleArray::resetForTests(); }

    void use(engine::Random& random) { ShuffleArray::setRandom(&random); }
};

std::vector<int> iota(int n) {
    std::vector<int> list(static_cast<std::size_t>(n));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

// The length of the cycle through element 0 of the permutation `list` (list[i] came from i).
std::size_t cycleThroughFirst(const std::vector<int>& list) {
    std::size_t length = 1;
    for (int at = list[0]; at != 0; at = list[static_cast<std::size_t>(at)])
        ++length;
    return length;
}

TEST_F(ShuffleArrayTest, SetArrayTakesTheDrawnElementOutEachStep) {
    struct Case {
        std::vector<double> draws;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // floor(0.9 x 3) = 2 takes "c", floor(0 x 2) = 0 takes "a", then "b".
        {{0.9, 0.0, 0.0}, {"c", "a", "b"}},
        // Always the first element left: the authored order itself.
        {{0.0}, {"a", "b", "c"}},
        // Just below 1 is still the last element, never one past it.
        {{0.999999999999}, {"c", "b", "a"}},
    };
    for (const auto& c : cases) {
        engine::ScriptedRandom random(c.draws);
        use(random);
        EXPECT_EQ(ShuffleArray::setArray(std::vector<std::string>{"a", "b", "c"}), c.want);
    }
}

TEST_F(ShuffleArrayTest, SetArrayReachesEveryOrderEquallyOften) {
    engine::SeededRandom random(20240611);
    use(random);
    std::map<std::vector<int>, int> seen;
    constexpr int RUNS = 24000;
    for (int run = 0; run < RUNS; ++run)
        ++seen[ShuffleArray::setArray(iota(4))];
    ASSERT_EQ(seen.size(), 24u) << "every order of four, the given one included";
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, RUNS / 24, RUNS / 24 / 5);
}

TEST_F(ShuffleArrayTest, ForObjectFollowsItsDraws) {
    // i = 0: j = 0; i = 1: j = 0 (swap); i = 2: j = floor(0.6 x 2) = 1 (swap).
    engine::ScriptedRandom random({0.3, 0.3, 0.6});
    use(random);
    std::vector<std::string> list{"a", "b", "c"};
    ShuffleArray::forObject(list);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ShuffleArrayTest, ForObjectMakesOneCycleAndReachesEveryCycle) {
    engine::SeededRandom random(7);
    use(random);
    for (int n = 0; n <= 7; ++n) {
        SCOPED_TRACE(n);
        std::map<std::vector<int>, int> seen;
        for (int run = 0; run < 600; ++run) {
            auto list = iota(n);
            ShuffleArray::forObject(list);
            auto sorted = list;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, iota(n));
            if (n >= 2) {
                for (int i = 0; i < n; ++i)
                    ASSERT_NE(list[static_cast<std::size_t>(i)], i) << "an element kept its place";
                ASSERT_EQ(cycleThroughFirst(list), static_cast<std::size_t>(n));
            }
            ++seen[list];
        }
        // (n - 1)! single cycles exist; with four elements all six turn up.
        if (n == 4) {
            EXPECT_EQ(seen.size(), 6u);
        }
        if (n <= 1) {
            EXPECT_EQ(seen.size(), 1u) << "nothing to move";
        }
    }
}

} // namespace
} // namespace app
