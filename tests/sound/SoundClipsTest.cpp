// Which clips the content names, with which words and voice, and that the built package holds them.
#include "art/sound/SoundClips.h"

#include "art/sound/SoundPackage.h"
#include "art/sound/SpokenText.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using art::SoundClip;
using art::SoundClips;
using art::SpokenText;
using art::Voice;

namespace {

// Indexes clips for lookup by name. emplace refuses a name already present, so a duplicate fails
// the test and the first clip is the one kept.
std::map<std::string, SoundClip> byName(const std::vector<SoundClip>& clips) {
    std::map<std::string, SoundClip> named;
    for (const SoundClip& clip : clips) {
        EXPECT_TRUE(named.emplace(clip.name, clip).second) << "named twice: " << clip.name;
    }
    return named;
}

// Keeps the order of the clips, so comparing the result checks their sequence as well as their
// names.
std::vector<std::string> names(const std::vector<SoundClip>& clips) {
    std::vector<std::string> result;
    for (const SoundClip& clip : clips) {
        result.push_back(clip.name);
    }
    return result;
}

} // namespace

TEST(SpokenText, ReadsMarkupNumbersLettersAndSymbolsAsSpoken) {
    struct Case {
        const char* marked;
        const char* spoken;
    };
    // The counter after a number decides how it is read: hours, ages and people take native
    // numbers, while minutes, floors, won and 개월 take Sino-Korean ones. 6월 and 10월 have irregular
    // forms. The longest number has 22 digits, more than 64 bits can hold, and is read digit by
    // digit. Capital letters are spelled out but the lowercase word stays, speaker labels vanish,
    // and an arrow becomes a comma.
    const Case cases[] = {
        {"여기를 자기 집<b>처럼</f> 편하게 <r>쓰세요</f>.", "여기를 자기 집처럼 편하게 쓰세요."},
        {"이 집은 <u>한옥</u>이에요. {가요}", "이 집은 한옥이에요. 가요"},
        {"3시부터 7시까지", "세 시부터 일곱 시까지"},
        {"20살, 21명, 2 시간", "스무 살, 스물한 명, 두 시간"},
        {"63,000원입니다.", "육만 삼천 원입니다."},
        {"1,300년이 됐어요", "천삼백 년이 됐어요"},
        {"20분쯤, 2층", "이십 분쯤, 이 층"},
        {"3개월", "삼 개월"},
        {"6월이나 10월", "유월이나 시월"},
        {"10:30에 만나요, 9:00까지", "열 시 삼십 분에 만나요, 아홉 시까지"},
        {"2:1로 이겼어요", "이, 일로 이겼어요"},
        {"1.5킬로", "일 점 오 킬로"},
        {"1번째", "첫 번째"},
        {"1,234,567,890,123,456,789,012", "일이삼사오육칠팔구영일이삼사오육칠팔구영일이"},
        {"30% 할인", "삼십 퍼센트 할인"},
        {"KTX를 타요. N서울타워", "케이티엑스를 타요. 엔서울타워"},
        {"cafe에서", "cafe에서"},
        {"A: 뭐 해요?\nB: 밥 먹어요.", "뭐 해요? 밥 먹어요."},
        {"A: 네? B: 아니요.", "네? 아니요."},
        {"먹다 → 먹어요\n", "먹다, 먹어요."},
        {"글쎄요… 좋아요!", "글쎄요, 좋아요!"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        EXPECT_EQ(SpokenText::fromMarkedText(c.marked), c.spoken);
    }
}

TEST(SpokenText, NumbersInWords) {
    struct Case {
        std::uint64_t number;
        const char* sino;
        const char* native;
    };
    // An empty native reading is expected for 0 and for the values from 110 up, while 99 still has
    // one. A leading one is dropped before 만 but kept in 일억. 120034 is read in groups of four
    // digits, as 12 and 34, which gives 십이만 삼십사.
    const Case cases[] = {
        {0, "영", ""},
        {1, "일", "한"},
        {10, "십", "열"},
        {20, "이십", "스무"},
        {99, "구십구", "아흔아홉"},
        {110, "백십", ""},
        {10000, "만", ""},
        {11000, "만 천", ""},
        {100000000, "일억", ""},
        {120034, "십이만 삼십사", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(SpokenText::sinoKoreanNumber(c.number), c.sino);
        EXPECT_EQ(SpokenText::nativeKoreanNumber(c.number), c.native);
    }
}

TEST(SoundClips, ExamplesNumberedAcrossBothCardsPerPage) {
    // Each # starts an example, and an X or O right after it is a mark that is not spoken. The
    // first record yields three examples from ex and two more from sub_ex, numbered ex0 to ex4
    // without a restart. The second is page 2 of the same chapter: its text before the first # is
    // ignored, and its empty sub_desc means that sub_ex gives no clips. In the third, the closing
    // # opens an empty example.
    const char* grammar = R"([
        {"ch": 1, "ex": "#아이<b>처럼</f> 웃어요.#X방이 호텔처럼 같아요.#O방이 호텔처럼 깨끗해요.",
         "sub_desc": "비교", "sub_ex": "#아이같이 웃어요.#아이 같은 웃음이에요."},
        {"ch": 1, "ex": "intro before any item#첫째.\n", "sub_desc": "", "sub_ex": "#그려지지 않는 카드"},
        {"ch": 2, "ex": "#둘째 장.#", "sub_desc": "", "sub_ex": ""}
    ])";
    auto clips = SoundClips::fromGrammar(1, grammar);
    // The test has to stop here on an error, since the lines below dereference the result.
    ASSERT_TRUE(clips) << clips.error().message;
    EXPECT_EQ(names(*clips),
              (std::vector<std::string>{"grm/ls1/ch1/1/ex0", "grm/ls1/ch1/1/ex1", "grm/ls1/ch1/1/ex2",
                                        "grm/ls1/ch1/1/ex3", "grm/ls1/ch1/1/ex4", "grm/ls1/ch1/2/ex0",
                                        "grm/ls1/ch2/1/ex0", "grm/ls1/ch2/1/ex1"}));
    auto named = byName(*clips);
    EXPECT_EQ(named["grm/ls1/ch1/1/ex0"].text, "아이처럼 웃어요.");
    EXPECT_EQ(named["grm/ls1/ch1/1/ex1"].text, "방이 호텔처럼 같아요.");
    EXPECT_EQ(named["grm/ls1/ch1/1/ex2"].text, "방이 호텔처럼 깨끗해요.");
    EXPECT_EQ(named["grm/ls1/ch1/1/ex4"].text, "아이 같은 웃음이에요.");
    EXPECT_EQ(named["grm/ls1/ch1/2/ex0"].text, "첫째.");
    // Indexing the map with an absent name would also give empty text, so it is the name list
    // above that proves this clip exists.
    EXPECT_EQ(named["grm/ls1/ch2/1/ex1"].text, "") << "an empty bar still gets a (silent) clip";
    for (const SoundClip& clip : *clips) {
        EXPECT_EQ(clip.voice, Voice::Example) << clip.name;
    }
}

TEST(SoundClips, DialogueExampleIsSpokenTurnByTurn) {
    // In the raw string \n stays a JSON escape and becomes a line break only when parsed. A line
    // with a speaker label begins a new turn, while the unlabelled third line joins B's turn with
    // a space. The second example starts with B but has no colon, so the letter is read aloud and
    // the clip keeps the plain example voice.
    const char* grammar =
        R"([{"ch": 4, "ex": "#A: 이 옷 비싸죠?\nB: <b>비싸기는요</f>.\n시장에서 샀어요.#B는 학생이에요.",
                               "sub_desc": "", "sub_ex": ""}])";
    auto clips = SoundClips::fromGrammar(4, grammar);
    ASSERT_TRUE(clips) << clips.error().message;
    ASSERT_EQ(clips->size(), 2u);
    EXPECT_EQ((*clips)[0].voice, Voice::ExampleDialogue);
    EXPECT_EQ((*clips)[0].text, "이 옷 비싸죠?\n비싸기는요. 시장에서 샀어요.");
    EXPECT_EQ((*clips)[1].voice, Voice::Example);
    EXPECT_EQ((*clips)[1].text, "비는 학생이에요.");
}

struct ConversationCase {
    const char* name;
    Voice voice;
    const char* text;
};

// Equal sizes plus a successful lookup of each expected name make this an exact match in both
// directions, whatever the order. A missing name ends the helper at once, because its iterator
// must not be dereferenced.
void expectClips(const std::vector<SoundClip>& clips, const std::vector<ConversationCase>& expected) {
    auto named = byName(clips);
    EXPECT_EQ(named.size(), expected.size());
    for (const ConversationCase& want : expected) {
        SCOPED_TRACE(want.name);
        auto it = named.find(want.name);
        ASSERT_NE(it, named.end());
        EXPECT_EQ(it->second.voice, want.voice);
        EXPECT_EQ(it->second.text, want.text);
    }
}

TEST(SoundClips, ConversationClipsForEachLearnerGenderAndPartnerCostume) {
    // Line numbers start again at d0 in each chapter. The learner's own lines, spoken by 유저, come
    // in two voices, whereas a partner's line without an alternative, such as the last one here,
    // gives a single clip for both learners. The six records therefore make eleven clips.
    const char* conversation = R"([
        {"ch": 1, "spk": "주인", "dlg": "다니엘 씨 맞으시죠?", "alt": "안나 씨 맞으시죠?"},
        {"ch": 1, "spk": "유저", "dlg": "네, <b>맞아요</f>.", "alt": ""},
        {"ch": 1, "spk": "유저", "dlg": "저는 학생이에요.", "alt": "저는 여학생이에요."},
        {"ch": 1, "spk": "민수", "dlg": "좋아요.", "alt": "?"},
        {"ch": 2, "spk": "유저", "dlg": "안녕하세요.", "alt": ""},
        {"ch": 2, "spk": "유진", "dlg": "반가워요.", "alt": ""}
    ])";
    auto clips = SoundClips::fromConversation(1, conversation);
    ASSERT_TRUE(clips) << clips.error().message;
    expectClips(*clips, {
                            // A female learner hears the plain names; a male one "a" where the line
                            // has an alternative, and his own lines from the "m" folder.
                            {"conv/Ls1/ch1/d0", Voice::PartnerMale, "안나 씨 맞으시죠?"},
                            {"conv/Ls1/ch1/d0a", Voice::PartnerMale, "다니엘 씨 맞으시죠?"},
                            {"conv/Ls1/ch1/d1", Voice::LearnerFemale, "네, 맞아요."},
                            {"conv/Ls1/m/ch1/d1", Voice::LearnerMale, "네, 맞아요."},
                            {"conv/Ls1/ch1/d2", Voice::LearnerFemale, "저는 여학생이에요."},
                            {"conv/Ls1/m/ch1/d2a", Voice::LearnerMale, "저는 학생이에요."},
                            // A one-character "alt" is not shown to a female learner, but the line
                            // still has an alternative for the male learner's name.
                            {"conv/Ls1/ch1/d3", Voice::PartnerMale, "좋아요."},
                            {"conv/Ls1/ch1/d3a", Voice::PartnerMale, "좋아요."},
                            {"conv/Ls1/ch2/d0", Voice::LearnerFemale, "안녕하세요."},
                            {"conv/Ls1/m/ch2/d0", Voice::LearnerMale, "안녕하세요."},
                            {"conv/Ls1/ch2/d1", Voice::PartnerFemale, "반가워요."},
                        });
}

TEST(SoundClips, LessonThreeShopAssistantSpeaksFromLineFive) {
    std::string conversation = R"([
        {"ch": 2, "spk": "유진", "dlg": "하나", "alt": ""},
        {"ch": 2, "spk": "유저", "dlg": "둘", "alt": ""},
        {"ch": 2, "spk": "유진", "dlg": "셋", "alt": ""},
        {"ch": 2, "spk": "유저", "dlg": "넷", "alt": ""},
        {"ch": 2, "spk": "유저", "dlg": "다섯", "alt": ""},
        {"ch": 2, "spk": "매표소", "dlg": "여섯", "alt": ""}
    ])";
    // The same conversation is read as lesson 2 and as lesson 3, so a different voice can come
    // only from the lesson number. Lines count from zero: d2 is an earlier partner line that stays
    // female in both, and d5 is the one that turns male in lesson 3.
    for (int lesson : {2, 3}) {
        SCOPED_TRACE(lesson);
        auto clips = SoundClips::fromConversation(lesson, conversation);
        ASSERT_TRUE(clips) << clips.error().message;
        auto named = byName(*clips);
        std::string prefix = "conv/Ls" + std::to_string(lesson) + "/ch2/d";
        EXPECT_EQ(named[prefix + "2"].voice, Voice::PartnerFemale);
        EXPECT_EQ(named[prefix + "5"].voice, lesson == 3 ? Voice::PartnerMale : Voice::PartnerFemale);
    }
}

TEST(SoundClips, MalformedContentIsAnErrorNamingTheFile) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // One case for each stage of reading: broken JSON, a top level that is not an array, a missing
    // chapter, and a number where text belongs. Records are counted from zero.
    const Case cases[] = {
        {"[{\"ch\": 1, \"ex\": \"#a\"", "lesson2/grammar.json: not valid JSON"},
        {"{\"ls2\": []}", "lesson2/grammar.json: expected an array"},
        {"[{\"ex\": \"#a\", \"sub_desc\": \"\", \"sub_ex\": \"\"}]", "record 0 lacks a chapter number"},
        {"[{\"ch\": 1, \"ex\": 3, \"sub_desc\": \"\", \"sub_ex\": \"\"}]", "record 0 lacks text 'ex'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto clips = SoundClips::fromGrammar(2, c.json);
        ASSERT_FALSE(clips);
        // Only part of the message is compared, so the parser may add details of its own around
        // it.
        EXPECT_NE(clips.error().message.find(c.mentions), std::string::npos) << clips.error().message;
    }
    // A conversation record must carry alt even when it has no alternative; leaving the field out
    // is an error, unlike giving it empty text.
    auto conversation = SoundClips::fromConversation(2, R"([{"ch": 1, "spk": "유저", "dlg": "네"}])");
    ASSERT_FALSE(conversation);
    EXPECT_NE(conversation.error().message.find("lesson2/conversation_main.json: record 0 lacks text 'alt'"),
              std::string::npos);
}

TEST(SoundClips, ReadsEveryLessonFolderAndSkipsFilesNotWrittenYet) {
    // The process id keeps test programs running at the same time out of each other's folders, and
    // clearing the folder first removes leftovers of an interrupted run.
    fs::path root = fs::path(::testing::TempDir()) / ("sound-clips-content-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "lesson2");
    fs::create_directories(root / "lesson10");
    // This name begins like a lesson folder but has no number. Its grammar file is not JSON, so
    // reading it would turn the whole result into an error.
    fs::create_directories(root / "lessons");
    std::ofstream(root / "lesson2/grammar.json")
        << R"([{"ch": 1, "ex": "#가", "sub_desc": "", "sub_ex": ""}])";
    std::ofstream(root / "lesson10/conversation_main.json")
        << R"([{"ch": 1, "spk": "수지", "dlg": "나", "alt": ""}])";
    std::ofstream(root / "lessons/grammar.json") << "not a lesson";
    auto clips = SoundClips::fromContent(root);
    ASSERT_TRUE(clips) << clips.error().message;
    // Each lesson has just one of its two files, and the absent one is no error. Going folder by
    // folder in plain name order would put lesson10 first, so the expected list also pins the
    // order.
    EXPECT_EQ(names(*clips), (std::vector<std::string>{"grm/ls2/ch1/1/ex0", "conv/Ls10/ch1/d0"}));
    fs::remove_all(root);
}

// The build writes the package; every clip the real content names must be there, and nothing else.
TEST(PackageSounds, EveryClipTheContentNamesIsInThePackage) {
    const char* packageDir = std::getenv("OV_PACKAGE_DIR");
    ASSERT_NE(packageDir, nullptr) << "run through ctest, which names the package folder";
    // The path is relative, so the test must run from the folder that contains content.
    auto clips = SoundClips::fromContent("content/json");
    ASSERT_TRUE(clips) << clips.error().message;
    ASSERT_FALSE(clips->empty());
    art::ClipDifferences differences = art::SoundPackage::compare(*clips, packageDir);
    // Failures are added without stopping, so one run lists all the differences instead of the
    // first alone.
    for (const std::string& name : differences.missing) {
        ADD_FAILURE() << "missing sound/" << name << ".mp3";
    }
    for (const std::string& name : differences.extra) {
        ADD_FAILURE() << "no content names sound/" << name << ".mp3";
    }
    for (const SoundClip& clip : *clips) {
        std::ifstream in(fs::path(packageDir) / "sound" / (clip.name + ".mp3"), std::ios::binary);
        // The zeros matter when a file is absent or too short: the bytes left unread then match
        // neither signature and the clip is reported.
        unsigned char head[3] = {};
        in.read(reinterpret_cast<char*>(head), 3);
        bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // An MPEG audio frame starts with eleven set bits: FF and then the top three bits of the
        // next byte. FF FB passes, because FB masked with E0 is E0.
        bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << clip.name << " is not an MP3 file";
    }
}
