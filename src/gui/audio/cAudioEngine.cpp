#include "cAudioEngine.h"

#include "cPlaybackState.h"
#include "threads/TsanHandOff.h"
#include "threads/cTsanUnchecked.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMetaObject>
#include <QTimerEvent>
#include <algorithm>

namespace {
// The sink's position is looked at while a sound plays only: often enough
// near the end to close the stream promptly, seldom while far from it.
constexpr qint64 kMinCheckMs = 10;
constexpr qint64 kMaxCheckMs = 100;
// Silence after the sound beyond the stream's own buffer (see start()).
constexpr qint64 kTailMarginUs = 30'000;
} // namespace

cAudioEngine::cAudioEngine(std::shared_ptr<cPlaybackState> state) : m_state(std::move(state)) {}

cAudioEngine::~cAudioEngine() {
    close();
}

void cAudioEngine::requestPlay(quint64 generation, cWaveFile wave) {
    post({generation, std::move(wave)});
}

void cAudioEngine::requestStop(quint64 generation) {
    post({generation, std::nullopt});
}

void cAudioEngine::post(cRequest request) {
    {
        std::lock_guard lock(m_requestsMutex);
        m_requests.push_back(std::move(request));
    }
    // The wake-up travels as an event that this thread makes and the audio
    // thread deletes, through Qt's event queue, which ThreadSanitizer does
    // not see into. Invoked by name, so that no functor of ours is read there.
    tsanHandOff(this);
    QMetaObject::invokeMethod(this, "takeRequests", Qt::QueuedConnection);
}

void cAudioEngine::takeRequests() {
    tsanTakeOver(this); // see post()
    std::deque<cRequest> requests;
    {
        std::lock_guard lock(m_requestsMutex);
        requests.swap(m_requests);
    }
    for (const cRequest& request : requests) {
        if (request.wave)
            start(request.generation, *request.wave);
        else
            stopUpTo(request.generation);
    }
}

void cAudioEngine::start(quint64 generation, const cWaveFile& wave) {
    if (!m_state->isCurrent(generation))
        return; // a newer sound or a stop came while this one waited its turn
    close();
    m_generation = generation;
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_samples = wave.samples;
    m_buffer = std::make_unique<QBuffer>(&m_samples);
    m_buffer->open(QIODevice::ReadOnly);
    if (!openSink(format)) {
        end(); // nothing to play it on: the sound is over at once
        return;
    }
    // The sink reports how much the server has played, but it may run ahead
    // of the server by up to the stream's buffer (it guesses between the
    // server's timing reports, up to what was written). Silence as long as
    // that buffer follows the sound, so that once the sink claims the
    // silence too, the whole sound has really been played. Nothing has been
    // read from the buffer yet: reading starts from the event loop.
    qint64 bufferBytes = 0;
    {
        const cTsanUnchecked unchecked;
        bufferBytes = m_sink->bufferSize();
    }
    const qint64 frameBytes = format.bytesPerFrame();
    qint64 tail = bufferBytes + format.bytesForDuration(kTailMarginUs);
    tail += (frameBytes - tail % frameBytes) % frameBytes;
    m_samples.append(QByteArray(qsizetype(tail), '\0'));
    m_endUs = format.durationForBytes(qint32(m_samples.size()));
    m_processedUs = 0;
    m_positionCheck.start(int(kMinCheckMs), Qt::PreciseTimer, this);
}

bool cAudioEngine::openSink(const QAudioFormat& format) {
    const quint64 generation = m_generation;
    const cTsanUnchecked unchecked; // Qt Multimedia and PulseAudio's thread
    // The first call connects to the sound server, here on the audio thread.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !m_state->isCurrent(generation))
        return false; // no output, or connecting took so long the sound was taken over
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // An underrun only delays the sound; a stopped stream with an error
        // (the server went away) ends it.
        bool failed = false;
        {
            const cTsanUnchecked sinkUnchecked;
            failed = state == QAudio::StoppedState && m_sink->error() != QAudio::NoError;
        }
        if (failed)
            end();
    });
    m_sink->start(m_buffer.get());
    return m_sink->state() != QAudio::StoppedState && m_sink->error() == QAudio::NoError;
}

void cAudioEngine::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_positionCheck.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_positionCheck.stop();
    checkPosition();
}

void cAudioEngine::checkPosition() {
    if (!m_sink)
        return;
    qint64 processed = 0;
    {
        const cTsanUnchecked unchecked;
        processed = m_sink->processedUSecs();
    }
    if (processed > m_processedUs) {
        m_processedUs = processed;
        m_state->progressed(m_generation);
    }
    if (processed >= m_endUs) {
        end();
        return;
    }
    const qint64 untilEndMs = (m_endUs - processed) / 1000;
    m_positionCheck.start(int(std::clamp(untilEndMs, kMinCheckMs, kMaxCheckMs)), Qt::PreciseTimer,
                          this);
}

void cAudioEngine::stopUpTo(quint64 generation) {
    if (m_generation <= generation)
        close();
}

void cAudioEngine::end() {
    close();
    m_state->ended(m_generation);
}

void cAudioEngine::close() {
    m_positionCheck.stop();
    if (m_sink) {
        const cTsanUnchecked unchecked;
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.reset();
    m_samples.clear();
}
