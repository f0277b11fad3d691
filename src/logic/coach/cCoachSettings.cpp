#include "cCoachSettings.h"

#include "cAdvice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {
const QString kModeKey = QStringLiteral("mode");
const QString kWarnKey = QStringLiteral("warnBeforeMistake");
const QString kThresholdKey = QStringLiteral("warningThreshold");
} // namespace

cCoachSettings::cCoachSettings(QString folder) : m_folder(std::move(folder)) {
    load();
}

QString cCoachSettings::filePath() const {
    return QDir(m_folder).filePath(kFileName);
}

bool cCoachSettings::setWarningThresholdCents(qint32 cents) {
    if (cents < 0 || cents > kMaxThresholdCents)
        return false;
    m_thresholdCents = cents;
    return true;
}

bool cCoachSettings::warnsAbout(const cAdvice& advice, CoachAction chosen, qint16 stake) const {
    if (!m_warn || advice.best == CoachAction::Either || chosen == CoachAction::Either ||
        chosen == advice.best)
        return false;
    return advice.costCents(stake) >= m_thresholdCents;
}

QLatin1StringView cCoachSettings::modeKey(Mode mode) {
    switch (mode) {
    case Mode::Off:
        return QLatin1StringView("off");
    case Mode::Always:
        return QLatin1StringView("always");
    case Mode::OnRequest:
        break;
    }
    return QLatin1StringView("on-request");
}

QString cCoachSettings::thresholdText(qint32 cents) {
    return centsText(cents);
}

qint32 cCoachSettings::parseThreshold(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,7})(?:\\.(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return -1;
    const qint64 whole = m.captured(1).toLongLong();
    const QString fraction = m.captured(2).leftJustified(2, QLatin1Char('0'));
    const qint64 cents = whole * 100 + fraction.toLongLong();
    return cents <= kMaxThresholdCents ? qint32(cents) : -1;
}

void cCoachSettings::load() {
    m_mode = kDefaultMode;
    m_warn = kDefaultWarn;
    m_thresholdCents = kDefaultThresholdCents;
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    const QString mode = file.value(kModeKey).toString();
    for (const Mode m : {Mode::Off, Mode::OnRequest, Mode::Always})
        if (mode == modeKey(m))
            m_mode = m;
    const QString warn = file.value(kWarnKey).toString();
    if (warn == QStringLiteral("true") || warn == QStringLiteral("false"))
        m_warn = warn == QStringLiteral("true");
    if (const qint32 cents = parseThreshold(file.value(kThresholdKey).toString()); cents >= 0)
        m_thresholdCents = cents;
}

bool cCoachSettings::save() {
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
        file.beginGroup(kGroup);
        file.setValue(kModeKey, QString(modeKey(m_mode)));
        file.setValue(kWarnKey, m_warn ? QStringLiteral("true") : QStringLiteral("false"));
        file.setValue(kThresholdKey, thresholdText(m_thresholdCents));
        file.endGroup();
        file.sync();
        if (file.status() == QSettings::AccessError) {
            m_error = QStringLiteral("%1 could not be written.").arg(path);
            return false;
        }
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
