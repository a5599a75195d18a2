// Text and list costs the boards and text fields depend on:
// - appending a page of 15 rows to a list of 3,000 (board rows: a name and up to five lines of
//   post text), against a tenth of a 60 Hz frame;
// - laying out a Chinese paragraph (no spaces), and one move of a field's caret up or down
//   through it, at 500 and 1,000 characters: linear when doubling the text doubles the time.
#include "bench/Figures.h"
#include "engine/core/Clock.h"
#include "engine/input/InputEvent.h"
#include "engine/testing/UiDriver.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/List.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int RUNS = 7;
const char* SENTENCE = "我们在首尔站见面，然后一起坐地铁去了南山塔，在那里看了城市的夜景。";

std::string chinese(std::size_t characters) {
    std::string utf8;
    while (utf8.size() < characters * 3)
        utf8 += SENTENCE;
    return utf8.substr(0, characters * 3); // three bytes a character
}

std::vector<ListItem> boardRows(int count, int first) {
    std::vector<ListItem> items;
    for (int i = first; i < first + count; ++i)
        items.push_back({"학습자" + std::to_string(i) + ": 오늘 배운 문법으로 문장을 만들어 봤어요. " +
                             std::string(SENTENCE),
                         i});
    return items;
}

double milliseconds(const RealClock& clock, const std::function<void()>& work) {
    Seconds start = clock.now();
    work();
    return (clock.now() - start).count() * 1000.0;
}

} // namespace

int main() {
    auto booted = testing::UiDriver::boot([](Application&) { return std::make_unique<Node>("root"); });
    if (!booted) {
        std::fprintf(stderr, "text bench: %s\n", booted.error().message.c_str());
        return 1;
    }
    auto& driver = **booted;
    StyleRegistry styles([](std::string_view) -> std::optional<TextureRegion> { return std::nullopt; });
    UiContext ui{driver.app(), styles, nullptr};
    RealClock clock;

    // A page appended to 3,000 rows, the list built afresh for each run.
    bench::Paired append = bench::alternate(
        RUNS,
        [&] {
            auto& list = driver.app().root()->emplaceChild<List>(ui, 640.0f, 1100.0f);
            list.setItems(boardRows(3000, 0));
            list.scrollToIndex(2990);
            double ms = milliseconds(clock, [&] { list.appendItems(boardRows(15, 3000)); });
            list.removeFromParentLater();
            driver.stage().flushPendingRemovals();
            return ms;
        },
        [] { return 1000.0 / 60.0 / 10.0; });
    bench::printFigure("list: 15 rows appended to 3,000", append, "ms", "a tenth of a 60 Hz frame",
                       "below 1 x");

    auto layoutMs = [&](std::size_t characters) {
        std::string text = chinese(characters);
        TextFormat format;
        return milliseconds(clock, [&] {
            (void)TextLayout::build(parseRichText(text, format, Markup::Plain), format, 560.0f);
        });
    };
    bench::Paired layout = bench::alternate(
        RUNS, [&] { return layoutMs(1000); }, [&] { return layoutMs(500); });
    bench::printFigure("text: laying out 1,000 Chinese characters", layout, "ms", "500 characters",
                       "about 2 x (linear)");

    auto caretMs = [&](std::size_t characters) {
        auto& field = driver.app().root()->emplaceChild<TextInput>(ui, 600.0f, 400.0f);
        field.setLines(Lines::Multiple);
        field.setText(chinese(characters));
        field.focus();
        driver.key(Key::Up); // the caret starts at the end
        int moves = 0;
        double ms = milliseconds(clock, [&] {
            for (; moves < 200 && field.caretIndex() > 0; ++moves)
                driver.key(Key::Up);
            for (int i = 0; i < 200 && field.caretIndex() < field.length(); ++i, ++moves)
                driver.key(Key::Down);
        });
        field.removeFromParentLater();
        driver.stage().flushPendingRemovals();
        return ms / std::max(moves, 1);
    };
    bench::Paired caret = bench::alternate(
        RUNS, [&] { return caretMs(1000); }, [&] { return caretMs(500); });
    bench::printFigure("text input: one caret move up or down in 1,000 Chinese characters", caret, "ms",
                       "in 500 characters", "about 2 x (linear)");
    return 0;
}
