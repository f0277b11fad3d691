#pragma once

// The built game as a player meets it: started as a process on a display of
// its own (a private X server), with folders of its own, and driven through
// that display's keyboard and mouse and its window manager's close request.
// What the game does is followed through its own log (QT_LOGGING_RULES
// lir.table.debug=true), which says when the table shows, each change of
// state and each message box, so nothing here waits by the clock.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// One start of the game.
class cGame {
public:
    explicit cGame(const QString& program) : m_program(program) {}
    ~cGame();

    void start(const QProcessEnvironment& environment, const QString& workingFolder);
    QProcess& process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

    // Waits until the game's standard error has a line matching `pattern`
    // at or after the line last waited for; its first capture, or the whole
    // line. Nothing when the game ends first or after the guard timeout.
    std::optional<QString> waitFor(const QString& pattern, int guardMs = 60000);
    // Waits for the process to end; false if it is still running after the
    // guard timeout (it is then killed).
    bool finish(int guardMs = 60000);
    int exitCode() const { return m_process.exitCode(); }
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    // All the game wrote to standard error so far.
    QString errors();
    // That, less the lines of the game's own log.
    QString errorsBesidesLog();
    int count(const QString& pattern);

private:
    void read();

    QString m_program;
    QProcess m_process;
    QByteArray m_log;
    qsizetype m_from = 0;
};

// A private display and a player's private home.
class cDesk {
public:
    cDesk();
    ~cDesk();
    bool isUsable() const { return !m_display.isEmpty(); }
    QString why() const { return m_why; }

    QString home() const { return m_home.path(); }
    QString configFolder() const { return m_home.filePath(QStringLiteral("config")); }
    QString dataFolder() const { return m_home.filePath(QStringLiteral("data")); }
    QString gameDataFolder() const { return dataFolder() + QStringLiteral("/vorlax-let-it-ride"); }
    QString runtimeFolder() const { return m_home.filePath(QStringLiteral("runtime")); }
    QString display() const { return m_display; }

    // What the game is started with: this desk's display and folders, its
    // log on, the sanitizers' and the sound server's settings kept.
    QProcessEnvironment environment() const;

    // The table's top-level window once it is visible, 0 if none shows.
    quint64 tableWindow(qint64 pid) const;
    // A window titled exactly `title` (a message box), 0 if none shows.
    quint64 windowTitled(const QString& title) const;
    bool keys(quint64 window, const QString& keys) const;
    int windowHeight(quint64 window) const;
    // Clicks at (x, y) in the window's client area.
    bool click(quint64 window, int x, int y) const;
    // What the desktop's close box sends: the window manager's polite
    // request to close, WM_DELETE_WINDOW.
    bool closeBox(quint64 window) const;
    // The display server goes away, as at the end of a desktop session.
    void endDisplay();

private:
    bool xdotool(const QStringList& arguments, QByteArray* out = nullptr) const;

    QTemporaryDir m_home;
    QProcess m_server;
    QString m_display;
    QString m_why;
};

// What the game keeps on disk.
struct cStored {
    // The balance in the settings store; nothing when none was stored.
    static std::optional<qint32> balance(const QString& configFolder);
    static void setBalance(const QString& configFolder, qint32 balance);
    // The hands in history.csv, and the balance after the last one.
    static int hands(const QString& gameDataFolder);
    static std::optional<qint32> lastBalance(const QString& gameDataFolder);
};
