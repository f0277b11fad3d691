/*
 * Tests cSettingsStore against QSettings on real INI files. Saves must give the bytes QSettings
 * would write and keep everything else in the file, and reads must return what QSettings reads.
 * The other tests cover failure, where each failed read or save gives a StoreError and a sentence
 * and leaves the file as it was, and locks, leftover temporary files, folder and file modes,
 * symbolic links and the choice of XDG folders. The helpers in the anonymous namespace write
 * fixtures and inspect files with lstat. When root runs the tests, they also give files to
 * "nobody", act as "nobody" through cAsPlayer and mount a small tmpfs through cSmallDisk.
 * handToPlayer must run before a cAsPlayer is made, because only root can change owners.
 */
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "files/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The expected bytes below spell the section and the keys out literally, so they hold only while
// these constants keep those spellings.
const QString kApp = SettingsKeys::Application;
const QString kSection = SettingsKeys::Section;

// POSIX calls need the path in the local 8-bit encoding.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The path the store is expected to use in a folder; every byte comparison reads this path, so it
// must match the store's own naming.
QString iniIn(const QString& folder) {
    return QDir(folder).filePath(kApp + QStringLiteral(".ini"));
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A missing or unopenable file gives a marker instead of empty bytes, so it never compares
    // equal to an empty file or to a file's old contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A fixture that cannot be written makes every later check meaningless, so the whole run stops
    // instead of one test failing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

struct stat statOf(const QString& path) {
    struct stat st {};
    // lstat describes a symbolic link itself, not its target; on failure the mode is 0, so S_ISLNK
    // is false and modeOf gives 0.
    if (::lstat(native(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

mode_t modeOf(const QString& path) {
    // Keeps the permission bits plus setuid, setgid and sticky, and drops the file type bits.
    return statOf(path).st_mode & 07777;
}

void makeOld(const QString& path, int seconds) {
    // Sets access and modification time to now minus the given seconds; 0 means now. Tests use
    // this to make locks and temporary files look abandoned, and AT_SYMLINK_NOFOLLOW dates a link
    // rather than its target.
    const timespec when{time(nullptr) - seconds, 0};
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, native(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Every value QSettings reads from the file, by full key.
QMap<QString, QVariant> readByQSettings(const QString& path) {
    // Compares values as QVariant, so typed entries such as @Size decode the same way on both
    // sides of a comparison.
    QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Root reads and writes anything, so where a test needs a file the player
// cannot read or a folder the player cannot write, a run as root plays the
// player as "nobody": handToPlayer() gives the player's files to nobody and
// cAsPlayer acts as nobody for the calls under test.
constexpr uid_t kNobody = 65534;

bool isRoot() {
    return ::geteuid() == 0;
}

void handToPlayer(const QStringList& paths) {
    // Without root the player is the user running the tests, who already owns every file made
    // here.
    if (!isRoot())
        return;
    for (const QString& path : paths)
        if (::lchown(native(path).constData(), kNobody, kNobody) != 0)
            qFatal("cannot hand %s to nobody", qPrintable(path));
}

// Acts as nobody for as long as an instance lives; outside root both the constructor and the
// destructor do nothing.
class cAsPlayer {
public:
    cAsPlayer() {
        if (!isRoot())
            return;
        // The group goes first, because once the user id is nobody the process may no longer
        // change its group.
        m_switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        if (!m_switched)
            qFatal("cannot act as nobody");
    }
    ~cAsPlayer() {
        // The reverse order: root must be regained before the group can be set back to 0.
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    }
    // Not copyable, so the switch back to root runs exactly once.
    cAsPlayer(const cAsPlayer&) = delete;
    cAsPlayer& operator=(const cAsPlayer&) = delete;

private:
    bool m_switched = false;
};

// A tiny file system mounted over a folder, in a mount namespace of the
// test's own so that nothing stays mounted after it. Needs root.
class cSmallDisk {
public:
    explicit cSmallDisk(const QString& folder) : m_folder(folder) {
        // Static, so the process leaves the shared mount namespace at most once; marking "/"
        // recursively private keeps the test's mounts from reaching the rest of the system.
        // Without root this stays false and the disk tests skip.
        static const bool privateMounts =
            isRoot() && ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // A 64 KiB tmpfs, owner-only at its root, laid over the folder, which hides whatever the
        // folder held before.
        m_mounted = privateMounts && ::mount("lir-test", native(folder).constData(), "tmpfs", 0,
                                             "size=64k,mode=0700") == 0;
    }
    ~cSmallDisk() {
        if (m_mounted)
            ::umount2(native(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Writes 4096-byte blocks until a write fails, leaving the small disk full; the filler file
    // stays in the folder.
    void fill() {
        const int fd = ::open(native(m_folder + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT, 0600);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
    }
    // Remounts the same tmpfs read-only, so its files stay but no write succeeds.
    void makeReadOnly() {
        ::mount(nullptr, native(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// The names of the files a test folder holds, for "nothing was left behind".
QStringList entries(const QString& folder) {
    // Hidden and system entries are included so a leftover lock or temporary file shows up; "."
    // and ".." are not.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies rows for the slot of the same
// name without it, and QFETCH reads the current row's columns.
class tst_SettingsStore : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the file before the save and its exact bytes after the balance is set to 777
    // and the sound to 3.
    void saveKeepsEverythingElse_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("expected");
        // A null array means no file is written at all.
        QTest::newRow("no file yet")
            << QByteArray() << QByteArray("[REGKEBU]\nKEBU=777\nsound=3\n");
        // The existing key is rewritten in place, the new key goes after the section's last key
        // and before its blank line, and the byte order mark and CRLF line ends are kept.
        QTest::newRow("byte order mark and CRLF, as a Windows editor saves")
            << QByteArray("\xEF\xBB\xBF[REGKEBU]\r\nKEBU=5000\r\nstartup%5C=4\r\n\r\n"
                          "[Other]\r\nx=1\r\n")
            << QByteArray("\xEF\xBB\xBF[REGKEBU]\r\nKEBU=777\r\nstartup%5C=4\r\nsound=3\r\n\r\n"
                          "[Other]\r\nx=1\r\n");
        // A file of only NUL bytes is treated as no file: the result equals the first row's.
        QTest::newRow("all NUL, as a crash can leave")
            << QByteArray(64, '\0') << QByteArray("[REGKEBU]\nKEBU=777\nsound=3\n");
        // The NUL bytes go but their line end stays; a byte order mark in mid-file does not open
        // the section, so a new section is appended after a blank line.
        QTest::newRow("a NUL line, then a byte order mark where it does not belong")
            << QByteArray(3, '\0') + "\n\xEF\xBB\xBF[REGKEBU]\nKEBU=20\n"
            << QByteArray("\n\xEF\xBB\xBF[REGKEBU]\nKEBU=20\n\n[REGKEBU]\nKEBU=777\nsound=3\n");
        // The NUL run after the last key is dropped, not kept as a line.
        QTest::newRow("NUL tail after the keys")
            << QByteArray("[REGKEBU]\nKEBU=5000\n") + QByteArray(40, '\0')
            << QByteArray("[REGKEBU]\nKEBU=777\nsound=3\n");
        // Remarks, typed values and quoting elsewhere stay byte for byte; of a doubled key the
        // first is rewritten and the second removed, and the carried-on line stays whole, with the
        // new key after it.
        QTest::newRow("remarks, typed values, a carried-on line and a doubled key")
            << QByteArray("; the player's remark\n[Other]\nlist=a, b\nsize=@Size(3 4)\n"
                          "quoted=\"x; y\"\n\n[REGKEBU]\nKEBU=5000\nKEBU=6000\n"
                          "wrapped=one\\\ntwo\n")
            << QByteArray("; the player's remark\n[Other]\nlist=a, b\nsize=@Size(3 4)\n"
                          "quoted=\"x; y\"\n\n[REGKEBU]\nKEBU=777\nwrapped=one\\\ntwo\nsound=3\n");
        // A key is rewritten where it already stands: the balance in the first copy of the
        // section, the sound in the second.
        QTest::newRow("the section twice")
            << QByteArray("[REGKEBU]\nKEBU=1\n[Other]\nx=1\n[REGKEBU]\nsound=5\n")
            << QByteArray("[REGKEBU]\nKEBU=777\n[Other]\nx=1\n[REGKEBU]\nsound=3\n");
        // The missing line end is added before the new key.
        QTest::newRow("no line end at the end")
            << QByteArray("[REGKEBU]\nKEBU=5000") << QByteArray("[REGKEBU]\nKEBU=777\nsound=3\n");
        // The missing final line end is added, then a blank line and the new section.
        QTest::newRow("another section only") << QByteArray("[Other]\nx=1")
                                              << QByteArray("[Other]\nx=1\n\n[REGKEBU]\nKEBU=777\n"
                                                            "sound=3\n");
    }
    void saveKeepsEverythingElse() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = iniIn(dir.path());
        // Only a null array leaves the folder without a file; an empty array still writes an empty
        // file.
        if (!old.isNull())
            writeBytes(path, old);
        // Read from a copy: QSettings keeps what it read of a path, and the
        // save must meet the file as the game meets it at start-up.
        const QString copy = dir.filePath(QStringLiteral("copy.ini"));
        // Even for the no-file row the copy is written, empty, which QSettings reads as no keys,
        // the same as no file.
        writeBytes(copy, old);
        QMap<QString, QVariant> others = readByQSettings(copy);
        cSettingsStore store(dir.path());
        QVERIFY2(store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("777")),
                 qPrintable(store.errorString()));
        QVERIFY2(store.writeSetting(kApp, kSection, SettingsKeys::SoundLevel, QStringLiteral("3")),
                 qPrintable(store.errorString()));
        // A save that succeeds leaves no error behind.
        QCOMPARE(store.lastError(), StoreError::None);
        QCOMPARE(readBytes(path), expected);
        // QSettings must then see every earlier value unchanged plus exactly the two written ones.
        others.insert(QStringLiteral("REGKEBU/KEBU"), QStringLiteral("777"));
        others.insert(QStringLiteral("REGKEBU/sound"), QStringLiteral("3"));
        QCOMPARE(readByQSettings(path), others);
    }

    // Players' files spell the keys as QSettings does; "startup\" in
    // particular is stored as "startup%5C".
    void keysAreSpelledAsQSettingsSpellsThem_data() {
        // Each row pairs a key with the line QSettings writes for it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("balance") << QString(SettingsKeys::Balance) << QByteArray("KEBU=12");
        QTest::newRow("sound") << QString(SettingsKeys::SoundLevel) << QByteArray("sound=12");
        QTest::newRow("startup") << QString(SettingsKeys::StartupSound)
                                 << QByteArray("startup%5C=12");
        QTest::newRow("quitting") << QString(SettingsKeys::QuittingSound)
                                  << QByteArray("quitting%5C=12");
    }
    void keysAreSpelledAsQSettingsSpellsThem() {
        QFETCH(QString, key);
        QFETCH(QByteArray, line);
        // ours is saved by the store, theirs by QSettings, so each gets a fresh path with nothing
        // cached.
        QTemporaryDir ours, theirs;
        cSettingsStore store(ours.path());
        QVERIFY(store.writeSetting(kApp, kSection, key, QStringLiteral("12")));
        {
            // The block's end destroys the QSettings object, which writes its file before the
            // bytes are read.
            QSettings qt(iniIn(theirs.path()), QSettings::IniFormat);
            qt.setValue(kSection + QLatin1Char('/') + key, QStringLiteral("12"));
        }
        const QByteArray expected = "[REGKEBU]\n" + line + "\n";
        QCOMPARE(readBytes(iniIn(theirs.path())), expected);
        QCOMPARE(readBytes(iniIn(ours.path())), expected);
    }

    // The test demands identical bytes, so however QSettings quotes or escapes each value is the
    // behaviour the store must match.
    void valuesAreWrittenAsQSettingsWritesThem_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << QStringLiteral("-2147483648");
        // A null QString, written as an empty value.
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces around") << QStringLiteral("  12 ");
        QTest::newRow("comma") << QStringLiteral("1,000");
        QTest::newRow("semicolon and equals") << QStringLiteral("a;b=c");
        QTest::newRow("semicolon alone") << QStringLiteral("a;b");
        QTest::newRow("quote and backslash") << QStringLiteral("say \"hi\" \\ there");
        // A leading @ marks a typed value in QSettings files, so a plain string starting with it
        // must be escaped on the way out.
        QTest::newRow("leading at") << QStringLiteral("@Size(1 2)");
        QTest::newRow("controls before hex digits") << QStringLiteral("\t\x01"
                                                                      "A\nb\x1f"
                                                                      "0");
        QTest::newRow("beyond ASCII") << QStringLiteral("caf\u00e9 \u20ac");
        QTest::newRow("a zero-width no-break space first") << QStringLiteral("\uFEFF12");
        QTest::newRow("one after an escape") << QStringLiteral("\t\uFEFF");
        // A character outside the first plane, held in a QString as a surrogate pair.
        QTest::newRow("beyond the first plane") << QStringLiteral("ace \U0001F0A1");
    }
    void valuesAreWrittenAsQSettingsWritesThem() {
        QFETCH(QString, value);
        QTemporaryDir ours, theirs;
        cSettingsStore store(ours.path());
        QVERIFY(store.writeSetting(kApp, kSection, SettingsKeys::Balance, value));
        {
            QSettings qt(iniIn(theirs.path()), QSettings::IniFormat);
            qt.setValue(QStringLiteral("REGKEBU/KEBU"), value);
        }
        // Whatever QSettings wrote is the expected output.
        QCOMPARE(readBytes(iniIn(ours.path())), readBytes(iniIn(theirs.path())));
        // Reading back must give the exact value written; the default would show only if the key
        // were lost.
        QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("none")),
                 value);
    }

    // Each row is a whole file; the expected value comes from QSettings itself, not from a
    // literal.
    void readsWhatQSettingsReads_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray head("[REGKEBU]\n");
        QTest::newRow("plain") << head + "KEBU=5000\n";
        QTest::newRow("spaces around") << head + "KEBU =   5000   \n";
        QTest::newRow("quoted spaces") << head + "KEBU=\"  5000 \"\n";
        QTest::newRow("quoted separators") << head + "KEBU=\"a;b,c=d\"\n";
        QTest::newRow("escapes") << head + "KEBU=tab\\there \\\"q\\\" \\x41\\101\\\\\n";
        QTest::newRow("UTF-8") << head + "KEBU=caf\xC3\xA9\n";
        QTest::newRow("a remark after") << head + "KEBU=5000 ; the player's note\n";
        QTest::newRow("doubled at") << head + "KEBU=@@5000\n";
        QTest::newRow("a list") << head + "KEBU=1,000\n";
        QTest::newRow("empty") << head + "KEBU=\n";
        QTest::newRow("carried on") << head + "KEBU=50\\\n00\n";
        QTest::newRow("twice: the last counts") << head + "KEBU=1\nKEBU=2\n";
        QTest::newRow("section twice") << head + "KEBU=1\n[Other]\nKEBU=7\n[REGKEBU]\nKEBU=3\n";
        // The key exists only outside our section, so both readers must fall back to the default.
        QTest::newRow("only in another section") << QByteArray("[Other]\nKEBU=7\n");
        QTest::newRow("byte order mark and CRLF")
            << QByteArray("\xEF\xBB\xBF[REGKEBU]\r\nsound=2\r\nKEBU=5000\r\n");
        QTest::newRow("escaped key") << head + "KEB%55=5000\n";
    }
    void readsWhatQSettingsReads() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir; // a new path: QSettings remembers files it read
        writeBytes(iniIn(dir.path()), file);
        QSettings qt(iniIn(dir.path()), QSettings::IniFormat);
        // The same default as the store is given, so a missing key compares equal on both sides.
        const QString expected =
            qt.value(QStringLiteral("REGKEBU/KEBU"), QStringLiteral("<none>")).toString();
        cSettingsStore store(dir.path());
        QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("<none>")),
                 expected);
    }

    // Saves in quick succession read back at once, even when the file keeps
    // its size.
    void aSaveIsReadBackAtOnce() {
        // All three values have four characters, so each save leaves the file the same size and
        // the read after it must still see the new value.
        QTemporaryDir dir;
        cSettingsStore store(dir.path());
        for (const char* value : {"1111", "2222", "3333"}) {
            QVERIFY(
                store.writeSetting(kApp, kSection, SettingsKeys::Balance, QLatin1String(value)));
            QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, {}),
                     QLatin1String(value));
        }
    }

    // Files a player can leave behind. A line the reader carries on over its
    // line ends would swallow keys written after it: such a save is refused,
    // naming the line, and the file is kept; every other save reads back.
    void everyWrittenKeyReadsBackOrTheSaveIsRefused_data() {
        // The data's line numbers count from 1, and a NUL line counts as a line.
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<int>("refusedAtLine"); // 0: saved
        QTest::newRow("a quote left open in another group")
            << QByteArray("[Notes]\ncomment=\"my lucky night\n") << 2;
        QTest::newRow("a quote left open before our group")
            << QByteArray("[Notes]\ncomment=\"my lucky night\n\n[REGKEBU]\nKEBU=5000\n") << 2;
        QTest::newRow("a quote left open on another key of ours")
            << QByteArray("[REGKEBU]\nname=\"Jo\nKEBU=5000\n") << 2;
        // The only line that carries on is the one being rewritten, so the save loses nothing and
        // goes ahead.
        QTest::newRow("a quote left open on our key, which is rewritten")
            << QByteArray("[REGKEBU]\nKEBU=\"5000\nsound=2\n") << 0;
        QTest::newRow("a backslash at the very end of our group")
            << QByteArray("[REGKEBU]\nKEBU=5000\nname=Jo\\") << 3;
        // Our group is appended as a new section after the backslash line, and the test expects
        // that save to go ahead.
        QTest::newRow("a backslash at the very end of another group")
            << QByteArray("[Other]\nx=1\\") << 0;
        QTest::newRow("CR LF") << QByteArray("[REGKEBU]\r\nKEBU=5000\r\n[Other]\r\nx=1\r\n") << 0;
        QTest::newRow("CR LF and a quote left open")
            << QByteArray("[Other]\r\nx=\"1\r\n[REGKEBU]\r\nKEBU=5000\r\n") << 2;
        QTest::newRow("a byte order mark") << QByteArray("\xEF\xBB\xBF[REGKEBU]\nKEBU=5000\n") << 0;
        QTest::newRow("a byte order mark before a quote")
            << QByteArray("\xEF\xBB\xBF\"\n[REGKEBU]\nKEBU=5000\n") << 1;
        QTest::newRow("a line of NUL bytes")
            << QByteArray("[REGKEBU]\nKEBU=5000\n") + QByteArray(3, '\0') + "\nsound=2\n"
            << 0;
        QTest::newRow("a line of NUL bytes before a quote left open")
            << QByteArray("[Other]\n") + QByteArray(2, '\0') + "\nx=\"1\n[REGKEBU]\nKEBU=5000\n"
            << 3;
    }
    void everyWrittenKeyReadsBackOrTheSaveIsRefused() {
        QFETCH(QByteArray, old);
        QFETCH(int, refusedAtLine);
        QTemporaryDir dir;
        const QString path = iniIn(dir.path());
        writeBytes(path, old);
        cSettingsStore store(dir.path());
        // writeSettings saves both keys in one save, so a refusal leaves neither written.
        const bool saved = store.writeSettings(kApp, kSection,
                                               {{SettingsKeys::Balance, QStringLiteral("777")},
                                                {SettingsKeys::SoundLevel, QStringLiteral("3")}});
        if (refusedAtLine == 0) {
            QVERIFY2(saved, qPrintable(store.errorString()));
            QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, {}),
                     QStringLiteral("777"));
            QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::SoundLevel, {}),
                     QStringLiteral("3"));
            return;
        }
        QVERIFY(!saved);
        // A refused save is reported as Unreadable, with a sentence that names the path and the
        // line.
        QCOMPARE(store.lastError(), StoreError::Unreadable);
        QVERIFY2(store.errorString().startsWith(QStringLiteral("The settings file ") + path +
                                                QLatin1Char(' ')),
                 qPrintable(store.errorString()));
        QVERIFY2(store.errorString().contains(QStringLiteral(" line %1,").arg(refusedAtLine)),
                 qPrintable(store.errorString()));
        // A refused save changes nothing: the file keeps its bytes and no lock or temporary file
        // is left beside it.
        QCOMPARE(readBytes(path), old);
        QCOMPARE(entries(dir.path()), QStringList{kApp + QStringLiteral(".ini")});
    }

    // Each row names a kind of broken file and a phrase its sentence must contain.
    void unreadableFileIsReportedAndKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder in its place") << "folder"
                                               << "is a folder, not a file";
        QTest::newRow("mode 000") << "mode 000"
                                  << "cannot be read because access to it is denied";
        QTest::newRow("another user's") << "other user"
                                        << "cannot be read because access to it is denied";
        QTest::newRow("a link that loops") << "loop"
                                           << "cannot be read";
        QTest::newRow("1 GiB, a NUL run a crash left") << "huge"
                                                       << "is larger than 1 MiB";
    }
    void unreadableFileIsReportedAndKept() {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        if (kind == QLatin1String("other user") && !isRoot())
            QSKIP("only root can make a file another user's");
        QTemporaryDir dir;
        const QString path = iniIn(dir.path());
        // The folder goes to the player, so a failure must come from the file itself and not from
        // a folder the player cannot write.
        QStringList owned{dir.path()};
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("loop")) {
            // A link that points to itself, so opening it fails with a loop.
            QVERIFY(QFile::link(path, path));
        } else if (kind == QLatin1String("huge")) {
            writeBytes(path, "[REGKEBU]\nKEBU=5000\n");
            // Extends the file to 1 GiB without using disk space; the hole reads back as NUL
            // bytes.
            QCOMPARE(::truncate(native(path).constData(), off_t(1) << 30), 0); // sparse
        } else {
            writeBytes(path, "[REGKEBU]\nKEBU=5000\n");
            // The "other user" file stays 0600 but is not handed to the player, so under root it
            // remains root's and nobody cannot read it.
            QCOMPARE(
                ::chmod(native(path).constData(), kind == QLatin1String("mode 000") ? 0 : 0600), 0);
            // The mode 000 file is the player's own, so the denial comes from its mode and not
            // from its owner.
            if (kind == QLatin1String("mode 000"))
                owned << path;
        }
        handToPlayer(owned);
        // Taken as root before the store runs, to prove afterwards that nothing replaced or
        // touched the file.
        const struct stat before = statOf(path);
        const QStringList beforeEntries = entries(dir.path());
        {
            // The player lasts exactly as long as the store's calls; the checks after the block
            // run as root again.
            cAsPlayer player;
            cSettingsStore store(dir.path());
            QString sentence;
            QCOMPARE(store.readProblem(kApp, &sentence), StoreError::Unreadable);
            QVERIFY2(
                sentence.startsWith(QStringLiteral("The settings file ") + path + QLatin1Char(' ')),
                qPrintable(sentence));
            QVERIFY2(sentence.contains(why), qPrintable(sentence));
            // An unreadable file gives the caller's default, not a stored value.
            QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("0")),
                     QStringLiteral("0"));
            QVERIFY(
                !store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1000")));
            QCOMPARE(store.lastError(), StoreError::Unreadable);
            // The failed save reports the same sentence readProblem gave.
            QCOMPARE(store.errorString(), sentence);
        }
        const struct stat after = statOf(path);
        // The same inode, mode and modification time mean the file was neither replaced by a
        // rename nor rewritten.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(entries(dir.path()), beforeEntries); // no lock or temporary file left
    }

    // The XDG rules take absolute paths only: a relative value would put the
    // balance and the history in whatever folder the game starts from.
    void relativeXdgFoldersAreIgnored_data() {
        // "taken" says whether the absolute value must be used instead of the fallbacks under
        // HOME.
        QTest::addColumn<QByteArray>("value"); // null: not set
        QTest::addColumn<bool>("taken");
        QTest::newRow("not set") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("relative") << QByteArray("relcfg") << false;
        QTest::newRow("relative to this folder") << QByteArray("./cfg") << false;
        QTest::newRow("absolute") << QByteArray("/srv/player") << true;
    }
    void relativeXdgFoldersAreIgnored() {
        QFETCH(QByteArray, value);
        QFETCH(bool, taken);
        QTemporaryDir home;
        const std::array<const char*, 3> names{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
        // Each variable's earlier value, or none if it was unset, so the environment can be
        // restored exactly.
        std::array<std::optional<QByteArray>, 3> saved;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (qEnvironmentVariableIsSet(names[i]))
                saved[i] = qgetenv(names[i]);
        auto set = [](const char* name, const QByteArray& to) {
            // A null value unsets the variable; an empty one sets it to empty.
            if (to.isNull())
                qunsetenv(name);
            else
                qputenv(name, to);
        };
        set("HOME", QFile::encodeName(home.path()));
        set("XDG_CONFIG_HOME", value.isEmpty() ? value : value + "/config");
        set("XDG_DATA_HOME", value.isEmpty() ? value : value + "/data");
        // Runs after the variables are set and before either folder is asked for.
        ignoreRelativeXdgFolders();
        // A store made without a folder picks its own, which the test expects to be the config
        // location.
        const QString config = cSettingsStore().folder();
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The environment is restored before any comparison, because a failing QCOMPARE returns at
        // once and would leave it changed.
        for (std::size_t i = 0; i < names.size(); ++i)
            set(names[i], saved[i].value_or(QByteArray()));
        // With the value taken, the folders are the value plus "/config" and "/data"; otherwise
        // they fall back to ".config" and ".local/share" under the temporary HOME.
        QCOMPARE(config, taken ? QString::fromLatin1(value + "/config")
                               : home.filePath(QStringLiteral(".config")));
        QCOMPARE(data, taken ? QString::fromLatin1(value + "/data")
                             : home.filePath(QStringLiteral(".local/share")));
    }

    void readableFileHasNoProblem_data() {
        QTest::addColumn<bool>("exists");
        // The last row makes the file exactly kMaxFileBytes long, which must still be accepted.
        QTest::addColumn<qint64>("size"); // 0: as written
        QTest::newRow("first run") << false << qint64(0);
        QTest::newRow("a file") << true << qint64(0);
        QTest::newRow("a file of 1 MiB") << true << cSettingsStore::kMaxFileBytes;
    }
    void readableFileHasNoProblem() {
        QFETCH(bool, exists);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        if (exists)
            writeBytes(iniIn(dir.path()), "[REGKEBU]\nKEBU=5\n");
        // The added bytes are zeros, so the keys at the start still read.
        if (size > 0)
            QVERIFY(QFile::resize(iniIn(dir.path()), size));
        // For the first run the folder itself does not exist yet.
        cSettingsStore store(dir.path() + (exists ? QString() : QStringLiteral("/not/yet")));
        // A marker that shows readProblem leaves the sentence alone when there is no problem.
        QString sentence = QStringLiteral("untouched");
        QCOMPARE(store.readProblem(kApp, &sentence), StoreError::None);
        QCOMPARE(sentence, QStringLiteral("untouched"));
        QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("none")),
                 exists ? QStringLiteral("5") : QStringLiteral("none"));
    }

    // Each row gives a setup, the error it must produce and the end of the sentence that explains
    // it.
    void failedSaveSaysWhy_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<StoreError>("error");
        QTest::addColumn<QString>("because");
        QTest::newRow("folder cannot be made")
            << "blocked folder" << StoreError::FolderMissing
            << "because its folder is missing and could not be created.";
        QTest::newRow("folder not writable") << "locked folder" << StoreError::AccessDenied
                                             << "because access to it or to its folder is denied.";
        QTest::newRow("file read-only") << "read-only file" << StoreError::AccessDenied
                                        << "because access to it or to its folder is denied.";
        QTest::newRow("disk full")
            << "full disk" << StoreError::DiskFull << "because the disk is full.";
        QTest::newRow("disk full, file there")
            << "full disk with file" << StoreError::DiskFull << "because the disk is full.";
        QTest::newRow("read-only disk")
            << "read-only disk" << StoreError::ReadOnlyDisk << "because its disk is read-only.";
    }
    void failedSaveSaysWhy() {
        QFETCH(QString, setup);
        QFETCH(StoreError, error);
        QFETCH(QString, because);
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = iniIn(folder);
        const QByteArray old("[REGKEBU]\nKEBU=5000\n");
        std::unique_ptr<cSmallDisk> disk;
        // The player owns the test folder and the config folder, so only the setup causes the
        // failure.
        QStringList owned{dir.path(), folder};
        if (setup == QLatin1String("blocked folder")) {
            writeBytes(path, old);
            // A folder under a plain file can never be created.
            folder = path + QStringLiteral("/below"); // below a plain file
        } else if (setup == QLatin1String("locked folder")) {
            // A folder owned by the player that is not writable, so the new file cannot be made in
            // it.
            QCOMPARE(::chmod(native(folder).constData(), 0555), 0);
        } else if (setup == QLatin1String("read-only file")) {
            writeBytes(path, old);
            // The folder stays writable, so AccessDenied here comes from the file's own mode.
            QCOMPARE(::chmod(native(path).constData(), 0444), 0);
            owned << path;
        } else {
            // The small disk is mounted over the config folder before anything is written there,
            // so any fixture file lives on it.
            disk = std::make_unique<cSmallDisk>(folder);
            if (!disk->mounted())
                QSKIP("a full or read-only disk needs root to mount a small one");
            if (setup.endsWith(QLatin1String("with file"))) {
                writeBytes(path, old);
                owned << path;
            }
        }
        // Ownership is handed over after the mount, so the tmpfs root becomes the player's.
        handToPlayer(owned);
        // The disk is filled or made read-only last, because both would stop the fixture writes
        // and the change of owner.
        if (setup.startsWith(QLatin1String("full disk")))
            disk->fill();
        else if (setup == QLatin1String("read-only disk"))
            disk->makeReadOnly();
        // Read as root; where no file exists this is the unreadable marker, so the final check
        // also proves no file appeared.
        const QByteArray before = readBytes(path);
        {
            cAsPlayer player;
            cSettingsStore store(folder);
            QVERIFY(
                !store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1")));
            QCOMPARE(store.lastError(), error);
            // The sentence names the store's own file path, then the reason.
            QCOMPARE(store.errorString(),
                     QStringLiteral("The settings file %1 could not be saved %2")
                         .arg(store.filePath(kApp), because));
        }
        QCOMPARE(readBytes(path), before);
    }

    // Each row pairs an errno value with the StoreError it must map to.
    void errnoTellsTheTrouble_data() {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<StoreError>("error");
        QTest::newRow("no space") << ENOSPC << StoreError::DiskFull;
        QTest::newRow("quota") << EDQUOT << StoreError::DiskFull;
        QTest::newRow("access") << EACCES << StoreError::AccessDenied;
        QTest::newRow("permission") << EPERM << StoreError::AccessDenied;
        QTest::newRow("read-only") << EROFS << StoreError::ReadOnlyDisk;
        QTest::newRow("no folder") << ENOENT << StoreError::FolderMissing;
        QTest::newRow("not a folder") << ENOTDIR << StoreError::FolderMissing;
        // Any errno not listed in these rows is expected to give Other.
        QTest::newRow("input/output") << EIO << StoreError::Other;
    }
    void errnoTellsTheTrouble() {
        QFETCH(int, errorNumber);
        QFETCH(StoreError, error);
        QCOMPARE(storeErrorForErrno(errorNumber), error);
    }

    // A save must not wait for a lock another copy of the game holds for
    // good (QSettings waits for ever); it fails, and works once it is free.
    void heldLockMakesTheSaveFailBusy() {
        QTemporaryDir dir;
        const QString path = iniIn(dir.path());
        writeBytes(path, "[REGKEBU]\nKEBU=5000\n");
        cSettingsStore store(dir.path());
        // The test relies on the store using the lock file QLockFile would use for this path, the
        // file name plus ".lock".
        auto holder = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        // Held by this live process, so the lock is in no way stale and must be respected.
        QVERIFY(holder->lock());
        QVERIFY(!store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1")));
        QCOMPARE(store.lastError(), StoreError::Busy);
        QVERIFY(store.errorString().contains(path));
        // A busy save leaves the file untouched.
        QCOMPARE(readBytes(path), QByteArray("[REGKEBU]\nKEBU=5000\n"));
        // Destroying the holder releases the lock and removes its file, after which the same save
        // must succeed.
        holder.reset();
        QVERIFY(store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1")));
    }

    void abandonedLockIsTakenOver_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("age");
        // Freshly dated, so only the dead process id shows the lock is abandoned.
        QTest::newRow("its owner is dead") << "dead owner" << 0;
        QTest::newRow("empty, killed long ago") << "empty" << 3600;
        // Even an empty lock dated now must be taken over, not waited on.
        QTest::newRow("empty, killed just now") << "empty" << 0;
        QTest::newRow("garbage") << "garbage" << 3600;
    }
    void abandonedLockIsTakenOver() {
        QFETCH(QString, left);
        QFETCH(int, age);
        QTemporaryDir dir;
        const QString lockPath = iniIn(dir.path()) + QStringLiteral(".lock");
        QByteArray content;
        // A real lock is made and released to capture QLockFile's own content.
        if (left == QLatin1String("dead owner")) {
            // A lock as QLockFile writes it, naming a process that has ended.
            {
                QLockFile real(lockPath);
                QVERIFY(real.lock());
                content = readBytes(lockPath);
            }
            // The child exits at once and is reaped, so its id names a process that has ended.
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(0);
            QVERIFY(child > 0 && ::waitpid(child, nullptr, 0) == child);
            // The process id on the first line is replaced by the child's, keeping everything from
            // the first line end on.
            content = QByteArray::number(child) + content.mid(content.indexOf('\n'));
        } else if (left == QLatin1String("garbage")) {
            content = QByteArray("\x7f\x01 not a lock\n");
        }
        // For the "empty" rows the content is still empty, so an empty lock file is written.
        writeBytes(lockPath, content);
        makeOld(lockPath, age);
        cSettingsStore store(dir.path());
        QVERIFY2(store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("9")),
                 qPrintable(store.errorString()));
        // The lock the store took over must be gone after the save.
        QVERIFY(!QFile::exists(lockPath));
        QCOMPARE(store.readSetting(kApp, kSection, SettingsKeys::Balance, {}), QStringLiteral("9"));
    }

    void abandonedTemporaryFilesAreRemoved() {
        QTemporaryDir dir;
        const QString path = iniIn(dir.path());
        // The only leftover the save may remove: a name of the ini file plus ".tmp-" and six
        // characters, aged an hour.
        const QString ours = path + QStringLiteral(".tmp-aB3xY9");
        const QStringList kept{
            path + QStringLiteral(".tmp-Fresh1"),  // maybe still being written
            path + QStringLiteral(".backup"),      // the player's
            path + QStringLiteral(".tmp-abc"),     // not our naming
            path + QStringLiteral(".tmp-abcdefg"), // not our naming
            dir.filePath(QStringLiteral("other.ini.tmp-aB3xY9")),
        };
        // Every file is aged an hour except Fresh1, which keeps the current time.
        for (const QString& file : kept + QStringList{ours}) {
            writeBytes(file, "x");
            if (!file.endsWith(QLatin1String("Fresh1")))
                makeOld(file, 3600);
        }
        // Named like ours and old, but a folder, which must be kept.
        const QString folderLikeOurs = path + QStringLiteral(".tmp-Folder");
        QVERIFY(QDir().mkdir(folderLikeOurs));
        makeOld(folderLikeOurs, 3600);

        cSettingsStore store(dir.path());
        QVERIFY(store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1")));
        QVERIFY(!QFile::exists(ours));
        for (const QString& file : kept + QStringList{folderLikeOurs})
            QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    // The folders a save makes are owner-only; an existing one keeps its mode.
    void madeFoldersAreOwnerOnly() {
        QTemporaryDir dir;
        // The parent's unusual mode shows whether the store touched an existing folder.
        QCOMPARE(::chmod(native(dir.path()).constData(), 0751), 0);
        // With umask 022, folders made in the ordinary way would come out 0755, so 0700 shows the
        // store sets the mode itself; the mask is restored right after the save, before any check
        // can return.
        const mode_t oldMask = ::umask(022);
        cSettingsStore store(dir.filePath(QStringLiteral("a/b")));
        const bool saved =
            store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1"));
        ::umask(oldMask);
        QVERIFY(saved);
        QCOMPARE(modeOf(dir.path()), mode_t(0751));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("a"))), mode_t(0700));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("a/b"))), mode_t(0700));
    }

    // A new file appears under its name owner-only, with no change of mode
    // after it: the folder's watcher sees it arrive and nothing else.
    void newFileIsOwnerOnlyFromTheStart() {
        QTemporaryDir dir;
        QCOMPARE(::chmod(native(dir.path()).constData(), 0755), 0);
        // Non-blocking, so the read loop below ends once the queued events are drained.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The watch starts before the save, so every event the save causes is queued.
        QVERIFY(::inotify_add_watch(watch, native(dir.path()).constData(),
                                    IN_CREATE | IN_MOVED_TO | IN_ATTRIB) >= 0);
        // With umask 022 a file made the ordinary way would come out 0644.
        const mode_t oldMask = ::umask(022);
        cSettingsStore store(dir.path());
        const bool saved =
            store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1"));
        ::umask(oldMask);
        QVERIFY(saved);

        const QString name = kApp + QStringLiteral(".ini");
        QStringList seen;
        alignas(inotify_event) char buffer[8192];
        ssize_t got;
        while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
            // Events vary in length: a header followed by len bytes of name.
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Only events for the settings file's own name count; events for a temporary file
                // are ignored, and a create and a rename into place both count as an arrival.
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    seen << ((event->mask & IN_ATTRIB) ? QStringLiteral("attributes changed")
                                                       : QStringLiteral("arrived"));
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        // Exactly one arrival and no later change of attributes.
        QCOMPARE(seen, QStringList{QStringLiteral("arrived")});
        QCOMPARE(modeOf(iniIn(dir.path())), mode_t(0600));
    }

    // Each row gives how many links lead to the real file and the mode that file has.
    void playersFileKeepsItsModeAndLink_data() {
        QTest::addColumn<int>("links");
        QTest::addColumn<int>("mode");
        QTest::newRow("plain file 0644") << 0 << 0644;
        QTest::newRow("plain file 0640") << 0 << 0640;
        QTest::newRow("link to a 0644 file elsewhere") << 1 << 0644;
        QTest::newRow("link to a link to a 0664 file") << 2 << 0664;
    }
    void playersFileKeepsItsModeAndLink() {
        QFETCH(int, links);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("config"));
        const QString elsewhere = dir.filePath(QStringLiteral("dotfiles"));
        QVERIFY(QDir().mkdir(config) && QDir().mkdir(elsewhere));
        const QString path = iniIn(config);
        // With links the real file lives in another folder, and the settings path is a link to it.
        const QString target = links == 0 ? path : elsewhere + QStringLiteral("/settings.ini");
        writeBytes(target, "[REGKEBU]\nKEBU=5000\n");
        QCOMPARE(::chmod(native(target).constData(), mode_t(mode)), 0);
        if (links == 2) {
            QVERIFY(QFile::link(target, elsewhere + QStringLiteral("/middle.ini")));
            // A relative link, resolved from the config folder; the middle link points to the
            // target by its absolute path.
            QVERIFY(QFile::link(QStringLiteral("../dotfiles/middle.ini"), path));
        } else if (links == 1) {
            QVERIFY(QFile::link(QStringLiteral("../dotfiles/settings.ini"), path));
        }

        cSettingsStore store(config);
        QVERIFY2(store.writeSetting(kApp, kSection, SettingsKeys::Balance, QStringLiteral("1")),
                 qPrintable(store.errorString()));
        // The settings path must still be a link: the save writes through it instead of replacing
        // it with a plain file.
        QCOMPARE(S_ISLNK(statOf(path).st_mode), links > 0);
        QCOMPARE(modeOf(target), mode_t(mode));
        QCOMPARE(readBytes(target), QByteArray("[REGKEBU]\nKEBU=1\n"));
        // Only the settings file or its link remains in the config folder.
        QCOMPARE(entries(config).size(), 1); // no temporary file or lock left
    }
};

// Runs the tests under a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settings_store.moc"
