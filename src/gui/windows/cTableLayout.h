#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <span>

class QWidget;

// Where the table's controls stand, how large they are, which face they
// speak in and the captions they are built with, at a zoom factor. At 1.0
// it is the table as it was laid out, in twips; at any other factor every
// pixel measure and point size is that one multiplied, so the table keeps its
// proportions. Controls are found by object name: the window builds them and
// wires them, the layout only places them.
class cTableLayout {
public:
    // The face a control speaks in: the application's, the value boxes' own
    // (which shrink a long number to fit), or the coach strip's smaller one.
    enum class Face { Table, Value, Coach };
    struct Control {
        const char* name;
        const char* caption;
        // In twips: left, top, width, height.
        int left, top, width, height;
        Face face;
    };

    static std::span<const Control> controls();
    // The text a control is built with; empty for one without a caption.
    static QString caption(const QString& name);

    qreal factor() const { return m_factor; }
    QSize windowSize() const;
    QRect place(const Control& control) const;
    // The result banner's size, a little taller than the box it is shown in.
    QSize resultBannerSize() const;

    // The zooms the table can be shown at: from half its size, where the
    // captions are still legible, to four times, a large screen's width.
    static constexpr qreal kMinFactor = 0.5;
    static constexpr qreal kMaxFactor = 4.0;

    // Places, sizes and sets the face of every control of the table, and the
    // window's own size, at this factor (1.0 is the table as designed).
    // False, changing nothing, for a factor outside kMinFactor..kMaxFactor.
    bool apply(QWidget& table, qreal factor);

private:
    int scaled(int pixels) const;
    QRect scaledTwips(int left, int top, int width, int height) const;

    qreal m_factor = 1.0;
};
