#include "cQtSoundOutput.h"

#include "cAudioEngine.h"
#include "cPlaybackState.h"
#include "sound/cWaveFile.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
// How long a sound may go without getting anywhere before its play() gives
// up. A sink that has rendered ahead in long blocks (a null sink, a desktop
// sink saving power) starts a new stream only after up to two seconds.
constexpr int kStallMs = 3000;
// Closing the stream and ending the audio thread take milliseconds; only a
// thread stuck in a call to a server that never answers takes longer.
constexpr int kTeardownMs = 1000;

// Audio threads stuck with a server that does not answer, kept to the
// process's end: never destroyed, since destroying a running thread aborts.
std::mutex g_leftBehindMutex;
std::vector<std::unique_ptr<QThread>>& leftBehind() {
    static auto* threads = new std::vector<std::unique_ptr<QThread>>;
    return *threads;
}
} // namespace

cQtSoundOutput::cQtSoundOutput(QString alertPath)
    : m_alertPath(std::move(alertPath)), m_state(std::make_shared<cPlaybackState>()),
      m_audioThread(std::make_unique<QThread>()) {
    // Starting the thread is all the constructor does: the server is reached
    // only when the first sound is asked for, and then on the audio thread.
    m_audioThread->setObjectName(QStringLiteral("audio"));
    m_engine = new cAudioEngine(m_state);
    m_engine->moveToThread(m_audioThread.get());
    QObject::connect(m_audioThread.get(), &QThread::finished, m_engine, &QObject::deleteLater);
    m_audioThread->start();
}

cQtSoundOutput::~cQtSoundOutput() {
    m_state->takeOver(); // any play() still waiting returns
    // The engine closes its stream as it is deleted, when the thread ends.
    m_audioThread->quit();
    if (!m_audioThread->wait(kTeardownMs)) {
        // Stuck inside the sound library with a server that does not answer:
        // waiting would only keep the game from quitting. Leave the thread
        // (and its engine, which shares the state) to the process's end; see
        // endProcess().
        qWarning("The sound server does not answer; quitting without waiting for it.");
        std::lock_guard lock(g_leftBehindMutex);
        leftBehind().push_back(std::move(m_audioThread));
    }
}

int cQtSoundOutput::endProcess(int status) {
    {
        std::lock_guard lock(g_leftBehindMutex);
        if (leftBehind().empty())
            return status;
    }
    // Everything of ours is saved and gone; only the library's teardown is
    // skipped.
    std::fflush(nullptr);
    std::_Exit(status);
}

void cQtSoundOutput::play(const QString& path) {
    std::optional<cWaveFile> wave = cWaveFile::read(path);
    if (!wave || wave->frameCount() == 0)
        wave = cWaveFile::read(m_alertPath);
    if (!wave || wave->frameCount() == 0)
        return;

    const quint64 generation = m_state->takeOver(); // any older play() now returns
    m_engine->requestPlay(generation, std::move(*wave));
    if (m_state->waitForEnd(generation, kStallMs) == cPlaybackState::Outcome::Stalled)
        stop(); // cut it off rather than hang
}

void cQtSoundOutput::stop() {
    m_engine->requestStop(m_state->takeOver());
}
