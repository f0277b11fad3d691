#pragma once

// The access keys a window offers, for tests that check no key is taken twice.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QWidget>

// The letter after a single '&' ("&&" is a literal ampersand); null for none.
inline QChar accessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].isLetterOrNumber() ? text[i + 1].toUpper() : QChar();
    }
    return {};
}

// Every captioned control of `window` itself (not of windows it owns) that
// offers an access key: buttons, check boxes, labels with a buddy, group
// boxes and tabs.
inline QMap<QChar, QStringList> accessKeys(const QWidget* window) {
    QMap<QChar, QStringList> keys;
    auto add = [&keys](const QString& text) {
        if (const QChar key = accessKeyOf(text); !key.isNull())
            keys[key] << text;
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            add(label->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            add(group->title());
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
    }
    return keys;
}

// "S: &Show:, &Save as PNG…" for each key taken more than once; empty when
// every key is unique.
inline QStringList accessKeyClashes(const QWidget* window) {
    QStringList clashes;
    const QMap<QChar, QStringList> keys = accessKeys(window);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.value().size() > 1)
            clashes << QString(it.key()) + QStringLiteral(": ") +
                           it.value().join(QStringLiteral(", "));
    return clashes;
}
