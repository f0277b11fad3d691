#pragma once

#include "sound/cSoundOutput.h"

#include <QThread>
#include <memory>

class cAudioEngine;
class cPlaybackState;

// Plays wave files through the desktop's sound server with Qt Multimedia.
// The audio sink lives on a thread of its own; play() hands it the samples
// and waits until the server has played them all, however late the sound
// started. A sound that stops getting anywhere (no server, a server that no
// longer answers) is given up after a short while, so no caller hangs.
class cQtSoundOutput : public cSoundOutput {
public:
    // alertPath: the default alert for files that are missing or unreadable.
    explicit cQtSoundOutput(QString alertPath = QStringLiteral(":/sounds/alert.wav"));
    ~cQtSoundOutput() override;
    cQtSoundOutput(const cQtSoundOutput&) = delete;
    cQtSoundOutput& operator=(const cQtSoundOutput&) = delete;

    void play(const QString& path) override;
    void stop() override;

    // For main() to return, after every object of the program is gone: the
    // status, or, when an output had to leave its audio thread stuck with a
    // server that does not answer, no return at all: the process ends here,
    // since the sound library's own teardown at exit would wait for that
    // thread (some thirty seconds).
    static int endProcess(int status);

private:
    QString m_alertPath;
    std::shared_ptr<cPlaybackState> m_state;
    std::unique_ptr<QThread> m_audioThread;
    cAudioEngine* m_engine = nullptr; // deleted on the audio thread as it ends
};
