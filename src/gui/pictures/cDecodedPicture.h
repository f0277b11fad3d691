#pragma once

#include <QByteArray>
#include <QImage>

// A picture as decodePicture() gives it: the image, and the file it was
// decoded from (the double-size sibling's when that was taken), so that a
// picture known to decode can be kept as its few kilobytes of file and
// decoded again when it is shown.
struct cDecodedPicture {
    QImage image;      // null when the picture is missing or unreadable
    QByteArray bytes;  // the file's bytes, empty when the image is null
    qreal ratio = 1.0; // the image's device pixel ratio

    // The image again from the kept bytes: the same pixels and ratio.
    QImage decodeAgain() const;
};
