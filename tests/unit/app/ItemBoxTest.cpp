/*
 * Checks the draw of a prize from the item status tables. A draw takes two random fractions: the
 * first picks one of the four kinds, the second picks among that kind's candidates, which are the
 * entries not marked locked. Some tests fill the real catalogue through ItemManager::init from a
 * saved item list, so the list has to be stored before init runs. The others pass small tables of
 * their own, which keeps the expected prize independent of the catalogue.
 */
#include "src/app/ItemBox.h"

#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Random.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"

#include <map>

#include <gtest/gtest.h>

using app::ItemBox;
using app::ItemManager;
using app::LocalSaveData;

namespace {

struct ItemBoxTest : ::testing::Test {
    ItemManager items;

    void SetUp() override {
        LocalSaveData::installForTests(std::make_unique<engine::MemoryKeyValueStore>());
        // The status tables are static and outlive the ItemManager member, so an item one test
        // marks as owned would still count in the next without this reset.
        ItemManager::resetForTests();
    }
    void TearDown() override {
        ItemManager::resetForTests();
        LocalSaveData::resetForTests();
    }
    // Thirteen fields: the last five, at indexes 8 to 12, are the decorations, and -1 there means
    // nothing is worn.
    static std::vector<int> nothingWorn() { return {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1}; }
};

std::size_t candidateCount(const std::vector<int>* table) {
    return ItemBox::candidates(*table).size();
}

} // namespace

TEST_F(ItemBoxTest, TheCatalogueOffersEveryItemThatIsNotLocked) {
    // A fresh learner owns only the first sign-in camera, which is for sale anyway.
    ASSERT_TRUE(LocalSaveData::setItemStatus({{"decoBreast", 0}}));
    items.init(nothingWorn());
    const auto tables = ItemBox::statusTables();
    // Three of the 20 head items (11, 12 and 14) are locked, which leaves 17. The chest loses 5
    // and 16 in the same way and keeps 18.
    EXPECT_EQ(candidateCount(tables[0]), 17u);
    EXPECT_EQ(candidateCount(tables[1]), 20u);
    EXPECT_EQ(candidateCount(tables[2]), 18u);
    EXPECT_EQ(candidateCount(tables[3]), 10u);
    const auto head = ItemBox::candidates(*tables[0]);
    EXPECT_EQ(std::count(head.begin(), head.end(), 14), 0) << "the lesson 2 item is locked";
}

TEST_F(ItemBoxTest, ALockedLessonItemTakesPartOnceOwned) {
    ASSERT_TRUE(LocalSaveData::setItemStatus({{"decoHead", 14}}));
    items.init(nothingWorn());
    const auto head = ItemBox::candidates(*ItemBox::statusTables()[0]);
    // One more than the 17 of a fresh learner: owning item 14 lifts its status from -1 to 1, and a
    // candidate is whatever is not -1.
    EXPECT_EQ(head.size(), 18u);
    EXPECT_EQ(std::count(head.begin(), head.end(), 14), 1);
}

TEST_F(ItemBoxTest, TheKindThenTheCandidateByTruncatedFractions) {
    // The candidates here are items 0 and 2, so a position among the candidates differs from an
    // item number once a locked entry lies in between.
    const std::vector<int> kind0{0, -1, 2};
    const std::vector<int> kind1{1, 1};
    const std::vector<int> kind2{-1, -1, 0};
    const std::vector<int> kind3{2};
    const ItemBox::Tables tables{&kind0, &kind1, &kind2, &kind3};
    struct Case {
        double kindFraction;
        double itemFraction;
        ItemBox::Prize want;
    };
    // The kind is the fraction times 4, cut to a whole number: 0.2499 gives 0.9996 and so kind 0,
    // while 0.25 gives exactly 1. The item works alike on the candidate count: 0.5 times 2 is
    // position 1 of {0, 2}, which is item 2.
    const Case cases[] = {
        {0.0, 0.0, {0, 0}},  {0.2499, 0.5, {0, 2}}, {0.25, 0.4999, {1, 0}},
        {0.5, 0.99, {2, 2}}, {0.75, 0.0, {3, 0}},   {0.9999, 0.9999, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kindFraction << ", " << c.itemFraction);
        // The order matters: the draw consumes the kind's fraction before the item's.
        engine::ScriptedRandom random({c.kindFraction, c.itemFraction});
        EXPECT_EQ(ItemBox::draw(random, tables), c.want);
    }
}

TEST_F(ItemBoxTest, AKindWithoutCandidatesHoldsNothing) {
    const std::vector<int> locked{-1, -1};
    const std::vector<int> open{0};
    engine::ScriptedRandom random({0.0, 0.0});
    // Fraction 0.0 selects the first kind, whose items are both locked. The draw then yields no
    // prize and does not move on to a kind that has one.
    EXPECT_EQ(ItemBox::draw(random, {&locked, &open, &open, &open}), std::nullopt);
}

TEST_F(ItemBoxTest, PrizesNameTheirKindAndPicture) {
    EXPECT_EQ((ItemBox::Prize{2, 16}.type()), "decoBreast");
    EXPECT_EQ((ItemBox::Prize{3, 9}.picture()), "btn_deco/btn_back_9");
}

// 40,000 boxes on a catalogue of the test's own, with some items owned and some locked: every kind
// comes a quarter of the time, and within a kind every candidate alike, owned ones included.
TEST_F(ItemBoxTest, SeededDrawsShareOutEvenly) {
    const std::vector<int> head{0, 1, 2, -1, 0, 0, -1, 0};
    const std::vector<int> face(20, 0);
    const std::vector<int> breast{-1, 1, 0, 0, 0};
    const std::vector<int> back{0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    const ItemBox::Tables tables{&head, &face, &breast, &back};
    constexpr int BOXES = 40'000;
    // A fixed seed repeats the same draws on each run, so the tolerances below cannot fail by
    // chance from one run to the next.
    engine::SeededRandom random(20240611);
    std::array<int, ItemBox::KIND_COUNT> perKind{};
    std::map<std::pair<int, int>, int> perItem;
    for (int i = 0; i < BOXES; ++i) {
        const auto prize = ItemBox::draw(random, tables);
        ASSERT_TRUE(prize);
        ++perKind[static_cast<std::size_t>(prize->kind)];
        ++perItem[std::pair{prize->kind, prize->item}];
    }
    for (int kind = 0; kind < ItemBox::KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        const double share = static_cast<double>(perKind[static_cast<std::size_t>(kind)]) / BOXES;
        EXPECT_NEAR(share, 0.25, 0.01);
        const auto candidates = ItemBox::candidates(*tables[static_cast<std::size_t>(kind)]);
        // The expectation starts from the kind's actual count, not from 10,000, so a small
        // deviation between kinds is not charged to the items. With 20 face candidates it is about
        // 500 for each, with a margin of 100.
        const double expected = static_cast<double>(perKind[static_cast<std::size_t>(kind)]) /
                                static_cast<double>(candidates.size());
        for (int item : candidates) {
            SCOPED_TRACE(item);
            // Five standard deviations or so of the smallest kind's counts.
            const int count = perItem[std::pair{kind, item}];
            EXPECT_NEAR(count, expected, expected * 0.2);
        }
    }
    // Looked up with count, because operator[] would insert the missing key.
    EXPECT_EQ(perItem.count(std::pair{0, 3}), 0u) << "a locked item never comes";
    EXPECT_EQ(perItem.count(std::pair{2, 0}), 0u);
}
