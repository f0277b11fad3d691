/*
 * Reads and appends the practice progress file, one comma-separated line per answer. read loads
 * the whole file, and parse splits it into lines and counts the ones it cannot use. parseLine
 * checks each line's fields and grades its cards with the coach again, and problemText puts the
 * counts into words. Writing needs open, which keeps a descriptor that appends, and append, which
 * writes each line in a single call and remembers whether the file was left ending partway through
 * a line.
 */
#include "cPracticeFile.h"

#include "cDecisionKinds.h"
#include "cPracticeGrade.h"
#include "coach/cCoach.h"
#include "files/RegularFile.h"
#include "history/cHistoryFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Written before an answer when the file ends in an unfinished line. Its comma and newline close
// that line, which then ends in ",#cut short"; the reader counts such a line as cut short, not as
// corrupt.
constexpr QByteArrayView kCutShortMark{",#cut short\n"};

// Only digits are allowed, with no sign or spaces, and at most 12 of them, so v cannot overflow.
// value is set even when it is out of range, but the result is then false.
bool parseNumber(QByteArrayView text, qint64 min, qint64 max, qint64& value) {
    if (text.isEmpty() || text.size() > 12)
        return false;
    qint64 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return v >= min && v <= max;
}

// ISODateWithMs of a UTC time writes milliseconds and a trailing Z.
QByteArray timeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// Exactly the form written, 2026-12-13T09:30:00.000Z, and nothing else the
// library's parser would also take.
bool parseTime(QByteArrayView text, QDateTime& time) {
    // Requiring the rewritten text to match byte for byte rejects every other form the parser
    // would accept.
    if (text.size() != 24 || text[23] != 'Z')
        return false;
    const QDateTime parsed =
        QDateTime::fromString(QString::fromLatin1(text.data(), text.size()), Qt::ISODateWithMs);
    if (!parsed.isValid() || timeText(parsed) != text)
        return false;
    time = parsed.toUTC();
    return true;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString cPracticeRecord::problemText() const {
    // Example: a count of 1 gives "1 line … was skipped."; a count of 3 gives "3 lines … were
    // skipped.", where arg(n) fills %1 first and the description then fills %2.
    auto lines = [](qint64 n, const char* what) {
        return (n == 1 ? QStringLiteral("1 line %1 was skipped.")
                       : QStringLiteral("%1 lines %2 were skipped.").arg(n))
            .arg(QLatin1String(what));
    };
    QStringList parts;
    if (!fileProblem.isEmpty())
        parts << fileProblem;
    if (corruptLines > 0)
        parts << lines(corruptLines, "of the practice progress that could not be read");
    if (newerLines > 0)
        parts << lines(newerLines, "written by a newer version of the game");
    if (cutShort > 0)
        parts << lines(cutShort, "of the practice progress that was cut short");
    // The result is empty when nothing went wrong.
    return parts.join(QLatin1Char(' '));
}

cPracticeFile::cPracticeFile(QString folder, qint64 maxBytes)
    : m_folder(std::move(folder)), m_maxBytes(maxBytes) {}

cPracticeFile::~cPracticeFile() {
    // m_fd stays -1 until open succeeds.
    if (m_fd >= 0)
        ::close(m_fd);
}

QString cPracticeFile::path() const {
    return QDir(m_folder).filePath(kFileName);
}

QByteArray cPracticeFile::answerLine(const cPracticeAnswer& answer) {
    const cPracticeDecision& d = answer.decision;
    // The fields are version, A, time, session and stake, then four card places with "-" for one
    // not shown, the bet 1 mark, the choice, the best choice and the cost: thirteen fields in all.
    QByteArray line = QByteArray::number(kVersion) + ",A," + timeText(answer.time) + ',' +
                      QByteArray::number(answer.session) + ',' + QByteArray::number(answer.stake);
    for (int i = 0; i < 4; ++i)
        line += ',' + (i < d.visible ? QByteArray::number(d.cards[std::size_t(i)]) : "-");
    line += d.isFirst() ? ",-" : (d.bet1Standing ? ",R" : ",T");
    line += answer.choice == Decision::Ride ? ",R," : ",T,";
    line += cHistoryFormat::actionText(answer.best);
    line += ',' + answer.cost.toString().toLatin1() + '\n';
    return line;
}

cPracticeFile::Line cPracticeFile::parseLine(QByteArrayView line, const cDecisionKinds& kinds,
                                             cPracticeAnswer& answer) {
    // Lines starting with '#' are comments, such as the header that open writes.
    if (line.startsWith('#'))
        return Line::Comment;
    // The mark without its newline, matching a line that an earlier append closed.
    if (line.endsWith(kCutShortMark.first(kCutShortMark.size() - 1)))
        return Line::CutShort;
    std::vector<QByteArrayView> f;
    // Splits on every comma and keeps empty fields, so there is always one more field than there
    // are commas.
    for (qsizetype from = 0;;) {
        const qsizetype comma = line.indexOf(',', from);
        f.push_back(line.sliced(from, (comma < 0 ? line.size() : comma) - from));
        if (comma < 0)
            break;
        from = comma + 1;
    }
    qint64 version = 0;
    // The version is checked first, so a newer line counts as newer even when its fields differ.
    if (!parseNumber(f[0], 1, 999999, version))
        return Line::Corrupt;
    if (version > kVersion)
        return Line::NewerVersion;
    if (f.size() != std::size_t(kFields) || f[1] != "A")
        return Line::Corrupt;
    cPracticeAnswer a;
    qint64 stake = 0;
    if (!parseTime(f[2], a.time) || !parseNumber(f[3], 1, 999999999, a.session) ||
        !parseNumber(f[4], cTable::kMinBet, cTable::kMaxBet, stake) ||
        stake % cTable::kBetStep != 0)
        return Line::Corrupt;
    a.stake = qint16(stake);
    cPracticeDecision& d = a.decision;
    // The fourth card's field decides whether this is a first or a second decision.
    d.visible = f[8] == "-" ? 3 : 4;
    for (int i = 0; i < d.visible; ++i) {
        qint64 c = 0;
        if (!parseNumber(f[5 + i], 0, 51, c))
            return Line::Corrupt;
        d.cards[std::size_t(i)] = qint16(c);
    }
    // A non-empty message from checkCards means the cards are refused; kindOf below requires cards
    // that pass this check.
    if (!cCoach::checkCards(d.shown()).isEmpty())
        return Line::Corrupt;
    if (d.isFirst() ? f[9] != "-" : (f[9] != "R" && f[9] != "T"))
        return Line::Corrupt;
    // A first decision always has bet 1 standing.
    d.bet1Standing = f[9] != "T";
    if (f[10] != "R" && f[10] != "T")
        return Line::Corrupt;
    a.choice = f[10] == "R" ? Decision::Ride : Decision::TakeDown;
    d.kind = kinds.kindOf(d.shown());
    // The best choice and the cost must be the coach's for these cards: a
    // line claiming others would move the progress by what it claims.
    const cPracticeGrade grade = cPracticeGrade::of(kinds, d, a.choice);
    a.best = grade.best;
    a.cost = grade.cost;
    // The stored best choice and cost must match the fresh grade exactly, or the line is refused.
    if (f[11] != cHistoryFormat::actionText(grade.best) ||
        f[12] != grade.cost.toString().toLatin1())
        return Line::Corrupt;
    // answer is changed only when the whole line is accepted.
    answer = a;
    return Line::Answer;
}

void cPracticeFile::parse(QByteArrayView data, const cDecisionKinds& kinds,
                          cPracticeRecord& record) {
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        // A line ends at '\n' or '\r'.
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        // A last line without a line break is counted as cut short and left unread, even if its
        // fields are complete.
        if (end == data.size()) {
            ++record.cutShort; // being written, or cut by a kill
            return;
        }
        const QByteArrayView line = data.sliced(start, end - start);
        // "\r\n" is taken as one break; a lone '\r' is also a break.
        start = end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
        // Blank lines, such as those between "\r\r", are skipped.
        if (line.isEmpty())
            continue;
        cPracticeAnswer answer;
        switch (parseLine(line, kinds, answer)) {
        case Line::Answer:
            // lastSession is the largest session read, not the session of the last line.
            record.lastSession = std::max(record.lastSession, answer.session);
            record.answers.push_back(answer);
            break;
        case Line::Comment:
            break;
        case Line::Corrupt:
            ++record.corruptLines;
            break;
        case Line::NewerVersion:
            ++record.newerLines;
            break;
        case Line::CutShort:
            ++record.cutShort;
            break;
        }
    }
}

cPracticeRecord cPracticeFile::read(const cDecisionKinds& kinds) const {
    cPracticeRecord record;
    QString why;
    // Not through a link, which the writer refuses too: the progress read
    // is the progress written to.
    if (const std::optional<QByteArray> data =
            readRegularFile(path(), m_maxBytes, &why, FileLinks::Refuse)) {
        parse(*data, kinds, record);
    } else {
        const QFileInfo info(path());
        // A missing file is just empty progress. isSymLink also reports a dangling link, for which
        // exists() is false.
        if (info.exists() || info.isSymLink())
            record.fileProblem =
                QStringLiteral("The practice progress %1, so it was not read.").arg(why);
    }
    return record;
}

bool cPracticeFile::open() {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("The folder %1 for the practice progress could not be made.")
                      .arg(m_folder);
        return false;
    }
    // Never through a link, as the hand history.
    const int fd =
        ::open(QFile::encodeName(path()).constData(),
               O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    struct stat info {};
    // O_NOFOLLOW makes open fail with ELOOP on a link, and a directory fails with EISDIR. Anything
    // else that opens but is not a regular file (a FIFO, for example) is caught here by fstat; all
    // of these are reported as not a regular file.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno is saved before close, which could change it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        m_error = QStringLiteral("The practice progress %1 could not be opened: %2.")
                      .arg(path(), fd >= 0 || error == ELOOP || error == EISDIR
                                       ? QStringLiteral("it is not a regular file")
                                       : systemError(error));
        return false;
    }
    m_fd = fd;
    m_lineOpen = false;
    if (info.st_size > 0) {
        char last = '\n';
        // When the last byte is not a line break the file ends partway through a line, and the
        // next append first closes that line with the mark.
        m_lineOpen = ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n' && last != '\r';
    } else {
        static const QByteArray header = "# Vorlax Let-It-Ride practice progress, format 1\n";
        const ssize_t n = ::write(m_fd, header.constData(), std::size_t(header.size()));
        // A header written only in part leaves an open line; writing nothing, or all of it, does
        // not.
        m_lineOpen = n > 0 && n < header.size();
    }
    return true;
}

bool cPracticeFile::append(const cPracticeAnswer& answer) {
    // The file is opened on the first append. After a failed open, each later append tries again.
    if (m_fd < 0 && !open())
        return false;
    QByteArray line = answerLine(answer);
    // The mark goes out in the same write as the answer.
    if (m_lineOpen)
        line.prepend(kCutShortMark.toByteArray());
    // The reader refuses a file past its limit whole: an answer that took
    // the file there would hide every answer before it from the next sitting.
    struct stat info {};
    // The size check includes the mark. If fstat fails, the check is skipped.
    if (::fstat(m_fd, &info) == 0 && qint64(info.st_size) + line.size() > m_maxBytes) {
        m_error =
            QStringLiteral("The practice progress %1 %2 larger than the game reads (%3 bytes), "
                           "so answers are no longer added to it; the file is left as it is.")
                .arg(path(), qint64(info.st_size) > m_maxBytes ? QStringLiteral("is")
                                                               : QStringLiteral("would grow"))
                .arg(m_maxBytes);
        return false;
    }
    ssize_t written;
    // The write is retried only when a signal interrupted it.
    do {
        written = ::write(m_fd, line.constData(), std::size_t(line.size()));
    } while (written < 0 && errno == EINTR);
    // errno is read before anything else can change it.
    const int error = errno;
    if (written == line.size()) {
        m_lineOpen = false;
        return true;
    }
    // A partial write leaves the file in the middle of a line, so the next answer is given the
    // mark; a line that was already open stays open.
    m_lineOpen = m_lineOpen || written > 0;
    m_error = QStringLiteral("The practice progress could not be written to %1: %2.")
                  .arg(path(),
                       written < 0 ? systemError(error) : QStringLiteral("only part of it fitted"));
    return false;
}
