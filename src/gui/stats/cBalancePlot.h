#pragma once

#include "stats/cHistoryDigest.h"
#include "stats/cHistoryStats.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QPainter;

// The balance hand by hand, with the same cards played the coach's way and
// the expectation inside its band (cBalancePoint::kBandSigmas either side).
// Drawn with QPainter at any size: on screen, and into an image for saving.
// A long history is thinned to what a pixel column can show (its first,
// lowest, highest and last value), so drawing costs the same for any length.
class cBalancePlot : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFFFFFFFF;
    static constexpr QRgb kBalanceColour = 0xFF1E5BC6;
    static constexpr QRgb kPerfectColour = 0xFF2E9D48;
    static constexpr QRgb kExpectedColour = 0xFF6E6E6E;
    static constexpr QRgb kBandColour = 0xFFE3E8F2;

    explicit cBalancePlot(QWidget* parent = nullptr);

    void setPoints(std::vector<cBalancePoint> points);
    // The digest's points, read where they are at each paint rather than
    // copied: a long history's are a megabyte, and that much fresh memory
    // costs the table's thread milliseconds of page faults. The digest must
    // stay until the next setPoints.
    void setPoints(const cHistoryDigest& digest);
    // The points shown, in order.
    std::vector<cBalancePoint> points() const;

    // The plot as a picture of the given size, as it is saved.
    QImage render(QSize size) const;
    // Where the data area lies in a picture of that size, and where a value
    // lands (for tests and for anyone placing marks on the plot).
    QRectF plotArea(QSize size) const;
    // Where each legend entry (its swatch and text) is drawn in such a picture.
    std::vector<QRectF> legendPlaces(QSize size) const;
    QPointF position(QSize size, double hand, double credits) const;

    QSize sizeHint() const override { return {760, 380}; }
    QSize minimumSizeHint() const override { return {420, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct cScale {
        QRectF area;
        double handMax = 1;
        double low = 0;
        double high = 1;
        double yStep = 1;
        double xStep = 1;
        QPointF map(double hand, double credits) const;
    };
    cScale scale(QSize size) const;
    void paint(QPainter& painter, QSize size) const;
    cBalancePoints shown() const;
    std::vector<QRectF> legendPlaces(QSize size, double dataLeft) const;

    std::vector<cBalancePoint> m_own;
    const cHistoryDigest* m_digest = nullptr;
};
