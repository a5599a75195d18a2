// LearnerRoutes: the /M1/ paths, a learner's own records: sign-in lookup and registration, the
// profile, progress, game data, reward and item logs, and the other learners.
#pragma once

#include "server/Route.h"
#include "server/Store.h"

#include <string>
#include <vector>

namespace server {

class LearnerRoutes {
public:
    // The validated records the handlers take.
    struct SignInId {
        std::string userId;
    };
    struct LearnerId {
        std::string uniqId; // a server id or the offline id
    };
    struct NewLearner {
        Registration registration;
        std::optional<std::string> picture;
    };
    struct AvatarChange {
        std::string uniqId;
        std::string avatarCode;
        std::optional<std::string> picture;
    };
    struct ProfileChange {
        std::string uniqId;
        ProfileField field = ProfileField::Name;
        SqlValue value;
    };
    struct ProgressChange {
        std::string uniqId;
        int lesson = 0;
        std::string scores;
    };
    struct StageChange {
        std::string uniqId;
        int stage = 0;
        std::int64_t score = 0;
    };
    struct RewardGrant {
        std::string uniqId;
        int typeNo = 0;
        std::string info;
    };
    struct ItemGrant {
        std::string uniqId;
        std::string type;
        int sub = 0;
    };
    struct NameQuery {
        std::string uname;
    };

    explicit LearnerRoutes(Store& store)
        : _store(store) {}

    [[nodiscard]] std::vector<Route> routes();

private:
    Reply getUser(const SignInId& request);
    Reply registerUser(const NewLearner& request);
    Reply setUserAvatar(const AvatarChange& request);
    Reply setProfile(const ProfileChange& request);
    Reply setUserProgress(const ProgressChange& request);
    Reply getUserProgress(const LearnerId& request);
    Reply setUserGameData(const StageChange& request);
    Reply getUserGameData(const LearnerId& request);
    Reply addRewardLog(const RewardGrant& request);
    Reply getRewardLog(const LearnerId& request);
    Reply addUserItemLog(const ItemGrant& request);
    Reply getUserItemLog(const LearnerId& request);
    Reply checkUname(const NameQuery& request);
    Reply loadOtherUser(const LearnerId& request);

    // An unknown id is refused; nullopt lets the request go on.
    std::optional<Reply> refuseUnknown(const std::string& uniqId);
    // The reads of a learner's own records: an unknown id is refused, and the offline learner,
    // whose records live only on the device, reads as `offline`.
    template <typename Record, typename Read, typename ToJson>
    Reply readOwn(const std::string& uniqId, Record offline, Read read, ToJson toJson);
    Reply afterWrite(const Result<Found>& found);

    Store& _store;
};

} // namespace server
