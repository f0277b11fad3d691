#pragma once

#include <QString>

// The per-user store of strings addressed by (application, section, key):
// one INI file per application in the player's config folder, one group per
// section. Every write reaches the disk before it returns, through a
// temporary file that replaces the old one, so a crash leaves either the old
// or the new file. The file is readable and writable by its owner only.
class cSettingsStore {
public:
    // folder: where the files live; empty means the XDG config folder.
    // Tests pass a temporary folder so they never touch the player's home.
    explicit cSettingsStore(QString folder = {});

    QString readSetting(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue) const;
    // False when the value could not be stored; errorString() says why.
    bool writeSetting(const QString& application, const QString& section, const QString& key,
                      const QString& value);
    QString errorString() const { return m_error; }

    QString filePath(const QString& application) const;
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QString m_error;
};
