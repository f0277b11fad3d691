/*
 * Writes the samples as mono 16-bit PCM WAV at kSampleRate through libsndfile in a single call,
 * turning open, write and close failures into std::runtime_error.
 */
#include "WavFile.h"

#include "Synth.h"

#include <sndfile.h>
#include <stdexcept>
#include <string>

namespace lirsound {

void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    }
    const auto count = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_write_short(file, samples.data(), count);
    // The message is read from the handle before sf_close, which must run whether or not the write
    // was short, so the file is never left open.
    const std::string writeError = written == count ? std::string() : sf_strerror(file);
    if (sf_close(file) != 0 || !writeError.empty()) {
        throw std::runtime_error(path.string() + ": short write " + writeError);
    }
}

} // namespace lirsound
