// SoundClips: every recording the lesson content implies, with the words to speak and the voice,
// read from the per-lesson source files (content/json/lessonN/grammar.json and
// conversation_main.json). Knows nothing about synthesis.
#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art {

// The learner's avatar speaks in the learner's gender; the partner's figure wears a costume that
// tells its gender; example sentences have a voice of their own, and dialogue examples two voices
// that take turns.
enum class Voice { LearnerMale, LearnerFemale, PartnerMale, PartnerFemale, Example, ExampleDialogue };

struct SoundClip {
    std::string name; // below sound/, without ".mp3": "grm/ls1/ch3/2/ex4", "conv/Ls1/m/ch1/d1"
    std::string text; // what is said, markup removed; a dialogue's turns one a line
    Voice voice = Voice::Example;
};

inline constexpr const char* MUSIC_CLIP_NAME = "ui/bgm";

class SoundClips {
public:
    // Every lessonN folder under contentDir, in lesson order; a folder may lack either file while
    // it is being written. A file that is there but malformed is an error naming it.
    [[nodiscard]] static engine::Result<std::vector<SoundClip>>
    fromContent(const std::filesystem::path& contentDir);

    [[nodiscard]] static engine::Result<std::vector<SoundClip>> fromGrammar(int lesson,
                                                                            std::string_view json);
    [[nodiscard]] static engine::Result<std::vector<SoundClip>> fromConversation(int lesson,
                                                                                 std::string_view json);
};

} // namespace art
