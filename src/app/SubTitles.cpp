/*
 * Serves the course's chapter titles from one static table and derives the filter tree from it.
 * Both are built on first use and then shared, and title() reads the table with bounds checks.
 * Calls count lessons and chapters from 0, while the tree's texts count them from 1.
 */
#include "src/app/SubTitles.h"

namespace app {

namespace {

// The tree drops the bracketed kind names, which only make the filter rows longer.
std::string treeTitle(std::string title) {
    // Each tag includes its leading space, so "-이/히/리/기 (피동) ,-(으)ㄴ 채로" becomes "-이/히/리/기 ,-(으)ㄴ
    // 채로". find() and size() both count bytes, so the multi-byte text is cut at the right place.
    for (const char* tag : {" (사동)", " (피동)"})
        if (auto pos = title.find(tag); pos != std::string::npos)
            title.erase(pos, std::string(tag).size());
    return title;
}

} // namespace

const std::vector<std::vector<std::string>>& SubTitles::data() {
    static const std::vector<std::vector<std::string>> titles = {
        {"처럼 ,-이/가 되다", "-다 보니 ,-다 보면", "-나 보다 ,-(으)ㄴ/는 모양이다", "-기로 하다 ,-(으)려면",
         "-다면서요? ,-곤 하다", "-(으)ㄹ 뻔하다 ,-(으)ㄴ/는 줄 알았다", "-(으)ㄴ/는데도 ,-더라도",
         "-느라고 ,-는 바람에"},
        {"-던 ,-더라고요", "만큼 ,-(으)ㄹ 만하다", "-는 대로 ,-자마자", "-(으)ㄹ 테니까 ,-(으)ㄹ 텐데",
         "-더니 ,-았/었더니", "-다가 ,-았/었다가", "-거든요 ,-잖아요"},
        {"-도록 ,-기는커녕", "-(으)ㄹ까 봐 ,-(으)ㄹ까 하다", "-는 데다가 ,-(으)ㄹ 뿐만 아니라",
         "-에 따라 ,-(으)ㄹ수록", "-게 하다 ,-이/히/리/기/우 (사동)", "-이/히/리/기 (피동) ,-(으)ㄴ 채로",
         "-아/어 놓다 ,-아/어 두다", "-고 말다 ,-아/어 봤자"},
        {"-(으)ㄴ/는 척하다 ,-는 김에", "-(으)ㄴ/는 대신에 ,-(으)ㄴ/는 반면에",
         "-(으)ㄹ 정도로 ,-(으)ㄴ/는 셈이다", "-는 걸 보니 ,-(으)ㄹ 리가 없다",
         "-(으)ㄹ 걸 그랬다 ,-았/었어야 했는데", "-기는 하지만 ,-기는요", "-ㄴ/는다고 하다 ,-(으)냐고 하다",
         "-대요 ,-래요"},
        {"-다면 ,-았/었더라면", "-(으)ㄴ 덕분에 ,-(으)ㄴ/는 탓에", "-는 길에 ,-(으)ㄹ 겸",
         "-아/어야지요 ,-(으)ㄹ걸요", "-기 마련이다 ,-는 법이다", "-(으)ㄹ지도 모르다 ,-길래",
         "-(으)ㄹ 수밖에 없다 ,-지 않을 수 없다", "-아/어 가다 ,-아/어 오다"},
    };
    return titles;
}

const std::vector<TreeEntry>& SubTitles::treeData() {
    static const std::vector<TreeEntry> tree = [] {
        std::vector<TreeEntry> entries{{"전체", {}}};
        const auto& titles = data();
        for (std::size_t lesson = 0; lesson < titles.size(); ++lesson) {
            // Entry 0 is "전체", so lesson index 0 lands in entry 1 as "Lesson 1", and its first
            // child reads "1장. 처럼 ,-이/가 되다".
            TreeEntry entry{"Lesson " + std::to_string(lesson + 1), {}};
            for (std::size_t chapter = 0; chapter < titles[lesson].size(); ++chapter)
                entry.children.push_back(
                    {std::to_string(chapter + 1) + "장. " + treeTitle(titles[lesson][chapter]), {}});
            entries.push_back(std::move(entry));
        }
        return entries;
    }();
    return tree;
}

std::string SubTitles::title(int lesson, int chapter) {
    const auto& titles = data();
    if (lesson < 0 || lesson >= static_cast<int>(titles.size()))
        return {};
    const auto& chapters = titles[lesson];
    // The chapter limit differs by lesson: title(1, 7) is empty because the second lesson has 7
    // chapters, while title(0, 7) exists.
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size()))
        return {};
    return chapters[chapter];
}

} // namespace app
