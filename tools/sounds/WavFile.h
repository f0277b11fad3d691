#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lirsound {

// Writes 16-bit PCM mono WAV at the synthesizer's sample rate. Throws
// std::runtime_error with libsndfile's message when anything goes wrong.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples);

} // namespace lirsound
