/*
 * Builds the game's sound effects from note lists: each recipe places notes and noise hits on a
 * Score, renders it with reverb settings and trims the result through finish with a Finish of
 * limits. Structure (key, phrase, instrument) is picked directly from the variant number, while an
 * Rng seeded from folder and number adds the small random touches, so one number always yields the
 * same sound. makeSound checks the request against categories() and dispatches by folder name;
 * "misc" holds the jingle at 2 and jackpots above it. Timbres are function-local statics because
 * notes keep only their address.
 */
#include "Recipes.h"

#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace lirsound {

namespace {

// ---------------------------------------------------------------------------
// Instruments. Partial ratios of the struck ones follow real bars and bells
// (inharmonic), the sustained ones are harmonic.

const Timbre& chime() { // glockenspiel bar
    // Each partial is a frequency ratio, a level and a decay time, the same layout harmonics()
    // fills.
    static const Timbre t{
        .partials = {{1.0, 1.0, 1.8}, {2.76, 0.28, 0.5}, {5.40, 0.10, 0.2}, {8.93, 0.04, 0.1}},
        .attack = 0.002,
        .release = 0.08};
    return t;
}

const Timbre& bell() { // small bright bell
    static const Timbre t{.partials = {{1.0, 1.0, 2.4},
                                       {2.0, 0.45, 1.5},
                                       {3.0, 0.25, 0.9},
                                       {4.2, 0.16, 0.5},
                                       {5.4, 0.10, 0.3},
                                       {6.8, 0.05, 0.2}},
                          .attack = 0.002,
                          .release = 0.1};
    return t;
}

const Timbre& softBell() { // rounder, for farewells and the alert
    static const Timbre t{
        .partials = {{1.0, 1.0, 1.6}, {2.0, 0.22, 0.8}, {3.0, 0.07, 0.4}, {4.2, 0.03, 0.25}},
        .attack = 0.003,
        .release = 0.08};
    return t;
}

const Timbre& epiano() { // electric-piano tine: warm body, short metallic ping
    static const Timbre t{.partials = {{1.0, 1.0, 2.5},
                                       {2.0, 0.35, 1.2},
                                       {3.0, 0.12, 0.7},
                                       {4.0, 0.06, 0.4},
                                       {7.1, 0.08, 0.06}},
                          .attack = 0.003,
                          .release = 0.12};
    return t;
}

const Timbre& marimba() { // tuned bar: modes at 1, 4 and about 10
    static const Timbre t{.partials = {{1.0, 1.0, 0.9}, {4.0, 0.22, 0.15}, {9.9, 0.05, 0.05}},
                          .attack = 0.002,
                          .release = 0.06};
    return t;
}

// Harmonic series with levels 1/k^rolloff: count 14 and rolloff 1.0 give ratios 1..14 at levels 1,
// 0.5, 0.33 and on to about 0.07, all with the given decay.
std::vector<Partial> harmonics(int count, double rolloff, double t60) {
    std::vector<Partial> p;
    for (int k = 1; k <= count; ++k) {
        p.push_back({static_cast<double>(k), 1.0 / std::pow(k, rolloff), t60});
    }
    return p;
}

const Timbre& brass() { // opens up on the attack, then settles, with late vibrato
    static const Timbre t{.partials = harmonics(14, 1.0, 0.0),
                          .attack = 0.025,
                          .release = 0.12,
                          .brightness = true,
                          .brightStart = 0.25,
                          .brightPeak = 0.78,
                          .brightHold = 0.55,
                          .brightRise = 0.06,
                          .brightFall = 0.25,
                          .vibratoCents = 10.0,
                          .vibratoRate = 5.5,
                          .vibratoDelay = 0.25};
    return t;
}

const Timbre& lead() { // hollow square-ish lead (odd harmonics), plucked
    // Built in a lambda because the partials come from a loop: odd harmonics 1, 3 … 15 at level
    // 1/k.
    static const Timbre t = [] {
        Timbre l;
        for (int k = 1; k <= 15; k += 2) {
            l.partials.push_back({static_cast<double>(k), 1.0 / k, 1.6});
        }
        l.attack = 0.004;
        l.release = 0.06;
        l.brightness = true;
        l.brightStart = 0.95;
        l.brightPeak = 0.95;
        l.brightHold = 0.45;
        l.brightRise = 0.001;
        l.brightFall = 0.3;
        return l;
    }();
    return t;
}

const Timbre& soft() { // nearly pure, slow to speak: a sigh rather than a buzzer
    static const Timbre t{
        .partials = {{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}, {3.0, 0.06, 0.0}, {4.0, 0.02, 0.0}},
        .attack = 0.07,
        .release = 0.25,
        .vibratoCents = 9.0,
        .vibratoRate = 4.5,
        .vibratoDelay = 0.25};
    return t;
}

const Timbre& pad() {
    static const Timbre t{.partials = {{1.0, 1.0, 0.0},
                                       {2.0, 0.35, 0.0},
                                       {3.0, 0.18, 0.0},
                                       {4.0, 0.09, 0.0},
                                       {5.0, 0.05, 0.0},
                                       {6.0, 0.03, 0.0}},
                          .attack = 0.12,
                          .release = 0.35};
    return t;
}

const Timbre& coin() { // small metal disc: strongly inharmonic, very short
    static const Timbre t{.partials = {{1.0, 1.0, 0.18},
                                       {1.46, 0.7, 0.13},
                                       {2.37, 0.45, 0.09},
                                       {3.12, 0.3, 0.06},
                                       {4.05, 0.18, 0.04}},
                          .attack = 0.0015,
                          .release = 0.02};
    return t;
}

const Timbre& registerBell() { // the till's "ching"
    static const Timbre t{
        .partials = {{1.0, 1.0, 1.6}, {2.32, 0.45, 0.9}, {4.25, 0.25, 0.45}, {6.63, 0.1, 0.2}},
        .attack = 0.0015,
        .release = 0.1};
    return t;
}

const Timbre& timpani() {
    static const Timbre t{
        .partials = {{1.0, 1.0, 0.9}, {1.5, 0.5, 0.6}, {1.98, 0.3, 0.45}, {2.44, 0.18, 0.35}},
        .attack = 0.004,
        .release = 0.1};
    return t;
}

// ---------------------------------------------------------------------------
// Music helpers.

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

// Semitones above the tonic of a major-scale degree (0 = tonic, 7 = octave).
int degree(int d) {
    // Floor division for negative degrees: d = 9 gives octave 1 and 12 + kMajor[2] = 16; d = -1
    // gives octave -1 and -12 + 11 = -1.
    const int octave = (d >= 0 ? d : d - 6) / 7;
    return octave * 12 + kMajor[d - octave * 7];
}

// Stable per-file seed (FNV-1a over the folder name and number), so each
// variant keeps its own humanising no matter the order files are made in.
std::uint64_t seedFor(const std::string& folder, int number) {
    // Folder bytes are hashed first, then the number's four bytes lowest first, so the seed does
    // not depend on the host's byte order.
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    for (char c : folder) {
        mix(static_cast<unsigned char>(c));
    }
    for (int i = 0; i < 4; ++i) {
        mix(static_cast<unsigned char>(number >> (8 * i)));
    }
    return h;
}

// Key offset (0..11) for variant n, stepping round the circle by `step`. The
// other choices of a recipe repeat every 12 numbers, so each further dozen is
// shifted again to keep every variant in a different key from its twins.
int transpose(int n, int step) {
    // Example with step 7: n = 1 gives 7, n = 13 gives (91 + 5) % 12 = 0, while n = 0 gives 0 and
    // n = 12 gives 89 % 12 = 5.
    return (n * step + (n / 12) * 5) % 12;
}

// The Note keeps the timbre by address, which is why every timbre above is a static that outlives
// the Score.
void play(Score& s, const Timbre& timbre, double start, double midi, double gate, double velocity) {
    Note n;
    n.start = start;
    n.midi = midi;
    n.gate = gate;
    n.velocity = velocity;
    n.timbre = &timbre;
    s.add(n);
}

// Keeps very high ornaments below where they stop sounding sweet.
double capPitch(double midi, double highest) {
    // Drops whole octaves so the pitch class is kept: 105 with a limit of 100 becomes 93.
    while (midi > highest) {
        midi -= 12.0;
    }
    return midi;
}

// A coin strike plus a short band-passed noise tick; it draws from r twice, so calling it changes
// every later random choice of the recipe.
void clink(Score& s, Rng& r, double start, double midi, double velocity) {
    play(s, coin(), start, midi, 0.2, velocity);
    NoiseHit tick;
    tick.start = start;
    tick.centreHz = r.range(5000.0, 8000.0);
    tick.q = 3.0;
    tick.t60 = 0.015;
    tick.velocity = 0.35 * velocity;
    tick.seed = r.next();
    s.add(tick);
}

// ---------------------------------------------------------------------------
// Recipes. Structural choices (key, pattern, instrument) come straight from
// the number so neighbouring numbers always differ; the generator only adds
// small touches such as tempo and velocity.

std::vector<std::int16_t> startup(int n, bool* capped) {
    Rng r(seedFor("startup", n));
    // Key offset from a 7-step walk; keys above 65 drop an octave, so the key stays between 54 and
    // 65.
    int key = 60 + transpose(n, 7);
    if (key > 65) {
        key -= 12;
    }
    // The fourth tone 14 in the second chord only reaches the final chord, because the arpeggio
    // tones below keep intervals under 12.
    static const std::vector<std::vector<int>> chords = {
        {0, 4, 7}, {0, 4, 7, 14}, {0, 4, 7, 11}, {0, 4, 7, 9}};
    const auto& chord = chords[n % chords.size()];
    // Chord, pattern and lead use n % 4, (n / 4) % 4 and n % 3, so neighbouring numbers differ in
    // at least chord and lead.
    const int pattern = (n / 4) % 4;
    const Timbre* leads[] = {&bell(), &chime(), &epiano()};
    const Timbre& leadTimbre = *leads[n % 3];

    std::vector<int> tones;
    // Four octaves of chord tones starting an octave above the key, 12 or 16 pitches, enough for
    // the highest index any pattern reads.
    for (int octave = 0; octave < 4; ++octave) {
        for (int c : chord) {
            if (c < 12) {
                tones.push_back(key + 12 + 12 * octave + c);
            }
        }
    }
    const int count = 6 + r.below(3);
    std::vector<double> line;
    for (int i = 0; i < count; ++i) {
        switch (pattern) {
        case 0: // straight up
            line.push_back(tones[i]);
            break;
        case 1: // rolling: up two, back one
            // Index i / 2 + (i % 2) * 2 gives 0, 2, 1, 3, 2, 4, …, two steps up and one back.
            line.push_back(tones[i / 2 + (i % 2) * 2]);
            break;
        case 2: // octave leaps
            line.push_back(tones[i / 2] + (i % 2) * 12);
            break;
        default: // up, with the top note struck twice
            // The last two notes share index count - 2, so the top note sounds twice.
            line.push_back(tones[std::min(i, count - 2)]);
            break;
        }
    }

    Score s;
    const double step = r.range(0.06, 0.095);
    double t = 0.01;
    for (int i = 0; i < count; ++i) {
        // Velocity climbs linearly from 0.55 on the first note to 0.9 on the last.
        const double v = 0.55 + 0.35 * i / (count - 1);
        const double pitch = capPitch(line[i], 100);
        play(s, leadTimbre, t, pitch, 0.6, v);
        // A quiet octave doubling on chime, skipped when the lead already is the chime.
        if (&leadTimbre != &chime()) {
            play(s, chime(), t, capPitch(pitch + 12, 103), 0.4, 0.22 * v);
        }
        t += step;
    }
    // Land on the whole chord, bells above a soft tonic.
    t += step * 0.5;
    for (int c : chord) {
        play(s, bell(), t, capPitch(key + 24 + c, 98), 1.1, 0.4);
    }
    play(s, bell(), t, capPitch(key + 36, 100), 1.0, 0.25);
    // The pad holds the tonic at the key itself, one to three octaves under the bells.
    play(s, pad(), t, key, 0.9, 0.35);

    Finish f;
    f.maxSeconds = 2.6;
    return finish(s.render({.wet = 0.25, .feedback = 0.8, .damping = 0.3}, 0.6), f, capped);
}

std::vector<std::int16_t> quitting(int n, bool* capped) {
    Rng r(seedFor("quitting", n));
    // Key from a 5-step walk, capped at 64 by dropping an octave.
    int key = 60 + transpose(n, 5);
    if (key > 64) {
        key -= 12;
    }
    static const std::vector<std::vector<int>> phrases = {
        {7, 4, 2, 0}, {4, 2, 1, 0}, {9, 7, 4, 0}, {5, 4, 2, 0}, {7, 5, 4, 2, 0}, {4, 3, 1, 0}};
    const auto& phrase = phrases[n % phrases.size()];
    const Timbre* voices[] = {&epiano(), &marimba(), &softBell()};
    // Voice changes every six numbers, so it steps once per full cycle of the six phrases.
    const Timbre& voice = *voices[(n / 6) % 3];
    double step = r.range(0.15, 0.21);
    if (phrase.size() > 4) {
        // Five-note phrases run 15% faster so their length stays close to the four-note ones.
        step *= 0.85;
    }

    Score s;
    double t = 0.01;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        const bool last = i + 1 == phrase.size();
        // Each note is 0.08 softer than the last: 0.8, 0.72, 0.64, …
        const double v = 0.8 - 0.08 * static_cast<double>(i);
        play(s, voice, t, key + 12 + degree(phrase[i]), last ? 0.5 : step * 1.5, v);
        // Time is not advanced after the last note, so the pad triad starts together with it.
        if (last) {
            for (int c : {0, 4, 7}) {
                play(s, pad(), t, key + c, 0.6, 0.22);
            }
        } else {
            t += step;
        }
    }

    // The game waits for this sound before it closes, so it is kept short.
    Finish f;
    f.maxSeconds = 1.8;
    f.silenceDb = -42.0;
    f.fadeOut = 0.08;
    return finish(s.render({.wet = 0.2, .feedback = 0.78, .damping = 0.35}, 0.5), f, capped);
}

std::vector<std::int16_t> smallWin(int n, bool* capped) {
    Rng r(seedFor("small win", n));
    // Keys 76 to 87, above the other recipes, before capPitch limits each note to 96.
    const int key = 76 + transpose(n, 7);
    static const std::vector<std::vector<int>> sets = {
        {0, 4, 7, 12, 16}, {0, 4, 7, 9, 12}, {0, 2, 4, 7, 12}};
    const auto& set = sets[(n / 4) % sets.size()];
    // Count cycles 2, 3, 4, 5 with n; set changes every four numbers and pattern every twelve.
    const int count = 2 + n % 4;
    const int pattern = (n / 12) % 3;
    const double step = r.range(0.045, 0.07);

    Score s;
    double t = 0.005;
    for (int i = 0; i < count; ++i) {
        int idx = i;
        if (pattern == 1) { // skipping: 0 2 1 3 ...
            // Skipping order 0, 2, 1, 3, 2 … with the index capped at the set's last entry.
            idx = std::min<int>(set.size() - 1, i / 2 + (i % 2) * 2);
        } else if (pattern == 2 && i == count - 1 && count > 2) { // repeat the top
            idx = i - 1;
        }
        const bool last = i == count - 1;
        play(s, chime(), t, capPitch(key + set[idx], 96), last ? 0.4 : 0.25, last ? 0.8 : 0.65);
        if (i == 0) {
            clink(s, r, t, 96 + r.below(6), 0.35);
        }
        // The last note does not advance t, so t ends at its start time.
        if (!last) {
            t += step;
        }
    }
    const int sparkles = 3 + r.below(4);
    for (int i = 0; i < sparkles; ++i) {
        // Sparkles are scattered from just after the start to 0.25 s past the last note, two
        // octaves up and capped at 107.
        const double at = r.range(0.03, t + 0.25);
        play(s, chime(), at, capPitch(key + 24 + set[r.below(set.size())], 107), 0.3,
             r.range(0.08, 0.2));
    }

    Finish f;
    f.maxSeconds = 1.0;
    return finish(s.render({.wet = 0.18, .feedback = 0.76, .damping = 0.3}, 0.4), f, capped);
}

// A triad given as a root offset and a major or minor quality.
struct Chord {
    int root;   // semitones above the key's tonic
    bool minor; // quality of the triad
};

// Close voicing of a triad in the octave around the tonic, for smooth moves.
std::vector<int> voicing(int key, const Chord& c) {
    // Each chord tone is folded into key - 5 … key + 6; with key 60 the chord on root 5 becomes
    // 57, 60, 65.
    std::vector<int> notes;
    for (int interval : {0, c.minor ? 3 : 4, 7}) {
        int p = key + c.root + interval;
        while (p >= key + 7) {
            p -= 12;
        }
        while (p < key - 5) {
            p += 12;
        }
        notes.push_back(p);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

std::vector<std::int16_t> bigWin(int n, bool* capped) {
    Rng r(seedFor("big win", n));
    // Key 58 to 69 from a 5-step walk.
    const int key = 58 + transpose(n, 5);
    static const std::vector<std::vector<Chord>> progressions = {
        {{0, false}, {5, false}, {7, false}, {0, false}},
        {{0, false}, {8, false}, {10, false}, {0, false}},
        {{5, false}, {7, false}, {0, false}},
        {{9, true}, {5, false}, {7, false}, {0, false}}};
    // Progression by n % 4, pickup by (n / 4) % 3, top voice by parity and bells by (n / 2) % 2,
    // so adjacent numbers differ in several ways.
    const auto& progression = progressions[n % progressions.size()];
    static const std::vector<std::vector<int>> pickups = {{7, 7, 7}, {0, 4, 7}, {7, 9, 11}};
    const auto& pickup = pickups[(n / 4) % pickups.size()];
    const Timbre& top = (n % 2 == 0) ? brass() : lead();
    const bool bells = (n / 2) % 2 == 1;
    const double beat = r.range(0.12, 0.15);

    Score s;
    double t = 0.01;
    // Three pickup notes, one beat each, before the first chord.
    for (int p : pickup) {
        play(s, top, t, key + p, beat * 0.8, 0.6);
        t += beat;
    }
    int melody = key + pickup.back();
    for (std::size_t i = 0; i < progression.size(); ++i) {
        const bool last = i + 1 == progression.size();
        const Chord& c = progression[i];
        const auto chordNotes = voicing(key, c);
        // Melody moves to the nearest chord tone above the accompaniment.
        int best = melody;
        int bestDistance = 99;
        for (int note : chordNotes) {
            for (int octave : {12, 24}) {
                const int candidate = note + octave;
                if (candidate >= key + 4 && candidate <= key + 16 &&
                    std::abs(candidate - melody) < bestDistance && candidate != melody) {
                    best = candidate;
                    bestDistance = std::abs(candidate - melody);
                }
            }
        }
        // The last chord always lands the melody on the key's octave, whatever the search found.
        melody = last ? key + 12 : best;
        const double gate = last ? 0.8 : beat * 1.3;
        play(s, top, t, melody, gate, last ? 0.9 : 0.75);
        if (bells) {
            play(s, chime(), t, melody + 12, 0.4, 0.2);
        }
        for (int note : chordNotes) {
            play(s, brass(), t, note, gate, 0.32);
        }
        // A bass note an octave under the lowest voiced tone.
        play(s, brass(), t, chordNotes.front() - 12, gate, 0.3);
        if (last) {
            // Timpani plays an octave down unless that would fall below 45.
            play(s, timpani(), t, key - 12 >= 45 ? key - 12 : key, 0.8, 0.6);
        }
        t += 2 * beat;
    }

    Finish f;
    f.maxSeconds = 2.9;
    return finish(s.render({.wet = 0.22, .feedback = 0.82, .damping = 0.3}, 0.6), f, capped);
}

// Super wins: the bigger the number, the bigger the win, the bigger the show.
std::vector<std::int16_t> jackpot(int n, bool* capped) {
    Rng r(seedFor("misc", n));
    // The range check in makeSound allows misc 2…7 and number 2 goes to jingle, so n is 3…7 here.
    const int level = n - 3; // 0 .. 4
    static constexpr std::array<int, 5> keys{60, 65, 62, 67, 63};
    const int key = keys[level];
    // Faster and longer as level grows: level 0 gives 0.05 s steps over 9 notes, level 4 gives
    // 0.034 s over 17.
    const double step = 0.05 - 0.004 * level;
    const int runLength = 9 + 2 * level;

    Score s;
    double t = 0.01;
    // Rising run through the tonic chord, two octaves and more.
    for (int i = 0; i < runLength; ++i) {
        // Walks the tonic triad upward: i = 4 gives key - 12 + 12 + 4, the major third above the
        // key.
        const int pitch = key - 12 + (i / 3) * 12 + std::array{0, 4, 7}[i % 3];
        const double v = 0.45 + 0.4 * i / (runLength - 1);
        play(s, lead(), t, capPitch(pitch, 91), step * 1.5, v);
        play(s, chime(), t, capPitch(pitch + 12, 100), 0.3, 0.22 * v);
        if (level >= 2 && i % 2 == 0) { // drum roll under the run
            // An octave lower when that note would be 40 or more, otherwise two octaves below the
            // key.
            play(s, timpani(), t, key - 24 >= 40 ? key - 24 : key - 12, 0.15,
                 0.2 + 0.3 * i / runLength);
        }
        t += step;
    }

    // Flat-six, flat-seven, home: the classic victory cadence.
    const double beat = 0.16;
    const std::array<Chord, 3> cadence{{{8, false}, {10, false}, {0, false}}};
    const std::array<int, 3> tops{8, 10, 12};
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        const double gate = last ? 1.1 : beat * 0.8;
        const auto chordNotes = voicing(key, cadence[i]);
        play(s, brass(), t, key + tops[i], gate, 0.9);
        play(s, lead(), t, key + tops[i] + 12, gate, 0.25);
        for (int note : chordNotes) {
            play(s, brass(), t, note, gate, 0.35);
        }
        play(s, brass(), t, chordNotes.front() - 12, gate, 0.3);
        play(s, timpani(), t,
             key + cadence[i].root - 24 >= 40 ? key + cadence[i].root - 24
                                              : key + cadence[i].root - 12,
             0.4, 0.6);
        if (last && level == 4) {
            play(s, brass(), t, key + 24, gate, 0.3);
        }
        // Time stops at the final chord so the shimmer and coins below are placed from its start.
        if (!last) {
            t += beat;
        }
    }
    // Shimmer over the held chord, and coins raining down.
    const double finalChord = t;
    const std::array<int, 4> arpeggio{0, 4, 7, 12};
    for (int i = 0; i < 14; ++i) {
        const double at = finalChord + 0.04 + i * 0.06;
        // Fourteen chimes cycling the tonic arpeggio, fading from 0.22 down to 0.22 × 3/16 by the
        // last.
        play(s, chime(), at, capPitch(key + 24 + arpeggio[i % 4], 100), 0.25,
             0.22 * (1.0 - i / 16.0));
    }
    // From 6 coins at level 0 to 18 at level 4, each at a random moment within a second of the
    // last chord.
    const int coins = 6 + 3 * level;
    for (int i = 0; i < coins; ++i) {
        clink(s, r, finalChord + r.range(0.0, 1.0), 96 + r.below(8), r.range(0.15, 0.3));
    }

    Finish f;
    f.maxSeconds = 3.6;
    return finish(s.render({.wet = 0.25, .feedback = 0.84, .damping = 0.3}, 0.7), f, capped);
}

// The About window's jingle: a cheerful little tune over a walking bass.
std::vector<std::int16_t> jingle(bool* capped) {
    // Start time and length in seconds, pitch as a MIDI note.
    struct Event {
        double at;
        int midi;
        double gate;
    };
    // A fixed tune without an Rng, so this sound never varies; the melody is doubled on marimba
    // and electric piano.
    static constexpr std::array<Event, 8> tune{{{0.0, 67, 0.15},
                                                {0.16, 72, 0.15},
                                                {0.32, 76, 0.15},
                                                {0.48, 79, 0.3},
                                                {0.80, 76, 0.15},
                                                {0.96, 77, 0.15},
                                                {1.12, 74, 0.15},
                                                {1.28, 72, 0.6}}};
    static constexpr std::array<Event, 5> bass{
        {{0.0, 48, 0.45}, {0.48, 55, 0.45}, {0.96, 53, 0.15}, {1.12, 55, 0.15}, {1.28, 48, 0.6}}};
    Score s;
    const double offset = 0.01;
    for (const Event& e : tune) {
        play(s, marimba(), offset + e.at, e.midi, e.gate, 0.7);
        play(s, epiano(), offset + e.at, e.midi, e.gate, 0.3);
    }
    for (const Event& e : bass) {
        play(s, epiano(), offset + e.at, e.midi, e.gate, 0.45);
    }
    for (int c : {60, 64, 67}) {
        play(s, pad(), offset + 1.28, c, 0.5, 0.15);
    }
    Finish f;
    f.maxSeconds = 2.5;
    return finish(s.render({.wet = 0.2, .feedback = 0.78, .damping = 0.3}, 0.5), f, capped);
}

// A lost hand: heard often, so it is soft, low and brief.
std::vector<std::int16_t> nothing(int n, bool* capped) {
    Rng r(seedFor("nothing", n));
    // Root 50 to 61, the lowest keys of the recipes.
    const int root = 50 + transpose(n, 7);
    static const std::vector<std::vector<int>> shapes = {{3, 0}, {2, 0}, {2}, {5, 3, 0}};
    const auto& shape = shapes[n % shapes.size()];
    const int colour = (n / 4) % 3;
    const double pace = r.range(0.9, 1.25);

    Score s;
    double t = 0.01;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool last = i + 1 == shape.size();
        // The last note holds longest; leading notes are shorter when the shape has three notes,
        // and pace stretches all of them.
        const double gate = (last ? 0.45 : (shape.size() > 2 ? 0.17 : 0.22)) * pace;
        Note note;
        note.start = t;
        note.midi = root + shape[i];
        note.gate = gate;
        note.velocity = last ? 0.7 : 0.8;
        note.timbre = &soft();
        if (last) { // the droop of the "aww"
            // A lone note falls two whole semitones; the last of several falls a random 0.5 to 1.
            note.glideSemitones = shape.size() == 1 ? -2.0 : -r.range(0.5, 1.0);
            note.glideStart = shape.size() == 1 ? 0.08 : 0.15;
            note.glideTime = 0.4 * pace;
        }
        s.add(note);
        if (colour == 1) {
            play(s, epiano(), t, note.midi, gate, 0.25);
        } else if (colour == 2) { // slightly detuned twin for a warm chorus
            Note twin = note;
            // 0.08 semitone, eight cents above the main note, at half its velocity.
            twin.midi += 0.08;
            twin.velocity *= 0.5;
            s.add(twin);
        }
        // The next note begins 30 ms after this gate ends, so notes never overlap.
        t += gate + 0.03;
    }

    Finish f;
    f.maxSeconds = 1.4;
    f.silenceDb = -45.0;
    f.fadeOut = 0.08;
    return finish(s.render({.wet = 0.15, .feedback = 0.76, .damping = 0.5}, 0.4), f, capped);
}

// Resetting the credits: the till rings and the coins pour out.
std::vector<std::int16_t> resetCreds(int n, bool* capped) {
    Rng r(seedFor("reset creds", n));
    static constexpr std::array<int, 6> pentatonic{0, 2, 4, 7, 9, 12};
    // Coin root 94 to 99, bell pitch 88 to 94, and 12 to 26 coins in steps of two.
    const int coinRoot = 94 + (n * 7) % 6;
    const bool bellFirst = n % 2 == 0;
    const int count = 12 + ((n / 2) % 8) * 2;
    const int bellPitch = 88 + (n * 5) % 7;

    Score s;
    // Captures r by reference, so whether the bell comes first decides which random draws the
    // coins receive.
    auto ring = [&](double at) {
        NoiseHit thump; // the drawer springing open
        thump.start = at;
        thump.centreHz = 180.0;
        thump.q = 1.2;
        thump.t60 = 0.08;
        thump.velocity = 0.8;
        thump.seed = r.next();
        s.add(thump);
        play(s, registerBell(), at + 0.05, bellPitch, 1.1, 0.8);
        play(s, registerBell(), at + 0.14, bellPitch, 1.0, 0.4); // clapper bounce
    };

    double t = 0.01;
    if (bellFirst) {
        ring(t);
        t += 0.3;
    }
    // Coins pour slowly, then thick and fast, then the last stragglers.
    for (int i = 0; i < count; ++i) {
        // x runs from 0 at the first coin to 1 at the last; count is at least 12, so the division
        // is safe.
        const double x = static_cast<double>(i) / (count - 1);
        const double v = r.range(0.25, 0.7);
        const double pitch = coinRoot + pentatonic[r.below(pentatonic.size())];
        clink(s, r, t, pitch, v);
        if (r.chance(0.3)) { // a coin bouncing once
            clink(s, r, t + r.range(0.04, 0.07), pitch, v * 0.4);
        }
        // The gap follows a parabola: 0.088 s at both ends, 0.028 s in the middle, each jittered
        // by 0.7 to 1.3.
        t += (0.028 + 0.06 * (2 * x - 1) * (2 * x - 1)) * r.range(0.7, 1.3);
    }
    if (!bellFirst) {
        ring(t + 0.05);
    }

    Finish f;
    f.maxSeconds = 2.5;
    return finish(s.render({.wet = 0.15, .feedback = 0.78, .damping = 0.3}, 0.5), f, capped);
}

} // namespace

const std::vector<Category>& categories() {
    // Folder name with the first and last variant numbers makeSound accepts.
    static const std::vector<Category> all = {
        {"startup", 1, 35}, {"quitting", 1, 35},    {"big win", 0, 35}, {"small win", 0, 50},
        {"nothing", 0, 70}, {"reset creds", 0, 31}, {"misc", 2, 7}};
    return all;
}

std::vector<std::int16_t> makeSound(const std::string& folder, int number, bool* capped) {
    const auto& all = categories();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Category& c) { return c.folder == folder; });
    // An unknown folder or a number outside its range throws std::out_of_range before any recipe
    // runs.
    if (it == all.end() || number < it->first || number > it->last) {
        throw std::out_of_range("no sound " + folder + "/" + std::to_string(number));
    }
    if (folder == "startup") {
        return startup(number, capped);
    }
    if (folder == "quitting") {
        return quitting(number, capped);
    }
    if (folder == "big win") {
        return bigWin(number, capped);
    }
    if (folder == "small win") {
        return smallWin(number, capped);
    }
    if (folder == "nothing") {
        return nothing(number, capped);
    }
    if (folder == "reset creds") {
        return resetCreds(number, capped);
    }
    // Only "misc" reaches this line, since every other folder in categories() returned above.
    return number == 2 ? jingle(capped) : jackpot(number, capped);
}

std::vector<std::int16_t> makeAlert(bool* capped) {
    // Two soft strikes a major third apart, like a door chime.
    Score s;
    // The second strike starts 0.11 s later, four semitones lower.
    play(s, softBell(), 0.005, 76, 0.12, 0.8);
    play(s, softBell(), 0.115, 72, 0.16, 0.8);
    Finish f;
    f.maxSeconds = 0.32;
    f.fadeOut = 0.06;
    return finish(s.render({.wet = 0.1, .feedback = 0.7, .damping = 0.4}, 0.1), f, capped);
}

} // namespace lirsound
