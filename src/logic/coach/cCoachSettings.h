#pragma once

#include "CoachAction.h"

#include <QLatin1StringView>
#include <QString>

struct cAdvice;
class cStoredSettings;

// How the coach behaves at the table. Kept in the game's own INI file
// vorlax-let-it-ride.ini, group [coach], beside (never inside) the settings
// store's file; other features keep their own groups in the same file, and
// saving leaves those alone.
//
// The warning threshold defaults to half a credit: the cheapest mistake at the
// second decision costs an eighth of a stake, 0.63 credits at the smallest
// stake, so every second-decision mistake is warned about at every stake, while
// at the smallest stake the close first-decision calls (riding a low pair,
// 0.30 credits; the weaker suited cards, 0.11 to 0.36) pass without a nag.
class cCoachSettings {
public:
    enum class Mode : quint8 {
        Off,       // no advice at all
        OnRequest, // advice when the player asks for it
        Always,    // advice shown at every decision
    };

    // Kept in the game's own settings file (see GameSettingsFile).
    static constexpr QLatin1StringView kGroup{"coach"};
    static constexpr Mode kDefaultMode = Mode::OnRequest;
    static constexpr bool kDefaultWarn = false;
    static constexpr qint32 kDefaultThresholdCents = 50;
    static constexpr qint32 kMaxThresholdCents = 100000; // 1000 credits

    // folder: where the file lives (the game passes its settings store's
    // folder). Reads the file at once; a missing, unreadable or garbled file,
    // or any value out of its range, leaves that setting at its default.
    explicit cCoachSettings(QString folder);
    // From the file as the caller already read it, so that start-up reads it
    // once for every feature keeping settings there.
    cCoachSettings(QString folder, const cStoredSettings& stored);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    bool warnBeforeMistake() const { return m_warn; }
    void setWarnBeforeMistake(bool warn) { m_warn = warn; }
    // In hundredths of a credit.
    qint32 warningThresholdCents() const { return m_thresholdCents; }
    // False, changing nothing, outside 0..kMaxThresholdCents.
    bool setWarningThresholdCents(qint32 cents);

    // True when the player is about to make the choice the coach advises
    // against, warnings are on and the choice costs at least the threshold at
    // this stake. Either is never a mistake.
    bool warnsAbout(const cAdvice& advice, Decision chosen, qint16 stake) const;

    // Re-reads the file, defaults first.
    void load();
    void load(const cStoredSettings& stored);
    // Writes the [coach] group's keys only; every other line of the file is
    // kept as it was. False when nothing could be written; errorString()
    // says why.
    bool save();
    QString errorString() const { return m_error; }
    QString filePath() const;

    // The texts the file holds for each mode: "off", "on-request", "always".
    static QLatin1StringView modeKey(Mode mode);
    // "0.50" for 50; a threshold as the file stores it.
    static QString thresholdText(qint32 cents);
    // Plain decimal credits with at most two decimals ("0.5", "12", "3.25");
    // -1 for anything else or anything out of range.
    static qint32 parseThreshold(const QString& text);

private:
    QString m_folder;
    QString m_error;
    Mode m_mode = kDefaultMode;
    bool m_warn = kDefaultWarn;
    qint32 m_thresholdCents = kDefaultThresholdCents;
};
