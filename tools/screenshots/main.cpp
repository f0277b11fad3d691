// lir_screenshots <run folder> <output folder>
//
// Plays a few hundred hands through the real table window, with cards from a
// fixed seed and a player who mostly follows the coach, into a history in a
// temporary folder; grabs the table, then the Statistics window on that
// history, as table.png and statistics.png, and the Practice window drilling
// that history's mistakes, as practice.png. The run folder is the build's
// run/ with the generated Cards/ and Sounds/.

#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cards/cRandomSource.h"
#include "coach/cCoachTracker.h"
#include "dialogs/cDialogRunner.h"
#include "dialogs/cMessenger.h"
#include "history/cHistory.h"
#include "pictures/cCardManager.h"
#include "practice/frmPractice.h"
#include "sound/cSoundOutput.h"
#include "stats/cHistoryTally.h"
#include "stats/frmStatistics.h"
#include "table/cDealPause.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>

namespace {
constexpr int kHands = 300;
constexpr int kResetAfter = 150;
// The Statistics window shows this session beside all time: the last hands
// are played in a session of their own.
constexpr int kSecondSession = 200;
constexpr unsigned kSeed = 20261213;

class cSeededRandom : public cRandomSource {
public:
    explicit cSeededRandom(unsigned seed) : m_engine(seed) {}
    qint16 getRandomNumber(qint16 upper) override {
        return qint16(m_engine() % (std::uint32_t(upper) + 1));
    }

private:
    std::mt19937 m_engine;
};

class cSilence : public cSoundOutput {
public:
    void play(const QString&) override {}
    void stop() override {}
};

class cNoWait : public cDealPause {
public:
    void pause(int) override {}
};

// Nothing may wait for a click here: messages go to the terminal.
class cPrintingMessenger : public cMessenger {
public:
    void showMessage(const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++m_count;
    }
    bool ask(const QString& question) override {
        showMessage(question);
        return false;
    }
    int choose(const QString& question, const QStringList&, int, int escapeChoice) override {
        showMessage(question);
        return escapeChoice;
    }
    int m_count = 0;
};

class cDeclinedDialogs : public cDialogRunner {
public:
    int run(QDialog&) override { return 0; }
};

bool save(QWidget& window, const QString& path) {
    QCoreApplication::processEvents();
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: lir_screenshots <run folder with Cards/> <output folder>\n", stderr);
        return 2;
    }
    const QString runFolder = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!QDir(runFolder).exists(QStringLiteral("Cards")) || !out.exists()) {
        std::fputs("the run folder needs Cards/, and the output folder must exist\n", stderr);
        return 2;
    }
    installFontSubstitutions();
    installTableFont();

    QTemporaryDir home;
    const QString settingsFolder = home.filePath(QStringLiteral("config"));
    const QString dataFolder = home.filePath(QStringLiteral("data"));
    cSettingsStore settings(settingsFolder);
    settings.writeSetting(SettingsKeys::Application, SettingsKeys::Section,
                          SettingsKeys::SoundLevel, QStringLiteral("0"));

    cSeededRandom random(kSeed);
    cSilence sound;
    cNoWait pause;
    cPrintingMessenger messenger;
    cDeclinedDialogs dialogs;
    MainWindow table({random, settings, sound, pause, messenger, dialogs, runFolder});
    table.Form_Load();
    table.show();

    // The table is given no data folder, so it records nothing itself; the
    // history is kept from here instead, which lets a second session begin
    // halfway through without a second table.
    auto history = std::make_unique<cHistory>(dataFolder, settingsFolder);
    cCoachTracker tracker(table.table());
    QObject::connect(&tracker, &cCoachTracker::handJudged,
                     [&history](const cHandRecord& hand) { history->record(hand); });
    QObject::connect(&table.table(), &cTable::balanceReset,
                     [&history](qint32 balance) { history->recordReset(balance); });

    // A player who raises and lowers the bet now and then, takes the bonus
    // bet about a third of the time and strays from the coach's advice on
    // one decision in eight.
    std::mt19937 player(kSeed + 1);
    auto* bonus = table.findChild<QCheckBox*>(QStringLiteral("chkPlayBonus"));
    for (int hand = 0; hand < kHands; ++hand) {
        if (hand == kResetAfter)
            table.table().resetBalance(1000);
        if (hand == kSecondSession)
            history = std::make_unique<cHistory>(dataFolder, settingsFolder);
        const int wanted = 5 * int(1 + player() % 5);
        while (table.table().betUnit() < wanted && table.table().canRaiseBet())
            table.cmdPairPlusUp_Click();
        while (table.table().betUnit() > wanted && table.table().canLowerBet())
            table.cmdPairPlusDown_Click();
        if (bonus)
            bonus->setChecked(player() % 3 == 0);
        table.cmdDeal_Click();
        for (int decision = 0; decision < 2 && tracker.currentAdvice(); ++decision) {
            const bool ride = tracker.currentAdvice()->best == CoachAction::Ride;
            const bool stray = player() % 8 == 0;
            if (ride != stray)
                table.cmdLetRide_Click();
            else
                table.cmdTakeDown_Click();
        }
        QCoreApplication::processEvents();
    }
    const cHistoryLog log = history->readAll();
    if (log.entries.size() != std::size_t(kHands + 1) || log.skippedLines() != 0 ||
        !history->errorString().isEmpty()) {
        std::fprintf(stderr, "the history holds %zu events, not %d: %s\n", log.entries.size(),
                     kHands + 1, qPrintable(history->errorString()));
        return 1;
    }

    bool ok = save(table, out.filePath(QStringLiteral("table.png")));
    cHistoryTally tally(*history);
    frmStatistics statistics(tally, messenger);
    statistics.show();
    while (!tally.isReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ok = save(statistics, out.filePath(QStringLiteral("statistics.png"))) && ok;

    // Practice on the mistakes of that history: a few right answers, then a
    // wrong one, its grade on show.
    Deck deck;
    buildDeck(deck);
    cCardManager cards(QDir(runFolder).filePath(QStringLiteral("Cards")));
    cards.init(deck);
    frmPractice practice(std::make_shared<const cDecisionKinds>(), &cards, dataFolder,
                         history.get(), 10, kSeed);
    practice.setDrill(Drill::MyMistakes);
    practice.show();
    for (int i = 0; i < 12 && practice.shownDecision(); ++i) {
        const bool ride = practice.session().kinds().kind(practice.shownDecision()->kind).best ==
                          CoachAction::Ride;
        practice.answer(ride != (i == 11) ? Decision::Ride : Decision::TakeDown);
        if (i < 11)
            practice.goOn();
    }
    ok = save(practice, out.filePath(QStringLiteral("practice.png"))) && ok;
    return ok && messenger.m_count == 0 ? 0 : 1;
}
