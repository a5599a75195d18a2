// Limits: the sizes, counts and closed sets both sides hold the requests to, and the offline id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace protocol {

// The id of a learner who never registered; the server answers its writes without storing them.
inline constexpr const char* OFFLINE_ID = "localuser";

inline constexpr int LESSON_COUNT = 5;
inline constexpr std::array<int, LESSON_COUNT> CHAPTERS_PER_LESSON{8, 7, 8, 8, 8};
inline constexpr int STAGE_COUNT = 10;
// Nation codes run from 1 to NATION_COUNT.
inline constexpr int NATION_COUNT = 195;
// Reward kinds (type_no) run from 1 to REWARD_KIND_COUNT.
inline constexpr int REWARD_KIND_COUNT = 16;
// Numbers of an avatar code (avt_code).
inline constexpr int AVATAR_CODE_LENGTH = 13;

// Characters (code points) of a field.
inline constexpr std::size_t MAX_NAME_CHARS = 16;
inline constexpr std::size_t MAX_POST_CHARS = 500;
inline constexpr std::size_t MAX_REPLY_CHARS = 140;
inline constexpr std::size_t MAX_AUTH_ID_CHARS = 100;
inline constexpr std::size_t MAX_DEVICE_ID_CHARS = 128;
inline constexpr std::size_t MAX_REWARD_INFO_CHARS = 32;

inline constexpr int MAX_PER_PAGE = 100;
inline constexpr std::int64_t MAX_PAGE_NO = 100000;
inline constexpr std::int64_t MAX_BALANCE = 2147483647; // gold, gems and clear counts

// Whole requests, and the profile picture inside an upload.
inline constexpr std::size_t MAX_REQUEST_BYTES = 1024 * 1024;
inline constexpr std::size_t MAX_PICTURE_BYTES = 256 * 1024;
inline constexpr std::uint32_t MAX_PICTURE_SIDE = 1024;

inline constexpr std::array<std::string_view, 4> LANGUAGES = {"en", "ko", "zh", "es"};
inline constexpr std::array<std::string_view, 3> LOGIN_MODES = {"facebook", "google", "orvel"};
// The decoration kinds in the order of the avatar code's fields 8 to 12.
inline constexpr std::array<std::string_view, 5> ITEM_TYPES = {"decoHead", "decoFace", "decoBreast",
                                                               "decoBack", "decoBg"};

} // namespace protocol
