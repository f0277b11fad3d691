#pragma once

#include "cAudioRequests.h"

#include <QBasicTimer>
#include <QByteArray>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

class QAudioFormat;
class QAudioSink;
class QBuffer;
class cPlaybackState;

// Lives on the audio thread and owns the sink, so that every Qt Multimedia
// call, the connection to the sound server included, happens there and
// never on the thread that asked for the sound. A stream is open only while
// a sound plays: an idle table keeps no stream, no timer and no wake-up.
class cAudioEngine : public cAudioRequests {
    Q_OBJECT
public:
    explicit cAudioEngine(std::shared_ptr<cPlaybackState> state);
    ~cAudioEngine() override;

    void requestPlay(quint64 generation, cWaveFile wave) override;
    void requestStop(quint64 generation) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct cRequest {
        quint64 generation = 0;
        std::optional<cWaveFile> wave; // none: stop
    };

    void post(cRequest request);
    Q_INVOKABLE void takeRequests();
    void start(quint64 generation, const cWaveFile& wave);
    bool openSink(const QAudioFormat& format);
    void stopUpTo(quint64 generation);
    void checkPosition();
    void end();
    void close();

    std::shared_ptr<cPlaybackState> m_state;
    std::mutex m_requestsMutex;
    std::deque<cRequest> m_requests;

    // The audio thread's own.
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    QByteArray m_samples;
    QBasicTimer m_positionCheck;
    quint64 m_generation = 0;
    qint64 m_endUs = 0;
    qint64 m_processedUs = 0;
};
