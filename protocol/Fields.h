// Fields: the names of the form fields the client sends and of the reply keys it reads, written
// once for both sides.
#pragma once

namespace protocol {

// Form fields (and the upload's part names).
namespace field {
inline constexpr const char* UNIQ_ID = "uniq_id";
inline constexpr const char* USER_ID = "user_id"; // the id given by the sign-in provider
inline constexpr const char* UNAME = "uname";
inline constexpr const char* ULANG = "ulang";
inline constexpr const char* UNATION = "unation";
inline constexpr const char* AVT_CODE = "avt_code";
inline constexpr const char* DEVICE_ID = "device_id";
inline constexpr const char* LOGIN_MODE = "login_mode";
inline constexpr const char* LSNUM = "lsnum";       // "LS" + lesson from 1
inline constexpr const char* PROGRESS = "progress"; // chapter scores joined by ","
inline constexpr const char* STAGENUM = "stagenum"; // "STAGE" + stage from 1
inline constexpr const char* SCORE = "score";
inline constexpr const char* TYPE_NO = "type_no";
inline constexpr const char* INFO = "info";
inline constexpr const char* TYPE = "type";
inline constexpr const char* SUB = "sub";
inline constexpr const char* GOLD = "gold";
inline constexpr const char* GEM = "gem";
inline constexpr const char* PAGE_NO = "page_no";
inline constexpr const char* PER_PAGE = "per_page";
inline constexpr const char* CATEGORY = "category";
inline constexpr const char* CONTENT = "content";
inline constexpr const char* ITEM_NO = "item_no";
inline constexpr const char* REPLY = "reply";
// The parts of an upload body besides the fields.
inline constexpr const char* FILENAME = "Filename";
inline constexpr const char* FILEDATA = "Filedata";
inline constexpr const char* UPLOAD = "Upload";
} // namespace field

// Prefixes of the numbered fields and reply keys: "LS1" to "LS5", "STAGE1" to "STAGE10".
inline constexpr const char* LESSON_KEY_PREFIX = "LS";
inline constexpr const char* STAGE_KEY_PREFIX = "STAGE";

// Reply keys. The learner record and the logs use the form fields' names (uname, unation,
// ulang, gold, gem, avt_code, uniq_id, type_no, info, type, sub) and these.
namespace key {
inline constexpr const char* REWARD = "reward"; // the reward log of a learner record
inline constexpr const char* ITEM = "item";     // the item log of a learner record
inline constexpr const char* LOG_DT = "log_dt";
// Posts and replies.
inline constexpr const char* ITEM_NO = "ITEM_NO";
inline constexpr const char* RNUM = "RNUM";
inline constexpr const char* CONTENT = "CONTENT";
inline constexpr const char* UNAME = "UNAME";
inline constexpr const char* UNATION = "UNATION";
inline constexpr const char* UNIQ_ID = "UNIQ_ID";
inline constexpr const char* WRITED_DT = "WRITED_DT";
inline constexpr const char* REPLY_CNT = "REPLY_CNT";
inline constexpr const char* REPLY = "REPLY";
inline constexpr const char* REPLY_UNIQ_ID = "REPLY_UNIQ_ID";
inline constexpr const char* REPLY_DT = "REPLY_DT";
// checkUname: true when no learner has the name.
inline constexpr const char* AVAILABLE = "available";
// The portal's answer: 0 (number or text) accepts the login.
inline constexpr const char* RESULT_CODE = "resultCode";
} // namespace key

} // namespace protocol
