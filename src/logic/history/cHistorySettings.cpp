#include "cHistorySettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

cHistorySettings::cHistorySettings(QString folder) : m_folder(std::move(folder)) {
    load();
}

QString cHistorySettings::filePath() const {
    return QDir(m_folder).filePath(kFileName);
}

bool cHistorySettings::setMaxHands(qint64 hands) {
    if (hands < 1 || hands > kMaxMaxHands)
        return false;
    m_maxHands = hands;
    return true;
}

void cHistorySettings::load() {
    m_maxHands = kDefaultMaxHands;
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;
    QSettings file(path, QSettings::IniFormat);
    const QString text = file.value(QString(kGroup) + QLatin1Char('/') + kMaxHandsKey).toString();
    static const QRegularExpression form(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (form.match(text).hasMatch())
        setMaxHands(text.trimmed().toLongLong());
}

bool cHistorySettings::save() {
    m_error.clear();
    const QString path = filePath();
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("The folder %1 could not be created.").arg(m_folder);
        return false;
    }
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("%1 is a folder, not a settings file.").arg(path);
        return false;
    }
    {
        QSettings file(path, QSettings::IniFormat);
        file.allKeys(); // the file is read, and its status known, on first use
        if (file.status() == QSettings::FormatError) {
            const QString backup = path + QStringLiteral(".bak");
            QFile::remove(backup);
            if (!QFile::copy(path, backup)) {
                m_error = QStringLiteral("%1 could not be read as settings and could not be "
                                         "copied to %2, so it was left as it is.")
                              .arg(path, backup);
                return false;
            }
        }
        file.setValue(QString(kGroup) + QLatin1Char('/') + kMaxHandsKey, m_maxHands);
        file.sync();
        if (file.status() == QSettings::AccessError) {
            m_error = QStringLiteral("%1 could not be written.").arg(path);
            return false;
        }
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
