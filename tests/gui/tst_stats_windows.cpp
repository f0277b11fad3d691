#include "GuiTestSupport.h"
#include "HistoryFixture.h"
#include "cWorkerGate.h"
#include "history/cHistory.h"
#include "history/cHistoryExport.h"
#include "stats/StatsText.h"
#include "stats/cBalancePlot.h"
#include "stats/cHistoryTally.h"
#include "stats/cMistakeModel.h"
#include "stats/frmReview.h"
#include "stats/frmStatistics.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <numeric>

namespace {
void appendToFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(data), data.size());
}

QStringList column(const QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, c)->text();
    return out;
}

QStringList modelColumn(const QAbstractItemModel* model, int c) {
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, c).data().toString();
    return out;
}

// The standard fixture split in two: its first three hands played in an
// earlier session (with a damaged line and a newer one after them), the reset
// and the last two hands in this one.
struct Sessions {
    QTemporaryDir data, settings;
    cHistoryFixture fixture;
    std::unique_ptr<cHistory> history;
    std::unique_ptr<cHistoryTally> tally;

    Sessions() {
        fixture.playStandard();
        const auto entries = std::span(fixture.entries());
        {
            cHistory earlier(data.path(), settings.path());
            cHistoryFixture::feed(earlier, entries.first(3));
            appendToFile(earlier.filePath(), "1,H,garbled\n3,Q,from a newer game\n");
        }
        history = std::make_unique<cHistory>(data.path(), settings.path());
        cHistoryFixture::feed(*history, entries.subspan(3));
        tally = std::make_unique<cHistoryTally>(*history);
    }
};

constexpr int kWait = 20000;

// The Statistics window on those sessions, as a player opens it.
struct OpenStatistics {
    Sessions s;
    cRecordingMessenger messenger;
    frmStatistics window{*s.tally, messenger};

    // Shown, with the history's read done.
    bool shown() {
        window.show();
        return QTest::qWaitForWindowExposed(&window) &&
               QTest::qWaitFor([this] { return s.tally->isReady(); }, kWait);
    }
};
} // namespace

class tst_StatsWindows : public QObject {
    Q_OBJECT
private slots:
    // The figures by hand are in tst_history_stats; here they must reach the
    // window, each in its column, in the player's words.
    void theStatisticsWindowShowsTheFigures() {
        OpenStatistics open;
        QVERIFY(open.shown());
        frmStatistics& window = open.window;
        QVERIFY(!window.progress()->isVisible());
        QCOMPARE(column(window.figures(), frmStatistics::Session),
                 (QStringList{"2", "1", "+34,989.00 credits", "34,999.00 credits", "1 / 0 / 1",
                              "4 of 4 decisions (100.0 %)", "0.00 credits", "+34,989.61 credits",
                              // The session's two hands' share of the all-time
                              // spread (tst_history_stats has it hand by hand):
                              // sqrt(5032.187546² - 37.180929²).
                              "5,032.05 credits"}));
        // As lir-odds --history prints the same history.
        QCOMPARE(column(window.figures(), frmStatistics::AllTime),
                 (QStringList{"5", "1", "+34,993.00 credits", "34,999.00 credits", "2 / 0 / 3",
                              "8 of 10 decisions (80.0 %)", "14.66 credits", "+35,009.23 credits",
                              "5,032.19 credits"}));
        QCOMPARE(column(window.handNames(), 0),
                 (QStringList{"1", "0", "0", "0", "0", "0", "0", "0", "1", "3"}));
        // One royal flush in five hands: its z of 360 says little, as no name
        // has the hands a z needs; fair cards do it once in 129,948 tries.
        QCOMPARE(column(window.handNames(), 2), QStringList(10, QStringLiteral("\u2014")));
        QCOMPARE(column(window.handNames(), 3), QStringList{"1 in 129,948"} +
                                                    QStringList(8, QStringLiteral("100 %")) +
                                                    QStringList{"60 %"});
        QVERIFY(window.handNames()->item(0, 3)->font().bold());
        QVERIFY(!window.handNames()->item(8, 3)->font().bold());
        QVERIFY(window.handNamesNote()->text().contains(QStringLiteral("below 1 in 1,000")));
        QCOMPARE(window.handNames()->item(9, 1)->text(), QStringLiteral("3.81"));
        QVERIFY(window.notice()->isVisible());
        QVERIFY(window.notice()->text().contains(QStringLiteral("1 damaged line")));
        QVERIFY(window.notice()->text().contains(QStringLiteral("newer version")));

        // The plot shows all time, or this session alone.
        QCOMPARE(window.plot()->points().size(), std::size_t(7));
        QCOMPARE(window.plot()->points().back().balance, 35489);
        window.plotScope()->setCurrentIndex(window.plotScope()->findData(frmStatistics::Session));
        QCOMPARE(window.plot()->points().size(), std::size_t(3));
        QCOMPARE(window.plot()->points().front().balance, 500);
    }

    // Opened where the screen has room, every figure and both plots show
    // without scrolling.
    void theStatisticsWindowOpensShowingEverything() {
        OpenStatistics open;
        QVERIFY(open.shown());
        frmStatistics& window = open.window;
        auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("figuresAndPlots"));
        QVERIFY(scroll);
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // Their columns fill the tables, the last taking what is left.
        for (const QTableWidget* table : {window.figures(), window.handNames()})
            QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());

        // Made narrow, the window scrolls as a whole: no table hides a row
        // behind a scroll bar of its own.
        window.resize(500, 400);
        QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        // Once the content is laid out at its narrowest, the tables' own
        // scroll bars follow from posted events.
        QTRY_COMPARE(scroll->widget()->width(), scroll->widget()->minimumSizeHint().width());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (const QTableWidget* table : {window.figures(), window.handNames()}) {
            QVERIFY(!table->horizontalScrollBar()->isVisible());
            QCOMPARE(table->verticalScrollBar()->maximum(), 0);
        }
    }

    void chancesReadPlainly_data() {
        QTest::addColumn<double>("chance");
        QTest::addColumn<QString>("text");
        QTest::newRow("certain") << 1.0 << "100 %";
        QTest::newRow("common") << 0.734 << "73 %";
        QTest::newRow("a tenth") << 0.1 << "10 %";
        QTest::newRow("four of a kind once in 100 hands") << 0.0237265 << "1 in 42";
        QTest::newRow("the edge of unusual") << StatsText::kUnusualChance << "1 in 1,000";
        QTest::newRow("far out") << 1e-13 << "under 1 in a trillion";
    }
    void chancesReadPlainly() {
        QFETCH(double, chance);
        QFETCH(QString, text);
        QCOMPARE(StatsText::chance(chance), text);
    }

    // The luck tooltip quotes the game's own figures, and says what tends to
    // zero: the average per hand, not the total.
    void theLuckTooltipQuotesTheGamesFigures() {
        Sessions s;
        cRecordingMessenger messenger;
        cGameAnalysis other = cGameAnalysis::shared();
        other.expectedNet = cFraction(-1, 20);
        other.bonusReturn = cFraction(3, 5);
        cHistoryTally tally(*s.history, [&other]() -> const cGameAnalysis& { return other; });
        frmStatistics window(tally, messenger);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        const QString tip = window.figures()->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("lose 5.00 % of a stake a hand, the bonus bet 40.0 % "
                                             "of its credit")),
                 qPrintable(tip));
        QVERIFY(tip.contains(QStringLiteral("its average per hand tends to zero")));
        QVERIFY(tip.contains(QStringLiteral("square root of the hands played")));
    }

    // A hand played while the window is open counts at once, in both columns.
    void handsPlayedWhileOpenCountAtOnce() {
        OpenStatistics open;
        QVERIFY(open.shown());
        Sessions& s = open.s;
        frmStatistics& window = open.window;
        s.history->record(s.fixture.hand(1));
        QCOMPARE(window.figures()->item(frmStatistics::Hands, frmStatistics::Session)->text(),
                 QStringLiteral("3"));
        QCOMPARE(window.figures()->item(frmStatistics::Hands, frmStatistics::AllTime)->text(),
                 QStringLiteral("6"));
        QCOMPARE(window.plot()->points().size(),
                 std::size_t(9)); // a step to its balance, and the hand
        // Reading the files again finds the same.
        s.tally->reread();
        QTRY_COMPARE_WITH_TIMEOUT(s.tally->generation(), quint64(2), kWait);
        QCOMPARE(window.figures()->item(frmStatistics::Hands, frmStatistics::AllTime)->text(),
                 QStringLiteral("6"));
        QCOMPARE(window.plot()->points().size(),
                 std::size_t(9)); // a step to its balance, and the hand
        // Hidden, the plot still follows a read that replaces the figures
        // (it reads them where they lie, and the old ones are gone).
        window.hide();
        s.tally->reread();
        QTRY_COMPARE_WITH_TIMEOUT(s.tally->generation(), quint64(3), kWait);
        QCOMPARE(window.plot()->points().size(), std::size_t(9));
        QCOMPARE(window.plot()->render(QSize(400, 300)).size(), QSize(400, 300));
    }

    void saveAndExportWriteWhereThePlayerChose() {
        Sessions s;
        QTemporaryDir out;
        cRecordingMessenger messenger;
        QTemporaryDir documents;
        QString answer;
        QStringList asked;
        frmStatistics window(*s.tally, messenger, nullptr,
                             [&](const QString&, const QString& suggested, const QString&) {
                                 asked << suggested;
                                 return answer;
                             });
        window.setDocumentsFolder(documents.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(s.tally->isReady(), kWait);
        QSignalSpy exported(s.tally.get(), &cHistoryTally::exported);

        answer = out.filePath(QStringLiteral("plot.png"));
        QVERIFY(window.savePlot());
        const QImage saved(answer);
        QCOMPARE(saved.size(), window.plot()->size());
        answer = out.filePath(QStringLiteral("history.csv"));
        QVERIFY(window.exportHistory());
        QTRY_COMPARE_WITH_TIMEOUT(exported.size(), 1, kWait);
        QFile csv(answer);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), cHistoryExport::csv(s.history->readAll().entries));
        QCOMPARE(asked,
                 (QStringList{documents.filePath(QStringLiteral("balance.png")),
                              documents.filePath(QStringLiteral("let-it-ride-history.csv"))}));
        QVERIFY(messenger.m_messages.isEmpty());

        answer.clear(); // cancelled
        QVERIFY(!window.exportHistory());
        QVERIFY(messenger.m_messages.isEmpty());
        answer = out.filePath(QStringLiteral("no such folder/plot.png"));
        QVERIFY(!window.savePlot());
        QCOMPARE(messenger.m_messages.size(), 1);
        QVERIFY(messenger.m_messages[0].contains(answer));
        answer = out.filePath(QStringLiteral("no such folder/history.csv"));
        QVERIFY(window.exportHistory());
        QTRY_COMPARE_WITH_TIMEOUT(messenger.m_messages.size(), 2, kWait);
        QVERIFY(messenger.m_messages[1].startsWith(
            QStringLiteral("The history could not be exported to %1: ").arg(answer)));
    }

    // Without a Documents folder the dialogs start at home, never in the
    // folder the game happens to run in.
    void savingStartsAtHomeWithoutDocuments_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("no such folder") << true;
        QTest::newRow("none named") << false;
    }
    void savingStartsAtHomeWithoutDocuments() {
        QFETCH(bool, named);
        Sessions s;
        QTemporaryDir gone;
        cRecordingMessenger messenger;
        QString asked;
        frmStatistics window(*s.tally, messenger, nullptr,
                             [&](const QString&, const QString& suggested, const QString&) {
                                 asked = suggested;
                                 return QString();
                             });
        window.setDocumentsFolder(named ? gone.filePath(QStringLiteral("Documents")) : QString());
        QVERIFY(!window.exportHistory());
        QCOMPARE(asked, QDir::home().filePath(QStringLiteral("let-it-ride-history.csv")));
    }

    // Costliest first; equal costs in the order played; any column sorts.
    void theReviewListsMistakesByCostOrTime() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true)     // 14.36
            .play({"5c", "5d", "9s", "2h", "Kh"}, QStringLiteral("RT"), 5, false)  // 0.30
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TR"), 20, false) // 17.50
            .play({"5c", "5d", "9s", "2h", "Kh"}, QStringLiteral("RR"), 5, false); // 0.30, 2.29
        cHistory history(data.path(), settings.path());
        cHistoryTally tally(history);
        frmReview review(tally);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        cHistoryFixture::feed(history, f.entries());
        const QAbstractItemModel* model = review.table()->model();
        QCOMPARE(modelColumn(model, cMistakeModel::Cost),
                 (QStringList{"17.50", "14.36", "2.29", "0.30", "0.30"}));
        QCOMPARE(modelColumn(model, cMistakeModel::Cards),
                 (QStringList{"2♣ 7♦ J♠ 4♥", "A♣ A♦ 7♠", "5♣ 5♦ 9♠ 2♥", "5♣ 5♦ 9♠", "5♣ 5♦ 9♠"}));
        QCOMPARE(modelColumn(model, cMistakeModel::Bet),
                 (QStringList{"Bet 2, bet 1 down", "Bet 1", "Bet 2", "Bet 1", "Bet 1"}));
        QCOMPARE(review.model()->mistake(3).hand, 2); // the tie, in the order played
        QCOMPARE(review.model()->mistake(4).hand, 4);
        QCOMPARE(modelColumn(model, cMistakeModel::YourChoice).first(2),
                 (QStringList{"Ride", "Take down"}));
        QCOMPARE(modelColumn(model, cMistakeModel::Better).first(2),
                 (QStringList{"Take down", "Ride"}));
        QCOMPARE(model->index(1, cMistakeModel::Reason).data().toString(),
                 QStringLiteral("pair of tens or better"));
        QVERIFY(review.summary()->text().contains(QStringLiteral("5 decisions")));
        QVERIFY(review.summary()->text().contains(QStringLiteral("34.76 credits")));

        review.table()->sortByColumn(cMistakeModel::When, Qt::AscendingOrder);
        QList<qint64> hands;
        for (int r = 0; r < model->rowCount(); ++r)
            hands << review.model()->mistake(r).hand;
        QCOMPARE(hands, (QList<qint64>{1, 2, 3, 4, 4}));
        QCOMPARE(review.model()->mistake(3).decision, 1);
        review.table()->sortByColumn(cMistakeModel::Cost, Qt::AscendingOrder);
        QCOMPARE(modelColumn(model, cMistakeModel::Cost),
                 (QStringList{"0.30", "0.30", "2.29", "14.36", "17.50"}));
        QCOMPARE(review.model()->mistake(0).hand, 2);
    }

    // A text column sorts as its texts collate, each comparison made afresh
    // (as before), with equal texts in the order played, either way round.
    void textColumnsSortAsTheirTextsCollate_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (const int column : {int(cMistakeModel::Cards), int(cMistakeModel::Bet),
                                 int(cMistakeModel::YourChoice), int(cMistakeModel::Reason)})
            for (const bool descending : {false, true})
                QTest::addRow("column %d%s", column, descending ? ", descending" : "")
                    << column << descending;
    }
    void textColumnsSortAsTheirTextsCollate() {
        QFETCH(int, column);
        QFETCH(bool, descending);
        std::vector<cMistake> rows;
        for (int i = 0; i < 60; ++i) {
            cMistake m;
            m.hand = 60 - i / 2; // two decisions of one hand, hands backwards
            m.decision = 1 + i % 2;
            m.bet1Standing = i % 3 != 0;
            m.visibleCards = 3 + i % 2;
            for (int c = 0; c < m.visibleCards; ++c)
                m.cards[std::size_t(c)] = qint16((i * 7 + c * 13) % 52 / (i % 4 + 1));
            m.choice = i % 5 < 2 ? Decision::Ride : Decision::TakeDown;
            m.reason = cReason(cReason::Kind(i % 4));
            m.stake = 5;
            m.cost = cFraction(1, 10);
            rows.push_back(m);
        }
        cMistakeModel model;
        model.setMistakes(rows);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        model.sort(column, order);
        QCOMPARE(model.rowCount(), int(rows.size()));
        for (int r = 1; r < model.rowCount(); ++r) {
            const int c = QString::localeAwareCompare(model.index(r - 1, column).data().toString(),
                                                      model.index(r, column).data().toString());
            QVERIFY2(descending ? c >= 0 : c <= 0, qPrintable(QString::number(r)));
            if (c == 0) {
                const cMistake& a = model.mistake(r - 1);
                const cMistake& b = model.mistake(r);
                QVERIFY(std::tie(a.hand, a.decision) < std::tie(b.hand, b.decision));
            }
        }
    }

    // A long list reaches the view a page at a time. A mistake added meanwhile
    // shows at once where the order puts it among the rows the view has, or
    // comes with the rest as the view scrolls; either way each row once, in
    // the order chosen.
    void aLongReviewListArrivesAPageAtATime() {
        std::vector<cMistake> rows;
        auto add = [&rows](qint64 numerator, qint64 denominator) {
            cMistake m;
            m.hand = qint64(rows.size()) + 1;
            m.stake = 5;
            m.cost = cFraction(numerator, denominator);
            rows.push_back(m);
        };
        const int count = cMistakeModel::kPage + 500;
        for (int i = 0; i < count; ++i)
            add(i % 7 + 1, 10);
        // Kept up as the game's tally keeps it: costliest first, ties in the order played.
        auto costlier = [&rows](quint32 a, quint32 b) { return rows[b].costsLessThan(rows[a]); };
        std::vector<quint32> order(rows.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), costlier);
        cMistakeModel model;
        model.showMistakes(rows, order);
        QCOMPARE(model.rowCount(), cMistakeModel::kPage);

        add(9, 10);  // the costliest: the first row
        add(1, 100); // the cheapest: after rows the view has not got yet
        for (quint32 i = quint32(count); i < rows.size(); ++i)
            order.insert(std::upper_bound(order.begin(), order.end(), i, costlier), i);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.follow();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), cMistakeModel::kPage + 1);
        QCOMPARE(model.mistake(0).hand, count + 1);
        auto shown = [&model] {
            while (model.canFetchMore({}))
                model.fetchMore({});
            QList<qint64> hands;
            for (int r = 0; r < model.rowCount(); ++r)
                hands << model.mistake(r).hand;
            return hands;
        };
        QList<qint64> want;
        for (const quint32 i : order)
            want << rows[i].hand;
        QCOMPARE(shown(), want);
        QCOMPARE(want.back(), count + 2);

        model.sort(cMistakeModel::Cost, Qt::AscendingOrder);
        QCOMPARE(model.rowCount(), cMistakeModel::kPage);
        QCOMPARE(model.mistake(0).hand, count + 2);
        model.sort(cMistakeModel::Cost, Qt::DescendingOrder);
        QCOMPARE(shown(), want);
    }

    // A double-click, or Enter on the row, hands the coach what the player
    // saw at that decision.
    void aDoubleClickOrEnterPicksTheDecisionForTheCoach_data() {
        QTest::addColumn<int>("row"); // sorted by cost, costliest first
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("bet1Standing");
        QTest::newRow("second decision, bet 1 down")
            << 0 << QStringList{"2c", "7d", "Js", "4h"} << false;
        QTest::newRow("first decision") << 1 << QStringList{"Ac", "Ad", "7s"} << true;
        QTest::newRow("second decision, bet 1 standing")
            << 2 << QStringList{"5c", "5d", "9s", "2h"} << true;
    }
    void aDoubleClickOrEnterPicksTheDecisionForTheCoach() {
        QFETCH(int, row);
        QFETCH(QStringList, cards);
        QFETCH(bool, bet1Standing);
        QTemporaryDir data, settings;
        cHistoryFixture f;
        f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10, true)
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TR"), 20, false)
            .play({"5c", "5d", "9s", "2h", "Kh"}, QStringLiteral("RR"), 5, false);
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, f.entries());
        cHistoryTally tally(history);
        frmReview review(tally);
        QSignalSpy picked(&review, &frmReview::decisionPicked);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        QTableView* table = review.table();
        const QRect cell = table->visualRect(table->model()->index(row, cMistakeModel::Reason));
        QVERIFY(cell.isValid());
        // As a real double-click arrives: a click, then the second press.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(picked.size(), 0);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(picked.size(), 1);
        QList<qint16> want;
        for (const QString& c : cards)
            want << card(c);
        QCOMPARE(picked[0][0].value<QList<qint16>>(), want);
        QCOMPARE(picked[0][1].toBool(), bet1Standing);

        // The keyboard's way: the row the click left current, then Enter.
        table->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(table, key);
        QCOMPARE(picked.size(), 3);
        QCOMPARE(picked[1], picked[0]);
        QCOMPARE(picked[2], picked[0]);
    }

    // The review of all time reads the files; this session's is in memory.
    void theReviewCoversThisSessionOrAllTime() {
        Sessions s;
        frmReview review(*s.tally);
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QTRY_VERIFY_WITH_TIMEOUT(s.tally->isReady(), kWait);
        QCOMPARE(review.model()->rowCount(), 0);
        QCOMPARE(review.summary()->text(),
                 QStringLiteral("Every decision was as the coach advised."));
        review.scope()->setCurrentIndex(review.scope()->findData(frmReview::AllTime));
        QCOMPARE(review.model()->rowCount(), 2);
        QVERIFY(review.summary()->text().contains(QStringLiteral("1 damaged line")));
    }

    // Both windows open at once while the history is read, say how far the
    // read has come, and fill in when it is done; hands played meanwhile
    // count once.
    void theWindowsOpenBeforeTheHistoryIsRead() {
        QTemporaryDir data, settings;
        cHistoryFixture f;
        for (int i = 0; i < 150; ++i)
            f.play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 5, false);
        cHistory history(data.path(), settings.path());
        cHistoryFixture::feed(history, std::span(f.entries()).first(149));
        cWorkerGate gate;
        gate.holdAt(42);
        cHistoryTally tally(history, &cGameAnalysis::shared,
                            [&gate](int percent) { gate.step(percent); });
        cRecordingMessenger messenger;
        frmStatistics statistics(tally, messenger);
        frmReview review(tally);
        statistics.show();
        review.show();
        QVERIFY(QTest::qWaitForWindowExposed(&statistics));
        QVERIFY(QTest::qWaitForWindowExposed(&review));
        QVERIFY(gate.waitHeld(kWait));
        QTRY_COMPARE(statistics.progress()->text(),
                     QStringLiteral("Reading the history\u2026 42 %"));
        QVERIFY(statistics.progress()->isVisible());
        QCOMPARE(review.summary()->text(), QStringLiteral("Reading the history\u2026 42 %"));
        QCOMPARE(statistics.figures()->item(frmStatistics::Hands, frmStatistics::AllTime)->text(),
                 QString());
        QCOMPARE(review.model()->rowCount(), 0);
        history.record(f.hand(149));
        gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(tally.isReady(), kWait);
        QVERIFY(!statistics.progress()->isVisible());
        QCOMPARE(statistics.figures()->item(frmStatistics::Hands, frmStatistics::AllTime)->text(),
                 QStringLiteral("150"));
        QCOMPARE(statistics.figures()->item(frmStatistics::Hands, frmStatistics::Session)->text(),
                 QStringLiteral("150"));
        review.scope()->setCurrentIndex(review.scope()->findData(frmReview::AllTime));
        QCOMPARE(review.model()->rowCount(), 150);
    }
};

QTEST_MAIN(tst_StatsWindows)
#include "tst_stats_windows.moc"
