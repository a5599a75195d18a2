// The grammar page on its own, on pictures of known sizes: the explanation card's layout rules,
// the comparison card drawn on demand, and the recording each example bar plays.
#include "src/view/study/GrammarPage.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "tests/ui/AppFixture.h"

namespace app::testing {
namespace {

// Each test builds an entry, hands it to show() and then reads the page back by node names. The
// stage owns the page, so the pointer here only borrows it and stays null until show() has run.
struct GrammarPageTest : AppFixture {
    GrammarPage* page = nullptr;

    void SetUp() override {
        AppFixture::SetUp();
        const auto image = install.path / "image";
        writePicture(image, "bookMarkList", 626, 105, 0xFFFFFF);
        writePicture(image, "grammarTitleBar", 178, 55, 0x00BCD4);
        writePicture(image, "grm_bar0", 559, 59, 0xF0F0F0);
        // One pixel wider and higher than grm_bar0, so a measured size tells which picture a bar
        // uses: 59 high in the explanation card, 560 wide in the comparison card.
        writePicture(image, "grm_bar1", 560, 60, 0xFFF6EC);
        writePicture(image, "grm_right", 48, 48, 0x00BCD4);
        writePicture(image, "grm_wrong", 48, 48, 0xFF8800);
        writePicture(image, "grm_similar0", 616, 25, 0xF6D2B3);
        writePicture(image, "grm_similar1", 616, 35, 0xFFF6EC);
        writePicture(image, "grm_similar2", 616, 30, 0xF6D2B3);
        writePicture(image, "similarTitleBar", 200, 54, 0xFF8800);
        writePicture(image, "close_call", 150, 112, 0x884422);
    }

    void show(GrammarEntry entry, int pageIndex = 0) {
        // Boots only when no driver exists yet, so files a test writes or removes before its first
        // show() are already changed when the app starts.
        if (!driver)
            boot();
        auto made = std::make_unique<GrammarPage>(*Services::ui(), std::move(entry), pageIndex,
                                                  static_cast<float>(AppSettings::width),
                                                  static_cast<float>(AppSettings::height));
        // The raw pointer has to be taken before the move, because the unique_ptr is null
        // afterwards.
        page = made.get();
        ui().stage().addChild(std::move(made));
        ui().advance(0.1);
    }

    // Searches below the page only and gives null for a name that is not there, which the tests
    // use to prove that something was not drawn.
    [[nodiscard]] engine::Node* node(const std::string& name) const { return page->findByName(name); }
    // The rectangle is in the coordinates of the node's own parent, so two boxes compare directly
    // only when their parents share an origin. A missing node records a failure and yields an
    // empty rectangle, so the test runs on.
    [[nodiscard]] engine::Rect box(const std::string& name) const {
        auto* found = node(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->bounds(found->parent()) : engine::Rect{};
    }
    // A node that is missing or is no Label gives a marker with its name in it, so a failed
    // comparison shows which lookup went wrong.
    [[nodiscard]] std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Label*>(node(name));
        return label ? label->plainText() : std::string("<none: ") + name + ">";
    }
    // Gives the clips in the order of the audio record, relative to the sound folder and without
    // extension, which is the form clipName() returns.
    [[nodiscard]] std::vector<std::string> played() const {
        std::vector<std::string> clips;
        for (const auto& file : audio->playedFiles())
            clips.push_back(file.lexically_relative(install.path / "sound").replace_extension().string());
        return clips;
    }
};

// In ex each item starts with a number sign, and in notes each note starts with a dollar sign. The
// opening and closing tags in the description do not match, yet the tests expect its plain text to
// hold neither.
GrammarEntry grammarEntry(std::string ex, std::string notes = {}) {
    GrammarEntry e;
    e.ch = 3;
    e.title = "-(으)ㄴ/는 것 같다";
    e.desc = "<b>추측</f>할 때 써요.";
    e.ex = std::move(ex);
    e.ex_end = std::move(notes);
    return e;
}

TEST_F(GrammarPageTest, ExamplesAreNumberedAcrossBothCardsAndPlayTheirRecordings) {
    // Lesson, chapter and page index count from 0, while the folders count from 1: lesson 0,
    // chapter 2 and page index 1 give ls1/ch3/2.
    CacheData::currentLesson = 0;
    CacheData::currentChapter = 2;
    GrammarEntry e = grammarEntry("#하나#둘#셋");
    e.sub_desc = "비교";
    e.sub_ex = "#넷#다섯";
    show(e, 1);
    ASSERT_EQ(page->exampleBars().size(), 3u);
    page->drawMore();
    // The comparison bars join the same list, so its two items become bars 3 and 4 after the three
    // of the first card.
    ASSERT_EQ(page->exampleBars().size(), 5u);
    ui().advance(0.4);

    ASSERT_TRUE(ui().tap(*page->exampleBars()[0]));
    // The last bar lies in the lower card, so the page jumps to its end, with no scroll time,
    // before the tap.
    page->scrollTo(0, page->maxScrollPosition().y, engine::Seconds{0});
    ui().advance(0.1);
    ASSERT_TRUE(ui().tap(*page->exampleBars()[4]));
    EXPECT_EQ(played(), (std::vector<std::string>{"grm/ls1/ch3/2/ex0", "grm/ls1/ch3/2/ex4"}));
    // The first three arguments are raised by one, but the example number is used as it is: 4, 7,
    // 0, 11 becomes ls5, ch8, 1, ex11.
    EXPECT_EQ(GrammarPage::clipName(4, 7, 0, 11), "grm/ls5/ch8/1/ex11");
}

// An X or O directly after the number sign is a mark for that item alone. It becomes a picture and
// is cut from the text, and the third item shows that a mark does not carry over to the next.
TEST_F(GrammarPageTest, AMarkBelongsToItsOwnItemAndLeavesItsLetterOut) {
    show(grammarEntry("#X이 립스틱이 제일 예쁘는 것 같아요.#O이 립스틱이 제일 예쁜 것 같아요.#보통 문장"));
    auto* wrong = dynamic_cast<engine::Image*>(node("exampleMark0"));
    ASSERT_NE(wrong, nullptr);
    // An Image node could exist without a picture, so the texture is checked as well.
    EXPECT_NE(wrong->region().texture, nullptr);
    EXPECT_EQ(text("exampleText0"), "이 립스틱이 제일 예쁘는 것 같아요.");
    ASSERT_NE(node("exampleMark1"), nullptr) << "the second item has its own O";
    EXPECT_EQ(node("exampleMark2"), nullptr) << "an item without a letter has no mark";
    EXPECT_EQ(text("exampleText2"), "보통 문장");

    // The mark stands 500 right of its bar's corner, on the bar.
    const engine::Rect bar = box("exampleBar0");
    const engine::Rect mark = box("exampleMark0");
    EXPECT_FLOAT_EQ(mark.x, bar.x + GrammarPage::MARK_X);
    EXPECT_GE(mark.y, bar.y);
    EXPECT_LE(mark.bottom(), bar.bottom());
    // Only a marked item wraps short of the mark.
    auto* marked = dynamic_cast<engine::Label*>(node("exampleText0"));
    auto* plain = dynamic_cast<engine::Label*>(node("exampleText2"));
    ASSERT_TRUE(marked && plain);
    // The inner text label is measured in its owner's coordinates. Its width is the wrap width
    // even for a sentence shorter than that.
    EXPECT_FLOAT_EQ(marked->textLabel().bounds(marked).width, GrammarPage::MARKED_EXAMPLE_WRAP);
    EXPECT_FLOAT_EQ(plain->textLabel().bounds(plain).width, GrammarPage::EXAMPLE_WRAP);
}

TEST_F(GrammarPageTest, NotesHangUnderTheirBarsAndMissingNotesLeaveTheShortGap) {
    // Notes pair with examples by position. Only the first has text here, so bars 1 and 2 must
    // stand without a note.
    show(grammarEntry("#하나#둘#셋", "$첫째 노트$$"));
    ASSERT_NE(node("exampleNote0"), nullptr);
    EXPECT_EQ(node("exampleNote1"), nullptr) << "an empty note draws nothing";
    EXPECT_EQ(node("exampleNote2"), nullptr) << "a missing note draws nothing";
    EXPECT_FLOAT_EQ(node("exampleNote0")->alpha(), GrammarPage::NOTE_ALPHA);

    const engine::Rect bar0 = box("exampleBar0");
    const engine::Rect note0 = box("exampleNote0");
    // The note starts 5 above the bar's lower edge, and the next bar follows 20 below the note.
    // Without a note the gap between bars is 15: a bar ending at 100 puts the next one at 115.
    EXPECT_FLOAT_EQ(note0.y, bar0.bottom() - 5);
    EXPECT_FLOAT_EQ(note0.x, bar0.x + 25);
    const engine::Rect bar1 = box("exampleBar1");
    EXPECT_FLOAT_EQ(bar1.y, note0.bottom() + 20);
    EXPECT_FLOAT_EQ(box("exampleBar2").y, bar1.bottom() + 15);
}

TEST_F(GrammarPageTest, BarsGrowWithTheirText) {
    // The second item has three lines of text and a closing line break, which counts as a fourth,
    // empty line.
    show(grammarEntry("#한 줄#첫 줄\n둘째 줄\n셋째 줄\n"));
    const engine::Rect shortBar = box("exampleBar0");
    EXPECT_FLOAT_EQ(shortBar.height, 59.0f) << "a one-line text fits the bar's own height";
    auto* tall = dynamic_cast<engine::Label*>(node("exampleText1"));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->lineCount(), 4) << "a line break at the end of an item is shown too";
    EXPECT_FLOAT_EQ(box("exampleBar1").height, tall->textHeight() + 20);
    // Looked up from the second bar and not from the page, so the picture found is the one inside
    // that bar. It has to stretch with the bar and not keep its own 59.
    auto* picture = node("exampleBar1")->findByName("barPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->bounds(picture->parent()).height, tall->textHeight() + 20);
}

TEST_F(GrammarPageTest, TheCardEndsUnderItsLastExampleAndTheReferenceSitsBelowIt) {
    GrammarEntry e = grammarEntry("#하나");
    e.ref = "# 되어요 → 돼요";
    e.acc = "close_call";
    show(e);
    const engine::Rect description = box("grammarDescription");
    const engine::Rect picture = box("picture_close_call");
    EXPECT_FLOAT_EQ(picture.width, 300.0f) << "the picture is drawn at twice its size";
    // With a description ending at 100, the picture of 112 doubled to 224 runs from 110 to 334,
    // and the first bar starts at 354.
    EXPECT_FLOAT_EQ(picture.y, description.bottom() + 20 - 10);
    // y grows by the picture's height + 10 from 10 below its top.
    EXPECT_FLOAT_EQ(box("exampleBar0").y, picture.bottom() + 20);
    auto* background = node("cardBackground");
    ASSERT_NE(background, nullptr);
    // Below the last bar come the usual 15 of a bar without a note and then 24 more of background.
    EXPECT_FLOAT_EQ(background->bounds(background->parent()).height, box("exampleBar0").bottom() + 15 + 24);
    EXPECT_EQ(text("grammarReference"), "# 되어요 → 돼요") << "the reference line is shown as written";
    auto* card = node("grammarCard");
    const engine::Rect reference = box("grammarReference");
    // The card is measured in its parent's coordinates because the reference stands outside it, 8
    // below its lower edge.
    EXPECT_FLOAT_EQ(reference.y, card->bounds(card->parent()).bottom() + 8);
}

TEST_F(GrammarPageTest, WithoutAComparisonDrawMoreDoesNothingEveryTime) {
    show(grammarEntry("#하나"));
    // The second round shows that a refused call leaves nothing behind that would let a later one
    // draw.
    for (int i = 0; i < 2; ++i) {
        page->drawMore();
        EXPECT_FALSE(page->isDrawSubContent());
        EXPECT_EQ(node("comparisonCard"), nullptr);
    }
}

TEST_F(GrammarPageTest, TheComparisonCardGrowsByStripsAndFadesIn) {
    GrammarEntry e = grammarEntry("#하나");
    // The first card has one example, so the four items here become bars 1 to 4 and bar 4 ends the
    // comparison.
    e.sub_desc = "<b>비교</f> 설명";
    e.sub_ex = "#가#나#다#라";
    e.sub_ex_end = "$노트";
    e.sub_ref = "# 참고";
    show(e);
    page->drawMore();
    ASSERT_TRUE(page->isDrawSubContent());
    auto* card = node("comparisonCard");
    ASSERT_NE(card, nullptr);
    // No time has passed since drawMore(), so the fade is still at its start.
    EXPECT_FLOAT_EQ(card->alpha(), 0.0f);
    ui().advance(0.35);
    EXPECT_FLOAT_EQ(card->alpha(), 1.0f);
    EXPECT_EQ(text("comparisonHeading"), GrammarPage::SIMILAR_TITLE);

    // Strips at 25 + 35k behind the content, the bottom piece after the last.
    std::vector<float> strips;
    // The background also holds other pieces, so only the strips are picked out, in child order.
    for (const auto& child : node("comparisonBackground")->children())
        if (child->name() == "comparisonStrip")
            strips.push_back(child->y());
    ASSERT_FALSE(strips.empty());
    for (std::size_t k = 0; k < strips.size(); ++k)
        EXPECT_FLOAT_EQ(strips[k], 25.0f + 35.0f * static_cast<float>(k));
    const float contentEnd = box("exampleBar4").bottom() + 10;
    // The cast drops the fraction: content ending at 300 gives 275 / 35 = 7.86, so 7 strips, at 25
    // up to 235. The bottom piece then starts at 270, less than one strip above the content's end.
    EXPECT_EQ(strips.size(), static_cast<std::size_t>((contentEnd - 25.0f) / 35.0f));
    const engine::Rect bottom = box("comparisonBottom");
    EXPECT_FLOAT_EQ(bottom.y, 25.0f + 35.0f * static_cast<float>(strips.size()));
    EXPECT_FLOAT_EQ(box("comparisonReference").y, bottom.bottom());
    // The comparison bars are the card's own pictures.
    EXPECT_FLOAT_EQ(box("exampleBar1").width, 560.0f);
    // The panel scrolls 60 beyond the card.
    EXPECT_FLOAT_EQ(page->contentSize().y,
                    card->y() + std::max(bottom.bottom(), box("comparisonReference").bottom()) + 60);
}

TEST_F(GrammarPageTest, AComparisonShorterThanItsTopPictureHasNoStrips) {
    // Replaces the 25 high top picture from SetUp before the page is built. A comparison with a
    // description and no examples is enough to get a card.
    writePicture(install.path / "image", "grm_similar0", 616, 400, 0xF6D2B3);
    GrammarEntry e = grammarEntry("#하나");
    e.sub_desc = "짧아요";
    show(e);
    page->drawMore();
    for (const auto& child : node("comparisonBackground")->children())
        EXPECT_NE(child->name(), "comparisonStrip");
    // With no strips the bottom piece stays at the fixed offset of 25, whatever the height of the
    // top picture, here 400.
    EXPECT_FLOAT_EQ(box("comparisonBottom").y, 25.0f);
}

TEST_F(GrammarPageTest, APageWithoutExamplesShowsItsDescriptionAndReference) {
    // Without a number sign the text holds no item, so no bar is made from it.
    GrammarEntry e = grammarEntry("설명만 있어요");
    e.ref = "# 참고";
    show(e);
    EXPECT_TRUE(page->exampleBars().empty());
    EXPECT_EQ(text("grammarDescription"), "추측할 때 써요.");
    EXPECT_EQ(text("grammarReference"), "# 참고");
}

TEST_F(GrammarPageTest, MissingPicturesLeaveTheTextsInPlace) {
    // Removed before show() boots the app, so the page meets a folder without its background, bar,
    // mark and title pictures.
    for (const char* name : {"bookMarkList", "grm_bar0", "grm_wrong", "grammarTitleBar"})
        std::filesystem::remove(install.path / "image" / (std::string(name) + ".png"));
    GrammarEntry e = grammarEntry("#X틀린 문장#맞는 문장");
    e.acc = "not_in_the_folder";
    show(e);
    EXPECT_EQ(text("grammarDescription"), "추측할 때 써요.");
    // The mark letter is cut from the text even when the mark's picture is gone.
    EXPECT_EQ(text("exampleText0"), "틀린 문장");
    EXPECT_EQ(node("picture_not_in_the_folder"), nullptr);
    EXPECT_GT(box("exampleBar1").y, box("exampleBar0").bottom()) << "bars still stack";
    // A bar without its picture must still take taps and play a clip.
    ASSERT_TRUE(ui().tap(*page->exampleBars()[1]));
    EXPECT_EQ(played().size(), 1u);
}

} // namespace
} // namespace app::testing
