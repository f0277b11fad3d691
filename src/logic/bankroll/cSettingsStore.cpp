#include "cSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

cSettingsStore::cSettingsStore(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString cSettingsStore::filePath(const QString& application) const {
    return QDir(m_folder).filePath(application + QStringLiteral(".ini"));
}

QString cSettingsStore::readSetting(const QString& application, const QString& section,
                                    const QString& key, const QString& defaultValue) const {
    const QString path = filePath(application);
    if (!QFileInfo::exists(path))
        return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

bool cSettingsStore::writeSetting(const QString& application, const QString& section,
                                  const QString& key, const QString& value) {
    m_error.clear();
    const QString path = filePath(application);
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("The folder %1 could not be created.").arg(m_folder);
        return false;
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(section);
        settings.setValue(key, value);
        settings.endGroup();
        // Atomic: QSettings replaces the file through a temporary one, and a
        // failed write or replace (a full disk, say) shows in status().
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            m_error = settings.status() == QSettings::AccessError
                          ? QStringLiteral("%1 could not be written.").arg(path)
                          : QStringLiteral("%1 is not a readable settings file.").arg(path);
            return false;
        }
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
