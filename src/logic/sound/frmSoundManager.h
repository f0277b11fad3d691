#pragma once

#include "bankroll/cStoredSettings.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class cRandomSource;
class cSettingsStore;
class cSoundOutput;
class cWorker;

// Decides whether a requested sound plays and which numbered file it is, by
// rotating through numbered wave files in a folder per category. Everything
// but the quitting sound plays on a worker thread so the table never waits.
// The rules never call it directly to play: they name what happened.
class frmSoundManager : public QObject {
    Q_OBJECT
public:
    // soundsFolder: the folder holding the category sub-folders ("Sounds").
    frmSoundManager(cRandomSource& random, cSettingsStore& settings, cSoundOutput& output,
                    QString soundsFolder, QObject* parent = nullptr);
    ~frmSoundManager() override;

    void setPlayStatus(bool on) { m_playStatus = on; }
    // The settings file as start-up has just read it: the start-up sound's
    // number is taken from it instead of reading the file again.
    void useStartupSettings(cStoredSettings stored) { m_startupSettings = std::move(stored); }
    bool playStatus() const { return m_playStatus; }

    // The one request operation: "startup", "quitting", "big win",
    // "small win", "nothing", "super", "reset creds" or "about", matched
    // exactly. Anything else does nothing.
    void pumpTheJam(const QString& category);

    // Runs on a worker: plays the current sound to its end.
    Q_INVOKABLE void playMySound(qint16 ignored);

    // Stops a sound still playing on a worker. Called as the table closes.
    void unload();
    bool isPlaying() const;

    QString currentSound() const;

    qint16 bigWinNum() const { return m_bigWinNum; }
    qint16 smallWinNum() const { return m_smallWinNum; }
    qint16 nothingNum() const { return m_nothingNum; }
    qint16 resetCredsNum() const { return m_resetCredsNum; }
    qint16 superNum() const { return m_superNum; }

signals:
    // Every request, heard or not: lets a listener follow what the table asked for.
    void soundRequested(const QString& category);

private:
    void setCurrentSound(const QString& relativePath);
    void startWorker();
    void playCounted(const QString& folder, qint16& counter, qint16 limit);
    qint16 readStoredNumber(const QString& key) const;
    static qint16 storedNumber(const QString& text);
    void storeNextNumber(const QString& key, qint16 played);
    QString fullPath(const QString& relativePath) const;

    cSettingsStore& m_settings;
    cSoundOutput& m_output;
    QString m_soundsFolder;

    bool m_playStatus = false;
    mutable QMutex m_currentSoundLock; // the worker reads what the table thread wrote
    QString m_currentSound;
    qint16 m_bigWinNum = 0;
    qint16 m_smallWinNum = 0;
    qint16 m_nothingNum = 0;
    qint16 m_resetCredsNum = 0;
    qint16 m_superNum = 0;
    qint16 m_quittingNum = 1;
    qint16 m_startupNum = 1;
    std::optional<cStoredSettings> m_startupSettings; // taken by the start-up sound
    std::unique_ptr<cWorker> pThread;
};
