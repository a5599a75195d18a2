// ShuffleArray: the two shuffles of the application, both drawing from the installed random
// source so that tests can seed them. setArray draws any order, the given one included (word
// blocks); forObject leaves no element where it was (the game's questions).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {
class Random;
}

namespace app {

class ShuffleArray final {
public:
    ShuffleArray() = delete;

    // A new list: n times, the element at floor(r x elements left) is taken out and appended.
    template <typename T>
    [[nodiscard]] static std::vector<T> setArray(std::vector<T> list) {
        std::vector<T> shuffled;
        shuffled.reserve(list.size());
        while (!list.empty()) {
            const auto at = static_cast<std::ptrdiff_t>(pick(list.size()));
            shuffled.push_back(std::move(list[static_cast<std::size_t>(at)]));
            list.erase(list.begin() + at);
        }
        return shuffled;
    }

    // In place: for each i, j = floor(r x i) and elements i and j change places. For two or more
    // elements the result is one single cycle.
    template <typename T>
    static void forObject(std::vector<T>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::size_t j = pick(i);
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }

    // Services::install hands in the process's random source.
    static void setRandom(engine::Random* random);
    static void resetForTests() { setRandom(nullptr); }

private:
    // floor(r x count) for one draw r in [0, 1), kept below count; 0 when count is 0.
    static std::size_t pick(std::size_t count);

    static engine::Random* _random;
};

} // namespace app
