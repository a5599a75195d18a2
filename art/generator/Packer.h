// Packer: places rectangles on pages of at most a given size (max-rects, best short side fit,
// with 90-degree turns), then shrinks each page to what it uses.
#pragma once

#include <vector>

namespace art {

struct PackInput {
    int w = 0;
    int h = 0;
};

struct Placement {
    int page = 0;
    int x = 0;
    int y = 0;
    bool rotated = false; // stored turned 90 degrees: covers h across and w down
};

struct PackResult {
    std::vector<Placement> placements; // one per input, same order
    struct Page {
        int w = 0;
        int h = 0;
    };
    std::vector<Page> pages;
};

// padding: empty pixels kept around every rectangle (and from the page edge).
// Returns false in ok when some rectangle cannot fit even on an empty page.
PackResult pack(const std::vector<PackInput>& inputs, int maxSize, int padding, bool& ok);

// As pack, but each page holds a run of consecutive inputs, as long a run as one page takes:
// pictures drawn in the inputs' order then change pages as few times as the pages allow.
PackResult packInOrder(const std::vector<PackInput>& inputs, int maxSize, int padding, bool& ok);

} // namespace art
