// The atlas packer: every rectangle placed once, inside its page, apart from the others by the
// padding, on as few and as tight pages as the pieces allow.
#include "art/generator/Packer.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The padding applies between pieces and along the page edges, so the longest side that fits is
// 2048 - 2 x 2 = 2044.
constexpr int MAX = 2048, PADDING = 2;

// A rectangle as it lies on its page, with its sides already swapped if it was rotated.
struct Placed {
    int page, x, y, across, down;
};

// Placement i belongs to input i, so the result must hold a placement for each input. A rotated 84
// x 56 piece becomes 56 across and 84 down.
std::vector<Placed> placedBoxes(const std::vector<art::PackInput>& in, const art::PackResult& out) {
    std::vector<Placed> boxes;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto& p = out.placements[i];
        boxes.push_back({p.page, p.x, p.y, p.rotated ? in[i].h : in[i].w, p.rotated ? in[i].w : in[i].h});
    }
    return boxes;
}

void expectValidPacking(const std::vector<art::PackInput>& in, const art::PackResult& out) {
    auto boxes = placedBoxes(in, out);
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const Placed& p = boxes[a];
        // The cast turns a negative page number into a huge one, so a piece that was never placed
        // fails here before it is used as an index.
        ASSERT_LT(static_cast<std::size_t>(p.page), out.pages.size());
        const auto& page = out.pages[static_cast<std::size_t>(p.page)];
        EXPECT_LE(page.w, MAX);
        EXPECT_LE(page.h, MAX);
        EXPECT_GE(p.x, PADDING);
        EXPECT_GE(p.y, PADDING);
        EXPECT_LE(p.x + p.across + PADDING, page.w) << "rectangle " << a;
        EXPECT_LE(p.y + p.down + PADDING, page.h) << "rectangle " << a;
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const Placed& q = boxes[b];
            if (p.page != q.page) {
                continue;
            }
            // The gap has to be at least the padding on one axis: a piece at x 2 that is 84 across
            // lets its neighbour start at x 88 or later.
            bool apart = p.x + p.across + PADDING <= q.x || q.x + q.across + PADDING <= p.x ||
                         p.y + p.down + PADDING <= q.y || q.y + q.down + PADDING <= p.y;
            EXPECT_TRUE(apart) << "rectangles " << a << " and " << b << " are closer than the padding";
        }
    }
}

TEST(Packer, RandomSetsArePlacedOnceInsideTheirPagesAndApart) {
    // The fixed seed repeats the generator's sequence on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<art::PackInput> in;
        int count = 40 + round * 40;
        std::uniform_int_distribution<int> small(8, 200), large(200, 1300);
        for (int i = 0; i < count; ++i) {
            // Every ninth piece, from the first on, is large. No side exceeds 1300, so each piece
            // fits a page and ok must stay true.
            bool big = i % 9 == 0;
            in.push_back({big ? large(random) : small(random), big ? large(random) : small(random)});
        }
        bool ok = false;
        art::PackResult out = art::pack(in, MAX, PADDING, ok);
        EXPECT_TRUE(ok);
        ASSERT_EQ(out.placements.size(), in.size());
        expectValidPacking(in, out);
    }
}

TEST(Packer, ManyEqualPiecesFillOneTightPage) {
    // 195 flags of 84 x 56: about a million pixels, so one page near 1024 square, not 2048.
    std::vector<art::PackInput> in(195, {84, 56});
    bool ok = false;
    art::PackResult out = art::pack(in, MAX, PADDING, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(out.pages.size(), 1u);
    expectValidPacking(in, out);
    // The pieces cover 917,280 pixels: a 1024 x 1024 page would be about 87% full and pass, a 2048
    // x 2048 page about 22% and fail.
    double used = 195.0 * 84 * 56;
    EXPECT_GT(used / (out.pages[0].w * out.pages[0].h), 0.75);
}

TEST(Packer, PiecesThatCannotShareAPageGoOnSeveralPages) {
    // Two pieces need at least 1270 + 1270 plus padding on one axis, more than 2048 even when
    // rotated, so each takes its own page.
    std::vector<art::PackInput> in(5, {1280, 1270});
    bool ok = false;
    art::PackResult out = art::pack(in, MAX, PADDING, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.pages.size(), 5u);
    expectValidPacking(in, out);
}

// Pictures a figure draws in order: every page holds a run of consecutive pieces, each run as long
// as one page takes, so drawing them in order changes pages as few times as it can.
TEST(Packer, InOrderPagesHoldRunsAsLongAsOnePageTakes) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> side(20, 400);
    std::vector<art::PackInput> in;
    for (int i = 0; i < 220; ++i) {
        in.push_back({side(random), side(random)});
    }
    bool ok = false;
    art::PackResult out = art::packInOrder(in, MAX, PADDING, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(out.placements.size(), in.size());
    expectValidPacking(in, out);
    ASSERT_GE(out.pages.size(), 2u);
    std::vector<std::size_t> firstOfPage = {0};
    for (std::size_t i = 1; i < in.size(); ++i) {
        // The page number may stay or rise by one. A step back would split a run, and a larger
        // step would leave a page empty.
        int step = out.placements[i].page - out.placements[i - 1].page;
        ASSERT_TRUE(step == 0 || step == 1) << "piece " << i << " leaves its run";
        if (step == 1) {
            firstOfPage.push_back(i);
        }
    }
    ASSERT_EQ(firstOfPage.size(), out.pages.size());
    // The last page is left out because no piece follows it. For the others, the run plus the next
    // page's first piece is packed again, and it must need more than one page.
    for (std::size_t page = 0; page + 1 < firstOfPage.size(); ++page) {
        std::vector<art::PackInput> longer(in.begin() + static_cast<std::ptrdiff_t>(firstOfPage[page]),
                                           in.begin() + static_cast<std::ptrdiff_t>(firstOfPage[page + 1]) +
                                               1);
        bool fits = false;
        EXPECT_GT(art::pack(longer, MAX, PADDING, fits).pages.size(), 1u)
            << "page " << page << " could also have taken piece " << firstOfPage[page + 1];
    }
}

TEST(Packer, ARectangleLargerThanAPageIsReported) {
    // 2047 is below the page size, but with padding on both sides it needs 2051, so it fits in
    // neither direction.
    std::vector<art::PackInput> in = {{100, 100}, {2047, 10}, {30, 40}};
    bool ok = true;
    (void)art::packInOrder(in, MAX, PADDING, ok);
    EXPECT_FALSE(ok);
    // Set back to true, so that the false expected next can come from pack alone and not from the
    // call before.
    ok = true;
    art::PackResult out = art::pack(in, MAX, PADDING, ok);
    EXPECT_FALSE(ok);
    // pack still places the others.
    std::vector<art::PackInput> rest = {in[0], in[2]};
    art::PackResult restOut;
    // The pages are kept and the oversized piece's placement is dropped, which keeps placements
    // and inputs matched by index.
    restOut.pages = out.pages;
    restOut.placements = {out.placements[0], out.placements[2]};
    expectValidPacking(rest, restOut);
}

} // namespace
