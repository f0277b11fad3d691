/*
 * Runs the built game the way a player would, against a private Xvfb display and a temporary home
 * folder. cDesk owns that home (config, data and runtime subfolders) and the X server process, and
 * environment() points the game at both. It drives windows through xdotool and through raw Xlib
 * client messages. cGame owns one game process and collects its standard error into m_log; waitFor
 * consumes whole lines from m_from onward, so successive waits see each line once and in order.
 * cStored reads back the settings and history the game leaves in the home's folders. When Xvfb or
 * xdotool is missing, or the server reports no display, m_display stays empty and m_why holds the
 * reason.
 */
#include "cDesk.h"

#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "history/cHistory.h"
#include "history/cHistoryReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>

#include <csignal>
#include <sys/stat.h>

namespace {
// Searches PATH; gives an empty string when the tool is absent, which the constructor checks.
QString xdotoolProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}
} // namespace

// ---- cGame ----------------------------------------------------------------

cGame::~cGame() {
    // A game still running when the object goes away is killed and waited for, so it never
    // outlives the test.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void cGame::start(const QProcessEnvironment& environment, const QString& workingFolder) {
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(workingFolder);
    // Standard output stays on its own channel; only standard error is collected into m_log.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(m_program, {});
    // Blocks until the process has started or failed, so pid() is meaningful afterwards.
    m_process.waitForStarted();
}

void cGame::read() {
    // Appends everything buffered so far; m_log only grows, which lets errors() return the whole
    // run.
    m_log += m_process.readAllStandardError();
}

std::optional<QString> cGame::waitFor(const QString& pattern, int guardMs) {
    const QRegularExpression expression(pattern);
    const QDeadlineTimer guard(guardMs);
    for (;;) {
        read();
        // Whole lines only, from where the last wait stopped.
        const qsizetype end = m_log.lastIndexOf('\n') + 1;
        const QString lines = QString::fromUtf8(m_log.sliced(m_from, end - m_from));
        qsizetype at = 0;
        for (const QString& line : lines.split(QLatin1Char('\n'))) {
            // Counts UTF-8 bytes plus the newline, because m_from is a byte offset into m_log. For
            // example, with "ab\ncd\n" and a match on "cd", at reaches 3 + 3 = 6 and m_from moves
            // past both lines.
            at += line.toUtf8().size() + 1;
            const QRegularExpressionMatch match = expression.match(line);
            if (match.hasMatch()) {
                m_from += at;
                // A pattern with a capture group yields group 1; otherwise the whole matching line
                // is returned.
                return match.lastCapturedIndex() >= 1 ? match.captured(1) : line;
            }
        }
        // Checked only after scanning, so lines the game wrote just before exiting can still
        // match.
        if (m_process.state() == QProcess::NotRunning || guard.hasExpired())
            return std::nullopt;
        // Waits at most 100 ms per round, so the deadline and the process state are checked again
        // soon.
        m_process.waitForReadyRead(int(std::min<qint64>(guard.remainingTime(), 100)));
    }
}

bool cGame::finish(int guardMs) {
    const bool ended =
        m_process.state() == QProcess::NotRunning || m_process.waitForFinished(guardMs);
    // Collects the last output written before the process ended.
    read();
    if (!ended) {
        m_process.kill();
        m_process.waitForFinished();
    }
    return ended;
}

QString cGame::errors() {
    read();
    return QString::fromUtf8(m_log);
}

QString cGame::errorsBesidesLog() {
    QStringList kept;
    for (const QString& line : errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("lir.table: ")))
            kept << line;
    return kept.join(QLatin1Char('\n'));
}

int cGame::count(const QString& pattern) {
    // Counts matches across all standard error so far, independent of where waitFor stopped.
    return int(errors().count(QRegularExpression(pattern)));
}

// ---- cDesk ----------------------------------------------------------------

cDesk::cDesk() {
    for (const char* folder : {"config", "data", "runtime"})
        QDir(m_home.path()).mkpath(QLatin1String(folder));
    ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty() || xdotoolProgram().isEmpty()) {
        m_why = QStringLiteral("Xvfb and xdotool are needed (scripts/setup installs them)");
        return;
    }
    // The server picks a free display itself and says which on its output
    // once it accepts clients.
    m_server.start(server,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // With -displayfd 1, Xvfb writes the display number it chose to standard output. The loop ends
    // on a newline, when the server exits, or after 30 s.
    QByteArray number;
    const QDeadlineTimer guard(30000);
    while (!number.endsWith('\n') && m_server.state() != QProcess::NotRunning &&
           !guard.hasExpired()) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_why = QStringLiteral("the private X server did not start: ") +
                QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    // E.g. output "5\n" gives ":5".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

cDesk::~cDesk() {
    endDisplay();
}

void cDesk::endDisplay() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Sends SIGTERM and allows 10 s before killing.
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QProcessEnvironment cDesk::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes variables that could send the game to another display or platform or to the
    // desktop's session manager; QT_QPA_PLATFORM is then set to xcb explicitly.
    for (const char* name : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // HOME and the XDG folders lead into the temporary home, so the game's settings and data land
    // where configFolder() and gameDataFolder() look.
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    // The sound server, where the test command runs one, is found through
    // PULSE_RUNTIME_PATH, whatever runtime folder the game is given.
    if (!environment.contains(QStringLiteral("PULSE_RUNTIME_PATH")))
        environment.insert(QStringLiteral("PULSE_SERVER"),
                           QStringLiteral("unix:/nonexistent/lir-no-server"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    // No session bus: the library would otherwise fork a helper to start one
    // for this display, which a sanitizer's allocator can deadlock in.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Turns on debug output of the lir.table category, which is the log waitFor reads.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lir.table.debug=true"));
    // Qt is built without frame pointers, which only the slow unwinder sees
    // past: a leak of Qt's own then names its library, as the suppressions do.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":fast_unwind_on_malloc=0"));
    return environment;
}

bool cDesk::xdotool(const QStringList& arguments, QByteArray* out) const {
    QProcess process;
    // xdotool keeps the caller's environment with only DISPLAY changed, so it talks to the private
    // server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(xdotoolProgram(), arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    // xdotool search exits non-zero when it finds nothing, so callers treat that as "not yet" and
    // retry.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

quint64 cDesk::tableWindow(qint64 pid) const {
    QByteArray out;
    // The table's window is the one with its title; Qt's helper windows have
    // none and are never mapped.
    const QDeadlineTimer guard(30000);
    // Polls every 50 ms for up to 30 s; the window appears only after the game maps it.
    while (!guard.hasExpired()) {
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                     QStringLiteral("^Vorlax Let-It-Ride! ")},
                    &out) &&
            !out.trimmed().isEmpty())
            return out.trimmed().split('\n').first().toULongLong();
        QThread::msleep(50);
    }
    return 0;
}

quint64 cDesk::windowTitled(const QString& title) const {
    QByteArray out;
    const QDeadlineTimer guard(30000);
    while (!guard.hasExpired()) {
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')},
                    &out) &&
            !out.trimmed().isEmpty())
            return out.trimmed().split('\n').first().toULongLong();
        QThread::msleep(50);
    }
    return 0;
}

bool cDesk::keys(quint64 window, const QString& keys) const {
    // The keyboard goes to the window with the focus, as on a desktop.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                    QString::number(window)}) &&
           xdotool({QStringLiteral("key"), keys});
}

int cDesk::windowHeight(quint64 window) const {
    QByteArray out;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                  QString::number(window)},
                 &out))
        return 0;
    // --shell output is KEY=VALUE lines; mid(7) skips "HEIGHT=". The result is 0 when the line is
    // missing or the call failed.
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("HEIGHT="))
            return line.mid(7).toInt();
    return 0;
}

bool cDesk::click(quint64 window, int x, int y) const {
    // --window makes x and y relative to the window, and --sync waits for the pointer to arrive
    // before button 1 is clicked.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QStringLiteral("--window"), QString::number(window), QString::number(x),
                    QString::number(y)}) &&
           xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool cDesk::closeBox(quint64 window) const {
    // A separate Xlib connection for each call, closed again before returning.
    Display* display = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    // The message follows the ICCCM close request: type WM_PROTOCOLS, format 32, WM_DELETE_WINDOW
    // in l[0] and a timestamp in l[1].
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the window itself with no event mask, so it reaches the client that owns the window.
    const Status sent = XSendEvent(display, Window(window), False, NoEventMask, &event);
    // Flushes the event to the server before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    // Reflects only whether XSendEvent succeeded, not whether the game closed.
    return sent != 0;
}

// ---- cStored --------------------------------------------------------------

std::optional<qint32> cStored::balance(const QString& configFolder) {
    const QString text = cSettingsStore(configFolder)
                             .readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                          SettingsKeys::Balance, QString());
    bool ok = false;
    // An empty or non-numeric value fails toInt, giving nothing.
    const qint32 value = text.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

void cStored::setBalance(const QString& configFolder, qint32 balance) {
    cSettingsStore(configFolder)
        .writeSetting(SettingsKeys::Application, SettingsKeys::Section, SettingsKeys::Balance,
                      QString::number(balance));
}

int cStored::hands(const QString& gameDataFolder) {
    const cHistoryLog log =
        cHistoryReader::readFiles({QDir(gameDataFolder).filePath(cHistory::kFileName)});
    int hands = 0;
    for (const cHistoryEntry& entry : log.entries)
        hands += std::holds_alternative<cHandRecord>(entry);
    return hands;
}

std::optional<qint32> cStored::lastBalance(const QString& gameDataFolder) {
    const cHistoryLog log =
        cHistoryReader::readFiles({QDir(gameDataFolder).filePath(cHistory::kFileName)});
    // Walks from the end, so the first hand record found is the last hand played; gives nothing
    // when the log holds no hands.
    for (auto it = log.entries.rbegin(); it != log.entries.rend(); ++it)
        if (const auto* hand = std::get_if<cHandRecord>(&*it))
            return hand->balanceAfter;
    return std::nullopt;
}
