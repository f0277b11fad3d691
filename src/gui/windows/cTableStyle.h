#pragma once

#include <QProxyStyle>

// The desktop's style, with the menu bar's overflow arrow drawn here. Qt's
// own arrow is a file, and finding a file's format loads every image
// plugin the system has (JPEG, ICO, ...), which the table never uses
// otherwise: a few hundred kilobytes resident for an arrow that only shows
// when the menus do not fit.
class cTableStyle : public QProxyStyle {
public:
    // `key` names the style to follow, as QStyleFactory knows it.
    explicit cTableStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
