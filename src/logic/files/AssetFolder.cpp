/*
 * Returns the first candidate holding a Cards folder, recording each one tried. With none found it
 * falls back to the first candidate, or to an empty string for an empty list.
 */
#include "AssetFolder.h"

#include <QDir>
#include <QFileInfo>

cAssetFolderChoice chooseAssetFolder(const QStringList& candidates) {
    cAssetFolderChoice choice;
    for (const QString& candidate : candidates) {
        choice.tried << candidate;
        if (QFileInfo(QDir(candidate).filePath(QStringLiteral("Cards"))).isDir()) {
            choice.folder = candidate;
            choice.found = true;
            return choice;
        }
    }
    choice.folder = candidates.value(0);
    return choice;
}
