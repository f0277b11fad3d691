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
    // The table's zoom: the full face and the smallest one it may shrink to
    // both grow with it.
    void setScale(qreal factor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitFont();

    qreal m_scale = 1.0;
    qreal m_fullSize;
    qreal m_smallestSize;
    bool m_fitPending = false;
};
