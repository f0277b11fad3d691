#include "cQtSoundOutput.h"

#include "AudioModule.h"
#include "cAudioRequests.h"
#include "cPlaybackState.h"
#include "sound/cWaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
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

cQtSoundOutput::cQtSoundOutput(QString alertPath, QString modulePath)
    : m_alertPath(std::move(alertPath)), m_modulePath(std::move(modulePath)),
      m_state(std::make_shared<cPlaybackState>()) {}

QString cQtSoundOutput::moduleBesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(LIR_AUDIO_MODULE));
}

void cQtSoundOutput::holdEngine(std::chrono::milliseconds limit) {
    std::lock_guard lock(m_engineMutex);
    m_engineHeld = !m_engineTried;
    m_holdLimit = limit;
}

void cQtSoundOutput::releaseEngine() {
    std::lock_guard lock(m_engineMutex);
    m_engineHeld = false;
    m_engineReleased.notify_all();
}

cAudioRequests* cQtSoundOutput::engine(quint64 generation) {
    std::unique_lock lock(m_engineMutex);
    m_engineReleased.wait_for(lock, m_holdLimit,
                              [&] { return !m_engineHeld || !m_state->isCurrent(generation); });
    if (m_engineHeld && !m_state->isCurrent(generation))
        return nullptr; // stopped before the engine was let go
    m_engineHeld = false;
    if (m_engineTried)
        return m_engine;
    m_engineTried = true;
    // Never unloaded: the engine and its thread may outlive this output (see
    // the destructor), and Qt Multimedia does not come apart cleanly.
    QLibrary module(m_modulePath);
    const auto create = reinterpret_cast<CreateAudioEngine>(module.resolve(kCreateAudioEngine));
    if (!create) {
        qWarning("No sound: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    // The server is reached only when the engine plays, and then on the
    // audio thread.
    m_audioThread = std::make_unique<QThread>();
    m_audioThread->setObjectName(QStringLiteral("audio"));
    m_engine = create(m_state);
    m_engine->moveToThread(m_audioThread.get());
    QObject::connect(m_audioThread.get(), &QThread::finished, m_engine, &QObject::deleteLater);
    m_audioThread->start();
    return m_engine;
}

cQtSoundOutput::~cQtSoundOutput() {
    m_state->takeOver();                       // any play() still waiting returns
    std::lock_guard engineLock(m_engineMutex); // it may have been started by another thread
    if (!m_audioThread)
        return; // never asked to play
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

    // Taken over before the engine is looked for, so that a stop() while the
    // module is being loaded still stops this sound.
    const quint64 generation = m_state->takeOver(); // any older play() now returns
    cAudioRequests* const audio = engine(generation);
    if (!audio)
        return;
    audio->requestPlay(generation, std::move(*wave));
    if (m_state->waitForEnd(generation, kStallMs) == cPlaybackState::Outcome::Stalled)
        stop(); // cut it off rather than hang
}

void cQtSoundOutput::stop() {
    const quint64 generation = m_state->takeOver();
    std::lock_guard lock(m_engineMutex);
    m_engineReleased.notify_all(); // a play() held back gives up
    if (m_engine)                  // nothing can be playing before the engine is there
        m_engine->requestStop(generation);
}
