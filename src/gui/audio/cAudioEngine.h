#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <memory>

class QAudioSink;
class QBuffer;
class cPlaybackState;
struct cWaveFile;

// Lives on the audio thread and owns the sink, so that every Qt Multimedia
// call, the connection to the sound server included, happens there and
// never on the thread that asked for the sound. A stream is open only while
// a sound plays: an idle table keeps no stream, no timer and no wake-up.
class cAudioEngine : public QObject {
public:
    explicit cAudioEngine(std::shared_ptr<cPlaybackState> state);
    ~cAudioEngine() override;

    // Plays a sound unless a newer one has taken over meanwhile; reports its
    // progress and its end to the shared state.
    void start(quint64 generation, const cWaveFile& wave);
    // Closes the stream of this generation or an older one.
    void stopUpTo(quint64 generation);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void checkPosition();
    void end();
    void close();

    std::shared_ptr<cPlaybackState> m_state;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    QByteArray m_samples;
    QBasicTimer m_positionCheck;
    quint64 m_generation = 0;
    qint64 m_endUs = 0;
    qint64 m_processedUs = 0;
};
