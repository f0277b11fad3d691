/*
 * Renders a Score into a buffer of doubles. Each Note is a sum of decaying sine partials shaped by
 * an attack/release envelope, with optional glide, vibrato and brightness tilt; each NoiseHit is
 * band-passed noise with an exponential fall. A comb/all-pass reverb is then added in place.
 * Score::render sizes the buffer from end() plus the tail and mixes events by addition, so their
 * order does not matter. finish then trims the quiet end, fades both ends, measures loudness with
 * loudnessLufs, sets a gain toward the target limited by the peak ceiling, and rounds to 16-bit.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace lirsound {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLn1000 = 6.907755278982137; // a 60 dB fall is a factor of 1000

// A sine table with linear interpolation is far cheaper than std::sin per
// partial per sample and its error (about -130 dB) is far below 16-bit noise.
constexpr int kTableBits = 13;
// 8192 steps per cycle; the table holds one extra entry so index + 1 stays in bounds at the last
// step.
constexpr int kTableSize = 1 << kTableBits;

const std::array<double, kTableSize + 1>& sineTable() {
    // Built once on first use; entry kTableSize repeats entry 0, so the last interval interpolates
    // back toward the start of the cycle.
    static const std::array<double, kTableSize + 1> table = [] {
        std::array<double, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[i] = std::sin(2.0 * kPi * i / kTableSize);
        }
        return t;
    }();
    return table;
}

// phase is in cycles, 0 <= phase < 1.
inline double tableSine(const std::array<double, kTableSize + 1>& table, double phase) {
    // phase must be below 1 so index is at most kTableSize - 1; e.g. phase 0.25 gives pos 2048,
    // frac 0, the exact quarter-cycle value.
    const double pos = phase * kTableSize;
    const int index = static_cast<int>(pos);
    const double frac = pos - index;
    return table[index] + (table[index + 1] - table[index]) * frac;
}

inline double raisedCosine(double x) { // 0 -> 0, 1 -> 1, smooth at both ends
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Eases 0 to 1 with zero slope at both ends; 0.5 maps to 0.5.
inline double smoothStep(double x) {
    return x * x * (3.0 - 2.0 * x);
}

// Rounds to the nearest sample: 0.5 s becomes 22050.
long toSamples(double seconds) {
    return std::lround(seconds * kSampleRate);
}

// Adds one note into out; samples falling before 0 or past the end are skipped, never appended.
// The loop covers the gate plus the release.
void renderNote(const Note& note, std::vector<double>& out) {
    const Timbre& timbre = *note.timbre;
    const auto& table = sineTable();
    const long first = toSamples(note.start);
    const long count = toSamples(note.gate + timbre.release);
    const double baseHz = midiToHz(note.midi);
    // Partials that would fold back past Nyquist (even at the top of a bend or
    // vibrato) are dropped instead of aliasing into inharmonic whistles, and
    // the very top octave is left out as it only adds hiss on small speakers.
    const double highest = baseHz * std::exp2(std::max(0.0, note.glideSemitones) / 12.0 +
                                              timbre.vibratoCents / 1200.0);

    struct Voice {
        double ratio;
        double gain;
        double decay;
        double phase;
    };
    std::vector<Voice> voices;
    for (const Partial& p : timbre.partials) {
        // The cutoff is 17640 Hz: at 440 Hz with no bend, ratio 40 (17600 Hz) is kept and ratio 41
        // (18040 Hz) is dropped.
        if (p.ratio * highest >= 0.4 * kSampleRate) {
            continue;
        }
        // Per-sample multiplier reaching 1/1000 after t60 seconds, since decay^(t60*fs) = exp(-ln
        // 1000); t60 of 0 or less gives 1, a held partial.
        const double decay = p.t60 > 0.0 ? std::exp(-kLn1000 / (p.t60 * kSampleRate)) : 1.0;
        voices.push_back({p.ratio, p.amp, decay, 0.0});
    }
    // Without glide or vibrato, the per-sample exp2 is skipped and hz stays at baseHz.
    const bool bends = note.glideSemitones != 0.0 || timbre.vibratoCents != 0.0;

    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0 || at >= static_cast<long>(out.size())) {
            continue;
        }
        const double t = static_cast<double>(i) / kSampleRate;

        double env = 1.0;
        if (t < timbre.attack) {
            env *= raisedCosine(t / timbre.attack);
        }
        // After the gate, the envelope falls from 1 to 0 over the release; the clamp holds it at 0
        // past the release.
        if (t > note.gate) {
            env *= 1.0 - raisedCosine(std::min(1.0, (t - note.gate) / timbre.release));
        }

        double hz = baseHz;
        if (bends) {
            double semis = 0.0;
            // A glideTime of 0 disables the bend even if glideSemitones is set; after glideTime
            // the full bend is held.
            if (note.glideTime > 0.0 && t > note.glideStart) {
                semis = note.glideSemitones *
                        smoothStep(std::min(1.0, (t - note.glideStart) / note.glideTime));
            }
            if (timbre.vibratoCents != 0.0 && t > timbre.vibratoDelay) {
                // Depth fades in over 0.2 s after the delay; cents/100 gives semitones, so 20
                // cents swings ±0.2 semitones.
                const double fadeIn = std::min(1.0, (t - timbre.vibratoDelay) / 0.2);
                semis += fadeIn * timbre.vibratoCents / 100.0 *
                         std::sin(2.0 * kPi * timbre.vibratoRate * (t - timbre.vibratoDelay));
            }
            hz = baseHz * std::exp2(semis / 12.0);
        }

        // Linear rise from brightStart to brightPeak, then a smoothStep ease to brightHold.
        double bright = 1.0;
        if (timbre.brightness) {
            if (t < timbre.brightRise) {
                bright = timbre.brightStart +
                         (timbre.brightPeak - timbre.brightStart) * (t / timbre.brightRise);
            } else {
                const double x = std::min(1.0, (t - timbre.brightRise) / timbre.brightFall);
                bright =
                    timbre.brightPeak + (timbre.brightHold - timbre.brightPeak) * smoothStep(x);
            }
        }

        double sum = 0.0;
        // The k-th kept voice gets bright^k (k from 0), so the first kept partial is never dimmed
        // and dropped partials do not advance the power.
        double brightPower = 1.0;
        const double step = hz / kSampleRate;
        for (Voice& v : voices) {
            sum += v.gain * brightPower * tableSine(table, v.phase);
            v.phase += v.ratio * step;
            // Wrapping keeps phase in [0, 1) as tableSine requires.
            v.phase -= std::floor(v.phase);
            // Gains decay in the local voice copies, so the note's Timbre is left unchanged.
            v.gain *= v.decay;
            brightPower *= bright;
        }
        out[at] += note.velocity * env * sum;
    }
}

void renderNoise(const NoiseHit& hit, std::vector<double>& out) {
    // A seed per hit makes each hit's noise repeatable and independent of the others.
    Rng rng(hit.seed);
    const long first = toSamples(hit.start);
    // The hit runs for 1.2 × t60; its last 0.2 × t60 is faded to zero.
    const long count = toSamples(hit.t60 * 1.2);
    const long fadeFrom = toSamples(hit.t60);
    const double attack = 0.001;
    // Band-pass biquad with 0 dB peak gain.
    const double w0 = 2.0 * kPi * std::min(hit.centreHz, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w0) / (2.0 * hit.q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0;
    const double b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w0) / a0;
    const double a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const double decay = std::exp(-kLn1000 / (hit.t60 * kSampleRate));
    double level = 1.0;
    for (long i = 0; i < count; ++i) {
        const double x = 2.0 * rng.uniform() - 1.0;
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        const double t = static_cast<double>(i) / kSampleRate;
        // The level before this sample's decay is used, so the first sample starts at full level
        // before the attack shaping.
        double env = level;
        level *= decay;
        if (t < attack) {
            env *= raisedCosine(t / attack);
        }
        if (i >= fadeFrom) {
            env *= 1.0 - raisedCosine(static_cast<double>(i - fadeFrom) / (count - fadeFrom));
        }
        const long at = first + i;
        // The filter keeps running on skipped samples, so its state stays continuous.
        if (at >= 0 && at < static_cast<long>(out.size())) {
            out[at] += hit.velocity * env * y;
        }
    }
}

// A small mono room (parallel damped combs into series all-passes) so that
// notes blend instead of sounding dry and clinical.
void applyReverb(const Reverb& reverb, std::vector<double>& signal) {
    // A wet level of 0 or less leaves the signal untouched.
    if (reverb.wet <= 0.0) {
        return;
    }
    // Delay lengths are in samples and fixed whatever kSampleRate is.
    static constexpr std::array<int, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> allpassLengths{556, 441, 341, 225};
    struct Comb {
        std::vector<double> buffer;
        std::size_t index = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buffer;
        std::size_t index = 0;
    };
    std::vector<Comb> combs;
    for (int length : combLengths) {
        combs.push_back({std::vector<double>(length, 0.0)});
    }
    std::vector<Allpass> allpasses;
    for (int length : allpassLengths) {
        allpasses.push_back({std::vector<double>(length, 0.0)});
    }
    // Scales the input down because eight comb outputs are summed.
    const double inputGain = 0.045;
    for (double& sample : signal) {
        const double input = sample * inputGain;
        double wet = 0.0;
        for (Comb& c : combs) {
            const double y = c.buffer[c.index];
            // One-pole low-pass in the feedback path: damping 0 passes the delayed sample
            // unchanged, and higher values darken the tail.
            c.store = y * (1.0 - reverb.damping) + c.store * reverb.damping;
            c.buffer[c.index] = input + c.store * reverb.feedback;
            c.index = (c.index + 1) % c.buffer.size();
            wet += y;
        }
        for (Allpass& a : allpasses) {
            const double delayed = a.buffer[a.index];
            // All-pass stage with coefficient 0.5; the stages run in series, each feeding the
            // next.
            a.buffer[a.index] = wet + delayed * 0.5;
            wet = delayed - wet;
            a.index = (a.index + 1) % a.buffer.size();
        }
        // The reverb is added onto the dry signal, so the tail zeros reserved by render fill with
        // ringing.
        sample += reverb.wet * wet;
    }
}

// Direct-form-I biquad with its own history; it starts from silence, and each instance filters one
// stream.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

std::uint64_t Rng::next() {
    // The state advances by a fixed odd constant on every call, so equal seeds yield equal
    // sequences.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits scaled by 2^-53 fill a double's mantissa exactly, giving [0, 1).
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

int Rng::below(int n) {
    return static_cast<int>(uniform() * n);
}

double midiToHz(double midi) {
    // MIDI 69 gives 440 Hz, and each 12 steps doubles it, so 81 gives 880 Hz.
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

void Score::add(const Note& note) {
    // Rejecting null here lets end() and renderNote dereference the timbre without checks.
    if (note.timbre == nullptr) {
        throw std::invalid_argument("note without a timbre");
    }
    m_notes.push_back(note);
}

double Score::end() const {
    // Covers noise hits as well as notes; an empty score gives 0.
    double last = 0.0;
    for (const Note& n : m_notes) {
        last = std::max(last, n.start + n.gate + n.timbre->release);
    }
    for (const NoiseHit& h : m_hits) {
        last = std::max(last, h.start + h.t60 * 1.2);
    }
    return last;
}

std::vector<double> Score::render(const Reverb& reverb, double tail) const {
    // E.g. end() of 1.0 and tail of 0.5 gives 66150 samples.
    std::vector<double> out(static_cast<std::size_t>(toSamples(end() + tail)), 0.0);
    for (const Note& n : m_notes) {
        renderNote(n, out);
    }
    for (const NoiseHit& h : m_hits) {
        renderNoise(h, out);
    }
    applyReverb(reverb, out);
    return out;
}

double loudnessLufs(const std::vector<double>& signal) {
    // K-weighting (a high shelf for the head, then a high-pass), with the
    // analogue prototype re-derived for our sample rate.
    const double fs = kSampleRate;
    Biquad shelf{};
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        // tan prewarps the analogue corner so the digital filter matches it at this sample rate.
        const double k = std::tan(kPi * f0 / fs);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                 (1.0 - k / q + k * k) / a0};
    }
    Biquad highpass{};
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        highpass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    std::vector<double> power(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double y = highpass.process(shelf.process(signal[i]));
        power[i] = y * y;
    }

    // 400 ms blocks every 100 ms; a sound shorter than one block is one block.
    const std::size_t block = std::min<std::size_t>(power.size(), toSamples(0.4));
    const std::size_t hop = std::max<std::size_t>(1, toSamples(0.1));
    std::vector<double> blocks;
    // A 1 s signal (44100 samples) with block 17640 and hop 4410 yields blocks starting at 0
    // through 26460: 7 blocks.
    for (std::size_t from = 0; from + block <= power.size(); from += hop) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + block; ++i) {
            sum += power[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto toLufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
    auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int n = 0;
        for (double b : blocks) {
            if (b > 0.0 && toLufs(b) > gateLufs) {
                sum += b;
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    };
    // First pass keeps blocks above -70 LUFS; the second keeps those within 10 LU of that mean.
    // Silence returns minus infinity.
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    return toLufs(gatedMean(toLufs(absolute) - 10.0));
}

// The signal is taken by value and trimmed in place; an all-zero signal throws.
std::vector<std::int16_t> finish(std::vector<double> signal, const Finish& options, bool* capped) {
    double peak = 0.0;
    for (double s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak <= 0.0) {
        throw std::runtime_error("rendered silence");
    }

    // Cut the inaudible end of the reverb tail, and never run past the limit.
    const double threshold = peak * std::pow(10.0, options.silenceDb / 20.0);
    std::size_t last = signal.size();
    while (last > 0 && std::abs(signal[last - 1]) < threshold) {
        --last;
    }
    // Keeps 20 ms after the last sample above the threshold, limited to maxSeconds and never
    // longer than the signal.
    const std::size_t length =
        std::min<std::size_t>(last + toSamples(0.02), toSamples(options.maxSeconds));
    signal.resize(std::min(length, signal.size()));

    // Every file starts and ends at exactly zero: no click when playback
    // starts, stops, or is cut short at the length limit.
    const std::size_t fadeIn = std::min<std::size_t>(toSamples(options.fadeIn), signal.size() / 4);
    const std::size_t fadeOut =
        std::min<std::size_t>(toSamples(options.fadeOut), signal.size() / 4);
    for (std::size_t i = 0; i < fadeIn; ++i) {
        signal[i] *= raisedCosine(static_cast<double>(i) / fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // i = 0 is the final sample, whose factor is 0, so the file ends at exactly zero.
        signal[signal.size() - 1 - i] *= raisedCosine(static_cast<double>(i) / fadeOut);
    }

    // The peak is measured again because trimming and fading may have changed it.
    peak = 0.0;
    for (double s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    // E.g. a measured -24 LUFS against a -18 target gives a gain of 10^(6/20), about 2.0.
    double gain = std::pow(10.0, (options.targetLufs - loudnessLufs(signal)) / 20.0);
    const double ceiling = std::pow(10.0, options.peakCeilingDb / 20.0);
    const bool overPeak = peak * gain > ceiling;
    if (overPeak) {
        // The peak then lands exactly on the ceiling (-1.2 dB is about 0.871), and the file ends
        // up quieter than the target.
        gain = ceiling / peak;
    }
    if (capped != nullptr) {
        *capped = overPeak;
    }

    std::vector<std::int16_t> pcm(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // The symmetric clamp means -32768 is never produced.
        const double v = std::clamp(signal[i] * gain * 32767.0, -32767.0, 32767.0);
        pcm[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return pcm;
}

} // namespace lirsound
