#pragma once

#include <QLatin1StringView>
#include <QString>

class cStoredSettings;

// How much hand history is kept. Group [history] of the game's own INI file
// vorlax-let-it-ride.ini, which other features share; saving writes this
// group only.
//
// The cap counts the hands in the current file; when it is reached the file
// becomes the older one (replacing the one before), so between maxHands and
// twice that many hands are kept. At the default that is about 9 to 18 MB.
class cHistorySettings {
public:
    // Kept in the game's own settings file (see GameSettingsFile).
    static constexpr QLatin1StringView kGroup{"history"};
    static constexpr QLatin1StringView kMaxHandsKey{"maxHands"};
    static constexpr qint64 kDefaultMaxHands = 100000;
    // A million hands make a file of about 90 MB, well inside what the
    // reader accepts.
    static constexpr qint64 kMaxMaxHands = 1000000;

    // folder: where the file lives (the game passes its settings folder).
    // Reads the file at once; a missing file, or a value that is not a whole
    // number from 1 to kMaxMaxHands, leaves the default.
    explicit cHistorySettings(QString folder);
    // From the file as the caller already read it (see cCoachSettings).
    cHistorySettings(QString folder, const cStoredSettings& stored);

    qint64 maxHands() const { return m_maxHands; }
    // False, changing nothing, outside 1..kMaxMaxHands.
    bool setMaxHands(qint64 hands);

    void load();
    void load(const cStoredSettings& stored);
    // Writes the [history] group's key only; every other line of the file is
    // kept as it was. False when nothing could be written; errorString()
    // says why.
    bool save();
    QString errorString() const { return m_error; }
    QString filePath() const;

private:
    QString m_folder;
    QString m_error;
    qint64 m_maxHands = kDefaultMaxHands;
};
