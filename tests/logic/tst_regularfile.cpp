/*
 * Tests readRegularFile and releaseProgramPages. initTestCase fills a temporary folder with files
 * at, under and over a 64-byte limit, with links, a folder and a FIFO; the data-driven slots read
 * them and check either the bytes returned or the text of the refusal. Refused reads run on a
 * cTestThread with a five-second wait, so a blocking open fails the test instead of hanging it.
 * The page tests fill 64 KiB arrays with one pattern, compare checksums before and after a
 * release, and read resident size from /proc/self/smaps to see pages leave memory.
 */
#include "cTestThread.h"
#include "files/ProgramPages.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The size cap for readRegularFile here; "at limit" holds exactly 64 bytes and is read, "over
// limit" holds 65 and is refused, so the bound is inclusive.
constexpr qint64 kLimit = 64;

// Sixteen 4096-byte pages, so most of the array can be released even when neither end is
// page-aligned.
constexpr qsizetype kPagesBytes = 64 * 1024;

// Byte i is i*7+3 cut to 8 bits, e.g. i=1 gives 10 and i=37 gives 262, kept as 6; constexpr so it
// can fill read-only data at compile time and be recomputed at run time as the reference.
constexpr std::array<unsigned char, kPagesBytes> pattern() {
    std::array<unsigned char, kPagesBytes> bytes{};
    for (qsizetype i = 0; i < kPagesBytes; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

// In the test program's read-only data, like the pictures built into the game.
constexpr std::array<unsigned char, kPagesBytes> kProgramBytes = pattern();
// Loaded with the program but written at run time: its pages are the
// program's own and must never be given back.
std::array<unsigned char, kPagesBytes> g_writableBytes = pattern();
// Constant, but every entry is written by the loader (relocated), so the
// file's bytes are not what the program sees.
constexpr std::array<const unsigned char*, kPagesBytes / 8> kRelocated = [] {
    // Every entry points at kProgramBytes, so every slot needs a loader fix-up; the test releases
    // sizeof kRelocated bytes of it.
    std::array<const unsigned char*, kPagesBytes / 8> pointers{};
    for (auto& p : pointers)
        p = kProgramBytes.data();
    return pointers;
}();

// Resident kilobytes of the mapping that holds address, from /proc/self/smaps.
qint64 residentKiB(const void* address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    // A mapping header reads "start-end perms offset dev ..." in hex; a line with a dash before
    // its first space and a colon after it is taken as a header.
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // Each header resets inside; the first Rss: line after a matching header is the answer,
        // e.g. "Rss:   48 kB" gives 48.
        if (dash > 0 && space > dash && line.indexOf(':') > space) {
            bool ok1 = false, ok2 = false;
            const quintptr from = line.left(dash).toULongLong(&ok1, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && from <= at && at < to;
        } else if (inside && line.startsWith("Rss:")) {
            return line.mid(4).trimmed().split(' ').first().toLongLong();
        }
    }
    // Also reached when smaps cannot be opened or no mapping holds the address.
    return -1;
}

// Polynomial hash with multiplier 31, wrapping modulo 2^64; it depends on byte order, so pages
// that come back with other bytes change the result.
quint64 sum(const unsigned char* bytes, qsizetype size) {
    quint64 total = 0;
    for (qsizetype i = 0; i < size; ++i)
        total = total * 31 + bytes[i];
    return total;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // qFatal ends the whole run, since every later test relies on these fixtures.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

class tst_RegularFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Resolves a fixture name inside the temporary folder, which QTemporaryDir removes when the
    // test object is destroyed.
    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        writeFile(at(QStringLiteral("normal")), "sixteen bytes!!\n");
        writeFile(at(QStringLiteral("empty")), {});
        writeFile(at(QStringLiteral("at limit")), QByteArray(kLimit, 'a'));
        writeFile(at(QStringLiteral("over limit")), QByteArray(kLimit + 1, 'a'));
        QVERIFY(QFile::link(at(QStringLiteral("normal")), at(QStringLiteral("link to normal"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), at(QStringLiteral("link to zero"))));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // The FIFO never gets a writer, so opening it for reading would block.
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("fifo"))).constData(), 0600), 0);
        QVERIFY(QFile::link(at(QStringLiteral("fifo")), at(QStringLiteral("link to fifo"))));
        // "none" is never created, so this link dangles.
        QVERIFY(QFile::link(at(QStringLiteral("none")), at(QStringLiteral("link to nothing"))));
        writeFile(at(QStringLiteral("folder/inside")), "in the folder\n");
        QVERIFY(QFile::link(at(QStringLiteral("folder")), at(QStringLiteral("linked folder"))));
    }

    void readsWholeRegularFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("normal") << "normal" << QByteArray("sixteen bytes!!\n");
        QTest::newRow("empty") << "empty" << QByteArray();
        QTest::newRow("exactly the limit") << "at limit" << QByteArray(kLimit, 'a');
        QTest::newRow("link to a regular file")
            << "link to normal" << QByteArray("sixteen bytes!!\n");
    }
    void readsWholeRegularFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        // Sentinel to show that a successful read leaves the error string untouched.
        QString error = QStringLiteral("untouched");
        const auto bytes = readRegularFile(at(name), kLimit, &error);
        QVERIFY2(bytes, qPrintable(error));
        QCOMPARE(*bytes, expected);
        QCOMPARE(error, QStringLiteral("untouched"));
    }

    // Each of these is refused with a reason, and none of them may block the
    // caller or be read into memory first.
    void refusesWhatIsNotARegularFileOfFittingSize_data() {
        QTest::addColumn<QString>("path"); // relative names live in the test folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("one byte over the limit") << "over limit"
                                                 << "is larger than 64 bytes";
        QTest::newRow("missing") << "no such file"
                                 << "cannot be opened";
        QTest::newRow("folder") << "folder"
                                << "is not a regular file";
        QTest::newRow("FIFO with no writer") << "fifo"
                                             << "is not a regular file";
        QTest::newRow("link to a FIFO") << "link to fifo"
                                        << "is not a regular file";
        QTest::newRow("link to /dev/zero") << "link to zero"
                                           << "is not a regular file";
        QTest::newRow("character device") << "/dev/null"
                                          << "is not a regular file";
        QTest::newRow("empty name") << ""
                                    << "no file was named";
    }
    void refusesWhatIsNotARegularFileOfFittingSize() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // Empty and absolute paths are used as given; other names resolve inside the fixture
        // folder.
        const QString full = path.isEmpty() || path.startsWith(QLatin1Char('/')) ? path : at(path);
        std::optional<QByteArray> bytes;
        QString error;
        // On a thread of its own, so a read that blocks fails here instead of
        // hanging the whole run.
        cTestThread reader([&] { bytes = readRegularFile(full, kLimit, &error); });
        // If the reader has not finished within 5000 ms, the read is taken to be blocked.
        if (!reader.waitFor(5000)) {
            // Turning up as the FIFO's writer, then leaving, frees the reader.
            const int writer = ::open(QFile::encodeName(full).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QFAIL("reading blocked");
        }
        QVERIFY2(!bytes, "read something that should have been refused");
        QVERIFY2(error.contains(reason), qPrintable(error));
        // With no name there is no path for the message to repeat.
        if (!full.isEmpty())
            QVERIFY2(error.contains(full), qPrintable(error)); // says which file
    }

    // Asked not to follow a link, the reader refuses one at the path itself,
    // whatever it points to, and still goes through linked folders on the
    // way, as a data folder kept elsewhere may be.
    void refusesALinkWhenAsked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected"); // null: refused
        QTest::newRow("a regular file") << "normal" << QByteArray("sixteen bytes!!\n");
        QTest::newRow("in a linked folder")
            << "linked folder/inside" << QByteArray("in the folder\n");
        QTest::newRow("a link to a regular file") << "link to normal" << QByteArray();
        QTest::newRow("a link to nothing") << "link to nothing" << QByteArray();
    }
    void refusesALinkWhenAsked() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QString error;
        const std::optional<QByteArray> bytes =
            readRegularFile(at(name), kLimit, &error, FileLinks::Refuse);
        // A null expected marks the rows that must be refused; the empty file is not among these
        // rows, so null and empty never clash here.
        if (!expected.isNull()) {
            QVERIFY2(bytes, qPrintable(error));
            QCOMPARE(*bytes, expected);
            return;
        }
        QVERIFY2(!bytes, "read through a link");
        // The message names the link's own path, not its target, and nothing else.
        QCOMPARE(error, at(name) + QStringLiteral(" is not a regular file"));
    }

    void readsResourcesUnderTheSameLimit() {
        // A Qt resource path goes through the same function and limit; the resource holds 20
        // bytes, so a cap of 5 refuses it by size.
        const auto bytes = readRegularFile(QStringLiteral(":/fixtures/resource.txt"), kLimit);
        QVERIFY(bytes);
        QCOMPARE(*bytes, QByteArray("built into the test\n"));
        QString error;
        QVERIFY(!readRegularFile(QStringLiteral(":/fixtures/resource.txt"), 5, &error));
        QVERIFY2(error.contains(QStringLiteral("is larger than 5 bytes")), qPrintable(error));
        QVERIFY(!readRegularFile(QStringLiteral(":/fixtures/none.txt"), kLimit, &error));
        QVERIFY2(error.contains(QStringLiteral("cannot be read")), qPrintable(error));
    }

    void givesBackReadOnlyPagesOfTheProgramFile() {
        // Reference checksum from a freshly built pattern, not from the program's copy.
        const quint64 expected = sum(pattern().data(), kPagesBytes);
        // Reading every byte makes all pages resident, so before counts them.
        QCOMPARE(sum(kProgramBytes.data(), kPagesBytes), expected); // now resident
        const qint64 before = residentKiB(kProgramBytes.data());
        const qsizetype released = releaseProgramPages(kProgramBytes.data(), kPagesBytes);
        const qint64 after = residentKiB(kProgramBytes.data());
        // A partial page at each end may stay, so at least 65536 - 2*4096 = 57344 bytes must be
        // released.
        QVERIFY2(released >= kPagesBytes - 2 * 4096, qPrintable(QString::number(released)));
        // Resident size must fall by at least 32 KiB, half the array.
        QVERIFY2(before - after >= 32,
                 qPrintable(QStringLiteral("%1 -> %2 KiB").arg(before).arg(after)));
        // Equal sums show the released pages were read back from the file unchanged.
        QCOMPARE(sum(kProgramBytes.data(), kPagesBytes), expected); // read again from the file
    }

    void keepsEveryOtherPage_data() {
        QTest::addColumn<quintptr>("address");
        // Static, so the addresses stay valid after this data function returns and the test slot
        // uses them.
        static const auto bytes = pattern();
        static std::vector<unsigned char> heap(bytes.begin(), bytes.end());
        QTest::newRow("heap") << quintptr(heap.data());
        QTest::newRow("writable data") << quintptr(g_writableBytes.data());
        QTest::newRow("relocated constants") << quintptr(kRelocated.data());
    }

    void keepsEveryOtherPage() {
        QFETCH(quintptr, address);
        auto* bytes = reinterpret_cast<unsigned char*>(address);
        // For the pointer table the size is its own byte size, not kPagesBytes.
        const qsizetype size =
            address == quintptr(kRelocated.data()) ? qsizetype(sizeof kRelocated) : kPagesBytes;
        const quint64 before = sum(bytes, size);
        // None of these regions is backed by unchanged file bytes, so nothing may be released.
        QCOMPARE(releaseProgramPages(bytes, size), 0);
        QCOMPARE(sum(bytes, size), before); // giving them back would have lost them
    }
};

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_regularfile.moc"
