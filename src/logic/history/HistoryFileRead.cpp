#include "HistoryFileRead.h"

#include "files/RegularFile.h"

#include <QFileInfo>

FileRead readHistoryFile(const QString& path, qint64 maxBytes, QByteArray& data, QString& error) {
    data.clear();
    error.clear();
    QString why;
    if (std::optional<QByteArray> bytes = readRegularFile(path, maxBytes, &why)) {
        data = std::move(*bytes);
        return FileRead::Read;
    }
    // No history yet is the normal first run, not a problem to report; a
    // dangling link is something in the way, so it is reported.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileRead::Missing;
    error = QStringLiteral("The history %1, so it was not read.").arg(why);
    return FileRead::Refused;
}
