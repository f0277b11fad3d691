// Small additive synthesizer for the game's sound effects.
//
// Everything here is plain arithmetic on doubles with no clock and no shared
// random state, so the same score always renders to the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace lirsound {

constexpr int kSampleRate = 44100;

// Deterministic generator (SplitMix64): the standard library's distributions
// are implementation-defined, so we keep our own to stay byte-identical.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    double uniform();                   // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // 0 .. n-1
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t m_state;
};

double midiToHz(double midi);

// One component of a timbre: frequency ratio to the note's pitch, relative
// amplitude and the time in seconds it takes to fall by 60 dB (0 = holds).
struct Partial {
    double ratio;
    double amp;
    double t60;
};

struct Timbre {
    std::vector<Partial> partials;
    double attack = 0.004; // seconds, raised-cosine rise
    double release = 0.06; // seconds, raised-cosine fall after the gate
    // Brass-like brightness: partial k is scaled by b(t)^k, with b rising from
    // brightStart to brightPeak over brightRise, then easing to brightHold.
    bool brightness = false;
    double brightStart = 0.3;
    double brightPeak = 0.8;
    double brightHold = 0.6;
    double brightRise = 0.05;
    double brightFall = 0.2;
    // Gentle vibrato that fades in after vibratoDelay.
    double vibratoCents = 0.0;
    double vibratoRate = 5.0;
    double vibratoDelay = 0.2;
};

struct Note {
    double start = 0.0; // seconds
    double midi = 60.0; // may be fractional
    double gate = 0.5;  // seconds the note is held before its release
    double velocity = 1.0;
    const Timbre* timbre = nullptr;
    // Pitch bend of glideSemitones, eased in over glideTime from glideStart.
    double glideSemitones = 0.0;
    double glideStart = 0.0;
    double glideTime = 0.0;
};

// A burst of band-passed noise: the tick of a coin, the thump of a drawer.
struct NoiseHit {
    double start = 0.0;
    double centreHz = 5000.0;
    double q = 2.0;
    double t60 = 0.03;
    double velocity = 0.2;
    std::uint64_t seed = 1;
};

struct Reverb {
    double wet = 0.0;      // 0 = dry only
    double feedback = 0.8; // comb feedback: longer tail when closer to 1
    double damping = 0.3;  // high-frequency loss in the tail
};

class Score {
public:
    void add(const Note& note); // throws std::invalid_argument for a note without a timbre
    void add(const NoiseHit& hit) { m_hits.push_back(hit); }
    // Time at which the last note's release has finished.
    double end() const;
    // Renders every event plus `tail` seconds for the reverb to ring out.
    std::vector<double> render(const Reverb& reverb, double tail) const;

private:
    std::vector<Note> m_notes;
    std::vector<NoiseHit> m_hits;
};

struct Finish {
    double maxSeconds = 3.0;
    double fadeIn = 0.003;
    double fadeOut = 0.04;
    double silenceDb = -50.0;    // trailing audio quieter than this (vs peak) is cut
    double targetLufs = -18.0;   // every file is brought to this loudness...
    double peakCeilingDb = -1.2; // ...unless that would push a sample above this
};

// Integrated loudness (K-weighted, gated) of a mono signal, in LUFS.
double loudnessLufs(const std::vector<double>& signal);

// Trims, fades, loudness-normalises and peak-caps a rendered signal, then
// rounds it to 16-bit samples. `capped` tells whether the peak ceiling, not
// the loudness target, set the final level.
std::vector<std::int16_t> finish(std::vector<double> signal, const Finish& options,
                                 bool* capped = nullptr);

} // namespace lirsound
