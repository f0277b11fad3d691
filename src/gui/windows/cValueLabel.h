#pragma once

#include <QLabel>

// A white box with a red number, as the table shows its balance, stakes and
// payouts. The box has a fixed size; a number too wide for it is shown in a
// smaller face rather than losing digits.
class cValueLabel : public QLabel {
    Q_OBJECT
public:
    cValueLabel(const QString& text, QWidget* parent);

    void showText(const QString& text);
    void showNumber(qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitFont();

    qreal m_fullSize;
    bool m_fitPending = false;
};
