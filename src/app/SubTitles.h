// SubTitles: the Korean chapter titles (two grammar points each) and the same titles as the
// two-level tree of the boards' chapter filter.
#pragma once

#include <string>
#include <vector>

namespace app {

struct TreeEntry {
    std::string text;
    std::vector<TreeEntry> children;
};

class SubTitles {
public:
    // data()[lesson][chapter], both counted from 0: 8, 7, 8, 8 and 8 chapters.
    static const std::vector<std::vector<std::string>>& data();
    // {"전체"}, then per lesson {"Lesson n", children {"c장. title"}}.
    static const std::vector<TreeEntry>& treeData();
    // The title, or empty outside the course (never throws).
    static std::string title(int lesson, int chapter);
};

} // namespace app
