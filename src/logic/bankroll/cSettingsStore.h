#pragma once

#include "bankroll/IniText.h"
#include "bankroll/cStoredSettings.h"

#include <QString>

// What went wrong with the settings file, so that the player is told which
// trouble it is and the caller can tell the cases apart.
enum class StoreError {
    None,
    Unreadable,   // the file is there but cannot be read: nothing is written over it
    AccessDenied, // the file or its folder may not be written
    DiskFull,
    ReadOnlyDisk,
    FolderMissing, // the folder is not there and cannot be made
    Busy,          // another copy of the game is saving it right now
    Other,
};

// The per-user store of strings addressed by (application, section, key):
// one INI file per application in the player's config folder, one group per
// section, in the format QSettings reads and writes.
//
// A save reads the file, changes only the keys it is given and replaces the
// file through a temporary one in the same folder, so a crash leaves either
// the old or the new file and every other key survives. Saves take the same
// lock file as QSettings but never wait long for it. A file the game cannot
// read is never written over. A file or folder the store creates is its
// owner's only; a file the player made keeps its mode, and a symbolic link
// stays a link to the file it names.
class cSettingsStore {
public:
    // folder: where the files live; empty means the XDG config folder.
    // Tests pass a temporary folder so they never touch the player's home.
    explicit cSettingsStore(QString folder = {});

    // The default when the key, the file or the folder is missing, and when
    // the file cannot be read (readProblem() then says so).
    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) const;
    // The whole file in one read, each key then read as readSetting() would.
    // problem: readProblem()'s sentence, from the same look at the file.
    cStoredSettings readSettings(const QString& application, QString* problem = nullptr) const;

    // Unreadable when the file is there but cannot be read, with a sentence
    // naming the file; None when it can be read or is not there yet.
    StoreError readProblem(const QString& application, QString* sentence = nullptr) const;

    // False when nothing was stored; lastError() and errorString() say why,
    // errorString() in one sentence naming the file.
    bool writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value);
    // All of values at once, or none of them.
    bool writeSettings(const QString& application, const QString& section,
                       const IniText::Values& values);
    QString errorString() const { return m_error; }
    StoreError lastError() const { return m_lastError; }

    QString filePath(const QString& application) const;
    QString folder() const { return m_folder; }

    // How long a save waits for another one to finish, and how old a lock
    // file left without an owner must be before a save takes it over.
    static constexpr int kLockWaitMs = 1500;
    static constexpr int kAbandonedLockMs = 500;
    // A settings file holds a few hundred bytes; a larger one than this (a
    // run of NUL bytes a crash left, say) is unreadable rather than read
    // into memory at every start.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    // Our temporary files older than this are left over from a killed save.
    static constexpr int kAbandonedTempSeconds = 60;

private:
    bool fail(StoreError error, const QString& sentence);

    QString m_folder;
    QString m_error;
    StoreError m_lastError = StoreError::None;
};

// The kind of trouble a failed system call's errno stands for, when saving.
StoreError storeErrorForErrno(int errorNumber);
