#pragma once

#include "cPracticeDecision.h"
#include "coach/CoachAction.h"
#include "coach/cFraction.h"
#include "table/cTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <vector>

class cDecisionKinds;

// One answer given in practice, as the progress file keeps it.
struct cPracticeAnswer {
    QDateTime time; // UTC
    qint64 session = 1;
    qint16 stake = cTable::kMinBet;
    cPracticeDecision decision;
    Decision choice = Decision::Ride;
    CoachAction best = CoachAction::Either;
    cFraction cost; // in stakes; zero when right
};

// What reading the progress file found.
struct cPracticeRecord {
    std::vector<cPracticeAnswer> answers;
    qint64 corruptLines = 0;
    qint64 newerLines = 0;
    qint64 cutShort = 0;
    QString fileProblem; // the file exists but could not be read

    qint64 lastSession = 0; // the highest session number read
    // Sentences for the player, empty when everything was read.
    QString problemText() const;
};

// The practice progress file, practice.csv beside the hand history: every
// answer is appended as one line in one write, so a crash or a kill at any
// moment leaves every earlier answer intact and at most the last line cut
// short; the next write closes such a line with ",#cut short" so that it can
// never pass for a whole one. Everything the window shows (accuracy,
// streaks, costs, the boxes of the repetition, mastery) is worked out again
// from the answers when it opens. Format 1 (13 fields):
//
//   1,A,time,session,stake,card1,card2,card3,card4,bet1,choice,best,cost
//   1,A,2026-12-13T09:30:00.000Z,3,10,39,26,6,-,-,R,T,1/8
//
// time as the history writes it; session counts the openings of the
// practice window from 1; card4 and bet1 are "-" for a first decision, and
// bet1 is R or T (ridden or taken down) for a second; choice R or T, best R,
// T or E, and the cost in stakes as a reduced fraction, as in the history.
// Lines starting with '#' are comments, lines of a newer format are skipped
// and counted, and a line whose best or cost is not the coach's for its
// cards is damaged: it is skipped and counted, and reading goes on.
class cPracticeFile {
public:
    static constexpr QLatin1StringView kFileName{"practice.csv"};
    static constexpr int kVersion = 1;
    static constexpr int kFields = 13;
    // The most that is read, and so the most that is written: a line is
    // under 64 bytes, and a million answers stay far below this.
    static constexpr qint64 kMaxFileBytes = 128ll * 1024 * 1024;

    enum class Line : quint8 { Answer, Comment, Corrupt, NewerVersion, CutShort };

    // folder: the game's data folder; made with the first line written.
    // maxBytes: what is read and written at most; tests lower it.
    explicit cPracticeFile(QString folder, qint64 maxBytes = kMaxFileBytes);
    ~cPracticeFile();
    cPracticeFile(const cPracticeFile&) = delete;
    cPracticeFile& operator=(const cPracticeFile&) = delete;

    QString path() const;
    cPracticeRecord read(const cDecisionKinds& kinds) const;
    // False, with a sentence in errorString(), when the line could not be
    // written whole, or was not written since the file would then be larger
    // than read() reads.
    bool append(const cPracticeAnswer& answer);
    QString errorString() const { return m_error; }

    static QByteArray answerLine(const cPracticeAnswer& answer);
    static Line parseLine(QByteArrayView line, const cDecisionKinds& kinds,
                          cPracticeAnswer& answer);
    static void parse(QByteArrayView data, const cDecisionKinds& kinds, cPracticeRecord& record);

private:
    bool open();

    QString m_folder;
    qint64 m_maxBytes;
    int m_fd = -1;
    bool m_lineOpen = false;
    QString m_error;
};
