#include "cValueLabel.h"

#include "bankroll/NumberText.h"

#include <QFontMetricsF>

namespace {
constexpr qreal kPointSize = 11.25;
constexpr qreal kSmallestPointSize = 5;
} // namespace

cValueLabel::cValueLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_fullSize(kPointSize), m_smallestSize(kSmallestPointSize) {
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    setPalette(pal);
    QFont face(QStringLiteral("Arial"));
    face.setPointSizeF(kPointSize);
    face.setWeight(QFont::Normal);
    setFont(face);
    // The caption's padding is for the eye; a screen reader gets the number.
    setAccessibleName(text.trimmed());
}

void cValueLabel::showText(const QString& text) {
    setText(text);
    setAccessibleName(text.trimmed());
    // The first text measured loads the desktop's font database, some ten
    // milliseconds: a table still being built measures at its first paint,
    // once its window is on the screen.
    m_fitPending = true;
    if (isVisible())
        fitFont();
}

void cValueLabel::paintEvent(QPaintEvent* event) {
    if (m_fitPending)
        fitFont(); // before the painter takes the label's font
    QLabel::paintEvent(event);
}

void cValueLabel::showNumber(qint64 value) {
    showText(decimalText(value));
}

void cValueLabel::setScale(qreal factor) {
    if (factor == m_scale)
        return;
    m_scale = factor;
    m_fullSize = kPointSize * factor;
    m_smallestSize = kSmallestPointSize * factor;
    QFont face = font();
    face.setPointSizeF(m_fullSize);
    setFont(face);
    showText(text()); // fitted again at the new size
}

void cValueLabel::fitFont() {
    m_fitPending = false;
    QFont face = font();
    face.setPointSizeF(m_fullSize);
    const qreal room = contentsRect().width();
    // Step down half a point at a time: ten digits of a large balance still fit.
    while (face.pointSizeF() > m_smallestSize &&
           QFontMetricsF(face).horizontalAdvance(text()) > room)
        face.setPointSizeF(face.pointSizeF() - 0.5);
    if (face != font())
        setFont(face);
}
