#include "LabelPicture.h"

#include "PictureLoader.h"

#include <QLabel>
#include <QPainter>
#include <QVariant>

namespace {
constexpr char kSourcePicture[] = "lirSourcePicture";
constexpr char kSourceResource[] = "lirSourceResource";
constexpr char kTwicePicture[] = "lirTwicePicture";

void draw(QLabel* label, const QPixmap& picture, qreal zoom) {
    if (zoom == 1.0 || picture.isNull()) {
        label->setPixmap(picture);
        return;
    }
    // Drawn through a smooth painter rather than Qt's averaging scaler: as
    // sharp at these ratios, and fast enough to redo at every step of a resize.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap scaled((picture.deviceIndependentSize() * zoom * ratio).toSize());
    scaled.setDevicePixelRatio(ratio);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), scaled.deviceIndependentSize()), picture,
                       QRectF(picture.rect()));
    painter.end();
    label->setPixmap(scaled);
}

// The picture a label shows at a zoom: a built-in one's double-size
// sibling when `twice`, else its source.
QPixmap pictureFor(QLabel* label, bool twice) {
    const QString resource = label->property(kSourceResource).toString();
    if (!twice || resource.isEmpty())
        return label->property(kSourcePicture).value<QPixmap>();
    QVariant kept = label->property(kTwicePicture);
    if (!kept.isValid()) {
        kept = loadPicture(resource, 2.0);
        label->setProperty(kTwicePicture, kept);
    }
    return kept.value<QPixmap>();
}
} // namespace

namespace LabelPicture {
bool twiceSizeAt(qreal zoom, qreal devicePixelRatio) {
    return zoom > 1.0 && devicePixelRatio <= 1.0;
}

void show(QLabel* label, const QPixmap& picture, qreal zoom) {
    keep(label, picture);
    draw(label, picture, zoom);
}

void keep(QLabel* label, const QPixmap& picture) {
    label->setProperty(kSourcePicture, picture);
}

void showBuiltIn(QLabel* label, const QString& resource) {
    show(label, loadPicture(resource, label->devicePixelRatioF()), 1.0);
    label->setProperty(kSourceResource, resource);
}

QString builtInResource(const QLabel* label) {
    return label->property(kSourceResource).toString();
}

void keepTwice(QLabel* label, const QPixmap& picture) {
    label->setProperty(kTwicePicture, picture);
}

bool redraw(QLabel* label, qreal zoom, bool twice) {
    if (!label->property(kSourcePicture).isValid())
        return false;
    draw(label, pictureFor(label, twice), zoom);
    return true;
}
} // namespace LabelPicture
