// Paths: every address path of the application server, its picture folder and the portal login.
// The client appends them to its base addresses; the stand-in server routes them.
#pragma once

namespace protocol::path {

// Learner records (form requests, except the two uploads).
inline constexpr const char* GET_USER = "/M1/getUser";
inline constexpr const char* REGISTER_USER = "/M1/registerUser";    // upload
inline constexpr const char* SET_USER_AVATAR = "/M1/setUserAvatar"; // upload
inline constexpr const char* SET_USER_PROGRESS = "/M1/setUserProgress";
inline constexpr const char* GET_USER_PROGRESS = "/M1/getUserProgress";
inline constexpr const char* CHECK_UNAME = "/M1/checkUname";
inline constexpr const char* SET_USER_NATION = "/M1/setUserNation";
inline constexpr const char* SET_USER_NAME = "/M1/setUserName";
inline constexpr const char* SET_USER_LANG = "/M1/setUserLang";
inline constexpr const char* SET_USER_GAME_DATA = "/M1/setUserGameData";
inline constexpr const char* GET_USER_GAME_DATA = "/M1/getUserGameData";
inline constexpr const char* ADD_REWARD_LOG = "/M1/addRewardLog";
inline constexpr const char* GET_REWARD_LOG = "/M1/getRewardLog";
inline constexpr const char* ADD_USER_ITEM_LOG = "/M1/addUserItemLog";
inline constexpr const char* GET_USER_ITEM_LOG = "/M1/getUserItemLog";
inline constexpr const char* SET_USER_GOLD = "/M1/setUserGold";
inline constexpr const char* SET_USER_GEM = "/M1/setUserGem";
inline constexpr const char* LOAD_OTHER_USER = "/M1/loadOtherUser";

// Boards.
inline constexpr const char* GET_BOARD_LIST = "/getBoardList";
inline constexpr const char* ADD_CONTENT = "/addContent";
inline constexpr const char* GET_REPLY_LIST = "/getReplyList";
inline constexpr const char* ADD_REPLY = "/addReply";

// The profile-picture folder on the picture server: "/" + server id + ".png" follows it.
inline constexpr const char* PROFILE_PICTURES = "/Grammar/user_pic";
inline constexpr const char* PICTURE_SUFFIX = ".png";

// The portal login: PORTAL_LOGIN + ID + "/" + password + PORTAL_LOGIN_END, each of the two
// percent-encoded as one path segment.
inline constexpr const char* PORTAL_LOGIN = "/api/member/security/";
inline constexpr const char* PORTAL_LOGIN_END = "/json";

} // namespace protocol::path
