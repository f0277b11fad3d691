#pragma once

#include <QString>
#include <QStringList>

// Where the game reads its Cards/ and Sounds/ folders from.
struct cAssetFolderChoice {
    // The first candidate holding a Cards folder; the first candidate when
    // none does, so the pictures are then reported missing from there.
    QString folder;
    // The candidates looked in, in order, up to the one chosen; all of them
    // when none holds a Cards folder.
    QStringList tried;
    bool found = false;
};

// Looks in `candidates` in order for a folder holding a Cards folder. Both
// Cards/ and Sounds/ are then read from the one chosen, so a game never
// mixes the pictures of one install with the sounds of another.
cAssetFolderChoice chooseAssetFolder(const QStringList& candidates);
