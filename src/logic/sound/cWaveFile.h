#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A 16-bit PCM wave file, read by our own small parser so the playback knows
// the sound's exact length and can bound every wait by it.
struct cWaveFile {
    // Our sounds are a few seconds of 16-bit mono at most (the largest is
    // about 250 KB). 4 MiB leaves room for a player's own clips (some 20 s of
    // CD-quality stereo) while a wrong file, or a link to a device, can never
    // cost more than that in memory.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    // Rates a sound server plays as they are; a header outside them is a
    // broken file, and a tiny rate would stretch a small file over hours.
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 8;

    int sampleRate = 0;
    int channels = 0;
    QByteArray samples; // interleaved signed 16-bit little-endian

    qint64 frameCount() const { return samples.size() / (2 * channels); }
    qint64 durationMs() const { return frameCount() * 1000 / sampleRate; }

    // Nothing when the file is missing, not a regular file, larger than
    // kMaxFileBytes, not a wave file or not 16-bit PCM.
    static std::optional<cWaveFile> read(const QString& path);
    static std::optional<cWaveFile> parse(const QByteArray& bytes);
};
