// Boards: the categories posts are written and listed under, and the post the messages are.
#pragma once

#include "protocol/Limits.h"

#include <cstdint>

namespace protocol {

// The free board's category.
inline constexpr int FREE_BOARD = 0;
// A list category, never a post's: every chapter's question board at once.
inline constexpr const char* ALL_QUESTIONS = "question";

// A chapter's question board: (lesson + 1) x 100 + chapter, both counted from 0 (100 to 507).
constexpr int questionBoard(int lesson, int chapter) {
    return (lesson + 1) * 100 + chapter;
}

constexpr bool isQuestionBoard(int category) {
    const int lesson = category / 100 - 1;
    const int chapter = category % 100;
    return category >= 100 && lesson < LESSON_COUNT && chapter < CHAPTERS_PER_LESSON[lesson];
}

// The post whose replies every learner reads as the messages.
inline constexpr std::int64_t MESSAGE_POST_NO = 109381;

} // namespace protocol
