#pragma once

#include "cDecodedPicture.h"

#include <QPixmap>
#include <QString>

// Every picture may have a sibling drawn at double size for screens scaled
// above 100 %: "Cards/12h.gif" has "Cards/12h@2x.png", ":/artwork/table.png"
// has ":/artwork/table@2x.png". The sibling is always PNG, whatever the 1x
// picture is, so its anti-aliased edges survive.
QString twiceSizePath(const QString& path);

// The picture at `path`, for a screen of `devicePixelRatio`. Above 1 it is the
// double-size sibling with devicePixelRatio 2, so it fills the same place on
// screen at twice the detail, provided the sibling reads as a picture of
// exactly twice the size; in every other case it is the 1x picture, without a
// word: a missing or broken sibling only costs sharpness. A null image when
// the 1x picture itself is missing or unreadable, at every ratio, so a broken
// install shows the same on every screen. At a ratio of 1 the sibling is not
// looked for at all. Safe on any thread: only QImage is used.
cDecodedPicture decodePicture(const QString& path, qreal devicePixelRatio);

// decodePicture() as a pixmap, for the interface thread.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);

// Gives back the program's pages that hold the pictures built into it, once
// start-up has decoded the ones it shows: those bytes are never read again
// unless a window opened later needs one, which then reads it as before.
// Returns the number of bytes given back.
qsizetype releaseBuiltInPictures();
