#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A 16-bit PCM wave file, read by our own small parser so the playback knows
// the sound's exact length and can bound every wait by it.
struct cWaveFile {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples; // interleaved signed 16-bit little-endian

    qint64 frameCount() const { return samples.size() / (2 * channels); }
    qint64 durationMs() const { return frameCount() * 1000 / sampleRate; }

    // Nothing when the file is missing, not a wave file or not 16-bit PCM.
    static std::optional<cWaveFile> read(const QString& path);
    static std::optional<cWaveFile> parse(const QByteArray& bytes);
};
