#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whether a link at the path itself is read through. A file the game also
// writes, and so opens without following a link, is read the same way, or
// the two would disagree on what the file is. Links in the folders on the
// way are followed either way.
enum class FileLinks : bool { Follow, Refuse };

// Reads a whole file that the game ships (a sound, a card picture) without
// trusting what sits at the path: a FIFO, a device or a link to one must
// never block the caller or fill memory, so only a regular file of at most
// maxBytes is read. Nothing when the file is missing, unreadable, not a
// regular file or larger than maxBytes; error, when given, then says why in
// words fit for the player. Qt resource paths (":/...") are compiled into
// the program and are read as they are, under the same size limit.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes,
                                          QString* error = nullptr,
                                          FileLinks links = FileLinks::Follow);
// The last maxBytes of such a file (all of it when it is smaller), for a
// look at its end without reading it whole. Not for Qt resource paths.
std::optional<QByteArray> readRegularFileTail(const QString& path, qint64 maxBytes,
                                              QString* error = nullptr);
