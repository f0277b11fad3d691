#include "cQtSoundOutput.h"

#include "sound/cWaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutexLocker>
#include <memory>

namespace {
// Room for the sound server's latency after the last sample was handed over.
constexpr qint64 kEndMarginMs = 400;
} // namespace

// Lives on the audio thread and owns the sink, so that every Qt Multimedia
// call happens on one thread whichever thread asked for the sound.
class cAudioEngine : public QObject {
public:
    explicit cAudioEngine(cQtSoundOutput& owner) : m_owner(owner) {}

    void start(quint64 generation, const cWaveFile& wave) {
        stopCurrent();
        m_generation = generation;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            m_owner.finished(generation, false); // no output: the sound is "over" at once
            return;
        }
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        m_buffer.close();
        m_buffer.setData(wave.samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        QObject::connect(
            m_sink.get(), &QAudioSink::stateChanged, this, [this, generation](QAudio::State state) {
                if (generation != m_generation)
                    return;
                if (state == QAudio::IdleState ||
                    (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError))
                    m_owner.finished(generation, state == QAudio::IdleState);
            });
        m_sink->start(&m_buffer);
        if (m_sink->error() != QAudio::NoError)
            m_owner.finished(generation, false);
    }

    void stopCurrent() {
        if (m_sink) {
            m_sink->disconnect(this);
            m_sink->stop();
            m_sink.reset();
        }
    }

private:
    cQtSoundOutput& m_owner;
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    quint64 m_generation = 0;
};

cQtSoundOutput::cQtSoundOutput(QString alertPath) : m_alertPath(std::move(alertPath)) {
    m_audioThread.setObjectName(QStringLiteral("audio"));
    m_engine = new cAudioEngine(*this);
    m_engine->moveToThread(&m_audioThread);
    QObject::connect(&m_audioThread, &QThread::finished, m_engine, &QObject::deleteLater);
    m_audioThread.start();
}

cQtSoundOutput::~cQtSoundOutput() {
    stop();
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine] { engine->stopCurrent(); }, Qt::BlockingQueuedConnection);
    m_audioThread.quit();
    m_audioThread.wait();
}

void cQtSoundOutput::finished(quint64 generation, bool heard) {
    QMutexLocker lock(&m_mutex);
    if (generation > m_finished) {
        m_finished = generation;
        m_finishedHeard = heard;
    }
    m_changed.wakeAll();
}

void cQtSoundOutput::play(const QString& path) {
    std::optional<cWaveFile> wave = cWaveFile::read(path);
    if (!wave || wave->frameCount() == 0)
        wave = cWaveFile::read(m_alertPath);
    if (!wave || wave->frameCount() == 0)
        return;

    QElapsedTimer sinceStart;
    sinceStart.start();
    quint64 generation;
    {
        QMutexLocker lock(&m_mutex);
        generation = ++m_generation; // any older play() now returns
        m_changed.wakeAll();
    }
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine, generation, w = *wave] { engine->start(generation, w); },
        Qt::QueuedConnection);

    QDeadlineTimer deadline(wave->durationMs() + kEndMarginMs);
    QMutexLocker lock(&m_mutex);
    while (m_generation == generation && m_finished < generation && !deadline.hasExpired())
        m_changed.wait(&m_mutex, deadline);
    if (m_generation == generation && m_finished < generation) {
        // The server never said it was done; cut it off rather than hang.
        lock.unlock();
        stop();
        return;
    }
    // The sink goes idle once the server holds the last samples, which can be
    // a little before they have been heard: wait out the sound's own length,
    // unless a newer sound takes over meanwhile.
    if (m_finished == generation && m_finishedHeard) {
        QDeadlineTimer soundEnd(wave->durationMs() - sinceStart.elapsed());
        while (m_generation == generation && !soundEnd.hasExpired())
            m_changed.wait(&m_mutex, soundEnd);
    }
}

void cQtSoundOutput::stop() {
    {
        QMutexLocker lock(&m_mutex);
        ++m_generation;
        m_changed.wakeAll();
    }
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine] { engine->stopCurrent(); }, Qt::QueuedConnection);
}
