/*
 * Reads a size-capped regular file and walks its RIFF chunks until it finds the 16-bit PCM format
 * and then the sample data.
 */
#include "cWaveFile.h"

#include "files/RegularFile.h"

#include <QtEndian>

namespace {
// Zero past the end: the parser checks sizes first, and this keeps every read
// inside the bytes even where the compiler cannot follow those checks.
quint32 u32(const QByteArray& b, qsizetype at) {
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}
quint16 u16(const QByteArray& b, qsizetype at) {
    return at >= 0 && at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}
} // namespace

std::optional<cWaveFile> cWaveFile::read(const QString& path) {
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<cWaveFile> cWaveFile::parse(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    cWaveFile wave;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Compared with the bytes left after the chunk header instead of adding body + size, so a
        // size near 4 GiB cannot overflow the sum.
        if (size > bytes.size() - body)
            return std::nullopt; // truncated
        if (id == "fmt ") {
            if (size < 16 || u16(bytes, body) != 1 /* PCM */ || u16(bytes, body + 14) != 16)
                return std::nullopt;
            wave.channels = u16(bytes, body + 2);
            wave.sampleRate = int(u32(bytes, body + 4));
            // A later fmt chunk with channels or rate out of range clears haveFormat again, and
            // the data chunk after it is refused.
            haveFormat = wave.channels > 0 && wave.channels <= kMaxChannels &&
                         wave.sampleRate >= kMinSampleRate && wave.sampleRate <= kMaxSampleRate;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            const qsizetype frameBytes = 2 * wave.channels;
            // Channels is at least 1 here, so frameBytes is never 0; 1002 bytes of stereo, 4 per
            // frame, keep 1000.
            wave.samples = bytes.mid(body, size - size % frameBytes);
            return wave;
        }
        // Chunks are padded to an even length: a 3-byte chunk at 12 puts the next header at 12 + 8
        // + 3 + 1 = 24.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
