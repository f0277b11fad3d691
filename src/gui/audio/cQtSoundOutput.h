#pragma once

#include "sound/cSoundOutput.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class cAudioEngine;

// Plays wave files through the desktop's sound server with Qt Multimedia.
// The audio sink lives on a thread of its own; play() hands it the samples
// and waits for the end, never longer than the sound's length plus a small
// margin, so a missing or silent sound server cannot hang the caller.
class cQtSoundOutput : public cSoundOutput {
public:
    // alertPath: the default alert for files that are missing or unreadable.
    explicit cQtSoundOutput(QString alertPath = QStringLiteral(":/sounds/alert.wav"));
    ~cQtSoundOutput() override;

    void play(const QString& path) override;
    void stop() override;

    // Called on the audio thread when the sound of a generation has ended.
    // heard: false when there was no output to play it on.
    void finished(quint64 generation, bool heard);

private:
    QString m_alertPath;
    QThread m_audioThread;
    cAudioEngine* m_engine = nullptr;

    QMutex m_mutex;
    QWaitCondition m_changed;
    quint64 m_generation = 0;
    quint64 m_finished = 0;
    bool m_finishedHeard = false;
};
