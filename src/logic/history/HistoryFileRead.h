#pragma once

#include <QByteArray>
#include <QString>

enum class FileRead : quint8 { Read, Missing, Refused };

// The one place the history opens a file to read: only a regular file (a
// FIFO or a device would block or never end) of at most maxBytes, read whole.
// Refused comes with a sentence for the player in error; a file that is not
// there at all is Missing, the normal state before the first hand.
FileRead readHistoryFile(const QString& path, qint64 maxBytes, QByteArray& data, QString& error);
