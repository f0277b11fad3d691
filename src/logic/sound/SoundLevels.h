#pragma once

#include <QStringList>

// The sound-level list: an item's index is the level. Level 0 silences
// everything; for ordinary wins and lost hands the level sets how often a
// sound plays (level / 6 of the time).
inline QStringList soundLevelItems() {
    return {QStringLiteral("0 - Mute"),  QStringLiteral("1 - Little"),
            QStringLiteral("2 - A Bit"), QStringLiteral("3 - Some"),
            QStringLiteral("4 - More"),  QStringLiteral("5 - Always!")};
}
