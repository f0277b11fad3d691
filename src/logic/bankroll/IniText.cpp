/*
 * Reads and rewrites INI text byte for byte in the form QSettings uses. splitLines is the one
 * parser: it cuts the bytes into Line records (offsets, kind, unescaped name, value range) by
 * QSettings' rules for quotes, backslash line carries and remarks, and withoutNulLines, valueIn,
 * withValues and unreadableLine all walk those records. withValues drops NUL lines, copies every
 * other line, replaces wanted keys in the section and adds the rest to the end of the section's
 * first block, or in a new section at the end. unreadableLine checks withValues' output through
 * valueIn and traces a key that fails back to a line that carries on.
 */
#include "IniText.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace IniText {

namespace {

// Upper-case digits indexed by their value 0 to 15, for escapedKey's %XX and %UXXXX.
const char kHex[] = "0123456789ABCDEF";

// The characters escapedKey writes as themselves; every other one but "/" is percent-escaped.
bool isPlainKeyChar(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
           ch == u'_' || ch == u'-' || ch == u'.';
}

// Both cases are accepted, since escapedValue writes lower-case \x digits and escapedKey
// upper-case ones.
int hexValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// -1 unless raw[from, from + digits) is all hex digits.
int hexNumber(QByteArrayView raw, qsizetype from, int digits) {
    // Too few bytes left also gives -1, so a trailing "%5" stays literal in unescapedKey.
    if (from + digits > raw.size())
        return -1;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = hexValue(raw[from + i]);
        if (digit < 0)
            return -1;
        // For "%5C" read from 1 with 2 digits: 0*16+5 = 5, then 5*16+12 = 92.
        value = value * 16 + digit;
    }
    return value;
}

// UTF-8 as text, a U+FEFF at its start included: QString::fromUtf8 would
// take it for a byte order mark and drop it, and a value written with one
// would not read back as it was written.
QString utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Includes the line ends; splitLines pairs it with !isLineEnd so that only indentation is skipped.
bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool isLineEnd(char ch) {
    return ch == '\n' || ch == '\r';
}

// Unreadable covers lines holding a NUL byte and non-blank lines that are neither a comment, a
// section nor a key with "=".
enum class Kind { Blank, Comment, Section, Key, Unreadable };

// One line as QSettings reads it, with its line end. A quoted value or a
// backslash before the line end carries a line on, as it does for QSettings.
struct Line {
    // For the first line this is 0 even with a byte order mark, so copying from begin keeps the
    // mark.
    qsizetype begin = 0;
    qsizetype end = 0; // past the line end
    Kind kind = Kind::Blank;
    QString name;             // the section's or the key's
    // Just past the "=", so the value keeps its leading spaces; unescapedValue skips them.
    qsizetype valueBegin = 0; // a key's value, up to a remark or the line end
    qsizetype valueEnd = 0;
};

// Consumes CR LF, a lone CR or LF as one line end; anywhere else, the end of text included, i
// comes back unchanged.
qsizetype skipLineEnd(const QByteArray& text, qsizetype i) {
    if (i < text.size() && text[i] == '\r') {
        ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    } else if (i < text.size() && text[i] == '\n') {
        ++i;
    }
    return i;
}

QList<Line> splitLines(const QByteArray& text) {
    QList<Line> lines;
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype lineBegin = 0; // a byte order mark belongs to the first line
    while (pos < text.size()) {
        Line line;
        line.begin = lineBegin;
        qsizetype start = pos;
        // Skipping no line end keeps an empty line a line of its own.
        while (start < text.size() && isSpace(text[start]) && !isLineEnd(text[start]))
            ++start;
        qsizetype i = start;
        bool inQuotes = false;
        qsizetype equals = -1;
        qsizetype remark = -1;
        // A line starting with ";" runs to its first line end: quotes and backslashes in it carry
        // nothing on.
        bool comment = start < text.size() && text[start] == ';';
        while (i < text.size()) {
            const char ch = text[i];
            if (comment) {
                if (isLineEnd(ch))
                    break;
                ++i;
            } else if (ch == '\\') {
                // Before a line end the backslash swallows it and the line goes on; otherwise the
                // escaped byte is stepped over, so \" does not toggle the quotes. i + 2 can pass
                // the end, hence the qMin below.
                i = i + 1 < text.size() && isLineEnd(text[i + 1]) ? skipLineEnd(text, i + 1)
                                                                  : i + 2;
            } else if (ch == '"') {
                // Inside quotes a line end does not stop the scan, so an unclosed quote runs on to
                // the end of the text.
                inQuotes = !inQuotes;
                ++i;
            } else if (ch == '=' && !inQuotes && equals < 0) {
                // Only the first "=" outside quotes splits the name from the value.
                equals = i++;
            } else if (ch == ';' && !inQuotes) {
                // From here the comment branch runs, so later quotes or backslashes cannot carry
                // the line on.
                comment = true; // the rest of the line is a remark
                remark = i;
            } else if (isLineEnd(ch) && !inQuotes) {
                break;
            } else {
                ++i;
            }
        }
        const qsizetype textEnd = qMin(i, text.size());
        line.end = skipLineEnd(text, textEnd);
        const QByteArray body = text.mid(start, textEnd - start);
        // NUL is checked first so that withoutNulLines can find such lines whatever else they look
        // like.
        if (body.contains('\0'))
            line.kind = Kind::Unreadable;
        else if (body.trimmed().isEmpty())
            line.kind = Kind::Blank;
        else if (body.startsWith(';'))
            line.kind = Kind::Comment;
        else if (body.startsWith('[')) {
            line.kind = Kind::Section;
            const qsizetype close = body.indexOf(']');
            // Without a "]" the rest of the line is taken as the name.
            const QByteArray name = close < 0 ? body.mid(1) : body.mid(1, close - 1);
            line.name = unescapedKey(name.trimmed());
        } else if (equals >= 0) {
            line.kind = Kind::Key;
            line.name = unescapedKey(text.mid(start, equals - start).trimmed());
            line.valueBegin = equals + 1;
            // A remark ends the value, so "k=1 ;note" yields the range " 1 ".
            line.valueEnd = remark >= 0 ? remark : textEnd;
        } else {
            line.kind = Kind::Unreadable;
        }
        lines.append(line);
        pos = line.end;
        lineBegin = pos;
    }
    return lines;
}

// Follows the first LF: preceded by CR gives CR LF, else LF; with no LF at all, as in an empty
// file, LF. "a\r\nb\n" gives "\r\n".
QByteArray lineEndOf(const QByteArray& text) {
    const qsizetype newline = text.indexOf('\n');
    return newline > 0 && text[newline - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

bool endsWithLineEnd(const QByteArray& text) {
    return !text.isEmpty() && isLineEnd(text.back());
}

// text without its lines of NUL bytes. A line that would then start the
// file with a byte order mark it did not start with keeps a line end before
// it: at the start the mark is skipped and the line would read otherwise.
QByteArray withoutNulLines(const QByteArray& text) {
    // Without any NUL the text comes back as it is, with no parsing.
    if (!text.contains('\0'))
        return text;
    QByteArray kept;
    for (const Line& line : splitLines(text)) {
        const QByteArrayView bytes = QByteArrayView(text).sliced(line.begin, line.end - line.begin);
        if (line.kind == Kind::Unreadable && bytes.contains('\0'))
            continue;
        if (kept.isEmpty() && line.begin > 0 && bytes.startsWith("\xEF\xBB\xBF"))
            kept += lineEndOf(text);
        kept += bytes;
    }
    return kept;
}

} // namespace

// "a b" becomes "a%20b", "é" (0xE9) "%E9", U+20AC "%U20AC", and "/" a backslash, which
// unescapedKey turns back into "/".
QByteArray escapedKey(const QString& key) {
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/') {
            result += '\\';
        } else if (isPlainKeyChar(ch)) {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            // Two digits, high then low: a space (0x20) gives "2" then "0".
            result += kHex[ch / 16];
            result += kHex[ch % 16];
        } else {
            result += "%U";
            // Four digits by shifts of 12, 8, 4 and 0; each UTF-16 unit gets its own %U group.
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHex[(ch >> shift) & 0xF];
        }
    }
    return result;
}

QString unescapedKey(QByteArrayView raw) {
    QString result;
    // Plain bytes are gathered and decoded together, so a multi-byte UTF-8 sequence is never
    // split; flush before each escape keeps the order.
    QByteArray run; // plain bytes, UTF-8
    auto flush = [&] {
        result += utf8Text(run);
        run.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (ch == '\\') {
            flush();
            result += QLatin1Char('/');
            continue;
        }
        if (ch == '%') {
            // %U with four hex digits is tried first; failing that, two digits; failing both, the
            // "%" is kept literally.
            if (i + 1 < raw.size() && raw[i + 1] == 'U') {
                const int code = hexNumber(raw, i + 2, 4);
                if (code >= 0) {
                    flush();
                    result += QChar(char16_t(code));
                    // Plus the loop's ++i, six bytes are consumed: "%U20AC".
                    i += 5;
                    continue;
                }
            }
            const int code = hexNumber(raw, i + 1, 2);
            if (code >= 0) {
                flush();
                result += QChar(char16_t(code));
                // Plus the loop's ++i, three bytes: "%E9".
                i += 2;
                continue;
            }
        }
        run += ch;
    }
    flush();
    return result;
}

QByteArray escapedValue(const QString& value) {
    // QSettings marks its own typed values with a leading "@"; a string that
    // starts with one is stored with another in front.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray result;
    bool needsQuotes = false;
    // unescapedValue reads every hex digit after \x, and octal digits after \0, so a hex digit
    // following one of these escapes is itself written as \xNN.
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar qc = text[i];
        const char16_t ch = qc.unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        if (escapeNextIfHex && ch < 0x80 && hexValue(char(ch)) >= 0) {
            // The continue leaves escapeNextIfHex set, so a run of digits is escaped digit by
            // digit: U+0001 then "AB" gives "\x1\x41\x42".
            result += "\\x" + QByteArray::number(int(ch), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case u'\0':
            result += "\\0";
            escapeNextIfHex = true;
            break;
        case u'\a':
            result += "\\a";
            break;
        case u'\b':
            result += "\\b";
            break;
        case u'\f':
            result += "\\f";
            break;
        case u'\n':
            result += "\\n";
            break;
        case u'\r':
            result += "\\r";
            break;
        case u'\t':
            result += "\\t";
            break;
        case u'\v':
            result += "\\v";
            break;
        case u'"':
        case u'\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                // Lower-case and unpadded: U+001B gives "\x1b".
                result += "\\x" + QByteArray::number(int(ch), 16);
                escapeNextIfHex = true;
            } else if (qc.isHighSurrogate() && i + 1 < text.size() &&
                       text[i + 1].isLowSurrogate()) {
                // A character beyond the first 65,536 is two UTF-16 units and
                // one UTF-8 sequence: either unit alone would come out as "?".
                result += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else {
                result += QString(qc).toUtf8();
            }
        }
    }
    // ";", "," or "=" anywhere, or a space at either end, brings quotes: "a, b" is written as
    // "\"a, b\"".
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        result = '"' + result + '"';
    return result;
}

std::optional<QString> valueIn(const QByteArray& content, const QString& section,
                               const QString& key) {
    // Keys before the first section header never match, since inSection starts false; an absent
    // key leaves the optional empty.
    std::optional<QString> value;
    bool inSection = false;
    for (const Line& line : splitLines(content)) {
        if (line.kind == Kind::Section)
            inSection = line.name == section;
        else if (inSection && line.kind == Kind::Key && line.name == key)
            value = unescapedValue( // the last one counts, as for QSettings
                QByteArrayView(content).sliced(line.valueBegin, line.valueEnd - line.valueBegin));
    }
    return value;
}

QString unescapedValue(QByteArrayView raw) {
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString result;
    // Characters from escapes are never trimmed: raw "a\t " gives "a" and a tab, keepTo 2, and the
    // trailing space is dropped.
    qsizetype keepTo = 0; // trailing spaces after this are dropped unless quoted
    bool quoted = false, inQuotes = false, list = false;
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipSpaces();
    while (i < raw.size()) {
        const char ch = raw[i];
        if (ch == '\\') {
            if (++i >= raw.size())
                break;
            const char code = raw[i++];
            bool known = false;
            // The codes are distinct, so at most one entry matches.
            for (const auto& e : escapes)
                if (code == e[0]) {
                    result += QLatin1Char(e[1]);
                    known = true;
                }
            if (!known && code == 'x') {
                // Takes every following hex digit, which is why escapedValue escapes a hex digit
                // after a \x.
                uint value = 0;
                while (i < raw.size() && hexValue(raw[i]) >= 0)
                    value = value * 16 + uint(hexValue(raw[i++]));
                result += QChar(char16_t(value));
            } else if (!known && code >= '0' && code <= '7') {
                uint value = uint(code - '0');
                while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7')
                    value = value * 8 + uint(raw[i++] - '0');
                result += QChar(char16_t(value));
            } else if (!known && isLineEnd(code)) {
                if (i < raw.size() && isLineEnd(raw[i]) && raw[i] != code)
                    ++i; // a carried-on line
            }
            keepTo = result.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            list = true;
            result.clear();
            quoted = false;
            ++i;
            skipSpaces();
            keepTo = 0;
        } else {
            qsizetype j = i + 1;
            // "\\", "\"" and "," are ASCII and never inside a UTF-8 sequence, so each run decodes
            // whole.
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            result += utf8Text(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        qsizetype end = result.size();
        while (end > keepTo && (result[end - 1] == u' ' || result[end - 1] == u'\t'))
            --end;
        result.truncate(end);
    }
    if (list)
        return {};
    // QSettings' own typed values start with "@"; a string starting with one
    // was stored with another in front.
    if (result.startsWith(QStringLiteral("@@")))
        result.remove(0, 1);
    return result;
}

QByteArray withValues(const QByteArray& original, const QString& section, const Values& values) {
    const QByteArray content = withoutNulLines(original);
    const QByteArray eol = lineEndOf(content);
    QSet<QString> wanted;
    for (const auto& [key, value] : values)
        wanted.insert(key);
    QSet<QString> written;
    // The first pair for a key decides its line, so a key repeated in values is written once with
    // its first value.
    auto keyLine = [&](const QString& key) {
        for (const auto& [k, value] : values)
            if (k == key)
                return escapedKey(key) + '=' + escapedValue(value);
        return QByteArray();
    };

    QByteArray out;
    out.reserve(content.size() + 64);
    bool inSection = false;
    bool inFirstBlock = false; // keys not found yet go at the end of this block
    bool sectionSeen = false;
    // Just past the header, then past each non-blank line of the first block, so new keys go
    // before the blank lines between sections.
    qsizetype insertAt = -1;
    for (const Line& line : splitLines(content)) {
        const QByteArray bytes = content.mid(line.begin, line.end - line.begin);
        if (line.kind == Kind::Section) {
            inSection = line.name == section;
            // A repeated header for the section still gets its keys replaced, but new keys go only
            // into the first block.
            inFirstBlock = inSection && !sectionSeen;
            sectionSeen = sectionSeen || inSection;
            out += bytes;
            if (inFirstBlock)
                insertAt = out.size();
            continue;
        }
        if (inSection && line.kind == Kind::Key && wanted.contains(line.name)) {
            if (written.contains(line.name))
                continue; // QSettings would read only one of them
            written.insert(line.name);
            // Keeps the line's own ending: "k=1\r\n" has size 5, textEnd 5-1-1 = 3, and mid(3) is
            // "\r\n". A carried-on line is replaced as a whole.
            const qsizetype textEnd = qsizetype(bytes.size()) - (endsWithLineEnd(bytes) ? 1 : 0) -
                                      (bytes.endsWith("\r\n") ? 1 : 0);
            out += keyLine(line.name) + bytes.mid(textEnd);
        } else {
            out += bytes;
        }
        if (inFirstBlock && line.kind != Kind::Blank)
            insertAt = out.size();
    }

    QByteArray block;
    // Keys already replaced in place are skipped; the others keep the order of values.
    for (const auto& [key, value] : values) {
        if (written.contains(key))
            continue;
        written.insert(key);
        block += keyLine(key) + eol;
    }
    if (block.isEmpty())
        return out;
    // No such section: the header and keys go at the end after a blank line. "a=1" becomes "a=1",
    // two line ends, then "[s]" and the keys; a file that is only a line end gets no second one.
    if (insertAt < 0) {
        if (!out.isEmpty() && !endsWithLineEnd(out))
            out += eol;
        if (!out.isEmpty() && !out.endsWith(eol + eol) && out != eol)
            out += eol;
        insertAt = out.size();
        block = '[' + escapedKey(section) + ']' + eol + block;
    } else if (!endsWithLineEnd(out.left(insertAt))) {
        block = eol + block;
    }
    out.insert(insertAt, block);
    return out;
}

int lineNumberAt(const QByteArray& content, qsizetype offset) {
    int line = 1;
    for (qsizetype i = 0; i < offset && i < content.size(); ++i)
        line += content[i] == '\n' ||
                (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n'));
    return line;
}

int unreadableLine(const QByteArray& original, const QByteArray& content, const QString& section,
                   const Values& values) {
    const QList<Line> lines = splitLines(content);
    // True when the line's first line end is not its last, that is a quote or backslash carried it
    // over.
    auto carriesOn = [&](const Line& line) {
        const qsizetype firstEnd =
            std::find_if(content.begin() + line.begin, content.begin() + line.end, isLineEnd) -
            content.begin();
        return skipLineEnd(content, firstEnd) < line.end;
    };
    for (const auto& [key, value] : values) {
        if (valueIn(content, section, key) == value)
            continue;
        // Where the key was written, at the start of a line of its own.
        const QByteArray written = escapedKey(key) + '=' + escapedValue(value);
        qsizetype at = -1;
        // Keeps the last match at a line start, or just after a byte order mark at the start.
        for (qsizetype from = 0; (from = content.indexOf(written, from)) >= 0; ++from)
            if (from == 0 || isLineEnd(content[from - 1]) ||
                (from == 3 && content.startsWith("\xEF\xBB\xBF")))
                at = from;
        // The line it was swallowed into, else the last one before it that
        // carries on.
        const Line* culprit = nullptr;
        // The carrying-on line starting at or before the written key; with no match, the last
        // carrying-on line in the text.
        for (const Line& line : lines) {
            if (at >= 0 && line.begin > at)
                break;
            if (carriesOn(line))
                culprit = &line;
        }
        if (!culprit)
            return lineNumberAt(original, original.size()); // nothing carries on: the end
        // The same line in original, which withValues may have shortened by
        // lines of NUL bytes; it is never one withValues wrote.
        const qsizetype firstEnd =
            std::find_if(content.begin() + culprit->begin, content.end(), isLineEnd) -
            content.begin();
        // The culprit's first physical line, looked up at a line start of original; failing that,
        // its line in content.
        const QByteArray text = content.mid(culprit->begin, firstEnd - culprit->begin);
        for (qsizetype from = 0; (from = original.indexOf(text, from)) >= 0; ++from)
            if (from == 0 || isLineEnd(original[from - 1]))
                return lineNumberAt(original, from);
        return lineNumberAt(content, culprit->begin);
    }
    // Every key read back as written.
    return 0;
}

} // namespace IniText
