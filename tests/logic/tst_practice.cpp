/*
 * Tests practice mode: how card sets fall into decision kinds, how drills draw them, how answers
 * are graded against the coach, how the schedule moves a kind between boxes, and how answers are
 * kept in the practice file. initTestCase builds one cDecisionKinds, and every test shares it
 * through m_kinds. Sessions take a clock function, and the tests pass one that returns a fixed UTC
 * morning plus one minute per call, so answer times are known. Several tests go through every set
 * of three and four cards from 52 and compare the results with a brute-force or coach computation.
 */
#include "TestSupport.h"
#include "bankroll/MoneyText.h"
#include "coach/CardSetIndex.h"
#include "coach/cCoach.h"
#include "practice/cDailyAccuracy.h"
#include "practice/cDecisionKinds.h"
#include "practice/cDrillSource.h"
#include "practice/cLeitnerSchedule.h"
#include "practice/cPracticeFile.h"
#include "practice/cPracticeSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Builds a card list from space-separated names, turning each name into an index with card().
std::vector<qint16> cards(const QString& text) {
    std::vector<qint16> result;
    for (const QString& name : text.split(QLatin1Char(' ')))
        result.push_back(card(name));
    return result;
}

// The smallest colex index over all 24 relabellings of the suits: a second,
// slower way to the same classes.
int bruteCanonical(std::span<const qint16> set) {
    // A card is its suit times 13 plus its rank, so relabelling the suits maps set[i] / 13 through
    // perm and keeps set[i] % 13. Starting from the sorted permutation, next_permutation visits
    // all 24 orders before it returns false.
    std::array<int, 4> perm{0, 1, 2, 3};
    int best = std::numeric_limits<int>::max();
    do {
        // Holds up to four cards; only the first set.size() entries are used.
        std::array<qint16, 4> mapped{};
        for (std::size_t i = 0; i < set.size(); ++i)
            mapped[i] = qint16(perm[std::size_t(set[i] / 13)] * 13 + set[i] % 13);
        // Three- and four-card indices come from separate overloads, and their ranges can overlap,
        // so the caller offsets four-card ones by kThreeCardSets.
        const int index = set.size() == 3
                              ? CardSetIndex::of(mapped[0], mapped[1], mapped[2])
                              : CardSetIndex::of(mapped[0], mapped[1], mapped[2], mapped[3]);
        best = std::min(best, index);
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

// Upper limit for a chi-square statistic with df degrees of freedom, four
// standard deviations above its mean: a fair draw stays below it.
double chiSquareLimit(int df) {
    // A chi-square statistic has mean df and variance 2 df, so the limit is the mean plus four
    // standard deviations. For df = 100 that is 100 + 4 · sqrt(200), about 156.6.
    return df + 4.0 * std::sqrt(2.0 * df);
}

// A decision is close when the two choices' values differ but by less than 0.15 of the
// denominator. With denominator 48, 3 · 48 = 144, so gaps of 1 to 7 qualify (7 · 20 = 140) and a
// gap of 8 does not (160).
bool isClose(const cAdvice& advice) {
    const qint64 gap = std::llabs(advice.ride - advice.takeDown);
    return gap > 0 && gap * 20 < 3 * advice.denominator;
}

// Gives minute offsets from a fixed UTC morning; UTC keeps day boundaries the same wherever the
// test runs.
QDateTime at(int minute) {
    return QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC).addSecs(60 * minute);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers as a sitting that keeps no file gives them, a minute apart.
std::vector<cPracticeAnswer> someAnswers(const std::shared_ptr<const cDecisionKinds>& kinds,
                                         int count) {
    int minute = 0;
    // An empty folder path means no file is kept, and the clock moves one minute per call.
    cPracticeSession session(kinds, QString(), 11, [&minute] { return at(minute++); });
    session.load();
    for (int i = 0; i < count; ++i) {
        session.next();
        session.answer(i % 2 ? Decision::Ride : Decision::TakeDown, 5);
    }
    return session.answers();
}
} // namespace

class tst_Practice : public QObject {
    Q_OBJECT
    std::shared_ptr<const cDecisionKinds> m_kinds;

private slots:
    // Built once and shared through a shared pointer, which is the form cPracticeSession takes.
    void initTestCase() { m_kinds = std::make_shared<const cDecisionKinds>(); }

    // The classes are exactly those of the 24 relabellings of the suits, and
    // every set belongs to one.
    void kindsAreTheSuitRelabellings() {
        const cDecisionKinds& kinds = *m_kinds;
        qInfo("%d kinds of first decision, %d of second", kinds.threeCardKinds(),
              kinds.fourCardKinds());
        // Maps each brute-force class to the first kind seen for it, while members counts the sets
        // that land in each kind.
        std::map<int, int> kindOfBrute;
        std::vector<qint64> members(std::size_t(kinds.count()));
        qint64 wrong = 0;
        // kindOf must give the same kind whatever the card order, so sets are passed scrambled, as
        // c, a, b and as d, b, a, c.
        auto check = [&](std::span<const qint16> set) {
            const int kind = kinds.kindOf(set);
            ++members[std::size_t(kind)];
            // One kind per brute-force class, and one class per kind.
            const int key =
                bruteCanonical(set) + (set.size() == 4 ? CardSetIndex::kThreeCardSets : 0);
            // emplace leaves an existing entry unchanged, so a later set of the same class with a
            // different kind counts as wrong. So does a kind whose first-decision flag disagrees
            // with the size of the set.
            const auto [it, added] = kindOfBrute.emplace(key, kind);
            wrong += it->second != kind || kinds.isFirstDecision(kind) != (set.size() == 3);
        };
        // Checks every set of three from 52 cards (22100 sets) and every set of four (270725
        // sets).
        for (qint16 a = 0; a < 52; ++a)
            for (qint16 b = a + 1; b < 52; ++b)
                for (qint16 c = b + 1; c < 52; ++c) {
                    check(std::array<qint16, 3>{c, a, b});
                    for (qint16 d = c + 1; d < 52; ++d)
                        check(std::array<qint16, 4>{d, b, a, c});
                }
        QCOMPARE(wrong, qint64(0));
        // There are as many classes as kinds, so no two classes share a kind.
        QCOMPARE(int(kindOfBrute.size()), kinds.count());
        QCOMPARE(kinds.threeCardKinds(), 1755);
        QCOMPARE(kinds.fourCardKinds(), 16432);
        // Each kind's stored member count must equal the sets counted into it, and its shown set
        // must map back to it.
        for (int k = 0; k < kinds.count(); ++k) {
            QCOMPARE(members[std::size_t(k)], qint64(kinds.kind(k).members));
            QCOMPARE(kinds.kindOf(kinds.kind(k).shown()), k);
        }
        // Swapping hearts for clubs and spades for diamonds keeps the kind; turning the spade into
        // a heart changes the suit pattern and so the kind.
        QCOMPARE(kinds.kindOf(cards("Jh Qh 9s")), kinds.kindOf(cards("Jc Qc 9d")));
        QVERIFY(kinds.kindOf(cards("Jh Qh 9s")) != kinds.kindOf(cards("Jh Qh 9h")));
    }

    // Every kind graded both ways, on a set of it other than its own, agrees
    // with the coach on that set: the better choice, the cost, the reason.
    void everyKindGradedBothWaysAsTheCoachAdvises() {
        const cDecisionKinds& kinds = *m_kinds;
        // The generator is seeded, so the same sets are drawn on every run.
        QRandomGenerator64 random(25);
        const cDrillSource any(kinds, Drill::AsDealt);
        for (int k = 0; k < kinds.count(); ++k) {
            // show(k) returns a set of kind k, which must map back to k.
            const cPracticeDecision d = any.show(k, random);
            QCOMPARE(kinds.kindOf(d.shown()), k);
            for (const bool bet1 : {true, false}) {
                // A first decision is only graded with bet 1 standing.
                if (d.isFirst() && !bet1)
                    continue;
                const cAdvice advice = cCoach::advise(d.shown(), bet1);
                for (const Decision choice : {Decision::Ride, Decision::TakeDown}) {
                    // Both choices are graded. A choice is right when the coach says either is
                    // fine or names that choice, and only a wrong choice carries the coach's cost.
                    const cPracticeGrade grade = cPracticeGrade::of(kinds, d, choice);
                    const bool agrees =
                        advice.best == CoachAction::Either ||
                        advice.best ==
                            (choice == Decision::Ride ? CoachAction::Ride : CoachAction::TakeDown);
                    QCOMPARE(grade.best, advice.best);
                    QCOMPARE(grade.right(), agrees);
                    QVERIFY(grade.cost == (agrees ? cFraction() : advice.cost()));
                    QVERIFY(grade.reason == advice.reason);
                }
            }
        }
    }

    void gradeText() {
        const cDecisionKinds& kinds = *m_kinds;
        // The decision is built by hand from three cards and the kind they map to; the argument of
        // text() is the bet size.
        cPracticeDecision lowPair;
        const std::vector<qint16> shown = cards("3s 3h 8d");
        std::copy(shown.begin(), shown.end(), lowPair.cards.begin());
        lowPair.kind = kinds.kindOf(lowPair.shown());
        // A right answer names the choice and the coach's reason, joined by middle dots.
        QCOMPARE(cPracticeGrade::of(kinds, lowPair, Decision::TakeDown).text(5),
                 QStringLiteral("Right \u00B7 TAKE DOWN \u00B7 low pair"));
        const cAdvice advice = cCoach::advise(lowPair.shown());
        // A wrong answer shows what riding cost at 10 credits a bet, in cents text, then the
        // reason and the better choice.
        QCOMPARE(cPracticeGrade::of(kinds, lowPair, Decision::Ride).text(10),
                 QStringLiteral("Riding cost %1 credits at 10 a bet \u00B7 low pair \u00B7 the "
                                "better choice: TAKE DOWN")
                     .arg(centsText(advice.costCents(10))));
    }

    // As dealt draws every set of three and of four as often as the table
    // deals it, and each half of the time.
    void asDealtDrawsAsTheTableDeals() {
        const cDecisionKinds& kinds = *m_kinds;
        const cDrillSource source(kinds, Drill::AsDealt);
        QRandomGenerator64 random(2026);
        constexpr int kDraws = 300000;
        // Three-card kinds come first in the kind index, so d.kind of a first decision indexes
        // this vector directly.
        std::vector<qint64> firstCounts(std::size_t(kinds.threeCardKinds()));
        std::map<int, qint64> secondByReason;
        qint64 firsts = 0;
        for (int i = 0; i < kDraws; ++i) {
            const cPracticeDecision d = source.draw(random);
            QCOMPARE(kinds.kindOf(d.shown()), d.kind);
            if (d.isFirst()) {
                ++firsts;
                ++firstCounts[std::size_t(d.kind)];
            } else {
                // Second decisions are counted by the coach's reason, not by kind.
                ++secondByReason[int(cReason::of(d.shown()).kind())];
            }
        }
        // Half are first decisions: within four standard deviations.
        QVERIFY(std::abs(firsts - kDraws / 2) < 4 * std::sqrt(kDraws / 4.0));
        double chi = 0;
        for (int k = 0; k < kinds.threeCardKinds(); ++k) {
            // A kind's expected share is its member count over the 22100 sets of three: a kind of
            // 24 sets expects firsts · 24 / 22100 draws, about 163 when firsts is 150000.
            const double expected = double(firsts) * kinds.kind(k).members / 22100.0;
            chi += std::pow(firstCounts[std::size_t(k)] - expected, 2) / expected;
        }
        // The statistic is printed if the check fails.
        QVERIFY2(chi < chiSquareLimit(kinds.threeCardKinds() - 1),
                 qPrintable(QString::number(chi)));
        // Second decisions, pooled by what the coach calls them, against the
        // exact count of sets of four of each reason.
        std::map<int, qint64> exact;
        // About 150000 second draws spread over 16432 kinds leaves under ten per kind on average,
        // so the exact counts are pooled by reason. The expected share of each reason is its
        // members over the 270725 sets of four.
        for (int k = kinds.threeCardKinds(); k < kinds.count(); ++k)
            exact[int(cReason::of(kinds.kind(k).shown()).kind())] += kinds.kind(k).members;
        chi = 0;
        const qint64 seconds = kDraws - firsts;
        for (const auto& [reason, members] : exact) {
            const double expected = double(seconds) * members / 270725.0;
            chi += std::pow(secondByReason[reason] - expected, 2) / expected;
        }
        QVERIFY2(chi < chiSquareLimit(int(exact.size()) - 1), qPrintable(QString::number(chi)));
    }

    void firstAndSecondOnly() {
        QRandomGenerator64 random(7);
        const cDrillSource first(*m_kinds, Drill::FirstOnly);
        const cDrillSource second(*m_kinds, Drill::SecondOnly);
        for (int i = 0; i < 2000; ++i) {
            // FirstOnly never yields a second decision in these draws, and SecondOnly never yields
            // a first.
            QVERIFY(first.draw(random).isFirst());
            // A second decision carries whether bet 1 still stands, which must match the coach's
            // advice on its first three cards.
            const cPracticeDecision d = second.draw(random);
            QVERIFY(!d.isFirst());
            // Bet 1 stands as the coach would have left it.
            QCOMPARE(d.bet1Standing, cCoach::advise(d.shown().first(3)).best == CoachAction::Ride);
        }
    }

    // Close calls are exactly the decisions whose choices differ by more
    // than nothing and less than 0.15 of a stake, as often as dealt.
    void closeCallsFollowTheirDefinition() {
        const cDecisionKinds& kinds = *m_kinds;
        const cDrillSource close(kinds, Drill::CloseCalls);
        qint64 closeThree = 0, closeFour = 0;
        // Counts the close sets of three and of four over every set, straight from the coach.
        for (qint16 a = 0; a < 52; ++a)
            for (qint16 b = a + 1; b < 52; ++b)
                for (qint16 c = b + 1; c < 52; ++c) {
                    closeThree += isClose(cCoach::advise(std::array<qint16, 3>{a, b, c}));
                    for (qint16 d = c + 1; d < 52; ++d)
                        closeFour += isClose(cCoach::advise(std::array<qint16, 4>{a, b, c, d}));
                }
        // Sums the drill's weights separately over three-card and four-card kinds.
        qint64 weightThree = 0, weightFour = 0, closeKinds = 0;
        for (int k = 0; k < kinds.count(); ++k) {
            closeKinds += close.includes(k);
            (kinds.isFirstDecision(k) ? weightThree : weightFour) += close.weight(k);
        }
        qInfo("close calls: %lld kinds, %lld sets of three, %lld sets of four", closeKinds,
              closeThree, closeFour);
        QVERIFY(closeThree > 0 && closeFour > 0);
        // Each close set of three weighs 270725 and each close set of four weighs 22100, which
        // puts both halves over the common denominator 22100 · 270725. Firsts and seconds are then
        // drawn in the ratio closeThree / 22100 to closeFour / 270725.
        QCOMPARE(weightThree, closeThree * 270725);
        QCOMPARE(weightFour, closeFour * 22100);
        // Every drawn close-call decision must itself be close by the definition above.
        QRandomGenerator64 random(11);
        for (int i = 0; i < 5000; ++i)
            QVERIFY(isClose(cCoach::advise(close.draw(random).shown())));
    }

    // Sequences of answers: W wrong, R right, T a mistake at the table, |
    // a new session. The box, when the kind is due again, and mastery.
    void schedule_data() {
        // Each step is a space-separated token. Box 0 means the kind is not scheduled, and due is
        // the decision index at which the kind comes back.
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("box");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<bool>("mastered");
        QTest::newRow("right at first sight is not scheduled") << "R" << 0 << qint64(0) << false;
        // The rows give these waits after an answer: 3 decisions in box 1, 6 in box 2, 24 in box 4
        // and 48 in box 5. So W at decision 0 is due at 3, and W R puts it at 1 + 6 = 7.
        QTest::newRow("wrong: box 1, back in 3") << "W" << 1 << qint64(3) << false;
        QTest::newRow("then right: box 2, 6 later") << "W R" << 2 << qint64(7) << false;
        QTest::newRow("box 4 waits 24") << "W R R R" << 4 << qint64(27) << false;
        QTest::newRow("box 5 waits 48") << "W R R R R" << 5 << qint64(52) << false;
        // A right answer in box 5 removes the kind from the schedule; due is not compared when the
        // box is 0.
        QTest::newRow("right in box 5 lets it go") << "W R R R R R" << 0 << qint64(5) << false;
        QTest::newRow("wrong again: back to box 1") << "W R R W" << 1 << qint64(6) << false;
        // The table mistake takes no decision number, so the R that follows is decision 0, and box
        // 2 makes it due at 0 + 6 = 6.
        QTest::newRow("table mistake counts as wrong") << "T R" << 2 << qint64(6) << false;
        // Mastery needs right answers in three sessions in a row; more right answers inside one or
        // two sessions are not enough.
        QTest::newRow("three sessions in a row master") << "R | R | R" << 0 << qint64(0) << true;
        QTest::newRow("one session does not") << "R R R" << 0 << qint64(0) << false;
        QTest::newRow("two sessions do not") << "R R | R" << 0 << qint64(0) << false;
        QTest::newRow("a mistake undoes mastery") << "R | R | R | W" << 1 << qint64(6) << false;
        QTest::newRow("at the table too") << "R | R | R T" << 1 << qint64(6) << false;
        // The W in session 2 resets the count, then rights in sessions 2, 3 and 4 master the kind
        // again. The last R is decision 4 in box 4, so the kind is due at 4 + 24 = 28.
        QTest::newRow("mastery counts from the mistake")
            << "R | W R | R | R" << 4 << qint64(28) << true;
    }

    void schedule() {
        QFETCH(QString, answers);
        QFETCH(int, box);
        QFETCH(qint64, due);
        QFETCH(bool, mastered);
        cLeitnerSchedule schedule;
        constexpr int kind = 42;
        // decision counts only R and W steps, and session starts at 1 and grows at each bar.
        qint64 decision = 0, session = 1;
        for (const QString& step : answers.split(QLatin1Char(' '))) {
            if (step == QLatin1String("|"))
                ++session;
            else if (step == QLatin1String("T"))
                schedule.tableMistake(kind, decision);
            else
                schedule.answer(kind, step == QLatin1String("R"), decision++, session);
        }
        QCOMPARE(schedule.box(kind), box);
        if (box > 0)
            QCOMPARE(schedule.due(kind), due);
        QCOMPARE(schedule.isMastered(kind), mastered);
        QCOMPARE(schedule.masteredCount(), mastered ? 1 : 0);
        // A kind never answered stays in box 0.
        QCOMPARE(schedule.box(kind + 1), 0);
    }

    // In a sitting, a kind answered wrong comes back three decisions later,
    // then six after that once answered right.
    void aMissedKindComesBack() {
        // The sitting keeps no file, so it starts with an empty schedule.
        cPracticeSession session(m_kinds, QString(), 99);
        session.load();
        auto rightChoice = [this](const cPracticeDecision& d) {
            return m_kinds->kind(d.kind).best == CoachAction::Ride ? Decision::Ride
                                                                   : Decision::TakeDown;
        };
        cPracticeDecision d = *session.next();
        // A kind whose best is Either is right whichever choice is made, so it cannot be missed;
        // such decisions are answered and passed over.
        while (m_kinds->kind(d.kind).best == CoachAction::Either) {
            session.answer(rightChoice(d), 5);
            d = *session.next();
        }
        const int missed = d.kind;
        // Positions are counted from the number answered before the wrong answer.
        const qint64 start = session.decisionsAnswered();
        session.answer(rightChoice(d) == Decision::Ride ? Decision::TakeDown : Decision::Ride, 5);
        // Once answered, the current decision is gone, so a second answer is refused.
        QVERIFY(!session.answer(Decision::TakeDown, 5)); // nothing current: nothing graded
        std::vector<qint64> seenAt;
        for (int i = 0; i < 12; ++i) {
            d = *session.next();
            if (d.kind == missed)
                seenAt.push_back(session.decisionsAnswered() - start);
            session.answer(rightChoice(d), 5);
        }
        // The missed kind returns three decisions after the miss in box 1. Answered right, it
        // moves to box 2 and returns six decisions later, at 9.
        QCOMPARE(seenAt, (std::vector<qint64>{3, 9}));
        // The streak counts the twelve right answers since the miss.
        QCOMPARE(session.progress().streak(), 12);
    }

    // Answers survive a restart in the file; a damaged line is skipped and
    // counted, a line cut short is closed by the next write.
    void progressSurvivesARestart() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        int minute = 0;
        // One clock serves every sitting in the test, so answer times keep rising across restarts.
        auto clock = [&minute] { return at(minute++); };
        qint64 answered = 0, right = 0;
        int streak = 0, best = 0;
        double cost = 0;
        {
            cPracticeSession session(m_kinds, folder.path(), 5, clock);
            session.load();
            // Session numbers start at 1 in an empty folder.
            QCOMPARE(session.session(), qint64(1));
            for (int i = 0; i < 40; ++i) {
                session.next();
                // Every third answer rides and the rest take down, and the check below requires
                // the record to hold both right and wrong answers.
                session.answer(i % 3 == 0 ? Decision::Ride : Decision::TakeDown, 10);
            }
            QVERIFY(session.problems().isEmpty());
            answered = session.progress().answered();
            right = session.progress().right();
            streak = session.progress().streak();
            best = session.progress().bestStreak();
            cost = session.progress().costPer100Credits();
            QVERIFY(right > 0 && right < answered && cost > 0);
        }
        // The first sitting is destroyed before this one reads the file.
        cPracticeSession again(m_kinds, folder.path(), 6, clock);
        again.load();
        QCOMPARE(again.session(), qint64(2));
        QCOMPARE(again.progress().answered(), answered);
        QCOMPARE(again.progress().right(), right);
        QCOMPARE(again.progress().streak(), streak);
        QCOMPARE(again.progress().bestStreak(), best);
        // The cost per 100 credits is compared exactly, so the value rebuilt from the file must
        // equal the sitting's own.
        QCOMPARE(again.progress().costPer100Credits(), cost);
        QVERIFY(again.problems().isEmpty());

        // Damage: another best choice on one line, a stray line, a line cut
        // short at the end.
        const QString path = QDir(folder.path()).filePath(QStringLiteral("practice.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // The first line is a header starting with '#'.
        QVERIFY(lines[0].startsWith('#'));
        QByteArray& victim = lines[5];
        // The field after the second-to-last comma is the best choice. Flipping it between R and T
        // gives the line a best choice that disagrees with the coach.
        const qsizetype bestAt = victim.lastIndexOf(',', victim.lastIndexOf(',') - 1) + 1;
        victim[bestAt] = victim[bestAt] == 'R' ? 'T' : 'R';
        // One inserted line has leading field 1 but unreadable content; the other has leading
        // field 2 and is reported as written by a newer version.
        lines.insert(7, "1,A,garbage");
        lines.insert(8, "2,A,a line of a later format");
        lines.removeLast(); // the empty piece after the last newline
        // The last line ends in the middle of a timestamp and has no newline.
        QByteArray text = lines.join('\n') + '\n' + "1,A,2026-12-13T10:";
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        {
            cPracticeSession damaged(m_kinds, folder.path(), 7, clock);
            damaged.load();
            // One answer is lost, and the garbage line and the flipped line make the two
            // unreadable lines.
            QCOMPARE(damaged.progress().answered(), answered - 1);
            QVERIFY(damaged.problems().contains(QStringLiteral(
                "2 lines of the practice progress that could not be read were skipped.")));
            QVERIFY(
                damaged.problems().contains(QStringLiteral("1 line written by a newer version")));
            QVERIFY(damaged.problems().contains(
                QStringLiteral("1 line of the practice progress that was cut short was skipped.")));
            // Answering once more writes to the file, which first closes the cut-short line.
            damaged.next();
            damaged.answer(Decision::Ride, 5);
        }
        cPracticeSession after(m_kinds, folder.path(), 8, clock);
        after.load();
        // Three sittings came before this one, two of them with answers, and the session number
        // reached is 3.
        QCOMPARE(after.progress().answered(),
                 answered); // the lost line's place taken by the new one
        QCOMPARE(after.session(), qint64(3));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The cut line is kept with a marker and a newline, so the new answer starts a line of its
        // own.
        QVERIFY(file.readAll().contains("1,A,2026-12-13T10:,#cut short\n"));
    }

    // Whatever other than a file of its own sits at practice.csv, the reader
    // and the writer both refuse it and say why, and a link's target is
    // neither read nor written nor made.
    void onlyAFileOfItsOwnIsReadOrWritten_data() {
        // Each row puts something other than a regular file at the progress path.
        QTest::addColumn<QString>("what");
        QTest::newRow("a link to a progress file") << QStringLiteral("link");
        QTest::newRow("a link to nothing") << QStringLiteral("dangling");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void onlyAFileOfItsOwnIsReadOrWritten() {
        QFETCH(QString, what);
        QTemporaryDir folder;
        cPracticeFile file(folder.path());
        // Two answers come from a sitting that keeps no file: the first fills the link's target,
        // and the second is the one append must refuse.
        const std::vector<cPracticeAnswer> answers = someAnswers(m_kinds, 2);
        const QString target = folder.filePath(QStringLiteral("elsewhere.csv"));
        // The target gets a real answer line, so reading through the link would find an answer.
        const QByteArray elsewhere = cPracticeFile::answerLine(answers[0]);
        if (what == QLatin1String("link")) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(elsewhere);
        }
        // A dangling link points at a target that is never created.
        if (what == QLatin1String("link") || what == QLatin1String("dangling"))
            QVERIFY(QFile::link(target, file.path()));
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file.path()));
        if (what == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file.path()).constData(), 0600), 0);

        // read yields no answers and reports that the path is not a regular file.
        const cPracticeRecord record = file.read(*m_kinds);
        QVERIFY(record.answers.empty());
        QCOMPARE(
            record.problemText(),
            QStringLiteral("The practice progress %1 is not a regular file, so it was not read.")
                .arg(file.path()));
        QVERIFY(!file.append(answers[1]));
        QCOMPARE(file.errorString(),
                 QStringLiteral("The practice progress %1 could not be opened: it is not a regular "
                                "file.")
                     .arg(file.path()));
        // The link's target keeps its bytes, and for the other rows no target file appears.
        if (what == QLatin1String("link"))
            QCOMPARE(readAll(target), elsewhere);
        else
            QVERIFY(!QFileInfo::exists(target));
    }

    // The writer stops where the reader does: a file larger than the game
    // reads is refused by both, an answer that would make it so is not
    // written, and a refused file is left as it was.
    void aFileTheGameWouldNotReadIsNotAddedTo_data() {
        QTest::addColumn<int>("room");  // bytes the limit leaves after the file, in answer lines
        QTest::addColumn<int>("spare"); // and bytes besides
        // The limit is the size before plus room answer lines plus spare. Room 0 with spare -1
        // puts the limit a byte under the file, and room 0 with spare 0 puts it at the file's
        // size. Room 1 with spare -1 is a byte short of one more line, and room 1 with spare 0 is
        // just enough.
        QTest::newRow("larger already") << 0 << -1;
        QTest::newRow("at the limit") << 0 << 0;
        QTest::newRow("a byte short of room for an answer") << 1 << -1;
        QTest::newRow("room for one answer") << 1 << 0;
    }
    void aFileTheGameWouldNotReadIsNotAddedTo() {
        QFETCH(int, room);
        QFETCH(int, spare);
        QTemporaryDir folder;
        const std::vector<cPracticeAnswer> answers = someAnswers(m_kinds, 4);
        {
            cPracticeFile file(folder.path());
            for (std::size_t i = 0; i < 3; ++i)
                QVERIFY(file.append(answers[i]));
        }
        // The path comes from a cPracticeFile with the default limit, and the three answers are
        // already written to it.
        const QString path = cPracticeFile(folder.path()).path();
        const QByteArray before = readAll(path);
        // One answer line is measured with the fourth answer, the one append will try.
        const qint64 limit =
            before.size() + room * cPracticeFile::answerLine(answers[3]).size() + spare;
        cPracticeFile file(folder.path(), limit);

        // A file exactly at the limit is still read; only a larger one is refused.
        const bool over = before.size() > limit;
        const cPracticeRecord record = file.read(*m_kinds);
        QCOMPARE(record.answers.size(), over ? std::size_t(0) : std::size_t(3));
        QCOMPARE(record.problemText(),
                 over ? QStringLiteral("The practice progress %1 is larger than %2 bytes, so it "
                                       "was not read.")
                            .arg(path)
                            .arg(limit)
                      : QString());
        // Appending succeeds only when the limit leaves room for a whole line.
        const bool fits = room > 0 && spare >= 0;
        QCOMPARE(file.append(answers[3]), fits);
        if (fits) {
            QCOMPARE(file.read(*m_kinds).answers.size(), std::size_t(4));
            return;
        }
        // The message says "is" for a file already over the limit and "would grow" when only the
        // new line would take it over.
        QVERIFY2(file.errorString().startsWith(
                     QStringLiteral("The practice progress %1 %2 larger than the game reads (%3 "
                                    "bytes), so answers are no longer added to it")
                         .arg(path, over ? QStringLiteral("is") : QStringLiteral("would grow"))
                         .arg(limit)),
                 qPrintable(file.errorString()));
        // A refused append leaves the file byte for byte as it was.
        QCOMPARE(readAll(path), before);
    }

    // At the game's own limit (a sparse file, so nothing that large is
    // written): the sitting keeps every answer for what the window shows,
    // and says once that they are not added to the file.
    void aSittingKeepsTheAnswersTheFileRefuses() {
        QTemporaryDir folder;
        const QString path = cPracticeFile(folder.path()).path();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing past the end makes a sparse file one byte over the game's limit.
            QVERIFY(f.resize(cPracticeFile::kMaxFileBytes + 1));
        }
        cPracticeSession session(m_kinds, folder.path(), 3);
        session.load();
        // Each answer is still accepted and graded, though the file refuses it.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(session.next());
            QVERIFY(session.answer(Decision::Ride, 5));
        }
        QCOMPARE(session.answers().size(), std::size_t(3));
        QCOMPARE(session.progress().answered(), qint64(3));
        // Three answers meet the refused file, yet each problem is listed once.
        QCOMPARE(session.problems().count(QStringLiteral("so it was not read")), 1);
        QCOMPARE(session.problems().count(QStringLiteral("so answers are no longer added")), 1);
        // The file is neither grown nor truncated.
        QCOMPARE(QFileInfo(path).size(), cPracticeFile::kMaxFileBytes + 1);
    }

    // The table's mistakes are what My mistakes drills, until mastered.
    void tableMistakesAreDrilledUntilMastered() {
        QTemporaryDir folder;
        int minute = 100;
        auto clock = [&minute] { return at(minute++); };
        // The hand holds five cards, and decisions[0] records riding where the coach says take
        // down, with the coach's cost on the first three cards.
        cHandRecord hand;
        hand.time = at(0);
        const std::vector<qint16> dealt = cards("3s 3h 8d Kc 2d");
        std::copy(dealt.begin(), dealt.end(), hand.cards.begin());
        hand.decisions[0].choice = Decision::Ride;
        hand.decisions[0].best = CoachAction::TakeDown;
        hand.decisions[0].cost = cCoach::advise(std::span(hand.cards).first(3)).cost();
        // tableMistakes turns history entries into mistakes by kind, and this hand gives exactly
        // one.
        const std::vector<cTableMistake> mistakes =
            cPracticeSession::tableMistakes(*m_kinds, {cHistoryEntry(hand)});
        QCOMPARE(mistakes.size(), std::size_t(1));
        // The mistake's kind is found through a suit relabelling of the same cards.
        const int kind = m_kinds->kindOf(cards("3c 3d 8h"));
        QCOMPARE(mistakes[0].kind, kind);
        // Each sitting is a new session in the same folder and answers the mistake right. After
        // three sessions in a row the mistake is mastered, so the fourth sitting has nothing to
        // drill.
        for (int sitting = 1; sitting <= 4; ++sitting) {
            cPracticeSession session(m_kinds, folder.path(), quint64(sitting), clock);
            session.load(mistakes);
            session.setDrill(Drill::MyMistakes);
            const std::optional<cPracticeDecision> d = session.next();
            if (sitting == 4) {
                QVERIFY(!d); // mastered: nothing left to drill
                QCOMPARE(session.schedule().masteredCount(), 1);
                break;
            }
            QVERIFY(d);
            QCOMPARE(d->kind, kind);
            QVERIFY(session.answer(Decision::TakeDown, 5)->right());
        }
    }

    // Right decisions per UTC day, in practice and at the table.
    void accuracyByDay() {
        auto answer = [](const QDateTime& time, qint64 costNumerator) {
            cPracticeAnswer a;
            a.time = time;
            // An answer with cost 0 counts as right, and one with cost 5/48 counts as wrong.
            a.cost = cFraction(costNumerator, 48);
            return a;
        };
        // Two minutes past this time falls on the next UTC day.
        const QDateTime lateOnThe13th(QDate(2026, 12, 13), QTime(23, 59), Qt::UTC);
        const std::vector<cDailyAccuracy> practice = cDailyAccuracy::ofPractice(
            {answer(at(0), 0), answer(at(1), 5), answer(lateOnThe13th.addSecs(120), 0)});
        QCOMPARE(practice.size(), std::size_t(2));
        QCOMPARE(practice[0].day, QDate(2026, 12, 13));
        QCOMPARE(practice[0].decisions, qint64(2));
        QCOMPARE(practice[0].right, qint64(1));
        QCOMPARE(practice[1].day, QDate(2026, 12, 14));
        QCOMPARE(practice[1].accuracy(), 1.0);

        cHandRecord hand;
        hand.time = at(0);
        // Only the second decision is a mistake; the untouched first one counts as right, which
        // gives 2 decisions and 1 right.
        hand.decisions[1] = {Decision::Ride, CoachAction::TakeDown, cFraction(1, 48), {}}; // a mistake
        // The balance reset adds no decision and no day.
        const std::vector<cDailyAccuracy> table = cDailyAccuracy::ofTable(
            {cHistoryEntry(hand), cHistoryEntry(cBalanceReset{at(1), 900})});
        QCOMPARE(table.size(), std::size_t(1));
        QCOMPARE(table[0].decisions, qint64(2));
        QCOMPARE(table[0].right, qint64(1));
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(tst_Practice)
#include "tst_practice.moc"
