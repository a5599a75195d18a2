#include "art/sound/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {

namespace {

constexpr const char* MUSIC_VERSION = "music-3";
constexpr double PI = 3.14159265358979323846;

constexpr int BARS = 8;
constexpr int BEATS_PER_BAR = 4;
// A whole number of MP3 frames (1152 samples), so the encoder pads the end as little as it can;
// the tempo (about 96 beats a minute) follows from it.
constexpr std::size_t LOOP_SAMPLES = 383 * 1152;
constexpr double BEAT_SAMPLES = static_cast<double>(LOOP_SAMPLES) / (BARS * BEATS_PER_BAR);

struct Chord {
    int bass;                 // MIDI note
    std::array<int, 4> tones; // the arpeggio, low to high
};

// I - vi - IV - V - I - vi - ii - V7 in C major.
constexpr std::array<Chord, BARS> CHORDS = {{
    {48, {60, 64, 67, 72}},
    {45, {57, 60, 64, 69}},
    {41, {53, 57, 60, 65}},
    {43, {55, 59, 62, 67}},
    {48, {60, 64, 67, 72}},
    {45, {57, 60, 64, 69}},
    {50, {50, 53, 57, 62}},
    {43, {55, 59, 62, 65}},
}};

// The order in which the arpeggio's eighth notes pick the chord's tones.
constexpr std::array<int, 8> ARPEGGIO = {0, 2, 1, 2, 3, 2, 1, 2};

struct MelodyNote {
    int bar;
    double beat;
    int note;
    double beats;
};

constexpr std::array<MelodyNote, 27> MELODY = {{
    {0, 0, 76, 1},     {0, 1, 79, 1},     {0, 2, 76, 2},                    //
    {1, 0, 72, 1},     {1, 1, 74, 1},     {1, 2, 76, 2},                    //
    {2, 0, 77, 1},     {2, 1, 76, 1},     {2, 2, 72, 2},                    //
    {3, 0, 74, 2},     {3, 2, 79, 2},                                       //
    {4, 0, 79, 1},     {4, 1, 81, 1},     {4, 2, 79, 1},     {4, 3, 76, 1}, //
    {5, 0, 72, 2},     {5, 2, 76, 2},                                       //
    {6, 0, 74, 1},     {6, 1, 77, 1},     {6, 2, 76, 1},     {6, 3, 74, 1}, //
    {7, 0, 71, 2},     {7, 2, 74, 1},     {7, 3, 67, 1},                    //
    {3, 3.5, 77, 0.5}, {7, 1.5, 72, 0.5}, {5, 3.5, 74, 0.5},                //
}};

double frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

enum class Timbre { Pluck, Bell, Bass };

double voiceSample(Timbre timbre, double f, double t) {
    double w = 2 * PI * f * t;
    switch (timbre) {
    case Timbre::Pluck:
        return std::sin(w) + 0.5 * std::sin(2 * w) * std::exp(-t / 0.1) +
               0.2 * std::sin(3 * w) * std::exp(-t / 0.05);
    case Timbre::Bell:
        return std::sin(w) + 0.3 * std::sin(4 * w) * std::exp(-t / 0.08) + 0.1 * std::sin(3 * w);
    case Timbre::Bass:
        return std::sin(w) + 0.3 * std::sin(2 * w);
    }
    return 0;
}

struct Envelope {
    double attackSeconds;
    double decaySeconds; // time constant of the exponential fall
    double lengthSeconds;
};

// Adds one note at a loop position; what rings past the end lands at the start.
void addNote(std::vector<double>& mix, double startSample, Timbre timbre, int midiNote, double amplitude,
             Envelope envelope) {
    double f = frequency(midiNote);
    auto length = static_cast<std::size_t>(envelope.lengthSeconds * MusicLoop::SAMPLE_RATE);
    auto start = static_cast<std::size_t>(std::lround(startSample));
    // A short release at the end of the note keeps it from clicking off.
    constexpr double RELEASE_SECONDS = 0.03;
    for (std::size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / MusicLoop::SAMPLE_RATE;
        double gain = std::min(1.0, t / envelope.attackSeconds) * std::exp(-t / envelope.decaySeconds);
        gain *= std::min(1.0, (envelope.lengthSeconds - t) / RELEASE_SECONDS);
        mix[(start + i) % mix.size()] += amplitude * gain * voiceSample(timbre, f, t);
    }
}

// Soft off-beat shaker: a short burst of seeded noise, brightened by a first difference.
void addShaker(std::vector<double>& mix, double startSample, std::uint32_t& seed) {
    auto start = static_cast<std::size_t>(std::lround(startSample));
    auto length = static_cast<std::size_t>(0.04 * MusicLoop::SAMPLE_RATE);
    double previous = 0;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        double t = static_cast<double>(i) / MusicLoop::SAMPLE_RATE;
        mix[(start + i) % mix.size()] += 0.035 * std::exp(-t / 0.012) * (noise - previous);
        previous = noise;
    }
}

} // namespace

Pcm MusicLoop::render() {
    std::vector<double> mix(LOOP_SAMPLES, 0.0);
    double beatSeconds = BEAT_SAMPLES / SAMPLE_RATE;
    std::uint32_t seed = 12345;
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = CHORDS[static_cast<std::size_t>(bar)];
        double barStart = bar * BEATS_PER_BAR * BEAT_SAMPLES;
        for (int beat : {0, 2}) {
            addNote(mix, barStart + beat * BEAT_SAMPLES, Timbre::Bass, chord.bass, 0.26,
                    {0.01, 0.5, 1.6 * beatSeconds});
        }
        for (std::size_t eighth = 0; eighth < ARPEGGIO.size(); ++eighth) {
            int note = chord.tones[static_cast<std::size_t>(ARPEGGIO[eighth])];
            addNote(mix, barStart + static_cast<double>(eighth) * BEAT_SAMPLES / 2, Timbre::Pluck, note, 0.13,
                    {0.004, 0.35, 1.2});
            if (eighth % 2 == 1) {
                addShaker(mix, barStart + static_cast<double>(eighth) * BEAT_SAMPLES / 2, seed);
            }
        }
    }
    for (const MelodyNote& note : MELODY) {
        double start = (note.bar * BEATS_PER_BAR + note.beat) * BEAT_SAMPLES;
        addNote(mix, start, Timbre::Bell, note.note, 0.2,
                {0.006, 0.45 * std::max(1.0, note.beats), note.beats * beatSeconds + 0.25});
    }
    double peak = 1e-9;
    for (double s : mix) {
        peak = std::max(peak, std::abs(s));
    }
    Pcm pcm;
    pcm.sampleRate = SAMPLE_RATE;
    pcm.samples.reserve(mix.size());
    // Music sits under the voice clips: its peaks stay well below full scale.
    double gain = 0.7 / peak;
    for (double s : mix) {
        pcm.samples.push_back(static_cast<std::int16_t>(std::lround(s * gain * 32767)));
    }
    return pcm;
}

std::string MusicLoop::cacheKey() {
    return std::string(MUSIC_VERSION) + "-" + std::to_string(SAMPLE_RATE) + "-" +
           std::to_string(KILOBITS_PER_SECOND);
}

} // namespace art
