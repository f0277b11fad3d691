// The built program itself, started and played as a player does it: on a
// display of its own, through its keys, its mouse and its close box, ended in
// every way a player or the desktop ends it, started a second time, and
// started where something is missing. Each case checks how the process ended
// and what it left on disk: the stored balance, the history and the one-table
// guard's files.
#include "GuiTestSupport.h"
#include "cDesk.h"
#include "cSessionManager.h"
#include "session/cSingleTable.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr qint32 kStoredBefore = 500;
// The table's Cash Out button, at its specified place and size (pixels).
constexpr QPoint kCashOutCentre(14 + 73 / 2, 480 + 25 / 2);
constexpr int kTableHeight = 516;

const QString kShown = QStringLiteral("^lir\\.table: shown$");
const QString kPicturesMessage = QStringLiteral("^lir\\.table: message: .*Cards");

// The program alone in a folder of the desk's home, to be started from the
// empty folder beside it: it finds no pictures. Empty if it cannot be made.
QString programWithoutPictures(const cDesk& desk) {
    const QDir home(desk.home());
    const QString program = home.filePath(QStringLiteral("alone/vorlax-let-it-ride"));
    const QString module = home.filePath(QStringLiteral("alone/")) +
                           QFileInfo(QStringLiteral(LIR_AUDIO_MODULE)).fileName();
    if (!home.mkpath(QStringLiteral("alone")) || !home.mkpath(QStringLiteral("empty")) ||
        !QFile::copy(QStringLiteral(LIR_GAME), program) ||
        !QFile::copy(QStringLiteral(LIR_AUDIO_MODULE), module))
        return {};
    return program;
}

// A short tone as a 16-bit mono wave file.
QByteArray tone() {
    const int rate = 22050;
    const int samples = rate / 5;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * ((i / 25) % 2 ? 1 : -1));
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto u16 = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    return "RIFF" + u32(quint32(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(quint32(data.size())) + data;
}

enum class Way {
    CashOutKey,
    CashOutClick,
    QuitKey,
    CloseBox,
    Terminate,
    Interrupt,
    HangUp,
    SessionEnds,
    DisplayEnds
};
} // namespace
Q_DECLARE_METATYPE(Way)

class tst_Program : public QObject {
    Q_OBJECT
    QTemporaryDir m_assets; // Cards/ and Sounds/ of the game's own kind, small

    // Starts the game from the assets' folder; empty when no table shows.
    std::unique_ptr<cGame> open(const cDesk& desk, QProcessEnvironment environment = {},
                                const QString& program = QStringLiteral(LIR_GAME)) {
        auto game = std::make_unique<cGame>(program);
        game->start(environment.isEmpty() ? desk.environment() : environment, m_assets.path());
        return game;
    }

    // Deal, let the first stake ride, take the second down. The balance after
    // the hand, as the table announced it.
    std::optional<qint32> playHand(const cDesk& desk, cGame& game, quint64 window) {
        if (!desk.keys(window, QStringLiteral("alt+d")) ||
            !game.waitFor(QStringLiteral("^lir\\.table: state first decision, balance")) ||
            !desk.keys(window, QStringLiteral("alt+l")) ||
            !game.waitFor(QStringLiteral("^lir\\.table: state second decision")) ||
            !desk.keys(window, QStringLiteral("alt+t")))
            return std::nullopt;
        const std::optional<QString> balance =
            game.waitFor(QStringLiteral("^lir\\.table: settled .*, balance (-?\\d+)$"));
        if (!balance)
            return std::nullopt;
        return balance->toInt();
    }

    // Nothing of the guard's is left: no socket, and no lock that names one.
    static void checkGuardGone(const cDesk& desk, const QString& runtimeFolder) {
        QVERIFY2(
            QDir(runtimeFolder).entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty(),
            qPrintable(runtimeFolder));
        QVERIFY(QDir(desk.configFolder())
                    .entryList({QStringLiteral("*.socket")}, QDir::System)
                    .isEmpty());
        for (const QString& lock :
             {QDir(desk.configFolder()).filePath(QLatin1String(cSingleTable::kSettingsLockName)),
              QDir(desk.gameDataFolder()).filePath(QLatin1String(cSingleTable::kDataLockName))})
            QCOMPARE(QFileInfo(lock).size(), 0);
    }

private slots:
    void initTestCase() {
        writeCardsFixture(m_assets.path(), {});
        for (const char* category : {"startup", "quitting"}) {
            const QString folder =
                m_assets.filePath(QStringLiteral("Sounds/") + QLatin1String(category));
            QDir().mkpath(folder);
            QFile wave(folder + QStringLiteral("/1.wav"));
            QVERIFY(wave.open(QIODevice::WriteOnly) && wave.write(tone()) > 0);
        }
    }

    // Every way a player or the desktop ends the game ends the process with
    // success, keeps the hand in the history, and leaves no guard behind;
    // only Cash Out stores the balance.
    void waysOut_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("stores");
        QTest::newRow("Cash Out, Alt+C") << Way::CashOutKey << true;
        QTest::newRow("Cash Out, clicked") << Way::CashOutClick << true;
        QTest::newRow("Quit without saving, Ctrl+Q") << Way::QuitKey << false;
        QTest::newRow("the close box") << Way::CloseBox << false;
        QTest::newRow("SIGTERM") << Way::Terminate << false;
        QTest::newRow("SIGINT, Ctrl+C in the terminal") << Way::Interrupt << false;
        QTest::newRow("SIGHUP, the terminal closed") << Way::HangUp << false;
        QTest::newRow("the desktop session's end, a logout") << Way::SessionEnds << false;
        QTest::newRow("the display's end") << Way::DisplayEnds << false;
    }
    void waysOut() {
        QFETCH(Way, way);
        QFETCH(bool, stores);
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        cStored::setBalance(desk.configFolder(), kStoredBefore);
        std::unique_ptr<cSessionManager> session;
        QProcessEnvironment environment = desk.environment();
        if (way == Way::SessionEnds) {
            session = std::make_unique<cSessionManager>();
            QVERIFY2(session->isListening(), qPrintable(session->error()));
            environment.insert(QStringLiteral("SESSION_MANAGER"), session->address());
        }
        const auto game = open(desk, environment);
        QVERIFY2(game->waitFor(kShown), qPrintable(game->errors()));
        if (session)
            QVERIFY(session->waitForClient());
        const quint64 window = desk.tableWindow(game->pid());
        QVERIFY(window);
        const std::optional<qint32> balance = playHand(desk, *game, window);
        QVERIFY2(balance, qPrintable(game->errors()));

        switch (way) {
        case Way::CashOutKey:
            QVERIFY(desk.keys(window, QStringLiteral("alt+c")));
            break;
        case Way::CashOutClick:
            // The table sits below the menu bar, the window as tall as both.
            QVERIFY(desk.click(window, kCashOutCentre.x(),
                               kCashOutCentre.y() + desk.windowHeight(window) - kTableHeight));
            break;
        case Way::QuitKey:
            QVERIFY(desk.keys(window, QStringLiteral("ctrl+q")));
            break;
        case Way::CloseBox:
            QVERIFY(desk.closeBox(window));
            break;
        case Way::Terminate:
            ::kill(pid_t(game->pid()), SIGTERM);
            break;
        case Way::Interrupt:
            ::kill(pid_t(game->pid()), SIGINT);
            break;
        case Way::HangUp:
            ::kill(pid_t(game->pid()), SIGHUP);
            break;
        case Way::SessionEnds:
            QVERIFY(session->endSession());
            break;
        case Way::DisplayEnds:
            desk.endDisplay();
            break;
        }
        QVERIFY2(game->finish(), "the game did not end");
        QVERIFY2(game->exitedNormally() && game->exitCode() == 0, qPrintable(game->errors()));
        QCOMPARE(game->errorsBesidesLog(),
                 way == Way::DisplayEnds
                     ? QStringLiteral("The display closed, so the table closed without saving.")
                     : QString());
        QCOMPARE(cStored::balance(desk.configFolder()), stores ? *balance : kStoredBefore);
        QCOMPARE(cStored::hands(desk.gameDataFolder()), 1);
        QCOMPARE(cStored::lastBalance(desk.gameDataFolder()), balance);
        checkGuardGone(desk, desk.runtimeFolder());
    }

    // A second start, in whatever environment, finds the table that is open,
    // brings it to the front and leaves it the only one.
    void oneTable_data() {
        QTest::addColumn<QString>("variant");
        for (const char* variant :
             {"the same environment", "another runtime folder", "no runtime folder",
              "a shared runtime folder", "the settings folder through a link",
              "the same data folder, other settings"})
            QTest::newRow(variant) << QString::fromLatin1(variant);
    }
    void oneTable() {
        QFETCH(QString, variant);
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        QProcessEnvironment first = desk.environment();
        QProcessEnvironment second = desk.environment();
        const QDir home(desk.home());
        QString sharedRuntime;
        if (variant == QLatin1String("another runtime folder")) {
            QVERIFY(home.mkpath(QStringLiteral("runtime2")));
            ::chmod(QFile::encodeName(home.filePath(QStringLiteral("runtime2"))).constData(), 0700);
            second.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                          home.filePath(QStringLiteral("runtime2")));
        } else if (variant == QLatin1String("no runtime folder")) {
            second.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        } else if (variant == QLatin1String("a shared runtime folder")) {
            // Like /tmp: anyone may put files there.
            sharedRuntime = home.filePath(QStringLiteral("shared"));
            QVERIFY(home.mkpath(QStringLiteral("shared")));
            ::chmod(QFile::encodeName(sharedRuntime).constData(), 01777);
            first.insert(QStringLiteral("XDG_RUNTIME_DIR"), sharedRuntime);
            second.insert(QStringLiteral("XDG_RUNTIME_DIR"), sharedRuntime);
        } else if (variant == QLatin1String("the settings folder through a link")) {
            QVERIFY(QFile::link(desk.configFolder(), home.filePath(QStringLiteral("linked"))));
            second.insert(QStringLiteral("XDG_CONFIG_HOME"),
                          home.filePath(QStringLiteral("linked")));
        } else if (variant == QLatin1String("the same data folder, other settings")) {
            second.insert(QStringLiteral("XDG_CONFIG_HOME"),
                          home.filePath(QStringLiteral("config2")));
        }

        const auto table = open(desk, first);
        QVERIFY2(table->waitFor(kShown), qPrintable(table->errors()));
        const auto again = open(desk, second);
        QVERIFY2(again->finish(), "the second start did not end");
        QVERIFY2(again->exitedNormally() && again->exitCode() == 0, qPrintable(again->errors()));
        QCOMPARE(again->errorsBesidesLog(), QStringLiteral("The table is open already."));
        QVERIFY(!again->errors().contains(QLatin1String("lir.table: shown")));
        QVERIFY2(table->waitFor(QStringLiteral("^lir\\.table: brought to the front$")),
                 qPrintable(table->errors()));
        if (!sharedRuntime.isEmpty())
            QVERIFY(QDir(sharedRuntime)
                        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                        .isEmpty());

        ::kill(pid_t(table->pid()), SIGTERM);
        QVERIFY(table->finish());
        QVERIFY2(table->exitedNormally() && table->exitCode() == 0, qPrintable(table->errors()));
        QCOMPARE(table->errorsBesidesLog(), QString());
    }

    // Something that is not the player's lock where one goes: the game says
    // so and does not open, rather than risk a second table.
    void plantedLock_data() {
        QTest::addColumn<QString>("planted");
        QTest::newRow("a link at the settings' lock") << QStringLiteral("link");
        QTest::newRow("a folder at the data folder's lock") << QStringLiteral("folder");
        QTest::newRow("a pipe at the settings' lock") << QStringLiteral("pipe");
    }
    void plantedLock() {
        QFETCH(QString, planted);
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        const QString settingsLock =
            QDir(desk.configFolder()).filePath(QLatin1String(cSingleTable::kSettingsLockName));
        const QString target = QDir(desk.home()).filePath(QStringLiteral("target"));
        if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(target, settingsLock));
        else if (planted == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(
                QDir(desk.gameDataFolder()).filePath(QLatin1String(cSingleTable::kDataLockName))));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(settingsLock).constData(), 0600), 0);

        const auto game = open(desk);
        QVERIFY2(game->waitFor(QStringLiteral("^lir\\.table: message: .*does not open")),
                 qPrintable(game->errors()));
        const quint64 box = desk.windowTitled(QStringLiteral("Vorlax Let-It-Ride"));
        QVERIFY(box);
        QVERIFY(desk.keys(box, QStringLiteral("Return")));
        QVERIFY(game->finish());
        QVERIFY(game->exitedNormally());
        QCOMPARE(game->exitCode(), 1);
        QVERIFY(!game->errors().contains(QLatin1String("lir.table: shown")));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(cStored::balance(desk.configFolder()), std::nullopt);
    }

    // Without its pictures the game says which folders it looked in, then
    // opens the table, draws the cards itself, and cashes out as ever.
    void missingPictures() {
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        const QString program = programWithoutPictures(desk);
        QVERIFY(!program.isEmpty());
        cGame game(program);
        game.start(desk.environment(), desk.home() + QStringLiteral("/empty"));
        QVERIFY2(game.waitFor(kPicturesMessage), qPrintable(game.errors()));
        const quint64 box = desk.windowTitled(QStringLiteral("Vorlax Let-It-Ride"));
        QVERIFY(box);
        QVERIFY(desk.keys(box, QStringLiteral("Return")));
        QVERIFY2(game.waitFor(kShown), qPrintable(game.errors()));
        const quint64 window = desk.tableWindow(game.pid());
        QVERIFY(window);
        const std::optional<qint32> balance = playHand(desk, game, window);
        QVERIFY2(balance, qPrintable(game.errors()));
        QVERIFY(desk.keys(window, QStringLiteral("alt+c")));
        QVERIFY(game.finish());
        QCOMPARE(game.exitCode(), 0);
        QCOMPARE(cStored::balance(desk.configFolder()), balance);
    }

    // A signal to end that comes while the start-up message is up ends the
    // game there, with success and nothing stored: its box's loop was left
    // at once, but the table's own loop must then not start at all.
    void aSignalDuringTheStartUpMessage_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void aSignalDuringTheStartUpMessage() {
        QFETCH(int, signalNumber);
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        const QString program = programWithoutPictures(desk);
        QVERIFY(!program.isEmpty());
        cGame game(program);
        game.start(desk.environment(), desk.home() + QStringLiteral("/empty"));
        QVERIFY2(game.waitFor(kPicturesMessage), qPrintable(game.errors()));
        ::kill(pid_t(game.pid()), signalNumber);
        QVERIFY2(game.finish(), qPrintable(game.errors()));
        QVERIFY(game.exitedNormally());
        QCOMPARE(game.exitCode(), 0);
        QVERIFY(!game.errors().contains(QLatin1String("lir.table: shown")));
        QCOMPARE(cStored::balance(desk.configFolder()), std::nullopt);
    }

    // Starts knocking at the table's socket as fast as they can do not hold
    // up play: hands are dealt and settled, and the table still leaves
    // cleanly.
    void aFloodOfStartsDoesNotHoldUpPlay() {
        cDesk desk;
        if (!desk.isUsable())
            QSKIP(qPrintable(desk.why()));
        const auto game = open(desk);
        QVERIFY2(game->waitFor(kShown), qPrintable(game->errors()));
        const quint64 window = desk.tableWindow(game->pid());
        QVERIFY(window);
        QFile lock(
            QDir(desk.configFolder()).filePath(QLatin1String(cSingleTable::kSettingsLockName)));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const QByteArray line = lock.readAll().trimmed();
        QVERIFY2(line.startsWith("socket "), line);
        const QByteArray path = line.mid(7);

        std::atomic<bool> flooding{true};
        std::atomic<int> knocks{0};
        std::unique_ptr<QThread> flood(QThread::create([&] {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(path.begin(), path.end(), address.sun_path);
            while (flooding) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                    ++knocks;
                ::close(fd);
            }
        }));
        flood->start();
        std::optional<qint32> balance;
        for (int hand = 0; hand < 3 && (hand == 0 || balance); ++hand)
            balance = playHand(desk, *game, window);
        flooding = false;
        flood->wait();
        QVERIFY2(balance, qPrintable(game->errors()));
        QVERIFY(knocks > 0);
        QVERIFY(desk.keys(window, QStringLiteral("alt+c")));
        QVERIFY(game->finish());
        QCOMPARE(game->exitCode(), 0);
        QCOMPARE(cStored::hands(desk.gameDataFolder()), 3);
        QCOMPARE(cStored::balance(desk.configFolder()), balance);
    }
};

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
