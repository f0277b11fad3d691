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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// A file longer than this has its hands counted on a thread of its own: a
// million hands take a tenth of a second to read, too long to hold the table
// up for when the first hand of a session is recorded.
constexpr qint64 kCountAtOnceBytes = 1 << 20;

// Hands in bytes from..to of an open file, and whether its last line there
// is complete: read once in pieces, when the file is opened or for what
// another copy of the game added, never per hand. atLineStart: whether a
// line begins at from. A set stop gives the count up at the next piece.
bool scanFile(int fd, qint64 from, qint64 to, bool atLineStart, qint64& hands, bool& endsInNewline,
              const std::atomic<bool>* stop = nullptr) {
    hands = 0;
    endsInNewline = atLineStart;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // Where the current line stands: 0 at its start, 1 after a version
    // digit run, 2 after "<version>," (the kind is next), 3 in the rest.
    int state = atLineStart ? 0 : 3;
    for (qint64 at = from; at < to;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const ssize_t n =
            ::pread(fd, buffer.data(), std::size_t(std::min<qint64>(buffer.size(), to - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // A byte order mark before the first line is not part of it.
        const ssize_t skip = at == 0 && n >= 3 && buffer.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        at += n;
        for (ssize_t i = skip; i < n; ++i) {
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
    return true;
}

// Lets go of history.lock as the entry's writing ends, however it ends.
class cHeldLock {
public:
    explicit cHeldLock(int fd) : m_fd(fd) {}
    ~cHeldLock() {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    cHeldLock(const cHeldLock&) = delete;
    cHeldLock& operator=(const cHeldLock&) = delete;

private:
    int m_fd;
};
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

QString cHistory::lockFilePath() const {
    return QDir(m_folder).filePath(kLockFileName);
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
    bool moved = false;
    {
        const cHeldLock lock(lockFiles());
        moved = writeEntry(entry);
    }
    // Only once the lock is let go: whatever the slots do, or however long
    // the player takes over a message, the other copy does not wait for it.
    if (moved)
        emit rotated();
    if (!m_unannounced.isEmpty())
        emit failed(std::exchange(m_unannounced, QString()));
    emit recorded(m_session.back());
}

bool cHistory::writeEntry(const cHistoryEntry& entry) {
    const bool hand = std::holds_alternative<cHandRecord>(entry);
    bool moved = false;
    if (!m_fd.isOpen()) {
        openFile();
    } else if (!stillTheFile()) {
        // Another copy of the game rotated the file: what this copy has open
        // is now the older file, and a line added to it would leave the
        // files with that copy's next rotation. The new history.csv is taken
        // up and its hands counted.
        closeFile();
        openFile();
        moved = true;
    } else {
        catchUp();
    }
    // Until a long file's hands are counted it is not rotated: a few hands late.
    if (m_fd.isOpen() && hand && counted() && m_handsInFile >= m_maxHands)
        moved = rotate() || moved;
    if (!m_fd.isOpen())
        return moved;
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
    m_knownSize += std::max<ssize_t>(written, 0);
    if (written == line.size()) {
        m_lineOpen = false;
        m_handsInFile += hand;
    } else {
        m_lineOpen = m_lineOpen || written > 0;
        fail(QStringLiteral("The hand history could not be written to %1: %2. Play goes on; "
                            "this session's statistics still count every hand.")
                 .arg(filePath(),
                      written < 0 ? errnoText(error) : QStringLiteral("only part of it fitted")));
    }
    return moved;
}

int cHistory::lockFiles() {
    // Nothing is said when the lock cannot be had: the history is then
    // written as by a copy of the game alone, which the one-table guard
    // (table.lock) normally makes it, so no hand is at stake.
    if (!m_lock.isOpen()) {
        QDir().mkpath(m_folder); // a failure is told when history.csv cannot be opened
        // Never through a link, as the history itself. The file is left in
        // place: one removed while another copy waits on it would have the
        // next copy lock a new file, and both write at once.
        cFileDescriptor fd(
            ::open(QFile::encodeName(lockFilePath()).constData(),
                   O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600));
        struct stat info {};
        if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        m_lock.reset(fd.release());
    }
    // Held by another copy for one line's writing at the most.
    int locked;
    do {
        locked = ::flock(m_lock.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? m_lock.get() : -1;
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
    closeFile();
    m_fd.reset(fd.release());
    m_handsInFile = 0;
    m_knownSize = 0;
    m_lineOpen = false;
    struct stat info {};
    if (::fstat(m_fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !count(0, info.st_size)) {
        closeFile();
        fail(QStringLiteral("%1 is not a file the hand history can be written to. Play goes on "
                            "without a history.")
                 .arg(filePath()));
        return false;
    }
    if (info.st_size == 0) {
        const QByteArray header = cHistoryFormat::headerLine();
        const ssize_t n = ::write(m_fd.get(), header.constData(), std::size_t(header.size()));
        m_knownSize += std::max<ssize_t>(n, 0);
        m_lineOpen = n > 0 && n < header.size();
    }
    return true;
}

bool cHistory::count(qint64 from, qint64 to) {
    if (to <= from)
        return true;
    bool endsInNewline = true;
    if (to - from > kCountAtOnceBytes) {
        if (!countLater(from, to, endsInNewline))
            return false;
    } else {
        qint64 hands = 0;
        if (!scanFile(m_fd.get(), from, to, !m_lineOpen, hands, endsInNewline))
            return false;
        m_handsInFile += hands;
    }
    m_knownSize = to;
    m_lineOpen = !endsInNewline;
    return true;
}

bool cHistory::countLater(qint64 from, qint64 to, bool& endsInNewline) {
    char last = '\n';
    cFileDescriptor copy(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.isOpen() || ::pread(m_fd.get(), &last, 1, to - 1) != 1)
        return false;
    endsInNewline = last == '\n' || last == '\r';
    // What is written from now on is counted here; the stretch up to `to`,
    // by the thread.
    m_counting.push_back(
        std::async(std::launch::async, [fd = copy.release(), from, to, atLineStart = !m_lineOpen,
                                        stop = m_stopCounting] {
            const cFileDescriptor own(fd);
            qint64 hands = 0;
            bool ends = true;
            return scanFile(own.get(), from, to, atLineStart, hands, ends, stop.get()) ? hands : 0;
        }));
    return true;
}

bool cHistory::counted() {
    using namespace std::chrono_literals;
    std::erase_if(m_counting, [this](std::future<qint64>& counting) {
        if (counting.wait_for(0s) != std::future_status::ready)
            return false;
        m_handsInFile += counting.get();
        return true;
    });
    return m_counting.empty();
}

void cHistory::dropCounts() {
    if (m_counting.empty())
        return;
    m_stopCounting->store(true, std::memory_order_relaxed);
    m_counting.clear(); // waits for each thread, which stops at its next piece
    m_stopCounting = std::make_shared<std::atomic<bool>>(false);
}

void cHistory::catchUp() {
    struct stat info {};
    if (::fstat(m_fd.get(), &info) != 0 || info.st_size == m_knownSize)
        return;
    if (info.st_size < m_knownSize) {
        // Made shorter behind this copy's back (saved by an editor, say):
        // counted afresh.
        closeFile();
        openFile();
        return;
    }
    // Unreadable, the added stretch counts no hands: the cap is kept late.
    if (!count(m_knownSize, info.st_size))
        m_knownSize = info.st_size;
}

bool cHistory::stillTheFile() const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(m_fd.get(), &opened) == 0 &&
           ::lstat(QFile::encodeName(filePath()).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool cHistory::rotate() {
    closeFile();
    // rename() replaces the older file in one step: at every moment each
    // hand is in one of the two files.
    const QByteArray from = QFile::encodeName(filePath());
    const QByteArray to = QFile::encodeName(olderFilePath());
    if (std::rename(from.constData(), to.constData()) == 0) {
        openFile();
        return true;
    }
    const int error = errno;
    fail(QStringLiteral("The hand history %1 could not be moved to %2: %3. It goes on growing.")
             .arg(filePath(), olderFilePath(), errnoText(error)));
    if (openFile()) {
        dropCounts();
        m_handsInFile = 0; // the next try after another maxHands hands
    }
    return false;
}

void cHistory::closeFile() {
    dropCounts();
    m_fd.reset();
}

void cHistory::fail(const QString& message) {
    m_error = message;
    if (m_reported)
        return;
    m_reported = true;
    m_unannounced = message;
}
