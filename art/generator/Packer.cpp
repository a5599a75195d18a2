/*
 * Packs rectangles onto pages with a greedy search and reports a position, page and turn per
 * input, in input order, plus the page sizes. The pack function sorts the pieces and feeds them
 * through fillBin into a MaxRectsBin, where find picks a spot and place must then claim that same
 * rectangle before the next find. For pages that hold consecutive inputs, packInOrder calls pack
 * on runs of neighbours. Padding is handled outside the bin, which sees grown pieces and a
 * shrunken page.
 */
#include "art/generator/Packer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace art {

namespace {

struct Rect {
    int x, y, w, h;
};

bool contains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Keeps the free space as rectangles that may overlap, so wide and tall pieces both see the
// longest room there is. In return, place has to cut every free rectangle that the new piece
// overlaps.
class MaxRectsBin {
public:
    MaxRectsBin(int w, int h)
        : _free{{0, 0, w, h}} {}

    // Finds the best free spot for w x h (either way round); returns false when none fits.
    bool find(int w, int h, Rect& out, bool& rotated, int& score) const {
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (const Rect& f : _free) {
            for (int turn = 0; turn < 2; ++turn) {
                int rw = turn ? h : w, rh = turn ? w : h;
                if (rw > f.w || rh > f.h) {
                    continue;
                }
                // The smallest leftover on the tighter side wins, then the smaller one on the
                // other side. A 4x6 piece in a 10x10 space leaves 4 and 6 either way round, and
                // the strict comparison keeps the first, unturned one.
                int shortSide = std::min(f.w - rw, f.h - rh);
                int longSide = std::max(f.w - rw, f.h - rh);
                if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                    bestShort = shortSide;
                    bestLong = longSide;
                    out = {f.x, f.y, rw, rh};
                    rotated = turn == 1;
                }
            }
        }
        score = bestShort;
        return bestShort != INT_MAX;
    }

    void place(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : _free) {
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h ||
                used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            // Cuts the free rectangle into up to four strips of full length. Using 30x20 at the
            // corner of 100x100 leaves 70x100 on the right and 100x80 below, which share a 70x80
            // part.
            if (used.x > f.x) {
                next.push_back({f.x, f.y, used.x - f.x, f.h});
            }
            if (used.x + used.w < f.x + f.w) {
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            }
            if (used.y > f.y) {
                next.push_back({f.x, f.y, f.w, used.y - f.y});
            }
            if (used.y + used.h < f.y + f.h) {
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
            }
        }
        // Drop free rectangles held inside others so the list stays small.
        std::vector<Rect> pruned;
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (std::size_t j = 0; j < next.size() && !inside; ++j) {
                // Two equal rectangles contain each other, and j < i then removes the later one;
                // without that test both would vanish.
                if (i != j && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i)) {
                    inside = true;
                }
            }
            if (!inside) {
                pruned.push_back(next[i]);
            }
        }
        _free = std::move(pruned);
    }

private:
    std::vector<Rect> _free;
};

} // namespace

namespace {

// Places the given rectangles (already grown by padding) into one bin of binW x binH; returns
// the indices it could not place.
std::vector<std::size_t> fillBin(const std::vector<PackInput>& inputs, const std::vector<std::size_t>& order,
                                 int binW, int binH, int padding, int page, PackResult& result) {
    MaxRectsBin bin(binW, binH);
    std::vector<std::size_t> left;
    for (std::size_t index : order) {
        int w = inputs[index].w + padding, h = inputs[index].h + padding;
        Rect r{};
        bool rotated = false;
        int score = 0;
        if (!bin.find(w, h, r, rotated, score)) {
            left.push_back(index);
            continue;
        }
        bin.place(r);
        // The piece starts one padding inside its grown rectangle: with padding 2, a piece 10 wide
        // at r.x = 0 covers 2 to 12, and a neighbour placed right beside it begins at 14.
        result.placements[index] = {page, r.x + padding, r.y + padding, rotated};
    }
    return left;
}

} // namespace

PackResult pack(const std::vector<PackInput>& inputs, int maxSize, int padding, bool& ok) {
    ok = true;
    PackResult result;
    result.placements.resize(inputs.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // A piece that is too large sets ok to false and keeps its default placement, while the
        // rest is still packed.
        if (inputs[i].w + 2 * padding > maxSize || inputs[i].h + 2 * padding > maxSize) {
            ok = false;
        } else {
            order.push_back(i);
        }
    }
    // Big, long pieces first: they are the hardest to place late.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int ka = std::max(inputs[a].w, inputs[a].h), kb = std::max(inputs[b].w, inputs[b].h);
        if (ka != kb) {
            return ka > kb;
        }
        return inputs[a].w * inputs[a].h > inputs[b].w * inputs[b].h;
    });

    // The page edge gets padding too: every rectangle is grown by padding and the bin shrunk by it.
    int binMax = maxSize - padding;
    int page = 0;
    // Ends because each piece in order fits an empty bin of side binMax, so at least one leaves
    // the list per page.
    while (!order.empty()) {
        long long area = 0;
        int widest = 0, tallest = 0;
        for (std::size_t i : order) {
            area += static_cast<long long>(inputs[i].w + padding) * (inputs[i].h + padding);
            widest = std::max(widest, std::min(inputs[i].w, inputs[i].h) + padding);
            tallest = std::max(tallest, std::max(inputs[i].w, inputs[i].h) + padding);
        }
        // Try ever larger bins until everything left fits on one page; the smallest that works
        // keeps the page tight. When even the largest is not enough, fill a full page and go on.
        bool placedAll = false;
        int side = std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area))));
        for (; side < binMax + 32 && !placedAll; side += 16) {
            int s = std::min(side, binMax);
            // The second height exceeds s only when a piece is longer than s. One of 10x1000 with
            // padding 2 starts at s = 109; the square fails, but 109x1002 takes it, and the page
            // size comes out as 14x1004.
            for (int h : {s, std::max(tallest, s / 2 + s / 4)}) {
                if (h < widest) {
                    continue;
                }
                // Works on a copy, so a failed attempt leaves no placements behind in result.
                PackResult trial = result;
                if (fillBin(inputs, order, s, std::min(h, binMax), padding, page, trial).empty()) {
                    result = std::move(trial);
                    placedAll = true;
                    break;
                }
            }
            if (s == binMax) {
                break;
            }
        }
        if (placedAll) {
            order.clear();
        } else {
            order = fillBin(inputs, order, binMax, binMax, padding, page, result);
        }
        ++page;
    }

    result.pages.assign(static_cast<std::size_t>(page), {});
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Placement& p = result.placements[i];
        if (inputs[i].w + 2 * padding > maxSize || inputs[i].h + 2 * padding > maxSize) {
            continue;
        }
        int across = p.rotated ? inputs[i].h : inputs[i].w;
        int down = p.rotated ? inputs[i].w : inputs[i].h;
        auto& pg = result.pages[static_cast<std::size_t>(p.page)];
        pg.w = std::max(pg.w, p.x + across + padding);
        pg.h = std::max(pg.h, p.y + down + padding);
    }
    return result;
}

PackResult packInOrder(const std::vector<PackInput>& inputs, int maxSize, int padding, bool& ok) {
    ok = true;
    PackResult result;
    result.placements.resize(inputs.size());
    std::size_t start = 0;
    while (start < inputs.size()) {
        auto packRun = [&](std::size_t end, bool& fits) {
            std::vector<PackInput> run(inputs.begin() + static_cast<std::ptrdiff_t>(start),
                                       inputs.begin() + static_cast<std::ptrdiff_t>(end));
            PackResult packed = pack(run, maxSize, padding, fits);
            fits = fits && packed.pages.size() == 1;
            return packed;
        };
        // The longest run that one page takes, most often all that is left; a shorter part of a
        // run that fits fits too.
        bool fits = false;
        PackResult best = packRun(inputs.size(), fits);
        std::size_t good = inputs.size(), bad = inputs.size() + 1;
        if (!fits) {
            best = packRun(start + 1, fits);
            if (!fits) {
                ok = false;
                return result;
            }
            good = start + 1;
            bad = inputs.size();
        }
        // The run up to good fits and best is its packing; the run up to bad is taken not to fit.
        // With 10 inputs, good = 1 and bad = 10, the search tries 5; if that fits it tries 7, and
        // if that fails, 6.
        while (good + 1 < bad) {
            std::size_t middle = good + (bad - good) / 2;
            PackResult trial = packRun(middle, fits);
            if (fits) {
                good = middle;
                best = std::move(trial);
            } else {
                bad = middle;
            }
        }
        auto page = static_cast<int>(result.pages.size());
        for (std::size_t i = start; i < good; ++i) {
            // Placements in best count from the start of the run and from page 0, so both are
            // shifted here.
            result.placements[i] = best.placements[i - start];
            result.placements[i].page = page;
        }
        result.pages.push_back(best.pages.front());
        start = good;
    }
    return result;
}

} // namespace art
