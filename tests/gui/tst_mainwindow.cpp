/*
 * Drives the main table window end to end with every outside service replaced, checking what the
 * player sees, hears and has stored. Each test builds a Table, which writes the card pictures and
 * any stored settings into a temporary folder, and then calls load() to build the MainWindow and
 * run Form_Load. Scripted services steer the test: random supplies the cards and sound draws,
 * messenger and dialogs answer questions and dialogs, and output and pause record what was played
 * and waited for. Order matters: stored settings must be written before load(), and cards must be
 * pushed after it, because load() clears whatever the random source holds.
 */
#include "AccessKeys.h"
#include "GuiTestSupport.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cards/Deck.h"
#include "cards/HandNames.h"
#include "coach/cCoachSettings.h"
#include "coach/frmCoach.h"
#include "dialogs/frmHouseRules.h"
#include "dialogs/frmHowToPlay.h"
#include "dialogs/frmResetBalance.h"
#include "files/GameSettingsFile.h"
#include "files/cWindowPlaces.h"
#include "history/cHistory.h"
#include "history/cHistoryReader.h"
#include "pictures/DrawnCard.h"
#include "rules/RulesSettings.h"
#include "rules/cHandResult.h"
#include "sound/frmSoundManager.h"
#include "stats/cHistoryStats.h"
#include "stats/cMistakeModel.h"
#include "stats/frmReview.h"
#include "stats/frmStatistics.h"
#include "windows/Fonts.h"
#include "windows/MainWindow.h"
#include "windows/TableHelp.h"
#include "windows/cHouseRulesFelt.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <cmath>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives every hand name as a banner picture name, so writeCardsFixture makes a result picture for
// each hand the table can settle.
QStringList resultNames() {
    QStringList names;
    for (auto name : HandNames::All)
        names << QString(name);
    return names;
}

// Samples only the top-left pixel of the label's picture; tests compare it with kBackColour or
// faceColour() to tell a face-down card from a given face.
QRgb pixelOf(const QLabel* label) {
    return label->pixmap().toImage().pixel(0, 0);
}

// One table in a temporary folder, with every outside service replaced.
struct Table {
    // Holds the Cards fixture, the config store and the data folder; being a QTemporaryDir, it is
    // removed with the Table.
    QTemporaryDir dir;
    // Tests queue card numbers and draws here with push(); load() empties it after start-up, so
    // anything pushed before load() never reaches the table.
    cScriptedRandom random;
    // Made in the constructor body after the card fixture is written, on dir/config; other stores
    // in the tests open the same folder through settings->folder().
    std::unique_ptr<cSettingsStore> settings;
    cRecordingOutput output;
    // Its m_pauses list holds the milliseconds each deal asked to wait; dealing tests compare it,
    // for example three 200s for the player's three cards at the medium speed.
    cNoPause pause;
    // Records plain messages in m_messages and questions in m_questions, and answers with m_answer
    // or, for a three-way question, m_choice; tests then check the counts and texts.
    cRecordingMessenger messenger;
    // Each dialog the window runs is passed to m_script, which may fill it in, accept or reject
    // it; m_runs counts how many ran.
    cScriptedDialogs dialogs;
    // Held by pointer so a test can reset it and call load() again on the same folder and
    // settings, as a new run of the game would.
    std::unique_ptr<MainWindow> window;
    // Names of the sounds the sound manager asked for, filled by the connection load() makes after
    // Form_Load; the start-up sound is therefore never in it.
    QStringList requested;
    // Passed to the window as the folders searched for Cards/; one test fills it so the start-up
    // message must name each folder.
    QStringList assetFoldersTried;

    // Writes each stored pair into the game's Application section before any window exists, so
    // load() starts as a returning player with those values would.
    explicit Table(const QMap<QString, QString>& stored = {}, bool withCards = true) {
        if (withCards)
            writeCardsFixture(dir.path(), resultNames());
        settings = std::make_unique<cSettingsStore>(dir.filePath(QStringLiteral("config")));
        for (auto it = stored.begin(); it != stored.end(); ++it)
            settings->writeSetting(SettingsKeys::Application, SettingsKeys::Section, it.key(),
                                   it.value());
    }
    // Builds the window over this Table's services, runs its start-up, then hooks sound requests
    // and empties the random script. Calling it again after window.reset() gives a second run on
    // the same files.
    MainWindow& load() {
        window = std::make_unique<MainWindow>(
            cTableServices{random, *settings, output, pause, messenger, dialogs, dir.path(),
                           dir.filePath(QStringLiteral("data")), assetFoldersTried});
        window->Form_Load();
        // With no sound manager there is nothing to hook, and requested stays empty for the whole
        // test.
        if (auto* manager = window->soundManager())
            QObject::connect(manager, &frmSoundManager::soundRequested,
                             [this](const QString& c) { requested << c; });
        // Start-up may have drawn from or recorded into the script; clearing both leaves each
        // test's own pushes as the only values the next deal will see.
        random.m_queue.clear();
        random.m_bounds.clear();
        return *window;
    }
    // Looks a control up by object name; qFatal stops the whole run instead of returning null, so
    // a renamed control fails at once rather than crashing later in a test.
    template <typename T = QWidget> T* get(const char* name) const {
        T* w = window->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Positions 0 to 2 are the player's cards and 3 to 4 the community cards, named hand1_0 to
    // hand1_4.
    QLabel* cardPlace(int position) const {
        return get<QLabel>(qPrintable(QStringLiteral("hand1_%1").arg(position)));
    }
    QString text(const char* label) const { return get<QLabel>(label)->text(); }
    bool enabled(const char* name) const { return get(name)->isEnabled(); }
    bool shown(const char* name) const { return !get(name)->isHidden(); }
    QString stored(QLatin1StringView key) const {
        return settings->readSetting(SettingsKeys::Application, SettingsKeys::Section, key,
                                     QStringLiteral("<none>"));
    }
    // Deals the five given cards (player's three, then the two community cards).
    void deal(const QStringList& cards, const char* button = "cmdDeal") {
        // Each card name becomes its number through card() and is queued in deal order, the
        // player's three first; the button then draws them.
        for (const QString& c : cards)
            random.push({card(c)});
        QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton);
    }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
};

// Every control of the table as the window placed it and the face it spoke
// in before the layout was a class of its own, with the game's table font.
struct LaidOut {
    // Object name looked up with Table::get.
    const char* name;
    // Geometry at zoom 1.0; zoomed() scales it for the other zooms.
    QRect place;
    const char* face; // QFont::toString()
};
// layoutAtEveryZoom requires the window's named direct children to number exactly the entries
// here, so a named control added to the window needs a row in this table too.
const LaidOut kLaidOut[] = {
    {"hand1_0", {209, 312, 93, 136}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"hand1_1", {324, 312, 93, 136}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"hand1_2", {437, 312, 93, 136}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"hand1_3", {266, 56, 93, 136}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"hand1_4", {381, 56, 93, 136}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblBet", {70, 59, 65, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblLastWin", {70, 81, 65, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblCredits", {70, 104, 65, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblBonus", {160, 104, 65, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblPairPlusBet", {283, 209, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblAnteBet", {283, 241, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblPlayBet", {283, 273, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblPairPlusWin", {411, 209, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblAnteWin", {411, 241, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblPlayWin", {411, 273, 49, 17}, "Arial,11.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblTxtBonus", {168, 80, 42, 15}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"picPairPlusWin", {344, 208, 49, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"picAnteWin", {344, 241, 49, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"picFold2", {344, 241, 49, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"picPlayWin", {344, 273, 49, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"picFold3", {344, 273, 49, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdReset", {48, 128, 89, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdPairPlusUp", {112, 173, 25, 17}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdPairPlusDown", {112, 208, 25, 17}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdMaxBet", {48, 272, 89, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdDeal", {48, 304, 89, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdTakeDown", {48, 336, 89, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdLetRide", {48, 368, 89, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdCashOut", {14, 480, 73, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdSpeed", {96, 480, 73, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cmdAbout", {176, 480, 73, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"chkPlayBonus", {120, 240, 17, 25}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"cboPlaySounds", {56, 421, 81, 21}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"hand1Results", {206, 368, 329, 56}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblCoach", {256, 470, 540, 43}, "MS Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    // What house rules add, in free felt and over the printed pay tables.
    {"chkThreeCardBonus", {478, 96, 118, 22}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"lblThreeCardBonus", {478, 120, 118, 56}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
    {"payTables", {601, 10, 187, 440}, "MS Sans Serif,8.25,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"},
};

QRect zoomed(const QRect& r, qreal factor) {
    auto z = [factor](int v) { return int(std::lround(v * factor)); };
    return QRect(z(r.x()), z(r.y()), z(r.width()), z(r.height()));
}

// Each list is five cards in deal order, the player's three first. settlement_data pays them as
// nothing, tens or better, three of a kind, full house, four of a kind, two pair and a royal
// flush.
const QStringList kNothing{"2s", "7h", "9d", "Jc", "4h"};
const QStringList kTens{"Ts", "Th", "3d", "7c", "Kh"};
const QStringList kTrips{"7s", "7h", "2d", "Kc", "7d"};
const QStringList kFullHouse{"5s", "5h", "Jd", "Jc", "5d"};
const QStringList kQuads{"9s", "9h", "9d", "2c", "9c"};
const QStringList kTwoPair{"2s", "2h", "5d", "5c", "Kh"};
const QStringList kRoyal{"Th", "Jh", "Qh", "Kh", "Ah"};
} // namespace

// Qt Test runs each private slot as a test; a slot named with _data feeds rows to the slot of the
// same name, one run per row.
class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    // The rows show which stored values are used: zero acts as nothing stored and gives 1000,
    // while a negative balance is kept. Level 0 and -1 both leave the sound off. Any value that
    // cannot be used sets the balance to 1000 and the list to index 1, and tells the player once.
    void startup_data() {
        QTest::addColumn<QString>("balance"); // "" = nothing stored
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("credits");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("told"); // a stored value that cannot be used is said at once
        QTest::newRow("first run") << ""
                                   << "" << 1000 << 1 << true << false;
        QTest::newRow("stored zero") << "0"
                                     << "" << 1000 << 1 << true << false;
        QTest::newRow("negative balance kept") << "-5000"
                                               << "3" << -5000 << 3 << true << false;
        QTest::newRow("stored 250") << "250"
                                    << "5" << 250 << 5 << true << false;
        QTest::newRow("muted") << "250"
                               << "0" << 250 << 0 << false << false;
        QTest::newRow("no selection") << "250"
                                      << "-1" << 250 << -1 << false << false;
        QTest::newRow("balance not a number") << "abc"
                                              << "2" << 1000 << 1 << true << true;
        // Eleven nines exceed 2147483647, the largest 32-bit value, so the balance cannot be read
        // as one.
        QTest::newRow("balance past 32 bits") << "99999999999"
                                              << "2" << 1000 << 1 << true << true;
        // Index 9 is past the six entries of cboPlaySounds, and the balance falls back with it
        // even though 250 could be read.
        QTest::newRow("level not an index") << "250"
                                            << "9" << 1000 << 1 << true << true;
    }
    // A key goes into the store only when its column is not empty, so "" rows start with the key
    // missing rather than empty.
    void startup() {
        QFETCH(QString, balance);
        QFETCH(QString, level);
        QFETCH(int, credits);
        QFETCH(int, selected);
        QFETCH(bool, soundOn);
        QMap<QString, QString> stored;
        if (!balance.isEmpty())
            stored[SettingsKeys::Balance] = balance;
        if (!level.isEmpty())
            stored[SettingsKeys::SoundLevel] = level;
        Table t(stored);
        MainWindow& w = t.load();
        QCOMPARE(w.table().credits(), credits);
        QCOMPARE(t.text("lblCredits"), QString::number(credits));
        QCOMPARE(t.get<QComboBox>("cboPlaySounds")->currentIndex(), selected);
        // Six levels, indices 0 to 5; startup rows select 0, 1, 3 and 5, and -1 for no selection.
        QCOMPARE(t.get<QComboBox>("cboPlaySounds")->count(), 6);
        QCOMPARE(w.soundManager()->playStatus(), soundOn);
        QFETCH(bool, told);
        // One message at most; when there is one, it must carry the settings file's path so the
        // player knows which file to look at.
        QCOMPARE(t.messenger.m_messages.size(), told ? 1 : 0);
        if (told)
            QVERIFY2(
                t.messenger.m_messages[0].contains(t.settings->filePath(SettingsKeys::Application)),
                qPrintable(t.messenger.m_messages[0]));
    }

    // The coach's and the history's settings share a file, read once when
    // the table is built.
    // Start-up reads each settings file once. The balance's file is read
    // once more by the start-up sound's counter save, which reads it under
    // its lock so that nothing written meanwhile is lost.
    void startupReadsEachSettingsFileOnce_data() {
        // Name of the watched file inside the settings folder.
        QTest::addColumn<QString>("file");
        // Number of IN_ACCESS events expected for that file while load() runs.
        QTest::addColumn<int>("reads");
        QTest::newRow("the coach's and the history's") << QString(GameSettingsFile::kFileName) << 1;
        QTest::newRow("the balance's") << QStringLiteral("Secondary Runtime Certificate.ini") << 2;
    }
    // Counts the reads of one settings file during start-up with inotify, and checks that the
    // values read were the ones used.
    void startupReadsEachSettingsFileOnce() {
        QFETCH(QString, file);
        QFETCH(int, reads);
        Table t({{SettingsKeys::Balance, QStringLiteral("1500")}});
        // A second store on the same folder writes maxHands into the shared game file, so the
        // single read must have picked it up for maxHands() to be 500 below.
        cSettingsStore(t.settings->folder())
            .writeSetting(GameSettingsFile::kApplication, QStringLiteral("history"),
                          QStringLiteral("maxHands"), QStringLiteral("500"));
        // Non-blocking, so the read loop below stops once the queued events are drained instead of
        // waiting for more.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Closes are watched too, only so that the reads of one file are not
        // merged into one event.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(t.settings->folder()).constData(),
                                    IN_ACCESS | IN_CLOSE_NOWRITE) >= 0);
        // Only events from here to the read below are counted; the writes made above came before
        // the watch was added.
        t.load();
        int seen = 0;
        // Aligned for inotify_event so each event can be read straight from the buffer; 8192 bytes
        // is enough for many events per read.
        alignas(inotify_event) char buffer[8192];
        ssize_t got;
        // Reads until the queue is empty, when the non-blocking read returns -1 and the loop ends.
        while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
            // Each event is a fixed inotify_event header followed by len bytes of name, so the
            // next one starts sizeof(inotify_event) + len bytes on.
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // The test adds 1 only for an access event that carries a name equal to the
                // watched file; close events and unnamed events add 0.
                seen += (event->mask & IN_ACCESS) && event->len > 0 &&
                        QFile::decodeName(event->name) == file;
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        // For the balance's file, 2: one read at start-up and one by the counter save.
        QCOMPARE(seen, reads);
        QCOMPARE(t.window->history()->maxHands(), 500);
        QCOMPARE(t.window->table().credits(), 1500);
        // The start-up sound's number came from that one read: the next is stored.
        QCOMPARE(t.settings->readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                         SettingsKeys::StartupSound, {}),
                 QStringLiteral("2"));
    }

    // Checks the table before any hand: fixed 800 x 516 size, betting controls on, decision
    // buttons off, cards face down, stakes at 5 and the bonus box ticked.
    void firstViewIsTheBettingState() {
        Table t;
        MainWindow& w = t.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Vorlax Let-It-Ride! " LIR_VERSION));
        QCOMPARE(w.size(), QSize(800, 516));
        // Equal minimum and maximum sizes mean the player cannot resize the window at zoom 1.0.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        for (const char* on : {"cmdDeal", "cmdMaxBet", "cmdCashOut", "cmdReset", "cmdAbout",
                               "cmdSpeed", "chkPlayBonus", "cboPlaySounds", "cmdPairPlusUp"})
            QVERIFY2(t.enabled(on), on);
        for (const char* off : {"cmdTakeDown", "cmdLetRide", "cmdPairPlusDown"})
            QVERIFY2(!t.enabled(off), off);
        for (const char* hidden :
             {"hand1Results", "picPairPlusWin", "picAnteWin", "picPlayWin", "picFold2", "picFold3"})
            QVERIFY2(!t.shown(hidden), hidden);
        // All five places show the back before the first deal.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(pixelOf(t.cardPlace(i)), kBackColour);
        QCOMPARE(t.get<QPushButton>("cmdSpeed")->text(), QStringLiteral("Speed >>   "));
        // Each stake starts at 5, the lowest step (betStepsStayWithinLimits cannot go below it).
        for (const char* stake : {"lblPairPlusBet", "lblAnteBet", "lblPlayBet"})
            QCOMPARE(t.text(stake), QStringLiteral("5"));
        QVERIFY(t.get<QCheckBox>("chkPlayBonus")->isChecked());
        QCOMPARE(t.text("lblLastWin"), QStringLiteral(" - ")); // layout caption until a hand
        QCOMPARE(t.requested, QStringList());                  // connected after start-up
        QTRY_COMPARE(t.output.played().size(), 1); // the start-up sound went to a worker
    }

    // With the focus on a card label, Return and Space must not press a button, so the table stays
    // in Betting.
    void focusRestsOnTheFirstCard() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), t.get("hand1_0")); // no button has the focus
        // Keys go to the window handle and so to the focused widget, the first card, not to any
        // button.
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QCOMPARE(w.table().state(), TableState::Betting); // Enter and Space click nothing
    }

    // The synthetic key path of the offscreen platform does not reach the
    // shortcut map, so this checks the keys the buttons carry; the keys
    // themselves were tried by hand under X.
    void accessKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keys");
        QTest::newRow("deal") << "cmdDeal"
                              << "Alt+D";
        QTest::newRow("max bet") << "cmdMaxBet"
                                 << "Alt+M";
        QTest::newRow("take down") << "cmdTakeDown"
                                   << "Alt+T";
        QTest::newRow("let it ride") << "cmdLetRide"
                                     << "Alt+L";
        QTest::newRow("reset") << "cmdReset"
                               << "Alt+R";
        QTest::newRow("cash out") << "cmdCashOut"
                                  << "Alt+C";
        QTest::newRow("about") << "cmdAbout"
                               << "Alt+A";
    }
    // Parses the row's text with QKeySequence and compares it with the shortcut the named button
    // carries.
    void accessKeys() {
        QFETCH(QString, button);
        QFETCH(QString, keys);
        Table t;
        t.load();
        QCOMPARE(t.get<QPushButton>(qPrintable(button))->shortcut(), QKeySequence(keys));
    }

    // Spot checks of kLaidOut rows at zoom 1.0, with no zoom set.
    void geometryFollowsTheLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("deal") << "cmdDeal" << QRect(48, 304, 89, 25);
        QTest::newRow("credits") << "lblCredits" << QRect(70, 104, 65, 17);
        QTest::newRow("first card") << "hand1_0" << QRect(209, 312, 93, 136);
        QTest::newRow("second community card") << "hand1_4" << QRect(381, 56, 93, 136);
        QTest::newRow("result box") << "hand1Results" << QRect(206, 368, 329, 56);
        QTest::newRow("sound list") << "cboPlaySounds" << QRect(56, 421, 81, 21);
        QTest::newRow("about") << "cmdAbout" << QRect(176, 480, 73, 25);
    }
    // Compares geometry() relative to the window, as laid out after load() without showing the
    // window.
    void geometryFollowsTheLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        Table t;
        t.load();
        QCOMPARE(t.get(qPrintable(name))->geometry(), pixels);
    }

    // At 1.0 every control stands and speaks as it always did; at any other
    // zoom each measure and point size is that one times the factor, and
    // going back to 1.0 leaves nothing of the zoom behind.
    void layoutAtEveryZoom_data() {
        QTest::addColumn<QList<qreal>>("zooms");
        QTest::newRow("as designed") << QList<qreal>{1.0};
        QTest::newRow("one and a half") << QList<qreal>{1.5};
        QTest::newRow("double") << QList<qreal>{2.0};
        QTest::newRow("back from double") << QList<qreal>{2.0, 1.0};
    }
    // Zooms are applied in row order, so the last one is the factor checked. Every control in
    // kLaidOut must then sit at its place and font scaled by that factor.
    void layoutAtEveryZoom() {
        QFETCH(QList<qreal>, zooms);
        const QFont before = QApplication::font();
        // installTableFont changes the application font; the guard puts it back on any exit, a
        // failed QVERIFY or QCOMPARE included.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        installFontSubstitutions(); // as the game starts
        installTableFont();
        Table t;
        MainWindow& w = t.load();
        // Each setZoom must succeed; for "back from double" the 2.0 step must leave nothing behind
        // once 1.0 is set.
        for (const qreal zoom : zooms)
            QVERIFY(w.setZoom(zoom));
        const qreal factor = zooms.back();
        QCOMPARE(w.zoom(), factor);
        // 800 x 516 at 1.5 is 1200 x 774, and at 2.0 it is 1600 x 1032.
        QCOMPARE(w.size(), zoomed(QRect(0, 0, 800, 516), factor).size());
        int named = 0;
        // Counts named direct children that are not windows of their own, so a dialog parented to
        // the table does not count.
        for (const QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            named += !c->objectName().isEmpty() && !c->isWindow();
        QCOMPARE(named, int(std::size(kLaidOut))); // none left out
        for (const LaidOut& c : kLaidOut) {
            const QWidget* control = t.get(c.name);
            QFont face;
            QVERIFY(face.fromString(QLatin1String(c.face)));
            // The point size is scaled exactly, with no rounding: 8.25 at 1.5 must read 12.375.
            face.setPointSizeF(face.pointSizeF() * factor);
            QCOMPARE(control->geometry(), zoomed(c.place, factor));
            QCOMPARE(control->font().toString(), face.toString());
        }
    }

    // A zoom the table cannot be shown at is refused and leaves it as it was,
    // a shown result banner included.
    void refusedZoomChangesNothing() {
        Table t;
        MainWindow& w = t.load();
        QVERIFY(w.setZoom(1.5));
        // Tens or better and two rides settle the hand, which shows the banner.
        t.deal(kTens);
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        const QRect banner = t.get("hand1Results")->geometry();
        QCOMPARE(banner.size(), QSize(494, 86)); // 329 x 57 zoomed
        // NaN is among them; each one must leave the zoom, the window size and the banner
        // unchanged.
        for (const qreal zoom : {0.0, -1.0, 0.25, 8.0, std::nan("")}) {
            QVERIFY(!w.setZoom(zoom));
            QCOMPARE(w.zoom(), 1.5);
            QCOMPARE(w.size(), QSize(1200, 774));
            QCOMPARE(t.get("hand1Results")->geometry(), banner);
        }
        QVERIFY(w.setZoom(1.0));
        // Back at 1.0 the banner is 329 x 57, the height a settled hand gives it, not the 56 of
        // kLaidOut.
        QCOMPARE(t.get("hand1Results")->geometry(), QRect(206, 368, 329, 57));
    }

    // A stored balance of 10 shows that the deal is charged even when it takes the balance below
    // zero.
    void dealChargesAndShowsThreeCards() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("10")}});
        MainWindow& w = t.load();
        t.deal(kNothing);
        // 1 for the bonus plus three stakes of 5 is 16, so 10 - 16 = -6.
        QCOMPARE(w.table().credits(), -6); // bonus 1 + three stakes of 5
        QCOMPARE(t.text("lblCredits"), QStringLiteral("-6"));
        // BET shows the three stakes, 15, without the bonus unit.
        QCOMPARE(t.text("lblBet"), QStringLiteral("15"));
        QCOMPARE(w.table().state(), TableState::FirstDecision);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pixelOf(t.cardPlace(i)), faceColour(card(kNothing[i])));
        for (int i = 3; i < 5; ++i)
            QCOMPARE(pixelOf(t.cardPlace(i)), kBackColour);
        // One pause per player card at the medium speed; the face-down community cards need none.
        QCOMPARE(t.pause.m_pauses, (QList<int>{200, 200, 200}));
        // While a hand is out the betting controls are off and only the two decisions and the side
        // buttons remain.
        for (const char* off : {"cmdDeal", "cmdMaxBet", "cmdCashOut", "cmdPairPlusUp",
                                "cmdPairPlusDown", "chkPlayBonus"})
            QVERIFY2(!t.enabled(off), off);
        QVERIFY(t.enabled("cmdTakeDown") && t.enabled("cmdLetRide"));
        QVERIFY(t.enabled("cmdReset") && t.enabled("cmdAbout") && t.enabled("cmdSpeed"));
    }

    // With the bonus box cleared, only the three stakes of 5 are taken: 1000 - 15 = 985.
    void withoutBonusOnlyStakesAreCharged() {
        Table t;
        MainWindow& w = t.load();
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal(kNothing);
        QCOMPARE(w.table().credits(), 1000 - 15);
    }

    // Last win is the three payout labels plus the bonus label: trips 3 x 20 + 5 = 65, full house
    // 3 x 60 + 200 = 380, and the royal at max bet 3 x 100100 + 20000 = 320300.
    void settlement_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<bool>("maxBet");
        QTest::addColumn<QString>("decisions");   // R = let it ride, T = take down
        QTest::addColumn<QStringList>("payouts"); // pair plus, ante, play labels
        QTest::addColumn<QString>("bonusShown");  // "" = hidden
        QTest::addColumn<qint64>("lastWin");
        QTest::addColumn<QString>("sound");
        const QStringList zero{"0", "0", "0"};
        QTest::newRow("nothing") << kNothing << true << false << "RR" << zero << "" << 0LL
                                 << "nothing";
        QTest::newRow("tens or better at 5")
            << kTens << false << false << "RR" << QStringList{"10", "10", "10"} << "" << 30LL
            << "small win";
        QTest::newRow("three of a kind with bonus, ratio 43")
            << kTrips << true << false << "RR" << QStringList{"20", "20", "20"} << "5" << 65LL
            << "small win";
        QTest::newRow("full house with bonus, ratio 253")
            << kFullHouse << true << false << "RR" << QStringList{"60", "60", "60"} << "200"
            << 380LL << "big win";
        QTest::newRow("four of a kind, both down, ratio 510")
            << kQuads << false << false << "TT" << QStringList{"255", "0", "0"} << "" << 255LL
            << "super";
        QTest::newRow("two pair with bonus pays no bonus")
            << kTwoPair << true << false << "RR" << QStringList{"15", "15", "15"} << "" << 45LL
            << "small win";
        QTest::newRow("ante down on a win")
            << kTens << false << false << "TR" << QStringList{"10", "0", "10"} << "" << 20LL
            << "small win";
        QTest::newRow("royal flush at 100 with bonus")
            << kRoyal << true << true << "RR" << QStringList{"100100", "100100", "100100"}
            << "20000" << 320300LL << "super";
    }
    // Plays each row's hand with the given bonus, stake and decisions, then checks the payout
    // labels, the balance, the sound asked for and the controls back in the betting state.
    void settlement() {
        QFETCH(QStringList, cards);
        QFETCH(bool, bonus);
        QFETCH(bool, maxBet);
        QFETCH(QString, decisions);
        QFETCH(QStringList, payouts);
        QFETCH(QString, bonusShown);
        QFETCH(qint64, lastWin);
        QFETCH(QString, sound);
        // Sound level 5, so the settlement sound draws below decide whether a sound is heard.
        Table t({{QString(SettingsKeys::SoundLevel), QStringLiteral("5")}});
        MainWindow& w = t.load();
        t.get<QCheckBox>("chkPlayBonus")->setChecked(bonus);
        t.deal(cards, maxBet ? "cmdMaxBet" : "cmdDeal");
        // Read after the deal, so the balance check below sees only what settlement gives back.
        const qint64 before = w.table().credits();
        t.random.push({0, 0}); // the sound draws: both "heard" at level 5
        for (QChar d : decisions)
            t.click(d == QLatin1Char('R') ? "cmdLetRide" : "cmdTakeDown");

        QCOMPARE(w.table().state(), TableState::Betting);
        QCOMPARE(
            (QStringList{t.text("lblPairPlusWin"), t.text("lblAnteWin"), t.text("lblPlayWin")}),
            payouts);
        QCOMPARE(t.shown("picPairPlusWin"), payouts[0] != QLatin1String("0"));
        QCOMPARE(t.shown("picAnteWin"), payouts[1] != QLatin1String("0"));
        QCOMPARE(t.shown("picPlayWin"), payouts[2] != QLatin1String("0"));
        QCOMPARE(t.shown("lblBonus"), !bonusShown.isEmpty());
        if (!bonusShown.isEmpty())
            QCOMPARE(t.text("lblBonus"), bonusShown);
        QCOMPARE(t.text("lblLastWin"), QString::number(lastWin));
        // A stake taken down is returned: "ante down on a win" adds the ante of 5 to the win of
        // 20, so credits end 25 above before.
        const qint64 returned = (decisions[0] == QLatin1Char('T') ? w.table().anteBet() : 0) +
                                (decisions[1] == QLatin1Char('T') ? w.table().playBet() : 0);
        QCOMPARE(qint64(w.table().credits()), before + returned + lastWin);
        QCOMPARE(t.text("lblCredits"), QString::number(w.table().credits()));
        QCOMPARE(t.requested, QStringList{sound});
        QVERIFY(t.shown("hand1Results"));
        // The banner's size after a hand, the same at every row.
        QCOMPARE(t.get("hand1Results")->size(), QSize(329, 57));
        for (const char* on : {"cmdDeal", "cmdMaxBet", "cmdCashOut", "chkPlayBonus"})
            QVERIFY2(t.enabled(on), on);
        QVERIFY(!t.enabled("cmdTakeDown") && !t.enabled("cmdLetRide"));
        // After Max Bet the unit stays at 100, the top, so Up is off and Down on; at the unit of 5
        // it is the other way round.
        QCOMPARE(t.enabled("cmdPairPlusUp"), !maxBet);
        QCOMPARE(t.enabled("cmdPairPlusDown"), maxBet);
    }

    // The BET label starts at 15 with the bonus off; each take down removes one stake of 5, while
    // a ride keeps it.
    void takeDownPaths_data() {
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<QStringList>("betLabel"); // after each decision
        QTest::addColumn<int>("returned");
        QTest::newRow("down, ride") << "TR" << QStringList{"10", "10"} << 5;
        QTest::newRow("ride, down") << "RT" << QStringList{"15", "10"} << 5;
        // Both later stakes taken down: 5 + 5 = 10 come back and BET ends at 5, the pair plus
        // stake only.
        QTest::newRow("down, down") << "TT" << QStringList{"10", "5"} << 10;
    }
    // Walks each pair of decisions, checking BET, the fold marks and which community card is shown
    // after each one.
    void takeDownPaths() {
        QFETCH(QString, decisions);
        QFETCH(QStringList, betLabel);
        QFETCH(int, returned);
        Table t;
        MainWindow& w = t.load();
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal(kNothing);
        // 1000 - 15 with the bonus box cleared.
        QCOMPARE(w.table().credits(), 985);
        t.click(decisions[0] == QLatin1Char('T') ? "cmdTakeDown" : "cmdLetRide");
        QCOMPARE(t.text("lblBet"), betLabel[0]);
        QCOMPARE(t.shown("picFold2"), decisions[0] == QLatin1Char('T'));
        // The first decision turns the first community card over and leaves the second face down.
        QVERIFY(pixelOf(t.cardPlace(3)) != kBackColour);
        QCOMPARE(pixelOf(t.cardPlace(4)), kBackColour);
        QCOMPARE(w.table().state(), TableState::SecondDecision);
        t.click(decisions[1] == QLatin1Char('T') ? "cmdTakeDown" : "cmdLetRide");
        QCOMPARE(t.text("lblBet"), betLabel[1]);
        QCOMPARE(t.shown("picFold3"), decisions[1] == QLatin1Char('T'));
        QCOMPARE(w.table().credits(), 985 + returned);
        QCOMPARE(t.pause.m_pauses.size(), 3); // community cards come without a pause
        // The next hand's unit shows on the stakes; BET keeps this hand's total.
        t.click("cmdPairPlusUp");
        // One step up from the unit of 5 shows 10 on the stakes at once.
        QCOMPARE(t.text("lblAnteBet"), QStringLiteral("10"));
        QCOMPARE(t.text("lblBet"), betLabel[1]);
    }

    // A balance of -20000 may still deal; at -20001 both deal buttons are refused.
    void creditLimit_data() {
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("dealt");
        QTest::newRow("at the limit") << -20000 << true;
        QTest::newRow("one below") << -20001 << false;
    }
    void creditLimit() {
        QFETCH(int, balance);
        QFETCH(bool, dealt);
        // Each button gets a fresh Table, so a refusal by Deal cannot affect the Max Bet run.
        for (const char* button : {"cmdDeal", "cmdMaxBet"}) {
            Table t({{QString(SettingsKeys::Balance), QString::number(balance)}});
            MainWindow& w = t.load();
            // Rejects whatever dialog follows the message, so nothing changes the balance.
            t.dialogs.m_script = [](QDialog& d) { d.reject(); };
            t.deal(kNothing, button);
            QCOMPARE(w.table().state() == TableState::FirstDecision, dealt);
            if (dealt)
                continue;
            QCOMPARE(t.messenger.m_messages,
                     QStringList{"Sorry... you've reached your credit limit!\n\nTime to hit the "
                                 "ATM!\n\nPlease add some funds to your balance."});
            // The message is followed by exactly one dialog.
            QCOMPARE(t.dialogs.m_runs, 1);
            // The first card slot still holds -1, so no card was dealt.
            QCOMPARE(w.table().hand()[0], qint16(-1));
            QCOMPARE(w.table().pairPlusBet(), qint16(5)); // Max Bet changed nothing
            QCOMPARE(w.table().credits(), balance);
            QVERIFY(t.enabled("cmdDeal") && t.enabled("cmdMaxBet"));
        }
    }

    // Max Bet sets the unit to 100 and a later plain deal keeps it: two losing hands at 300 each
    // leave 1000 - 600.
    void maxBetStaysForTheNextHand() {
        Table t;
        MainWindow& w = t.load();
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal(kNothing, "cmdMaxBet");
        for (const char* stake : {"lblPairPlusBet", "lblAnteBet", "lblPlayBet"})
            QCOMPARE(t.text(stake), QStringLiteral("100"));
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        t.deal(kNothing);
        QCOMPARE(w.table().credits(), 1000 - 600);
    }

    // Stakes step by 5: nineteen steps from 5 reach 100, ten down give 50, and nine more give 5
    // again.
    void betStepsStayWithinLimits() {
        Table t;
        MainWindow& w = t.load();
        for (int i = 0; i < 19; ++i)
            t.click("cmdPairPlusUp");
        QCOMPARE(w.table().pairPlusBet(), qint16(100));
        QVERIFY(!t.enabled("cmdPairPlusUp") && t.enabled("cmdPairPlusDown"));
        // A disabled QPushButton ignores the mouse, so the unit stays at 100.
        t.click("cmdPairPlusUp"); // disabled: nothing happens
        QCOMPARE(t.text("lblAnteBet"), QStringLiteral("100"));
        for (int i = 0; i < 10; ++i)
            t.click("cmdPairPlusDown");
        QCOMPARE(
            (QStringList{t.text("lblPairPlusBet"), t.text("lblAnteBet"), t.text("lblPlayBet")}),
            (QStringList{"50", "50", "50"}));
        QVERIFY(t.enabled("cmdPairPlusUp") && t.enabled("cmdPairPlusDown"));
        for (int i = 0; i < 9; ++i)
            t.click("cmdPairPlusDown");
        QCOMPARE(w.table().anteBet(), qint16(5));
        QVERIFY(t.enabled("cmdPairPlusUp") && !t.enabled("cmdPairPlusDown"));
        QCOMPARE(t.text("lblBet"), QStringLiteral("0")); // stepping never touches it
        QCOMPARE(w.table().credits(), 1000);
    }

    // The caption's arrows show the pace; a screen reader hears it in words.
    void speedCycles() {
        Table t;
        t.load();
        const QStringList captions{"Speed >>>", "Speed >    ", "Speed >>   "};
        const QStringList spoken{"Deal speed: fast", "Deal speed: slow", "Deal speed: medium"};
        // Milliseconds per player card: 0 fast, 400 slow, 200 medium, the start-up speed.
        const QList<int> pauses{0, 400, 200};
        for (int i = 0; i < 3; ++i) {
            t.click("cmdSpeed");
            QCOMPARE(t.get<QPushButton>("cmdSpeed")->text(), captions[i]);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(t.get("cmdSpeed"));
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), spoken[i]);
            // Cleared before each deal so only that hand's three pauses are compared.
            t.pause.m_pauses.clear();
            t.deal(kNothing);
            QCOMPARE(t.pause.m_pauses, QList<int>(3, pauses[i]));
            t.click("cmdLetRide");
            t.click("cmdLetRide");
        }
    }

    // Picking a level in the list is applied only when the focus leaves it, which a mouse click on
    // Deal does first.
    void mutingTakesEffectWhenFocusLeavesTheList() {
        Table t({{QString(SettingsKeys::SoundLevel), QStringLiteral("5")}});
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = t.get<QComboBox>("cboPlaySounds");
        list->setFocus();
        // Index 0 is the mute level.
        list->setCurrentIndex(0);
        QCOMPARE(w.soundLevel(), qint16(5)); // picking alone changes nothing
        t.deal(kNothing);                    // the click moves the focus first
        QCOMPARE(w.soundLevel(), qint16(0));
        QVERIFY(!w.soundManager()->playStatus());
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        QCOMPARE(t.requested, QStringList{}); // a lost hand at level 0 asks for nothing
    }

    // An access key clicks without taking the focus from the list: the level
    // the list shows must still be the one used and stored.
    void soundLevelAppliesWhateverPressesTheButton_data() {
        QTest::addColumn<bool>("accessKeys");
        QTest::newRow("access keys") << true;
        QTest::newRow("mouse") << false;
    }
    // Mutes in the list and plays a hand and a cash out either by Alt keys, which leave the focus
    // on the list, or by mouse, which takes it. Either way the muted level must be used and
    // stored.
    void soundLevelAppliesWhateverPressesTheButton() {
        QFETCH(bool, accessKeys);
        Table t({{QString(SettingsKeys::SoundLevel), QStringLiteral("5")}});
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = t.get<QComboBox>("cboPlaySounds");
        list->setFocus();
        list->setCurrentIndex(0); // "0 - Mute"
        auto press = [&](const char* button) {
            if (accessKeys) {
                QSignalSpy clicked(t.get<QPushButton>(button), &QPushButton::clicked);
                // The fourth character of the object name is the access key: "cmdDeal" gives D,
                // "cmdLetRide" gives L and "cmdCashOut" gives C, as in accessKeys_data.
                QTest::keyClick(w.windowHandle(), Qt::Key(QChar(button[3]).unicode()),
                                Qt::AltModifier);
                QTRY_COMPARE(clicked.size(), 1); // the key's animated click
            } else {
                t.click(button);
            }
        };
        for (const QString& c : kNothing)
            t.random.push({card(c)});
        // Two settlement draws of 0; at level 5 both would be heard, so only the mute can keep
        // them silent.
        t.random.push({0, 0}); // both settlement draws would be heard at any level above 0
        press("cmdDeal");
        QCOMPARE(w.table().state(), TableState::FirstDecision);
        // With the mouse the click took the focus; with the access key the list kept it.
        QCOMPARE(list->hasFocus(), accessKeys);
        press("cmdLetRide");
        press("cmdLetRide");
        QCOMPARE(w.table().state(), TableState::Betting);
        press("cmdCashOut");
        QCOMPARE(t.requested, QStringList{"quitting"}); // asked for, but muted
        w.soundManager()->unload();                     // waits for any sound still starting
        // Only the start-up sound may have reached the output; the muted settlement and goodbye
        // must not.
        for (const QString& played : t.output.played())
            QVERIFY2(played.contains(QStringLiteral("/startup/")), qPrintable(played));
        // Cash Out stores the level the list shows, 0.
        QCOMPARE(t.stored(SettingsKeys::SoundLevel), QStringLiteral("0"));
    }

    // Disabling the focused control makes Qt pass the focus on: to the other
    // bet button at a limit, or to the sound list after a decision. Further
    // keys must change nothing.
    void keysAtALimitChangeNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("up to 100") << "cmdPairPlusUp" << 90 << 100;
        QTest::newRow("down to 5") << "cmdPairPlusDown" << 15 << 5;
    }
    // From 90, Up reaches 95 and then 100; from 15, Down reaches 10 and then 5. The three presses
    // left go to wherever the focus passed, and must leave the unit unchanged.
    void keysAtALimitChangeNothing() {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, to);
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.table().setBetUnit(qint16(from)));
        t.get(qPrintable(button))->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.table().betUnit(), qint16(to));
        QCOMPARE(t.text("lblAnteBet"), QString::number(to));
    }

    // After the two decisions by Space, arrow keys, Space and Return must not reach the sound list
    // or start a new hand.
    void decisionsNeverHandTheFocusToTheSoundList() {
        Table t({{QString(SettingsKeys::SoundLevel), QStringLiteral("3")}});
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Sound level 3 is stored above; the list must still read index 3 after the keys.
        for (const QString& c : kNothing)
            t.random.push({card(c)});
        t.click("cmdDeal");
        t.get("cmdLetRide")->setFocus();
        // The first Space rides; the second goes to whatever holds the focus then and must make
        // the second decision.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.table().state(), TableState::Betting);
        QVERIFY(QApplication::focusWidget() != t.get("cboPlaySounds"));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(t.get<QComboBox>("cboPlaySounds")->currentIndex(), 3);
        QCOMPARE(w.table().state(), TableState::Betting);
    }

    // Grabs the bonus check box and requires both corner pixels to show the felt's green rather
    // than a box background.
    void sideBetBoxStandsOnTheFelt() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage box = t.get("chkPlayBonus")->grab().toImage();
        // Corners lie outside the indicator itself.
        for (QPoint corner : {QPoint(0, 0), QPoint(box.width() - 1, box.height() - 1)})
            QCOMPARE(box.pixelColor(corner), QColor(0x00, 0x4C, 0x07));
    }

    // Opens the sound list and samples an item in the popup, which must keep its black colour at
    // the left edge.
    void openSoundListKeepsItsColours() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = t.get<QComboBox>("cboPlaySounds");
        // Built when first opened, not with the table: a list nobody opens
        // costs the start no item-view code.
        QVERIFY(!list->findChild<QAbstractItemView*>());
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        const QImage popup = view->grab().toImage();
        // An item that is neither selected nor under the mouse: its left edge.
        const QRect item = view->visualRect(list->model()->index(4, 0));
        QCOMPARE(popup.pixelColor(item.left() + 1, item.center().y()), QColor(Qt::black));
        list->hidePopup();
    }

    // Runs the balance label at nine and ten digits and at both ends of the 32-bit range,
    // including the minus sign at the bottom.
    void everyValueFitsItsLabel_data() {
        QTest::addColumn<int>("balance");
        QTest::newRow("nine digits") << 999999999;
        QTest::newRow("ten digits") << 1000000000;
        QTest::newRow("the top") << 2147483647;
        QTest::newRow("the bottom") << -2147483647 - 1;
    }
    // The label must show the exact value, fit it inside its contents width and not shrink its
    // font below 5 points.
    void everyValueFitsItsLabel() {
        QFETCH(int, balance);
        Table t({{QString(SettingsKeys::Balance), QString::number(balance)}});
        t.load();
        auto* label = t.get<QLabel>("lblCredits");
        QCOMPARE(label->text(), QString::number(balance));
        // Grabbing paints the label, so whatever the label does to fit its text on painting has
        // happened before the measurement.
        label->grab(); // as the player sees it: painted
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                label->contentsRect().width());
        QVERIFY(label->font().pointSizeF() >= 5); // still readable
    }

    // F1 asks the coach about the decision on the table; the answer stays
    // for that decision only. Between hands it sums up the last hand.
    void coachAnswersOnRequest() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* strip = t.get<QLabel>("lblCoach");
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal({"9s", "9h", "4d", "Jc", "2h"});
        QCOMPARE(strip->text(), coachHint()); // on request only
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->text(),
                 QStringLiteral("TAKE DOWN \u00B7 riding costs 0.30 credits \u00B7 low pair"));
        t.click("cmdLetRide"); // against the advice
        QCOMPARE(strip->text(), coachHint());
        t.click("cmdTakeDown");
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
        QCOMPARE(strip->text(), QStringLiteral("LAST HAND \u00B7 Nothing \u00B7 riding bet 1 "
                                               "cost 0.30 credits (low pair)"));
        // The strip never takes the focus: tabbing all round never lands on it.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != strip);
        }
        // The strip must stay inside this footer area even after showing the last-hand line.
        QVERIFY(QRect(256, 470, 541, 44).contains(strip->geometry()));
    }

    // Changes the coach's mode from its window with F2: Always shows advice by itself at each
    // decision, and Off brings back the hint and makes F1 report that the coach is off.
    void coachSettingsChangeTheStrip() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")}});
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* strip = t.get<QLabel>("lblCoach");
        QTest::keyClick(w.windowHandle(), Qt::Key_F2);
        frmCoach* coach = w.coachWindow();
        QVERIFY(coach);
        QTRY_VERIFY(coach->isVisible());
        // Selecting by the mode's data value does not depend on the order of the items.
        coach->modeBox()->setCurrentIndex(
            coach->modeBox()->findData(int(cCoachSettings::Mode::Always)));
        // Ten, jack and queen of hearts are the player's three, so the advice is to ride.
        t.deal({"Th", "Jh", "Qh", "2c", "7d"});
        QVERIFY(strip->isVisible()); // by itself at every decision
        QVERIFY(strip->text().startsWith(QStringLiteral("RIDE \u00B7 taking down costs")));
        QCOMPARE(coach->shownAdvice()->visibleCards, 3); // the window follows the table
        coach->modeBox()->setCurrentIndex(
            coach->modeBox()->findData(int(cCoachSettings::Mode::Off)));
        QCOMPARE(strip->text(), coachHint());
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
        QVERIFY(strip->text().startsWith(QStringLiteral("The coach is off")));
        // Saved in the coach's own file; the game's store is untouched.
        cCoachSettings reread(t.settings->folder());
        QCOMPARE(reread.mode(), cCoachSettings::Mode::Off);
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("250"));
        // The table's store still has no sound level, so the coach's save wrote nothing there.
        QCOMPARE(t.stored(SettingsKeys::SoundLevel), QStringLiteral("<none>"));
    }

    // F2 in the middle of a hand opens the Coach window on the decision the
    // player faces, not on an empty hand.
    void coachWindowOpensOnTheDecisionOnTheTable() {
        // Opens the coach window after the deal and before any decision, so its advice must show
        // the player's three cards, the first of them the nine of spades.
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.deal({"9s", "9h", "4d", "Jc", "2h"});
        QTest::keyClick(w.windowHandle(), Qt::Key_F2);
        frmCoach* coach = w.coachWindow();
        QVERIFY(coach);
        QVERIFY(coach->shownAdvice());
        QCOMPARE(coach->shownAdvice()->visibleCards, 3);
        QCOMPARE(coach->shownAdvice()->cards[0], card(QStringLiteral("9s")));
    }

    // A table that fell back to 1000 must not store that over the balance it
    // could not load, unless the player agrees.
    void failedStartupAsksBeforeOverwriting_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("level");  // stored
        QTest::addColumn<QString>("listed"); // then stored by Cash Out
        QTest::newRow("missing picture") << "missing"
                                         << "2"
                                         << "2";
        QTest::newRow("empty picture") << "empty"
                                       << "2"
                                       << "2";
        QTest::newRow("corrupt picture") << "corrupt"
                                         << "0"
                                         << "0";
        QTest::newRow("picture is a FIFO") << "fifo"
                                           << "2"
                                           << "2";
        QTest::newRow("huge picture") << "huge"
                                      << "2"
                                      << "2";
        QTest::newRow("no Cards folder") << "no folder"
                                         << "2"
                                         << "2";
        // A level of 9 alone spoils start-up; the list falls back to index 1, which an agreed Cash
        // Out stores as "1".
        QTest::newRow("sound level not an index") << "none"
                                                  << "9"
                                                  << "1";
    }
    void failedStartupAsksBeforeOverwriting() {
        QFETCH(QString, failure);
        QFETCH(QString, level);
        QFETCH(QString, listed);
        // Refusal first, then agreement, each on a fresh Table and folder.
        for (bool agree : {false, true}) {
            Table t({{QString(SettingsKeys::Balance), QStringLiteral("5000")},
                     {QString(SettingsKeys::SoundLevel), level}});
            // The 7h face picture is the one damaged, replaced or removed below.
            const QString picture = t.dir.filePath(QStringLiteral("Cards/7h.gif"));
            if (failure == QLatin1String("missing"))
                QFile::remove(picture);
            if (failure == QLatin1String("empty"))
                QFile::resize(picture, 0);
            if (failure == QLatin1String("corrupt")) {
                QFile f(picture);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // A GIF signature followed by text that is not image data.
                f.write("GIF89a this is not a picture");
            }
            if (failure == QLatin1String("fifo")) { // would hold start-up forever
                QFile::remove(picture);
                // A named pipe in the picture's place, readable only while a writer holds it open.
                QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
            }
            if (failure == QLatin1String("huge")) {
                QFile f(picture);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // A valid tiny picture grown to 64 MiB by resize.
                f.write(tinyGif(0xFF000000));
                QVERIFY(f.resize(64 * 1024 * 1024)); // sparse: costs no disk
            }
            if (failure == QLatin1String("no folder"))
                QDir(t.dir.filePath(QStringLiteral("Cards"))).removeRecursively();
            MainWindow& w = t.load();
            w.show();
            QCOMPARE(w.table().credits(), 1000);
            // The reply the messenger gives to the overwrite question.
            t.messenger.m_answer = agree;
            t.click("cmdCashOut");
            QCOMPARE(t.messenger.m_questions.size(), 1);
            // The question must name the stored balance, 5000, that would be lost.
            QVERIFY2(t.messenger.m_questions[0].contains(QStringLiteral("5000")),
                     qPrintable(t.messenger.m_questions[0]));
            QCOMPARE(t.stored(SettingsKeys::Balance),
                     agree ? QStringLiteral("1000") : QStringLiteral("5000"));
            QCOMPARE(t.stored(SettingsKeys::SoundLevel), agree ? listed : level);
            // Agreeing saves and closes the window; refusing keeps it open with nothing stored.
            QCOMPARE(w.isVisible(), !agree);
        }
    }

    // With back.gif missing the table starts at 1000; a reset needs the player's agreement before
    // its dialog opens, and once the reset is done later resets ask nothing.
    void failedStartupAsksBeforeAReset() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("5000")}});
        QFile::remove(t.dir.filePath(QStringLiteral("Cards/back.gif")));
        MainWindow& w = t.load();
        // Types 300 into the reset dialog and presses OK.
        t.dialogs.m_script = [](QDialog& d) {
            static_cast<frmResetBalance&>(d).txtCreds()->setText(QStringLiteral("300"));
            static_cast<frmResetBalance&>(d).cmdOK_Click();
        };
        t.click("cmdReset"); // declined: the dialog never opens
        QCOMPARE(t.dialogs.m_runs, 0);
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("5000"));
        t.messenger.m_answer = true;
        t.click("cmdReset");
        QCOMPARE(t.dialogs.m_runs, 1);
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("300"));
        QCOMPARE(w.table().credits(), 300);
        t.click("cmdReset"); // the table now holds what is stored: no question
        // Two questions in all: the refused one and the agreed one; the third reset asked none.
        QCOMPARE(t.messenger.m_questions.size(), 2);
    }

    // A pair of nines as the player's three, at stake 10 or 5. Each row tells whether the coach
    // warns before the decision and where the hand then stands.
    void warningBeforeAMistake_data() {
        QTest::addColumn<bool>("warn");
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("button");
        // Index into the three choices: 0 ride anyway, 1 take down instead, 2 go back.
        QTest::addColumn<int>("choice"); // ride/take down anyway, the better one, go back
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("anteDown");
        // States are kept as int in the rows and compared as int below.
        const int first = int(TableState::FirstDecision), second = int(TableState::SecondDecision);
        // A low pair: riding costs 71/1176 of a stake, 0.60 credits at 10.
        QTest::newRow("anyway") << true << 10 << "cmdLetRide" << 0 << true << second << false;
        QTest::newRow("the better choice")
            << true << 10 << "cmdLetRide" << 1 << true << second << true;
        QTest::newRow("go back") << true << 10 << "cmdLetRide" << 2 << true << first << false;
        QTest::newRow("already the better choice")
            << true << 10 << "cmdTakeDown" << 2 << false << second << true;
        QTest::newRow("under the threshold")
            << true << 5 << "cmdLetRide" << 2 << false << second << false;
        QTest::newRow("warning off")
            << false << 10 << "cmdLetRide" << 2 << false << second << false;
    }
    // Sets the warning and the stake, deals the low pair and presses the row's button with the
    // row's answer scripted.
    void warningBeforeAMistake() {
        QFETCH(bool, warn);
        QFETCH(int, stake);
        QFETCH(QString, button);
        QFETCH(int, choice);
        QFETCH(bool, asked);
        QFETCH(int, state);
        QFETCH(bool, anteDown);
        Table t;
        MainWindow& w = t.load();
        w.coachSettings().setWarnBeforeMistake(warn);
        // setBetUnit must accept the stake, or the costs above would not apply.
        QVERIFY(w.table().setBetUnit(qint16(stake)));
        t.deal({"9s", "9h", "4d", "Jc", "2h"});
        t.messenger.m_choice = choice;
        t.click(qPrintable(button));
        QCOMPARE(t.messenger.m_questions.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(t.messenger.m_questions[0].contains(QStringLiteral("0.60 credits")));
            QCOMPARE(t.messenger.m_choices,
                     (QStringList{"Ride anyway", "Take down instead", "Go back"}));
        }
        QCOMPARE(int(w.table().state()), state);
        // The ante is down when the player took it down or picked the better choice in the
        // warning.
        QCOMPARE(w.table().anteTakenDown(), anteDown);
    }

    // With a threshold of 0 any costly choice would warn, so no question means both decisions here
    // cost nothing.
    void eitherIsNeverWarnedAbout() {
        Table t;
        MainWindow& w = t.load();
        w.coachSettings().setWarnBeforeMistake(true);
        QVERIFY(w.coachSettings().setWarningThresholdCents(0));
        // The player holds 5, 6 and 7; the community cards 8h and Kh make the four to an outside
        // straight of the second decision.
        t.deal({"5c", "6d", "7s", "8h", "Kh"});
        t.click("cmdTakeDown"); // the better first choice
        t.click("cmdLetRide");  // four to an outside straight, no high card: either
        QCOMPARE(t.messenger.m_questions, QStringList{});
        QCOMPARE(w.table().state(), TableState::Betting);
    }

    // What a screen reader hears of a dealt and of a settled table.
    void readableByAScreenReader() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")}});
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gives "<no interface>" when Qt has no accessible interface, so the comparison fails
        // showing that instead of crashing.
        auto said = [&](const char* name, QAccessible::Text what = QAccessible::Name) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(t.get(name));
            return face ? face->text(what) : QStringLiteral("<no interface>");
        };
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal({"As", "Th", "Kd", "Ac", "2h"});
        QCOMPARE(said("hand1_0"), QStringLiteral("Ace of Spades"));
        QCOMPARE(said("hand1_1"), QStringLiteral("Ten of Hearts"));
        QCOMPARE(said("hand1_2"), QStringLiteral("King of Diamonds"));
        QCOMPARE(said("hand1_3"), QStringLiteral("Face-down card"));
        QCOMPARE(said("lblCredits"), QStringLiteral("235"));
        QCOMPARE(said("lblCredits", QAccessible::Description), QStringLiteral("Balance"));
        QCOMPARE(said("lblBet", QAccessible::Description), QStringLiteral("Bet"));
        QCOMPARE(said("lblAnteBet", QAccessible::Description), QStringLiteral("bet 1"));
        QCOMPARE(said("lblPlayBet", QAccessible::Description), QStringLiteral("bet 2"));
        QCOMPARE(said("lblPairPlusBet", QAccessible::Description),
                 QStringLiteral("bet 3 (always plays)"));
        QCOMPARE(said("lblAnteBet"), QStringLiteral("5"));
        t.click("cmdTakeDown");
        QCOMPARE(said("picFold2"), QStringLiteral("Folded"));
        QCOMPARE(said("hand1_3"), QStringLiteral("Ace of Clubs"));
        t.click("cmdLetRide");
        QCOMPARE(said("hand1_4"), QStringLiteral("Two of Hearts"));
        QCOMPARE(said("hand1Results"), QStringLiteral("Tens or Better"));
        QCOMPARE(said("picPairPlusWin"), QStringLiteral("Paid"));
        QCOMPARE(said("lblLastWin"), QStringLiteral("20"));
        QCOMPARE(said("lblLastWin", QAccessible::Description), QStringLiteral("Last win"));
        QCOMPARE(said("lblPlayWin", QAccessible::Description),
                 QStringLiteral("Payout of bet 2, the play spot"));
    }

    // Every control of the table says what it does to the player who
    // points at it, and reads without padding to a screen reader, whatever
    // the table shows.
    void everyControlExplainsItself() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto check = [&](const char* moment) {
            int controls = 0;
            for (QWidget* control : w.findChildren<QWidget*>()) {
                // Skips widgets of other windows, unnamed ones and Qt's own qt_ children.
                if (control->window() != &w || control->objectName().isEmpty() ||
                    control->objectName().startsWith(QStringLiteral("qt_")))
                    continue;
                ++controls;
                const QString where =
                    control->objectName() + QStringLiteral(" ") + QLatin1String(moment);
                QVERIFY2(!control->toolTip().isEmpty(), qPrintable(where));
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
                QVERIFY2(face, qPrintable(where));
                const QString name = face->text(QAccessible::Name);
                QVERIFY2(!name.isEmpty() && name == name.trimmed(),
                         qPrintable(where + QStringLiteral(": \"") + name + QLatin1Char('"')));
            }
            // At least 30 controls, so a lookup that finds nothing cannot pass.
            QVERIFY(controls >= 30);
        };
        check("before the first hand");
        t.deal(kTens);
        t.click("cmdTakeDown");
        check("at the second decision");
        t.click("cmdLetRide");
        check("after the hand");
    }

    // The table's own access keys are each taken once.
    void tableAccessKeysAreUnique() {
        // The leading :: calls the free function accessKeys, which the test slot of the same name
        // would otherwise hide.
        Table t;
        MainWindow& w = t.load();
        // 3: the 3 Card Bonus, on the felt only while the rules offer it.
        QCOMPARE(::accessKeys(&w).keys(),
                 (QList<QChar>{u'3', u'A', u'C', u'D', u'L', u'M', u'R', u'T'}));
        QVERIFY2(accessKeyClashes(&w).isEmpty(), qPrintable(accessKeyClashes(&w).join(u';')));
    }

    // The strip's line is its accessible description, read through the
    // label's accessibility interface.
    void theCoachSpeaksToScreenReaders() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* strip = t.get<QLabel>("lblCoach");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(strip);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Coach"));
        QCOMPARE(face->text(QAccessible::Description), coachHint());
        QVERIFY(strip->isVisible());
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal({"9s", "9h", "4d", "Jc", "2h"});
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
        QCOMPARE(face->text(QAccessible::Description),
                 QStringLiteral("TAKE DOWN \u00B7 riding costs 0.30 credits \u00B7 low pair"));
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Coach"));
        // Taking down ends the first decision, and the description goes back to the hint.
        t.click("cmdTakeDown");
        QCOMPARE(face->text(QAccessible::Description), coachHint());
    }

    // The strip lies over the footer's print: its logo stays whole with the
    // hint shown and with the longest line wrapped, at 100 % and zoomed.
    void theCoachStripLeavesTheFooterLogoWhole_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
    }
    // Grabs the footer right of the strip's text with the strip hidden, then shows the hint and
    // the longest line in turn; each grab must match that bare image pixel for pixel.
    void theCoachStripLeavesTheFooterLogoWhole() {
        QFETCH(double, zoom);
        Table t;
        MainWindow& w = t.load();
        QVERIFY(w.setZoom(zoom));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* strip = t.get<QLabel>("lblCoach");
        // The footer right of x 647 of the designed table: the logo and its margin.
        const QRect logo(int(647 * zoom), strip->y(), w.width() - int(647 * zoom), strip->height());
        strip->hide();
        const QImage bare = w.grab(logo).toImage();
        strip->show();
        const QString longest = QStringLiteral(
            "TAKE DOWN \u00B7 riding costs 12.50 credits \u00B7 three to a straight flush with "
            "two gaps and no high card, and a long reason to fill both lines of the strip");
        for (const QString& line : {QString(), longest}) {
            showCoachLine(strip, line);
            QCOMPARE(w.grab(logo).toImage(), bare);
        }
    }

    // Each new line is announced: the strip tells assistive technology that
    // its description and name changed; the same line again is not news.
    void aNewCoachLineIsAnnounced() {
        // The tell callback captures nothing, so the events it records go into this static list,
        // cleared before each use.
        static QList<std::pair<QObject*, QAccessible::Event>> heard;
        heard.clear();
        auto tell = [](QAccessibleEvent* event) { heard.append({event->object(), event->type()}); };
        QLabel strip;
        showCoachLine(&strip, QString(), tell);
        QCOMPARE(strip.text(), coachHint());
        // Cleared after the first line so only the events of the next line are counted.
        heard.clear();
        showCoachLine(&strip, QStringLiteral("RIDE \u00B7 four to a flush"), tell);
        QCOMPARE(strip.accessibleDescription(), QStringLiteral("RIDE \u00B7 four to a flush"));
        QCOMPARE(heard, (QList<std::pair<QObject*, QAccessible::Event>>{
                            {&strip, QAccessible::DescriptionChanged},
                            {&strip, QAccessible::NameChanged}}));
        heard.clear();
        // The same line again must raise no event.
        showCoachLine(&strip, QStringLiteral("RIDE \u00B7 four to a flush"), tell);
        QVERIFY(heard.isEmpty());
        // Quieter than advice, so the hint never reads as advice.
        const QColor advice = strip.palette().color(QPalette::WindowText);
        // Going back to the hint is a new line: two events, and a colour different from the
        // advice.
        showCoachLine(&strip, QString(), tell);
        QVERIFY(strip.palette().color(QPalette::WindowText) != advice);
        QCOMPARE(heard.size(), 2);
    }

    // How to play opens beside the table and names this player's own files.
    void howToPlayNamesThePlayersFiles() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.openHowToPlay();
        auto* help = w.findChild<frmHowToPlay*>();
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(w.screen()->availableGeometry().contains(help->frameGeometry()));
        const QString text = help->text()->toPlainText();
        QVERIFY(text.contains(t.settings->filePath(SettingsKeys::Application)));
        QVERIFY(text.contains(w.coachSettings().filePath()));
        QVERIFY(text.contains(t.dir.filePath(QStringLiteral("data"))));
        w.openHowToPlay(); // again: the same window
        // Still one frmHowToPlay among the window's children.
        QCOMPARE(w.findChildren<frmHowToPlay*>().size(), 1);
    }

    // F2, F3 and F4 open their windows whole on the screen, buttons and
    // all, and each opens again where the player left it, kept in the
    // coach's file and never in the table's.
    void windowsFitTheScreenAndKeepTheirPlace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("coach") << int(Qt::Key_F2) << "coach";
        QTest::newRow("statistics") << int(Qt::Key_F3) << "statistics";
        QTest::newRow("review") << int(Qt::Key_F4) << "review";
    }
    // Opens the window for the row's key, checks it and its buttons fit the available screen,
    // moves and resizes it, closes it, and reopens it in a new run at the same place.
    void windowsFitTheScreenAndKeepTheirPlace() {
        QFETCH(int, key);
        QFETCH(QString, name);
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Returns the first visible child window, the one the key just opened.
        auto open = [&]() -> QWidget* {
            QTest::keyClick(w.windowHandle(), Qt::Key(key));
            for (QWidget* child : w.findChildren<QWidget*>())
                if (child->isWindow() && child->isVisible())
                    return child;
            return nullptr;
        };
        QWidget* window = open();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = w.screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2x%3 on a screen of %4x%5")
                                .arg(name)
                                .arg(window->width())
                                .arg(window->height())
                                .arg(available.width())
                                .arg(available.height())));
        for (QPushButton* button : window->findChildren<QPushButton*>())
            QVERIFY(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));

        // Offset from the screen corner and a little larger than the window's smallest size, so
        // the place cannot match a default one.
        const QRect moved(available.topLeft() + QPoint(13, 17),
                          window->minimumSizeHint().expandedTo(window->minimumSize()) +
                              QSize(9, 7));
        window->move(moved.topLeft());
        window->resize(moved.size());
        window->close();
        // Read back from the folder, proving the place was saved on close.
        const cWindowPlaces kept(t.settings->folder());
        QCOMPARE(kept.place(name), moved);
        QCOMPARE(t.settings->readSetting(SettingsKeys::Application, cWindowPlaces::kGroup, name,
                                         QStringLiteral("<none>")),
                 QStringLiteral("<none>"));

        // Resetting the window and loading again is a new run with the same files.
        t.window.reset(); // a new run
        MainWindow& again = t.load();
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QTest::keyClick(again.windowHandle(), Qt::Key(key));
        QWidget* reopened = nullptr;
        for (QWidget* child : again.findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                reopened = child;
        QVERIFY(reopened);
        QCOMPARE(QRect(reopened->pos(), reopened->size()), moved);
    }

    // Every settled hand and every reset goes to the history; F3 and F4 show
    // it, and a double-click in the review takes that decision to the coach.
    void historyStatisticsAndReview() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.deal({"9s", "9h", "4d", "Jc", "2h"});
        // Riding a low pair is the one mistake, so the review shows one row.
        t.click("cmdLetRide"); // riding a low pair: a mistake
        t.click("cmdTakeDown");
        t.dialogs.m_script = [](QDialog& d) {
            static_cast<frmResetBalance&>(d).txtCreds()->setText(QStringLiteral("500"));
            static_cast<frmResetBalance&>(d).cmdOK_Click();
        };
        t.click("cmdReset");
        t.deal(kTens);
        t.click("cmdLetRide");
        t.click("cmdLetRide");

        const cHistoryLog log = cHistoryReader::readFiles(w.history()->files());
        // Three entries in order: the first hand, the reset to 500, and the second hand.
        QCOMPARE(log.entries.size(), std::size_t(3));
        QVERIFY(std::holds_alternative<cHandRecord>(log.entries[0]));
        QCOMPARE(std::get<cBalanceReset>(log.entries[1]).balance, 500);
        QCOMPARE(std::get<cHandRecord>(log.entries[2]).balanceAfter, w.table().credits());

        QTest::keyClick(w.windowHandle(), Qt::Key_F3);
        auto* statistics = w.findChild<frmStatistics*>();
        QVERIFY(statistics);
        QTRY_VERIFY(statistics->isVisible());
        // Session hands are 2; the reset is not a hand.
        QTRY_COMPARE(
            statistics->figures()->item(frmStatistics::Hands, frmStatistics::Session)->text(),
            QStringLiteral("2"));

        QTest::keyClick(w.windowHandle(), Qt::Key_F4);
        auto* review = w.findChild<frmReview*>();
        QVERIFY(review);
        QTRY_VERIFY(review->isVisible());
        QTRY_COMPARE(review->model()->rowCount(), 1);
        QTableView* list = review->table();
        QVERIFY(QTest::qWaitForWindowExposed(review));
        const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
        // As a real double-click arrives: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QVERIFY(w.coachWindow());
        QTRY_VERIFY(w.coachWindow()->isVisible());
        // The coach opens on that hand's first decision, three cards shown.
        QCOMPARE(w.coachWindow()->shownAdvice()->visibleCards, 3);
        QCOMPARE(w.coachWindow()->shownAdvice()->cards[0], card(QStringLiteral("9s")));

        // Closed without Cash Out: the next start is back at the stored
        // balance, and the history steps there too, so that the statistics
        // end where the table stands.
        const qint32 played = w.table().credits();
        t.window.reset();
        MainWindow& again = t.load();
        // The balance of the closed run was never stored, so the new run starts elsewhere.
        QVERIFY(again.table().credits() != played);
        const cHistoryLog after = cHistoryReader::readFiles(again.history()->files());
        // The restart adds a fourth entry, a balance reset to where the new table starts, so the
        // balance series ends at the table's credits.
        QCOMPARE(after.entries.size(), std::size_t(4));
        QCOMPARE(std::get<cBalanceReset>(after.entries.back()).balance, again.table().credits());
        QCOMPARE(
            cHistoryStats::balanceSeries(after.entries, cGameAnalysis::shared()).back().balance,
            qint64(again.table().credits()));
    }

    // With 7h.gif gone the stored 250 is not used and the table starts at 1000. The message names
    // the file and the Cards folder, and a full hand still plays.
    void missingPictureIsNamedAndTheTableStaysUsable() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")}});
        QFile::remove(t.dir.filePath(QStringLiteral("Cards/7h.gif")));
        MainWindow& w = t.load();
        QCOMPARE(w.table().credits(), 1000);
        QCOMPARE(t.messenger.m_messages.size(), 1);
        QVERIFY(t.messenger.m_messages[0].contains(QStringLiteral("\"7h.gif\"")));
        QVERIFY(t.messenger.m_messages[0].contains(QDir(t.dir.filePath("Cards")).absolutePath()));
        QVERIFY(!t.enabled("cmdLetRide") && !t.enabled("cmdPairPlusDown"));
        t.deal(kTens);
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        // Bonus 1 and stakes 15 are charged, and tens or better pays 30: 1000 - 16 + 30 = 1014.
        QCOMPARE(w.table().credits(), 1000 - 16 + 30);
    }

    // A picture that cannot be loaded still lets the table start as a good
    // start does, bar the balance, and every card dealt is shown honestly.
    void startupWithAPictureThatCannotBeLoaded_data() {
        QTest::addColumn<QString>("file"); // in Cards/, "" for the folder itself
        QTest::addColumn<QString>("named");
        QTest::newRow("a face missing") << "7h.gif"
                                        << "7h.gif";
        QTest::newRow("the back missing") << "back.gif"
                                          << "back.gif";
        QTest::newRow("no Cards folder") << ""
                                         << "back.gif";
        QTest::newRow("a face damaged") << "7h.gif*"
                                        << "7h.gif";
    }
    void startupWithAPictureThatCannotBeLoaded() {
        QFETCH(QString, file);
        QFETCH(QString, named);
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")},
                 {QString(SettingsKeys::SoundLevel), QStringLiteral("3")}});
        // Rewrites the pictures at kCardSize so each place's size can be checked against it.
        writeCardsFixture(t.dir.path(), {}, kCardSize);
        const QString cards = t.dir.filePath(QStringLiteral("Cards"));
        if (file.isEmpty()) {
            QVERIFY(QDir(cards).removeRecursively());
            // With no Cards folder the table looks in these folders, and the message must name
            // each one.
            t.assetFoldersTried = QStringList{t.dir.path(), QStringLiteral("/nowhere/run")};
        } else if (file.endsWith(QLatin1Char('*')))
            QVERIFY(QFile::resize(QDir(cards).filePath(file.chopped(1)), 40)); // cut short
        else
            QVERIFY(QFile::remove(QDir(cards).filePath(file)));
        MainWindow& w = t.load();

        QCOMPARE(t.messenger.m_messages.size(), 1);
        QVERIFY(t.messenger.m_messages[0].contains(QLatin1Char('"') + named + QLatin1Char('"')));
        for (const QString& folder : t.assetFoldersTried) // when no folder held Cards/
            QVERIFY(
                t.messenger.m_messages[0].contains(QLatin1Char('"') + folder + QLatin1Char('"')));
        QCOMPARE(w.table().credits(), 1000);
        t.messenger.m_answer = false;
        // A refused question keeps the stored 250.
        t.click("cmdCashOut"); // the stored balance is not overwritten unasked
        QCOMPARE(t.messenger.m_questions.size(), 1);
        QCOMPARE(t.get<QPushButton>("cmdSpeed")->text(), QStringLiteral("Speed >>   "));
        QCOMPARE(t.get<QComboBox>("cboPlaySounds")->currentIndex(), 3);
        QCOMPARE(t.get<QComboBox>("cboPlaySounds")->count(), 6);
        // The start-up sound still plays from the Sounds folder.
        QTRY_COMPARE(t.output.played().size(), 1);
        QVERIFY(t.output.played()[0].contains(QStringLiteral("/Sounds/startup/")));

        // The back as shown before the deal, compared with every card after the hand.
        const QImage back = t.cardPlace(0)->pixmap().toImage();
        QVERIFY(!back.isNull());
        t.deal(kTrips); // 7s 7h 2d Kc 7d
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        QList<QImage> shown;
        for (int i = 0; i < 5; ++i) {
            const QPixmap picture = t.cardPlace(i)->pixmap();
            QVERIFY(!picture.isNull());
            QCOMPARE(picture.deviceIndependentSize(), QSizeF(kCardSize));
            const QImage face = picture.toImage();
            // Every dealt place must show a face different from the back and from every other
            // place, whether loaded or drawn.
            QVERIFY2(face != back, qPrintable(kTrips[i]));
            QVERIFY2(!shown.contains(face), qPrintable(kTrips[i]));
            shown << face;
        }
        // Only the rows that lost the 7h picture, or the whole folder, must show the drawn 7h at
        // place 1; with only the back missing, the loaded picture shows and must differ from the
        // drawn one.
        const bool faceDrawn = file.isEmpty() || file.startsWith(QStringLiteral("7h"));
        QCOMPARE(shown[1] == drawnCard(card(QStringLiteral("7h")), w.devicePixelRatioF()).toImage(),
                 faceDrawn);
    }

    // With the Nothing banner picture removed, a losing hand settles with no banner shown and
    // returns to betting.
    void missingResultBannerIsSkipped() {
        Table t;
        QFile::remove(t.dir.filePath(QStringLiteral("Cards/Nothing.gif")));
        MainWindow& w = t.load();
        t.deal(kNothing);
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        QVERIFY(!t.shown("hand1Results"));
        QCOMPARE(w.table().state(), TableState::Betting);
    }

    // Halves round to the even number, 12.5 to 12 and 13.5 to 14; spaces are trimmed, eleven nines
    // become 10000 and 2147483647 is kept. Empty, letters and negative values keep the dialog open
    // with a message.
    void resetDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "<none>" = nothing stored
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        const QString nan = QStringLiteral("Um... try entering a number!");
        const QString negative =
            QStringLiteral("     Think positive!     \n\nStart with a positive number!");
        QTest::newRow("empty") << ""
                               << "<none>" << 1000 << nan;
        QTest::newRow("letters") << "lots"
                                 << "<none>" << 1000 << nan;
        QTest::newRow("minus five") << "-5"
                                    << "<none>" << 1000 << negative;
        QTest::newRow("zero") << "0"
                              << "0" << 0 << "";
        QTest::newRow("12.5") << "12.5"
                              << "12" << 12 << "";
        QTest::newRow("13.5") << "13.5"
                              << "14" << 14 << "";
        QTest::newRow("spaces around") << "  500 "
                                       << "500" << 500 << "";
        QTest::newRow("eleven nines") << "99999999999"
                                      << "10000" << 10000 << "";
        QTest::newRow("32-bit top") << "2147483647"
                                    << "2147483647" << 2147483647 << "";
    }
    void resetDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(QString, message);
        Table t;
        MainWindow& w = t.load();
        bool stayedOpen = false;
        // Presses Enter as OK; a dialog still neither rejected nor resetting stayed open on a bad
        // entry, keeps the typed text, and is cancelled.
        t.dialogs.m_script = [&](QDialog& d) {
            auto& dialog = static_cast<frmResetBalance&>(d);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Reset Balance"));
            dialog.txtCreds()->setText(typed);
            QTest::keyClick(dialog.txtCreds(), Qt::Key_Return); // Enter is OK
            stayedOpen = dialog.result() == QDialog::Rejected && !dialog.m_reallyReset;
            if (stayedOpen) {
                QCOMPARE(dialog.txtCreds()->text(), typed);
                dialog.cmdCancel_Click();
            }
        };
        t.click("cmdReset");
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(t.messenger.m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(t.stored(SettingsKeys::Balance), stored);
        QCOMPARE(w.table().credits(), shown);
        QCOMPARE(t.text("lblCredits"), QString::number(shown));
        // The reset sound is asked for only when the reset went through.
        QCOMPARE(t.requested, message.isEmpty() ? QStringList{"reset creds"} : QStringList{});
    }

    void cancelAndCloseBoxChangeNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }
    // Cancel and the close box both leave the stored and shown balance, and ask for no sound.
    void cancelAndCloseBoxChangeNothing() {
        QFETCH(bool, closeBox);
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")}});
        MainWindow& w = t.load();
        // Spoils the label first, so the check below proves the label is rewritten from the table.
        t.get<QLabel>("lblCredits")->setText(QStringLiteral("stale"));
        t.dialogs.m_script = [&](QDialog& d) {
            auto& dialog = static_cast<frmResetBalance&>(d);
            dialog.txtCreds()->setText(QStringLiteral("777"));
            if (closeBox)
                dialog.close();
            else
                dialog.cmdCancel_Click();
        };
        t.click("cmdReset");
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("250"));
        QCOMPARE(w.table().credits(), 250);
        QCOMPARE(t.text("lblCredits"), QStringLiteral("250")); // rewritten all the same
        QVERIFY(t.requested.isEmpty());
    }

    // Sets -350, then cashes out; the callback reads the store when the goodbye sound plays to
    // prove the balance was saved before it.
    void cashOutSavesThenCloses() {
        Table t({{QString(SettingsKeys::SoundLevel), QStringLiteral("2")}});
        MainWindow& w = t.load();
        w.show();
        w.table().setCredits(-350);
        QString storedAtGoodbye;
        t.output.m_onPlay = [&](const QString& path) {
            if (path.contains(QStringLiteral("quitting/")))
                storedAtGoodbye = t.stored(SettingsKeys::Balance);
        };
        t.click("cmdCashOut");
        // Saved before the goodbye: nothing the sound does can lose it.
        QCOMPARE(storedAtGoodbye, QStringLiteral("-350"));
        QCOMPARE(t.requested, QStringList{"quitting"});
        // The first goodbye sound is 1.wav, and "2" is stored below as the next one.
        QVERIFY(t.output.played().last().endsWith(QStringLiteral("quitting/1.wav")));
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("-350"));
        QCOMPARE(t.stored(SettingsKeys::SoundLevel), QStringLiteral("2"));
        QCOMPARE(t.stored(SettingsKeys::QuittingSound), QStringLiteral("2"));
        QVERIFY(!w.isVisible());
    }

    // A second window on a store that cannot be created must stay open when Cash Out fails to
    // save.
    void cashOutThatCannotSaveKeepsTheTableOpen() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        // Point the store at a folder that cannot exist: below a plain file.
        QFile blocker(t.dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The store's folder would have to lie below a plain file, so it cannot be created.
        cSettingsStore broken(blocker.fileName() + QStringLiteral("/config"));
        MainWindow other(cTableServices{t.random, broken, t.output, t.pause, t.messenger, t.dialogs,
                                        t.dir.path()});
        other.Form_Load();
        other.show();
        other.findChild<QPushButton*>(QStringLiteral("cmdCashOut"))->click();
        QVERIFY(other.isVisible());
        // Said once at start-up, and again when the save fails.
        QCOMPARE(t.messenger.m_messages.size(), 2);
        QVERIFY(t.messenger.m_messages[0].contains(QStringLiteral("cannot be read")));
        QVERIFY(t.messenger.m_messages[1].contains(QStringLiteral("could not be saved")));
    }

    // Closing the window after a winning hand keeps the stored 250, with no level stored.
    void closeBoxStoresNothing() {
        Table t({{QString(SettingsKeys::Balance), QStringLiteral("250")}});
        MainWindow& w = t.load();
        w.show();
        t.deal(kQuads);
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        QVERIFY(w.table().credits() > 250);
        w.close();
        QCOMPARE(t.stored(SettingsKeys::Balance), QStringLiteral("250"));
        QCOMPARE(t.stored(SettingsKeys::SoundLevel), QStringLiteral("<none>"));
    }

    // Each About click runs a new dialog with no parent and cmdClose as its default button, and
    // asks for the about sound.
    void aboutPlaysItsSoundAndOpensAFreshWindow() {
        Table t;
        t.load();
        QList<QDialog*> seen;
        t.dialogs.m_script = [&](QDialog& d) {
            seen << &d;
            QCOMPARE(d.windowTitle(), QStringLiteral("About"));
            QCOMPARE(d.size(), QSize(383, 503));
            QVERIFY(!d.parent()); // no owner
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isDefault());
        };
        t.click("cmdAbout");
        t.click("cmdAbout");
        QCOMPARE(t.dialogs.m_runs, 2);
        QCOMPARE(t.requested, (QStringList{"about", "about"}));
    }

    // An access key clicks its button through an animated click that fires
    // about 100 ms later, even if the first key's action has disabled that
    // button meanwhile. A late click must do nothing.

    // House rules chosen between hands are dealt by at once, kept for the
    // next start, and put on the felt: the 3 Card Bonus's box and stake, the
    // pay tables in force over the printed ones. Back to the standard rules,
    // none of that shows.
    void houseRulesAreKeptAndShownOnTheFelt() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        QVERIFY(!t.shown("chkThreeCardBonus") && !t.shown("payTables"));
        cRules rules = cRules::standard();
        rules.main[std::size_t(HandRank::TwoPair)] = 1;
        rules.threeCard = std::array<qint32, cRules::kThreeCardLines>{50, 40, 30, 6, 3, 1};
        QVERIFY(w.setHouseRules(rules));
        QCOMPARE(w.table().rules() == rules, true);
        QVERIFY(t.shown("chkThreeCardBonus") && t.shown("payTables"));
        QCOMPARE(t.text("lblThreeCardBonus"), QStringLiteral("Stake 5"));
        QCOMPARE(RulesSettings::read(*t.settings) == rules, true);
        t.window.reset();
        MainWindow& again = t.load();
        QCOMPARE(again.table().rules() == rules, true);
        QVERIFY(t.messenger.m_messages.isEmpty());
        QVERIFY(again.setHouseRules(cRules::standard()));
        QVERIFY(!t.shown("chkThreeCardBonus") && !t.shown("payTables"));
        QCOMPARE(RulesSettings::read(*t.settings) == cRules::standard(), true);
    }

    // The 3 Card Bonus is placed with the deal, paid on the player's three
    // cards into the balance, and its result stays on the felt.
    void theThreeCardBonusIsPaidIntoTheBalance_data() {
        QTest::addColumn<bool>("placed");
        QTest::newRow("placed") << true;
        QTest::newRow("not placed") << false;
    }
    // Aces with the bonus box cleared; the table's net must equal handResult for the same rules
    // and stake, with the 3 Card Bonus paying 10 only when placed.
    void theThreeCardBonusIsPaidIntoTheBalance() {
        QFETCH(bool, placed);
        Table t;
        MainWindow& w = t.load();
        w.show();
        cRules rules = cRules::standard();
        rules.threeCard = std::array<qint32, cRules::kThreeCardLines>{50, 40, 30, 6, 3, 1};
        QVERIFY(w.setHouseRules(rules));
        t.get<QCheckBox>("chkPlayBonus")->setChecked(false);
        t.get<QCheckBox>("chkThreeCardBonus")->setChecked(placed);
        const qint32 before = w.table().credits();
        t.deal({"Ah", "Ad", "7s", "7h", "Kc"});
        // The bonus box is off while a hand is out, and back on after it.
        QVERIFY(!t.enabled("chkThreeCardBonus"));
        t.click("cmdLetRide");
        t.click("cmdLetRide");
        QVERIFY(w.table().lastSettlement());
        std::array<qint16, 5> cards{};
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = qint16(card(QStringList{"Ah", "Ad", "7s", "7h", "Kc"}[qsizetype(i)]));
        const cHandResult expected =
            handResult(rules, cards,
                       cHandPlay{cTable::kMinBet, false, placed, Decision::Ride, Decision::Ride});
        QCOMPARE(qint64(w.table().credits()) - before, expected.net);
        QCOMPARE(w.table().lastSettlement()->threeCardPaid, placed ? 10 : 0);
        if (placed)
            QCOMPARE(t.text("lblThreeCardBonus"), QStringLiteral("Pair: paid 10"));
        QVERIFY(t.enabled("chkThreeCardBonus"));
    }

    // Game > House Rules…: a table picked and OK pressed is dealt by at once;
    // Cancel changes nothing.
    void theHouseRulesWindowFromTheTable_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The script chooses the "no bonus bet" preset and presses OK or Cancel. Only OK removes the
    // bonus from the table and the stored rules.
    void theHouseRulesWindowFromTheTable() {
        QFETCH(bool, ok);
        Table t;
        MainWindow& w = t.load();
        t.dialogs.m_script = [ok](QDialog& dialog) {
            auto* preset = dialog.findChild<QComboBox*>(QStringLiteral("preset"));
            const int index = preset->findText(QStringLiteral("Standard, no bonus bet"));
            preset->setCurrentIndex(index);
            // activated is emitted by hand because setCurrentIndex emits only currentIndexChanged,
            // not the user's activated signal.
            emit preset->activated(index);
            dialog.findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        };
        w.openHouseRules();
        QCOMPARE(t.dialogs.m_runs, 1);
        QCOMPARE(w.table().rules().bonus.has_value(), !ok);
        QCOMPARE(RulesSettings::read(*t.settings)->bonus.has_value(), !ok);
    }

    // Mid-hand the rules stay as they are, and the player is told why.
    void houseRulesChangeOnlyBetweenHands() {
        Table t;
        MainWindow& w = t.load();
        w.show();
        t.deal({"2c", "7d", "Js", "4h", "9h"});
        cRules rules = cRules::standard();
        rules.bonus.reset();
        QVERIFY(!w.setHouseRules(rules));
        QCOMPARE(w.table().rules() == cRules::standard(), true);
        QCOMPARE(t.messenger.m_messages.size(), 1);
        QVERIFY(t.messenger.m_messages[0].contains(QStringLiteral("between hands")));
        QCOMPARE(RulesSettings::read(*t.settings) == cRules::standard(), true);
    }

    // Damaged rules in the settings file: the standard game is dealt, the
    // player is told, and the file is left for them to look at.
    void damagedStoredRulesDealTheStandardGame() {
        // An unreadable rules value: the standard game is dealt, one message says the rules are
        // damaged, and the value is left as written.
        Table t;
        QVERIFY(t.settings->writeSetting(GameSettingsFile::kApplication, RulesSettings::kGroup,
                                         RulesSettings::kKey, QStringLiteral("1000.200/x")));
        MainWindow& w = t.load();
        QCOMPARE(w.table().rules() == cRules::standard(), true);
        QCOMPARE(t.messenger.m_messages.size(), 1);
        QVERIFY(t.messenger.m_messages[0].contains(QStringLiteral("damaged")));
        QCOMPARE(t.settings->readSetting(GameSettingsFile::kApplication, RulesSettings::kGroup,
                                         RulesSettings::kKey, {}),
                 QStringLiteral("1000.200/x"));
    }

    // The House Rules window: a known table fills every box, any box can be
    // changed by hand (the table is then Custom), the figures follow on a
    // worker, and a rules file reads back as it was saved; a bad one is
    // told about and changes nothing.
    void theHouseRulesWindow() {
        cRecordingMessenger messenger;
        frmHouseRules window(cRules::standard(), messenger);
        QSignalSpy shown(&window, &frmHouseRules::figuresShown);
        // The first figures come from a worker; up to 20 seconds are allowed.
        QVERIFY(shown.wait(20000));
        QVERIFY2(window.figuresText().contains(QStringLiteral("3.51 %")),
                 qPrintable(window.figuresText()));
        auto* preset = window.findChild<QComboBox*>(QStringLiteral("preset"));
        const int threeCard =
            preset->findText(QStringLiteral("3 Card Bonus paying 50-40-30-6-3-1"));
        QVERIFY(threeCard > 0);
        preset->setCurrentIndex(threeCard);
        emit preset->activated(threeCard);
        QCOMPARE(window.rules().threeCard.has_value(), true);
        QCOMPARE((*window.rules().threeCard)[std::size_t(ThreeCardRank::Flush)], 3);
        QTRY_VERIFY2(window.figuresText().contains(QStringLiteral("5133/5525")),
                     qPrintable(window.figuresText()));
        auto boxes = window.findChildren<QSpinBox*>();
        QSpinBox* twoPair = nullptr;
        for (QSpinBox* box : boxes)
            if (box->accessibleName() == QStringLiteral("Pays on Two Pair"))
                twoPair = box;
        QVERIFY(twoPair);
        // Any edit by hand turns the preset into Custom and recomputes the figures.
        twoPair->setValue(1);
        QCOMPARE(preset->currentText(), QStringLiteral("Custom"));
        QTRY_VERIFY2(window.figuresText().contains(QStringLiteral("Strategy changed")),
                     qPrintable(window.figuresText()));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mine.rules"));
        const cRules mine = window.rules();
        QVERIFY(window.saveTo(path));
        // Resetting to standard first proves the load, not the old state, restores the saved
        // rules.
        window.setRules(cRules::standard());
        QVERIFY(window.loadFrom(path));
        QCOMPARE(window.rules() == mine, true);
        QFile bad(dir.filePath(QStringLiteral("bad.rules")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[main]\nRoyal Flush=lots\n");
        bad.close();
        QVERIFY(!window.loadFrom(bad.fileName()));
        QCOMPARE(window.rules() == mine, true);
        QCOMPARE(messenger.m_messages.size(), 1);
        QVERIFY2(messenger.m_messages[0].contains(QStringLiteral("Line 2")),
                 qPrintable(messenger.m_messages[0]));
        // A missing folder makes the save fail with a second message.
        QVERIFY(!window.saveTo(dir.filePath(QStringLiteral("no/such/folder/x.rules"))));
        QCOMPARE(messenger.m_messages.size(), 2);
        QSignalSpy chosen(&window, &frmHouseRules::rulesChosen);
        window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(chosen.size(), 1);
        // OK emits the chosen rules once, carrying the custom set.
        QCOMPARE(chosen[0][0].value<cRules>() == mine, true);
    }

    // Two buttons animate-clicked together in a given state: the second click arrives after the
    // first has acted. From a start of 1000, dealing costs 16 with the bonus box ticked, and Max
    // Bet costs 1 + 3 x 100 = 301.
    void quickAccessKeys_data() {
        QTest::addColumn<QString>("setup"); // "" betting, "0" first, "1" second decision
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("credits");
        QTest::addColumn<QString>("stored");
        QTest::newRow("let it ride, take down")
            << "1"
            << "cmdLetRide"
            << "cmdTakeDown" << int(TableState::Betting) << 1000 - 16 << "<none>";
        QTest::newRow("deal, max bet")
            << ""
            << "cmdDeal"
            << "cmdMaxBet" << int(TableState::FirstDecision) << 1000 - 16 << "<none>";
        QTest::newRow("deal, cash out")
            << ""
            << "cmdDeal"
            << "cmdCashOut" << int(TableState::FirstDecision) << 1000 - 16 << "<none>";
        QTest::newRow("max bet, deal")
            << ""
            << "cmdMaxBet"
            << "cmdDeal" << int(TableState::FirstDecision) << 1000 - 301 << "<none>";
        // Both meant for the first decision: the second key must not make
        // the second decision as well.
        QTest::newRow("let it ride, take down in the first decision")
            << "0"
            << "cmdLetRide"
            << "cmdTakeDown" << int(TableState::SecondDecision) << 1000 - 16 << "<none>";
        // In the second decision the first take down returns the play stake of 5; the second
        // arrives after settlement and must do nothing: 1000 - 16 + 5.
        QTest::newRow("take down, take down")
            << "1"
            << "cmdTakeDown"
            << "cmdTakeDown" << int(TableState::Betting) << 1000 - 16 + 5 << "<none>";
    }
    // Queues kNothing, brings the table to the row's state, then animate-clicks both buttons and
    // checks the state, balance, stored balance and equal stakes.
    void quickAccessKeys() {
        QFETCH(QString, setup);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, state);
        QFETCH(int, credits);
        QFETCH(QString, stored);
        Table t;
        MainWindow& w = t.load();
        w.show();
        for (const QString& c : kNothing)
            t.random.push({card(c)});
        if (!setup.isEmpty())
            t.click("cmdDeal");
        if (setup == QLatin1String("1"))
            t.click("cmdLetRide");
        // Two settlement sound draws of 5, used only if the keys settle the hand.
        t.random.push({5, 5}); // the settlement's sound draws, if it comes to that
        auto* firstButton = t.get<QPushButton>(qPrintable(first));
        auto* secondButton = t.get<QPushButton>(qPrintable(second));
        QSignalSpy firstClicked(firstButton, &QPushButton::clicked);
        QSignalSpy secondClicked(secondButton, &QPushButton::clicked);
        // animateClick fires later, so both clicks are pending before either acts.
        firstButton->animateClick();
        secondButton->animateClick();
        // Both animated clicks come due, the second whatever the first did.
        // (Twice on one button, the second call only restarts its animation.)
        QTRY_VERIFY(firstClicked.size() == 1 && secondClicked.size() == 1);
        QCOMPARE(int(w.table().state()), state);
        QCOMPARE(w.table().credits(), credits);
        QCOMPARE(t.text("lblCredits"), QString::number(credits));
        QCOMPARE(t.stored(SettingsKeys::Balance), stored);
        QVERIFY(w.isVisible());
        // All three stakes must still share one unit, whatever the two clicks did.
        const qint16 unit = w.table().pairPlusBet();
        QCOMPARE(w.table().anteBet(), unit);
        QCOMPARE(w.table().playBet(), unit);
    }
};

// Qt Test's main, running every slot of tst_MainWindow under a QApplication.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
