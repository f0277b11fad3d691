#include "cServerSoundOutput.h"

#include "AudioModule.h"
#include "ModuleCheck.h"
#include "cAudioRequests.h"
#include "cPlaybackState.h"
#include "sound/cWaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {
// How long a sound may go without getting anywhere before its play() gives
// up. A sink that has rendered ahead in long blocks (a null sink, a desktop
// sink saving power) starts a new stream only after up to two seconds.
constexpr int kStallMs = 3000;
} // namespace

cServerSoundOutput::cServerSoundOutput(QString alertPath, QString modulePath)
    : m_alertPath(std::move(alertPath)), m_modulePath(std::move(modulePath)),
      m_state(std::make_shared<cPlaybackState>()) {}

QString cServerSoundOutput::moduleBesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(LIR_AUDIO_MODULE));
}

void cServerSoundOutput::holdEngine(std::chrono::milliseconds limit) {
    std::lock_guard lock(m_engineMutex);
    m_engineHeld = !m_engineTried;
    m_holdLimit = limit;
}

void cServerSoundOutput::releaseEngine() {
    std::lock_guard lock(m_engineMutex);
    m_engineHeld = false;
    m_engineReleased.notify_all();
}

cAudioRequests* cServerSoundOutput::engine(quint64 generation) {
    std::unique_lock lock(m_engineMutex);
    m_engineReleased.wait_for(lock, m_holdLimit,
                              [&] { return !m_engineHeld || !m_state->isCurrent(generation); });
    if (m_engineHeld && !m_state->isCurrent(generation))
        return nullptr; // stopped before the engine was let go
    m_engineHeld = false;
    if (!m_engineTried) {
        m_engineTried = true;
        m_engine = loadEngine();
    }
    return m_engine.get();
}

std::unique_ptr<cAudioRequests> cServerSoundOutput::loadEngine() const {
    // Looked at before the loader maps it: a file cut short would kill the
    // process inside the loader.
    const cModuleVerdict verdict = checkModuleFile(m_modulePath);
    if (!verdict.loadable) {
        qWarning("No sound: the audio module %s", qPrintable(verdict.reason));
        return nullptr;
    }
    // Kept loaded for the process once it has made an engine: a later output
    // finds it there.
    QLibrary module(m_modulePath);
    if (!module.load()) {
        qWarning("No sound: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    const auto create = reinterpret_cast<CreateAudioEngine>(module.resolve(kCreateAudioEngine));
    if (!create) {
        qWarning("No sound: %s is not the audio module of this version (%s)",
                 qPrintable(m_modulePath), LIR_VERSION);
        module.unload();
        return nullptr;
    }
    // The server is reached only when the engine plays, and then on the
    // engine's own thread.
    return std::unique_ptr<cAudioRequests>(create(m_state));
}

cServerSoundOutput::~cServerSoundOutput() {
    m_state->takeOver();                       // any play() still waiting returns
    std::lock_guard engineLock(m_engineMutex); // it may have been started by another thread
    m_engine.reset(); // closes the stream and the connection, and ends the engine's thread
}

void cServerSoundOutput::play(const QString& path) {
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

void cServerSoundOutput::stop() {
    const quint64 generation = m_state->takeOver();
    std::lock_guard lock(m_engineMutex);
    m_engineReleased.notify_all(); // a play() held back gives up
    if (m_engine)                  // nothing can be playing before the engine is there
        m_engine->requestStop(generation);
}
