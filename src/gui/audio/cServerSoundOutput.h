#pragma once

#include "sound/cSoundOutput.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class cAudioRequests;
class cPlaybackState;

// Plays wave files through the desktop's sound server, with the server's own
// client library. The engine lives on a thread of its own; play() hands it
// the samples and waits until the server has played them all, however late
// the sound started. A sound that stops getting anywhere (no server, a
// server that no longer answers) is given up after a short while, so no
// caller hangs, and tearing the output down never waits for the server.
//
// Nothing of that is loaded or started before the first sound is asked for:
// the engine, with the client library behind it, is a module beside the
// program (see cAudioRequests), and its thread starts with it. A muted table
// never loads it at all, and a module that is damaged or of another version
// is refused before it is loaded or called: the table stays silent, with one
// warning.
class cServerSoundOutput : public cSoundOutput {
public:
    // alertPath: the default alert for files that are missing or unreadable.
    // modulePath: the audio module.
    explicit cServerSoundOutput(QString alertPath = QStringLiteral(":/sounds/alert.wav"),
                                QString modulePath = moduleBesideProgram());
    ~cServerSoundOutput() override;
    cServerSoundOutput(const cServerSoundOutput&) = delete;
    cServerSoundOutput& operator=(const cServerSoundOutput&) = delete;

    void play(const QString& path) override;
    void stop() override;

    // Until releaseEngine(), or for `limit` at most, a play() waits before it
    // loads the engine: the start-up sound is asked for just before the
    // window shows, and loading the engine's libraries then would only delay
    // the window. A stop() lets a waiting play() go without a sound. Nothing
    // is held once the engine is loaded.
    void holdEngine(std::chrono::milliseconds limit = std::chrono::seconds(1));
    void releaseEngine();

    // Where the build and the install put the audio module: in the
    // program's own folder.
    static QString moduleBesideProgram();

private:
    // The engine, loaded and started on first use; null when the module is
    // refused, or when `generation` was taken over while the engine was held
    // back.
    cAudioRequests* engine(quint64 generation);
    std::unique_ptr<cAudioRequests> loadEngine() const;

    QString m_alertPath;
    QString m_modulePath;
    std::shared_ptr<cPlaybackState> m_state;
    std::mutex m_engineMutex; // play() may come from several threads at once
    std::condition_variable m_engineReleased;
    bool m_engineHeld = false;
    std::chrono::milliseconds m_holdLimit{0};
    bool m_engineTried = false;
    std::unique_ptr<cAudioRequests> m_engine;
};
