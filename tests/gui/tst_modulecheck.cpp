/*
 * Checks the two module checks, checkModuleImage on bytes and checkModuleFile on a path, against
 * this build's real audio module and against copies of it that are damaged in a chosen way. Each
 * damaged copy patches the ELF header or the first PT_LOAD program header in place through readAt
 * and writeAt. Each row states whether the verdict should say loadable and a phrase its reason
 * must contain. The file rows also check that every refused verdict begins with the path it was
 * given.
 */
#include "audio/ModuleCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <link.h>
#include <sys/stat.h>

namespace {
// The audio module this build made: a module the check must let through,
// and the bytes every damaged one below is made from.
QByteArray realModule() {
    // The path comes from a build-time macro. If the module cannot be read, the run stops at once,
    // because every row below is built from these bytes.
    QFile file(QStringLiteral(LIR_AUDIO_MODULE_PATH));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the audio module");
    return file.readAll();
}

// Copies with memcpy, so an offset that is not aligned for T is fine. Callers must keep at +
// sizeof(T) within bytes.
template <typename T> T readAt(const QByteArray& bytes, qsizetype at) {
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}
template <typename T> void writeAt(QByteArray& bytes, qsizetype at, const T& value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Where the module's first PT_LOAD segment's header is.
qsizetype firstLoadSegment(const QByteArray& module) {
    const auto header = readAt<ElfW(Ehdr)>(module, 0);
    // The program headers are e_phnum records of sizeof(Phdr) bytes each, starting at file offset
    // e_phoff.
    for (int i = 0; i < header.e_phnum; ++i) {
        const qsizetype at = qsizetype(header.e_phoff) + i * qsizetype(sizeof(ElfW(Phdr)));
        if (readAt<ElfW(Phdr)>(module, at).p_type == PT_LOAD)
            return at;
    }
    // qFatal does not return, so this function needs no return value after it.
    qFatal("the audio module has no PT_LOAD segment");
}
} // namespace

class tst_ModuleCheck : public QObject {
    Q_OBJECT
private slots:
    // Whatever a damaged file holds, the verdict says so before the loader
    // reads it; only a whole module of this machine passes.
    void checksTheImage_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("loadable");
        QTest::addColumn<QString>("reason");
        const QByteArray module = realModule();
        // Keeps the 20000-byte cut well short of the whole module, so the cut rows really lose
        // data.
        QVERIFY(module.size() > 40000);
        QTest::newRow("this build's module") << module << true << QString();
        QTest::newRow("cut short (interrupted copy)")
            << module.left(20000) << false << QStringLiteral("is cut short: segment");
        QTest::newRow("empty") << QByteArray() << false
                               << QStringLiteral("is not a shared library");
        QTest::newRow("text") << QByteArray("#!/bin/sh\necho this is no module\n") << false
                              << QStringLiteral("is not a shared library");
        QByteArray otherClass = module;
        // Picks the ELF class of the other word size, whichever one this process uses.
        otherClass[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64;
        QTest::newRow("other class") << otherClass << false << QStringLiteral("-bit programs");
        QByteArray otherMachine = module;
        auto header = readAt<ElfW(Ehdr)>(module, 0);
        // Swaps between the two machines, so the result always differs from the built one.
        header.e_machine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
        writeAt(otherMachine, 0, header);
        QTest::newRow("other machine")
            << otherMachine << false << QStringLiteral("another processor");
        QByteArray executable = module;
        header = readAt<ElfW(Ehdr)>(module, 0);
        header.e_type = ET_EXEC;
        writeAt(executable, 0, header);
        QTest::newRow("not a shared object")
            << executable << false << QStringLiteral("is not a shared library");

        // A segment's end computed as offset + size could wrap round to a
        // small number; so could the table's end.
        const qsizetype load = firstLoadSegment(module);
        auto segment = readAt<ElfW(Phdr)>(module, load);
        QByteArray pastTheEnd = module;
        // Makes offset + size equal the file size plus one.
        segment.p_filesz = quint64(module.size()) - segment.p_offset + 1;
        writeAt(pastTheEnd, load, segment);
        QTest::newRow("segment one byte past the end")
            << pastTheEnd << false << QStringLiteral("is cut short: segment");
        QByteArray wrapping = module;
        segment.p_offset = 4096;
        // With offset 4096 and size 2^64 - 4096, the sum is 2^64, which wraps round to 0 in 64
        // bits.
        segment.p_filesz = ~quint64(0) - 4095; // offset + size wraps round to 0
        writeAt(wrapping, load, segment);
        QTest::newRow("segment whose end wraps round")
            << wrapping << false << QStringLiteral("is cut short: segment");
        QByteArray tableWrapping = module;
        header = readAt<ElfW(Ehdr)>(module, 0);
        // The table then starts 8 bytes below the top of the range, so its end wraps.
        header.e_phoff = ~quint64(0) - 8;
        writeAt(tableWrapping, 0, header);
        QTest::newRow("program header table past the end")
            << tableWrapping << false << QStringLiteral("program header table");
        QByteArray noSegments = module;
        header = readAt<ElfW(Ehdr)>(module, 0);
        // With no entries the table is empty, so the check finds nothing to load.
        header.e_phnum = 0;
        writeAt(noSegments, 0, header);
        QTest::newRow("no program headers")
            << noSegments << false << QStringLiteral("program header table");
    }
    void checksTheImage() {
        QFETCH(QByteArray, image);
        QFETCH(bool, loadable);
        QFETCH(QString, reason);
        const cModuleVerdict verdict = checkModuleImage(image, image.size());
        QCOMPARE(verdict.loadable, loadable);
        // Rows that should pass expect an empty reason, which any reason contains, so for them
        // only the loadable flag is compared.
        QVERIFY2(verdict.reason.contains(reason), qPrintable(verdict.reason));
    }

    // The file itself: a whole copy passes, its first bytes alone do not, and
    // what is no regular file is refused without being read, naming the path.
    void checksTheFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loadable");
        QTest::addColumn<QString>("reason");
        QTest::newRow("whole copy") << "whole" << true << QString();
        QTest::newRow("first 20000 bytes") << "cut" << false << "is cut short: segment";
        QTest::newRow("missing") << "missing" << false << "cannot be opened";
        QTest::newRow("FIFO") << "fifo" << false << "is not a regular file";
        QTest::newRow("folder") << "folder" << false << "is not a regular file";
    }
    void checksTheFile() {
        QFETCH(QString, kind);
        QFETCH(bool, loadable);
        QFETCH(QString, reason);
        // The folder and everything made in it are deleted when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("module.so"));
        // The "missing" kind makes nothing, so path does not exist.
        if (kind == QLatin1String("whole") || kind == QLatin1String("cut")) {
            const QByteArray module = realModule();
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kind == QLatin1String("cut") ? module.left(20000) : module);
        } else if (kind == QLatin1String("fifo")) {
            // A blocking open of this FIFO for reading would wait for a writer that never comes.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("module.so")));
        }
        const cModuleVerdict verdict = checkModuleFile(path);
        QCOMPARE(verdict.loadable, loadable);
        QVERIFY2(verdict.reason.contains(reason), qPrintable(verdict.reason));
        // Rows that should pass skip this, because their reason is empty.
        if (!loadable)
            QVERIFY(verdict.reason.startsWith(path));
    }
};

// Starts a core application without a GUI, since nothing here draws anything.
QTEST_GUILESS_MAIN(tst_ModuleCheck)
#include "tst_modulecheck.moc"
