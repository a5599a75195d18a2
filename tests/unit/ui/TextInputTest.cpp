#include "engine/ui/TextInput.h"

#include "engine/ui/Label.h"
#include "tests/unit/ui/UiFixture.h"

namespace engine::testing {
namespace {

// The name field: letters of the Japanese, Chinese, Latin and Hangul scripts, digits and "-._()".
const std::vector<CodePointRange> NAME_CHARACTERS{
    {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}, {U'a', U'z'},
    {U'A', U'Z'},     {U'0', U'9'},     {0x3131, 0xD7A3}, {U'-', U'.'},     {U'_', U'_'},     {U'(', U')'},
};

struct TextInputTest : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        styles->setLook(
            ControlKind::TextInput, "",
            {.text = StyledFormat{format(24, 0xAEA494)}, .prompt = StyledFormat{format(24, 0xD0D0D0)}});
        styles->setLook(ControlKind::TextInput, "style-name-normal-input",
                        {.text = StyledFormat{format(28, 0x000000)}, .multiline = true});
        input = &add<TextInput>(400.0f, 60.0f);
        input->setPosition(100, 200);
        input->setPrompt("이름");
        input->onChange = [this] {
            ++changes;
        };
    }

    [[nodiscard]] std::string shown() const { return input->textLabel().plainText(); }

    TextInput* input = nullptr;
    int changes = 0;
};

TEST_F(TextInputTest, TapFocusesWithTheCaretAtTheEndAndTypingReplacesThePrompt) {
    input->setText("김", Notify::No);
    EXPECT_FALSE(input->hasFocus());
    ASSERT_TRUE(driver->tap(*input));
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(input->caretIndex(), 1u);
    driver->type("민수");
    EXPECT_EQ(input->text(), "김민수");
    EXPECT_FALSE(input->promptLabel().isVisible());
    driver->key(Key::Backspace);
    EXPECT_EQ(input->text(), "김민");
    EXPECT_EQ(changes, 2);
    driver->tapAt({320, 700}); // elsewhere
    EXPECT_FALSE(input->hasFocus());

    auto& other = add<TextInput>(400.0f, 60.0f);
    int focusLost = 0;
    input->onFocusOut = [&] {
        ++focusLost;
    };
    input->focus();
    other.focus(); // moved by code, not by a tap
    EXPECT_EQ(focusLost, 1);
    driver->type("x");
    EXPECT_EQ(other.text(), "x");
    EXPECT_EQ(input->text(), "김민");
}

// Whoever takes the focus - another kind of node included - the field hears of it at once.
TEST_F(TextInputTest, FocusTakenByAnyNodeEndsTheEditing) {
    int focusLost = 0;
    input->onFocusOut = [&] {
        ++focusLost;
    };
    ASSERT_TRUE(driver->tap(*input));
    Node& caret = *input->findByName("caret");
    EXPECT_TRUE(caret.isVisible());
    driver->type("가");
    driver->app().setTextFocus(&screens->emplaceChild<Node>("editor"));
    EXPECT_EQ(focusLost, 1);
    EXPECT_FALSE(caret.isVisible());
    driver->advance(2.0); // nor does the caret blink back
    EXPECT_FALSE(caret.isVisible());
    // Its watch on touches elsewhere ended with the focus: a tap outside tells it nothing.
    driver->tapAt({320, 700});
    EXPECT_EQ(focusLost, 1);
}

TEST_F(TextInputTest, TheCaretBlinksOnTheClockAndTypingShowsItAgain) {
    input->focus();
    Node& caret = *input->findByName("caret");
    std::vector<bool> seen;
    driver->advance(0.25); // samples between the switches, at 0.25, 0.75, 1.25 and 1.75 s
    for (int i = 0; i < 4; ++i) {
        seen.push_back(caret.isVisible());
        driver->advance(0.5);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    driver->type("a"); // hidden a moment ago: typing brings it back for a full half second
    EXPECT_TRUE(caret.isVisible());
    driver->advance(0.45);
    EXPECT_TRUE(caret.isVisible());
    driver->advance(0.1);
    EXPECT_FALSE(caret.isVisible());
}

TEST_F(TextInputTest, SixteenLettersFitAndTheSeventeenthIsRefused) {
    input->setMaxChars(16);
    input->setAllowedRanges(NAME_CHARACTERS);
    input->focus();
    driver->type("abcdefghijklmnop");
    EXPECT_EQ(input->length(), 16u);
    driver->type("q");
    EXPECT_EQ(input->text(), "abcdefghijklmnop");
    EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, FilteredCharactersNeverEnter) {
    input->setAllowedRanges(NAME_CHARACTERS);
    input->focus();
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"홍 길동", "홍길동"}, Case{"a!b@c", "abc"}, Case{"(민)_-.", "(민)_-."},
                          Case{"ㄱ😀漢", "ㄱ漢"}, Case{"é", ""}}) {
        SCOPED_TRACE(c.typed);
        input->setText("", Notify::No);
        driver->type(c.typed);
        EXPECT_EQ(input->text(), c.kept);
    }
}

TEST_F(TextInputTest, MaskedEntryShowsDotsAndCompositionShowsInPlace) {
    input->focus();
    driver->type("ab");
    driver->app().handleInput(TextComposing{"한"});
    EXPECT_EQ(shown(), "ab한");
    EXPECT_EQ(input->text(), "ab"); // not committed yet
    driver->app().handleInput(TextTyped{"한"});
    EXPECT_EQ(input->text(), "ab한");
    EXPECT_EQ(input->composition(), "");

    input->setMasked(true);
    EXPECT_EQ(shown(), "\u2022\u2022\u2022");
}

TEST_F(TextInputTest, EnterEndsASingleLineAndBreaksAMultiLineField) {
    int entered = 0;
    input->onEnter = [&] {
        ++entered;
    };
    input->focus();
    driver->type("one");
    driver->key(Key::Enter);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(input->text(), "one");

    auto& area = add<TextInput>(400.0f, 200.0f, "style-name-normal-input");
    area.focus();
    driver->type("one");
    driver->key(Key::Enter);
    driver->type("two\nthree");
    EXPECT_EQ(area.text(), "one\ntwo\nthree");
    EXPECT_EQ(area.textLabel().lineCount(), 3);
}

TEST_F(TextInputTest, UpAndDownMoveTheCaretByLineKeepingItsColumn) {
    auto& area = add<TextInput>(400.0f, 200.0f, "style-name-normal-input");
    area.focus();
    driver->type("abcdef\nab\nabcdef");
    ASSERT_EQ(area.textLabel().lineCount(), 3);
    driver->key(Key::Left);
    driver->key(Key::Left); // after "abcd" on the third line
    EXPECT_EQ(area.caretIndex(), 14u);
    driver->key(Key::Up); // the short middle line: its end
    EXPECT_EQ(area.caretIndex(), 9u);
    driver->key(Key::Up); // the column is kept across the short line
    EXPECT_EQ(area.caretIndex(), 4u);
    driver->key(Key::Down);
    driver->key(Key::Down);
    EXPECT_EQ(area.caretIndex(), 14u);
    driver->key(Key::Down); // below the last line: the end
    EXPECT_EQ(area.caretIndex(), 16u);
    driver->key(Key::Up);
    driver->key(Key::Up);
    driver->key(Key::Up);
    driver->key(Key::Up); // above the first line: the start
    EXPECT_EQ(area.caretIndex(), 0u);

    input->focus(); // a single-line field ignores the keys
    driver->type("abc");
    driver->key(Key::Up);
    EXPECT_EQ(input->caretIndex(), 3u);
}

TEST_F(TextInputTest, ANewSizeMovesTheWrapAndTheTouchArea) {
    auto& area = add<TextInput>(200.0f, 60.0f, "style-name-normal-input");
    area.setPosition(0, 400);
    area.setText("가나다라 마바사아 자차카타 파하가나");
    const int narrow = area.textLabel().lineCount();
    area.setSize(600.0f, 300.0f);
    EXPECT_LT(area.textLabel().lineCount(), narrow) << "the text wraps at the new width";
    EXPECT_EQ(area.size(), (Vec2{600, 300}));
    EXPECT_FALSE(area.hasFocus());
    driver->tapAt({500, 650}); // inside the new box only
    EXPECT_TRUE(area.hasFocus());
}

} // namespace
} // namespace engine::testing
