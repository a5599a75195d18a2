/*
 * Fills the community server with sample learners, posts and replies, and gives tours two waits
 * for what the server sends. writeBoardSamples registers the learners first, because the ids the
 * server returns both show whether the posts exist already and name the authors of new ones. Each
 * request is asynchronous and is turned into a blocking step by pumping the UI until its callback
 * has run. The steps borrow two shared things, the static NetManager::UNIQ_ID and the avatar in
 * Services, which are put back to the learner's own.
 */
#include "src/shell/tour/BoardSamples.h"

#include "engine/assets/AssetStore.h"
#include "engine/testing/UiDriver.h"
#include "protocol/Boards.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/AuthorPicture.h"
#include "src/component/AvatarContainer.h"
#include "src/component/NationFlag.h"
#include "src/component/ProfilePicture.h"
#include "src/net/NetManager.h"
#include "src/shell/tour/Tour.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {

// One learner to register. The position in learners() matters: posts and replies refer to learners
// by index, and registerLearners returns its ids in the same order.
struct SampleLearner {
    const char* authId;
    const char* name;
    int nation;
    // Used twice: portrait builds the picture from it, and its codeText form is sent with the
    // registration.
    std::vector<int> avatar;
};

struct SamplePost {
    int category;
    // Index into learners() and into the registered ids, so it must be below the length of that
    // list; 1 is Daniel.
    std::size_t author;
    const char* text;
    // Author index and text of each reply, sent in this order.
    std::vector<std::pair<std::size_t, const char*>> replies;
};

const std::vector<SampleLearner>& learners() {
    static const std::vector<SampleLearner> list = {
        {"tour-sample-chloe", "Chloe", 61, {1, 0, 3, 1, 2, 1, 0, 1, -1, -1, -1, -1, -1}},
        {"tour-sample-daniel", "Daniel", 65, {0, 0, 1, 2, 0, 2, 0, 0, -1, -1, -1, -1, -1}},
        {"tour-sample-mei", "Mei", 36, {1, 1, 0, 2, 1, 3, 1, 3, -1, -1, -1, -1, -1}},
        {"tour-sample-lucas", "Lucas", 24, {0, 2, 0, 0, 1, 4, 2, 5, -1, -1, -1, -1, -1}},
        {"tour-sample-sofia", "Sofía", 164, {1, 1, 4, 5, 3, 6, 0, 2, -1, -1, -1, -1, -1}},
    };
    return list;
}

// Oldest first: the boards list the newest at the top.
const std::vector<SamplePost>& posts() {
    static const std::vector<SamplePost> list = {
        {0, 0, "안녕하세요! 프랑스에서 한국어를 공부하는 클로에예요. 같이 공부할 친구를 찾고 있어요.", {}},
        {407, 1, "'-대요'와 '-래요'를 말할 때 자주 헷갈려요. 쉽게 구별하는 방법이 있을까요?", {}},
        {305, 0, "'먹게 하다'와 '먹이다'는 뜻이 같아요? 사동 접미사는 언제 쓰는지 궁금해요.", {}},
        {0, 2, "오늘 전주 한옥마을 사진을 보고 꼭 가 보고 싶어졌어요. 가 본 사람 있어요?", {}},
        {203, 3, "'-(으)ㄹ 테니까'는 '-(으)니까'와 무엇이 달라요?", {}},
        {101, 0, "'-다 보니'와 '-다 보면'의 차이를 잘 모르겠어요. 예문을 하나씩 부탁드려요.", {}},
        {100, 1, "'의사가 되다'에서는 왜 '을'이 아니라 '가'를 써요?", {}},
        {0, 3, "게임 스테이지 5까지 깼어요! 해운대 문제가 제일 어려웠어요.", {}},
        {100,
         4,
         "오늘 배운 '처럼'으로 문장을 만들어 봤어요.\n1. 제 동생은 아빠처럼 키가 커요.\n2. 서울의 밤은 "
         "낮처럼 밝아요.\n3. 저도 언젠가 한국 사람처럼 말하고 싶어요.\n4. 친구가 가수처럼 노래를 잘해요.\n5. "
         "비가 폭포처럼 쏟아졌어요.\n틀린 곳이 있으면 알려 주세요!",
         {{0, "2번이 정말 좋아요! 저도 써 볼게요."}}},
        {100,
         2,
         "'꽃처럼 예뻐요'와 '꽃같이 예뻐요'는 같은 뜻인가요? 어느 쪽이 더 자연스러운지 궁금해요.",
         {{1, "둘 다 맞아요. 말할 때는 '꽃같이'도 많이 써요."},
          {0, "저는 글에서는 '처럼'을 더 자주 본 것 같아요. 그래도 뜻은 거의 같아요."},
          {4, "좋은 질문이에요! 저도 궁금했어요."}}},
    };
    return list;
}

// Sends a request through ask and pumps the UI until the reply is in. A failed wait returns the
// wait's error; otherwise the server's own result is returned, which may be an error too.
template <typename Record>
engine::Result<Record> await(TourContext& tour, const std::function<void(NetManager::Done<Record>)>& ask) {
    // Empty means no reply yet, which keeps waiting apart from a reply that carries an error.
    std::optional<engine::Result<Record>> answer;
    ask([&answer](engine::Result<Record> reply) { answer = std::move(reply); });
    if (auto waited = tour.ui().pumpUntil([&] { return answer.has_value(); }); !waited)
        return waited.error();
    return std::move(*answer);
}

// The same wait for requests that are answered with a bare status instead of a record.
engine::Status awaitAck(TourContext& tour, const std::function<void(NetManager::Ack)>& ask) {
    std::optional<engine::Status> answer;
    ask([&answer](engine::Status reply) { answer = std::move(reply); });
    if (auto waited = tour.ui().pumpUntil([&] { return answer.has_value(); }); !waited)
        return waited;
    return *answer;
}

// Each sample learner's picture is their own avatar's, made as sign-up makes the learner's.
engine::Result<std::vector<std::uint8_t>> portrait(const std::vector<int>& code) {
    // This is the shared avatar, not a copy, so it still wears the sample's code after the return;
    // writeBoardSamples rebuilds it.
    auto& avatar = *Services::avatar();
    if (auto built = avatar.init(code); !built)
        return built.error();
    auto made = ProfilePicture::make(avatar);
    // Comes before the check of made, so that a failed picture does not leave the mask on the
    // shared avatar.
    ProfilePicture::removeMask(avatar);
    if (!made)
        return made.error();
    return std::move(made->png);
}

// Returns one server id per learner, in the order of learners(). The first failure ends the run,
// with the learner's name in the message if the registration itself failed.
engine::Result<std::vector<std::string>> registerLearners(TourContext& tour) {
    std::vector<std::uint8_t> picture;
    NetManager::Setup setup;
    setup.http = &Services::http();
    setup.calendar = &Services::calendar();
    setup.uniqId = "tour";
    // Reads picture through a reference, so one manager serves all learners: the loop swaps the
    // bytes before each registration. picture is declared ahead of the manager and so outlives it.
    setup.profilePicture = [&picture] {
        return picture;
    };
    NetManager samples(std::move(setup));
    std::vector<std::string> ids;
    for (const SampleLearner& learner : learners()) {
        auto png = portrait(learner.avatar);
        if (!png)
            return png.error();
        picture = std::move(*png);
        // Waiting here keeps the registrations one at a time, so picture is not replaced while a
        // request is still unanswered.
        auto registered = await<Registration>(tour, [&](NetManager::Done<Registration> done) {
            samples.registerUser(learner.authId, learner.name, "en", learner.nation,
                                 AvatarContainer::codeText(learner.avatar), "google", std::move(done));
        });
        if (!registered)
            return engine::Error{std::string("registering ") + learner.name + ": " +
                                 registered.error().message};
        ids.push_back(registered->uniqId);
    }
    return ids;
}

// Expects ids to cover every author index in posts(). It leaves UNIQ_ID at the last author used,
// also on an error; the caller restores it.
engine::Status writePosts(TourContext& tour, const std::vector<std::string>& ids) {
    auto& net = Services::net();
    for (const SamplePost& post : posts()) {
        // The request itself names no author, so the identity is switched before each post, and
        // again before each reply.
        NetManager::UNIQ_ID = ids[post.author];
        if (auto sent = awaitAck(tour,
                                 [&](NetManager::Ack done) {
                                     net.addContent(std::to_string(post.category), post.text,
                                                    std::move(done));
                                 });
            !sent)
            return engine::Error{"a sample post: " + sent.error().message};
        if (post.replies.empty())
            continue;
        // The post just written is the newest of its board.
        auto page = await<std::vector<Post>>(tour, [&](NetManager::Done<std::vector<Post>> done) {
            net.getBoardList(std::to_string(post.category), 1, 1, std::move(done));
        });
        // The empty check also guards page->front() below, whose itemNo all replies to this post
        // share.
        if (!page || page->empty())
            return engine::Error{"the sample post did not come back"};
        for (const auto& [author, reply] : post.replies) {
            NetManager::UNIQ_ID = ids[author];
            auto count = await<ReplyCount>(tour, [&](NetManager::Done<ReplyCount> done) {
                net.addReply(page->front().itemNo, reply, std::move(done));
            });
            if (!count)
                return engine::Error{"a sample reply: " + count.error().message};
        }
    }
    return {};
}

} // namespace

engine::Status writeBoardSamples(TourContext& tour) {
    // The first sign-in notice of the menu goes first.
    tour.ui().advance(3.5);
    if (!Services::hasNet())
        return engine::Error{"the community's tour needs the stand-in server (scripts/run starts it)"};
    // A copy, taken before the static id is changed for the samples.
    const auto learnerId = NetManager::UNIQ_ID;
    auto ids = registerLearners(tour);
    NetManager::UNIQ_ID = learnerId;
    // Done before ids is checked, so the learner's avatar comes back even when a registration
    // failed.
    if (auto rebuilt = Services::avatar()->init(LocalSaveData::avatarTypes()); !rebuilt)
        return rebuilt;
    if (!ids)
        return ids.error();

    auto listed = await<std::vector<Post>>(tour, [](NetManager::Done<std::vector<Post>> done) {
        Services::net().getBoardList(protocol::ALL_QUESTIONS, 1, 15, std::move(done));
    });
    if (!listed)
        return engine::Error{"the question boards: " + listed.error().message};
    // Posts by either of the first two learners count as proof that the samples are there. This
    // relies on a repeated registration of the same authId giving the same id. If the listed page
    // has none of theirs, for instance on an empty board, all the posts are written.
    for (const Post& post : *listed)
        if (post.uniqId == ids->front() || post.uniqId == (*ids)[1])
            return {};
    auto written = writePosts(tour, *ids);
    // Runs before the status is returned, so a failure half-way does not leave the run acting as a
    // sample learner.
    NetManager::UNIQ_ID = learnerId;
    return written;
}

engine::Status waitForServer(TourContext& tour) {
    return tour.ui().pumpUntil([&tour] { return !tour.ui().stage().isTouchBlocked(); });
}

// A best effort: the wait's result is dropped, so after 5 seconds the tour goes on with whatever
// has arrived.
void waitForPictures(TourContext& tour) {
    (void)tour.ui().pumpUntil(
        [&tour] {
            const bool showsFlags = !tour.ui()
                                         .findAll([](const engine::Node& n) {
                                             return dynamic_cast<const NationFlag*>(&n) != nullptr;
                                         })
                                         .empty();
            // The flag folder is waited for only when a flag is in view; otherwise a folder nobody
            // asked for could use up the whole wait.
            if (showsFlags && !Services::assets()->isFolderLoaded(NationFlag::FOLDER))
                return false;
            for (engine::Node* node : tour.ui().findAll([](const engine::Node& n) {
                     return dynamic_cast<const AuthorPicture*>(&n) != nullptr;
                 })) {
                const auto& picture = static_cast<const AuthorPicture&>(*node);
                // A picture without an id does not hold up the wait; one with an id does until it
                // has its image.
                if (!picture.uniqId().empty() && !picture.hasPicture())
                    return false;
            }
            return true;
        },
        engine::Seconds{5.0});
    tour.ui().advance(0.1);
}

} // namespace app
