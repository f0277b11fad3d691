#pragma once

#include "bankroll/IniText.h"

#include <QByteArray>
#include <QString>

// A settings file as one read found it, for a caller that wants several of
// its keys without reading the file once for each.
class cStoredSettings {
public:
    cStoredSettings() = default; // a file that is missing or cannot be read
    explicit cStoredSettings(QByteArray content) : m_content(std::move(content)) {}

    // As cSettingsStore::readSetting reads it.
    QString value(const QString& section, const QString& key, const QString& defaultValue) const {
        return IniText::valueIn(m_content, section, key).value_or(defaultValue);
    }

private:
    QByteArray m_content;
};
