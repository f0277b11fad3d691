#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The INI text the settings file holds, written the way QSettings writes it
// and read back by QSettings, so files from earlier versions of the game and
// from this one are interchangeable.
namespace IniText {

using Values = QList<std::pair<QString, QString>>;

// "startup\" is stored as "startup%5C": any character outside letters,
// digits and "_-." is written as %XX (%UXXXX past Latin-1).
QByteArray escapedKey(const QString& key);
QString unescapedKey(QByteArrayView raw);

// A string value as QSettings stores it: quoted when it holds ";,=" or
// starts or ends with a space, C-style escapes, a leading "@" doubled.
QByteArray escapedValue(const QString& value);

// The value of key in section as QSettings reads it as a string, or nothing
// when the key is not there. A list ("a, b") reads as an empty string, as it
// does through QSettings.
std::optional<QString> valueIn(const QByteArray& content, const QString& section,
                               const QString& key);
QString unescapedValue(QByteArrayView raw);

// content with every key in values set in section. Everything else stays
// byte for byte: other sections and keys, comments, line ends and a byte
// order mark. A key found more than once in the section keeps its first
// place and loses the others; lines holding NUL bytes, which a crash can
// leave and nothing can read, are dropped. section is a plain group name
// (not empty, not "General"); keys are plain names without "/".
QByteArray withValues(const QByteArray& content, const QString& section, const Values& values);

// 0 when every key in values reads back from content, what withValues made
// of original, as written. Otherwise the line of original, counted from 1,
// that the reader cannot read past: where an unclosed quote or a backslash
// at its end carries a value on over the line ends, so that what follows is
// read as part of that value.
int unreadableLine(const QByteArray& original, const QByteArray& content, const QString& section,
                   const Values& values);

// The number, counted from 1, of the line holding byte offset; a lone CR
// ends a line as LF and CR LF do.
int lineNumberAt(const QByteArray& content, qsizetype offset);

} // namespace IniText
