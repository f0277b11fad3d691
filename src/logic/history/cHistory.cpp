#include "cHistory.h"

#include "cHistoryFormat.h"
#include "cHistorySettings.h"
#include "files/PosixFile.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file longer than this has its hands counted on a thread of its own: a
// million hands take a tenth of a second to read, too long to hold the table
// up for when the first hand of a session is recorded.
constexpr qint64 kCountAtOnceBytes = 1 << 20;

// Hands in the first limit bytes of an open file, and whether its last line
// is complete: read once in pieces when the file is opened, never per hand.
bool scanFile(int fd, qint64 limit, qint64& hands, bool& endsInNewline) {
    hands = 0;
    endsInNewline = true;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // Where the current line stands: 0 at its start, 1 after a version
    // digit run, 2 after "<version>," (the kind is next), 3 in the rest.
    int state = 0;
    bool any = false;
    for (qint64 at = 0; at < limit;) {
        const ssize_t n = ::pread(fd, buffer.data(),
                                  std::size_t(std::min<qint64>(buffer.size(), limit - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        at += n;
        // A byte order mark before the first line is not part of it.
        const ssize_t from = !any && n >= 3 && buffer.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        any = true;
        for (ssize_t i = from; i < n; ++i) {
            const char c = buffer[qsizetype(i)];
            if (c == '\n' || c == '\r') { // an editor may have saved the file with CR line ends
                state = 0;
            } else if (state == 0 || state == 1) {
                state = c >= '0' && c <= '9' ? 1 : (c == ',' && state == 1 ? 2 : 3);
            } else if (state == 2) {
                hands += c == 'H';
                state = 3;
            }
        }
        endsInNewline = buffer[qsizetype(n - 1)] == '\n' || buffer[qsizetype(n - 1)] == '\r';
    }
    if (!any)
        endsInNewline = true;
    return true;
}
} // namespace

cHistory::cHistory(QString dataFolder, QString settingsFolder, Clock clock, QObject* parent)
    : cHistory(std::move(dataFolder), cHistorySettings(std::move(settingsFolder)), std::move(clock),
               parent) {}

cHistory::cHistory(QString dataFolder, const cHistorySettings& settings, Clock clock,
                   QObject* parent)
    : QObject(parent), m_folder(std::move(dataFolder)), m_clock(std::move(clock)),
      m_maxHands(settings.maxHands()) {}

cHistory::~cHistory() {
    closeFile();
}

QString cHistory::filePath() const {
    return QDir(m_folder).filePath(kFileName);
}

QString cHistory::olderFilePath() const {
    return QDir(m_folder).filePath(kOlderFileName);
}

QStringList cHistory::files() const {
    return {olderFilePath(), filePath()};
}

cHistoryLog cHistory::readAll() const {
    return cHistoryReader::readFiles(files());
}

void cHistory::record(const cHandRecord& hand) {
    append(hand);
}

void cHistory::recordReset(qint32 balance) {
    appendReset(m_clock(), balance);
}

void cHistory::appendReset(const QDateTime& time, qint32 balance) {
    append(cBalanceReset{time.toUTC(), balance});
}

void cHistory::recordStart(qint32 balance) {
    const std::optional<qint32> last = lastBalance();
    if (last && *last != balance)
        append(cBalanceReset{m_clock().toUTC(), balance, cBalanceReset::Cause::Start});
}

std::optional<qint32> cHistory::lastBalance() const {
    // Far more than a line: a few hundred of them.
    constexpr qint64 kTail = 64 * 1024;
    for (const QString& path : {filePath(), olderFilePath()}) {
        const std::optional<QByteArray> read = readRegularFileTail(path, kTail);
        if (!read)
            continue;
        const QByteArray& tail = *read;
        // Whole lines only: the first may have been cut by the tail's start,
        // and a last one without its newline is being written or was cut.
        qsizetype end = tail.size();
        while (end > 0 && tail[end - 1] != '\n' && tail[end - 1] != '\r')
            --end;
        while (end > 0) {
            qsizetype start = end - 1;
            while (start > 0 && tail[start - 1] != '\n' && tail[start - 1] != '\r')
                --start;
            if (start == 0 && tail.size() == kTail)
                break; // the line may have begun before the tail
            const QByteArrayView line = QByteArrayView(tail).sliced(start, end - start);
            cHistoryEntry entry;
            if (!line.trimmed().isEmpty() &&
                cHistoryFormat::parseLine(line.trimmed(), entry) == cHistoryFormat::Line::Entry) {
                if (const auto* hand = std::get_if<cHandRecord>(&entry))
                    return hand->balanceAfter;
                return std::get<cBalanceReset>(entry).balance;
            }
            end = start;
        }
    }
    return std::nullopt;
}

void cHistory::append(const cHistoryEntry& entry) {
    m_session.push_back(entry);
    const bool hand = std::holds_alternative<cHandRecord>(entry);
    if (!m_fd.isOpen())
        openFile();
    // Another copy of the game may have rotated the file meanwhile: what it
    // made is then history.csv, and renaming that would drop the file this
    // copy was writing to. The count is taken again from the new file.
    // Until a long file's hands are counted it is not rotated: a few hands late.
    const bool full = m_fd.isOpen() && hand && counted() && m_handsInFile >= m_maxHands;
    if (full && !stillTheFile()) {
        closeFile();
        openFile();
        emit rotated();
    }
    if (m_fd.isOpen() && hand && counted() && m_handsInFile >= m_maxHands)
        rotate();
    if (m_fd.isOpen()) {
        QByteArray line = cHistoryFormat::entryLine(entry);
        if (m_lineOpen)
            line.prepend(cHistoryFormat::kCutShortMark.toByteArray());
        // One write for the whole line: a kill leaves it whole or cut short,
        // never mixed with the next.
        ssize_t written;
        do {
            written = ::write(m_fd.get(), line.constData(), std::size_t(line.size()));
        } while (written < 0 && errno == EINTR);
        const int error = errno;
        if (written == line.size()) {
            m_lineOpen = false;
            m_handsInFile += hand;
        } else {
            m_lineOpen = m_lineOpen || written > 0;
            fail(QStringLiteral("The hand history could not be written to %1: %2. Play goes on; "
                                "this session's statistics still count every hand.")
                     .arg(filePath(), written < 0 ? errnoText(error)
                                                  : QStringLiteral("only part of it fitted")));
        }
    }
    emit recorded(m_session.back());
}

bool cHistory::openFile() {
    if (!QDir().mkpath(m_folder)) {
        fail(QStringLiteral("The folder %1 for the hand history could not be made. Play goes on "
                            "without a history.")
                 .arg(m_folder));
        return false;
    }
    const QByteArray name = QFile::encodeName(filePath());
    // Never through a link: one to any file the player can write (a shell's
    // start-up file, say) would have every hand appended to it.
    cFileDescriptor fd(
        ::open(name.constData(),
               O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600));
    if (!fd.isOpen() && errno == ELOOP) {
        fail(QStringLiteral("%1 is not a file the hand history can be written to. Play goes on "
                            "without a history.")
                 .arg(filePath()));
        return false;
    }
    if (!fd.isOpen()) {
        const int error = errno;
        fail(QStringLiteral("The hand history %1 could not be opened: %2. Play goes on without "
                            "a history.")
                 .arg(filePath(), errnoText(error)));
        return false;
    }
    struct stat info {};
    bool endsInNewline = true;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !(info.st_size > kCountAtOnceBytes ? countLater(fd.get(), info.st_size, endsInNewline)
                                           : scanFile(fd.get(), std::numeric_limits<qint64>::max(),
                                                      m_handsInFile, endsInNewline))) {
        fail(QStringLiteral("%1 is not a file the hand history can be written to. Play goes on "
                            "without a history.")
                 .arg(filePath()));
        return false;
    }
    m_fd.reset(fd.release());
    m_lineOpen = !endsInNewline;
    if (info.st_size == 0) {
        const QByteArray header = cHistoryFormat::headerLine();
        const ssize_t n = ::write(m_fd.get(), header.constData(), std::size_t(header.size()));
        m_lineOpen = n > 0 && n < header.size();
    }
    return true;
}

bool cHistory::countLater(int fd, qint64 size, bool& endsInNewline) {
    char last = '\n';
    cFileDescriptor copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy.isOpen() || ::pread(fd, &last, 1, size - 1) != 1)
        return false;
    endsInNewline = last == '\n' || last == '\r';
    // What is written from now on is counted here; the file up to its size
    // now, by the thread.
    m_handsInFile = 0;
    m_counting = std::async(std::launch::async, [fd = copy.release(), size] {
        const cFileDescriptor own(fd);
        qint64 hands = 0;
        bool ends = true;
        return scanFile(own.get(), size, hands, ends) ? hands : 0;
    });
    return true;
}

bool cHistory::counted() {
    using namespace std::chrono_literals;
    if (m_counting.valid() && m_counting.wait_for(0s) == std::future_status::ready)
        m_handsInFile += m_counting.get();
    return !m_counting.valid();
}

bool cHistory::stillTheFile() const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(m_fd.get(), &opened) == 0 &&
           ::lstat(QFile::encodeName(filePath()).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void cHistory::rotate() {
    closeFile();
    // rename() replaces the older file in one step: at every moment each
    // hand is in one of the two files.
    const QByteArray from = QFile::encodeName(filePath());
    const QByteArray to = QFile::encodeName(olderFilePath());
    if (std::rename(from.constData(), to.constData()) == 0) {
        openFile();
        emit rotated();
        return;
    }
    const int error = errno;
    fail(QStringLiteral("The hand history %1 could not be moved to %2: %3. It goes on growing.")
             .arg(filePath(), olderFilePath(), errnoText(error)));
    if (openFile())
        m_handsInFile = 0; // the next try after another maxHands hands
}

void cHistory::closeFile() {
    m_fd.reset();
}

void cHistory::fail(const QString& message) {
    m_error = message;
    if (m_reported)
        return;
    m_reported = true;
    emit failed(message);
}
