#pragma once

#include <QString>
#include <QStringList>

class cDealPause;
class cDialogRunner;
class cMessenger;
class cRandomSource;
class cSettingsStore;
class cSoundOutput;

// Everything the table reaches outside itself. main() passes the real ones;
// tests pass scripted draws, a zero pause, a temporary settings folder, a
// recording audio output and message boxes that never block.
struct cTableServices {
    cRandomSource& random;
    cSettingsStore& settings;
    cSoundOutput& soundOutput;
    cDealPause& dealPause;
    cMessenger& messenger;
    cDialogRunner& dialogs;
    // The folder holding Cards/ and Sounds/ (see chooseAssetFolder()).
    QString assetFolder = QStringLiteral(".");
    // Where the hand history is kept (the player's data folder in play).
    // Empty: nothing is recorded, as in tests that do not ask for it.
    QString dataFolder = {};
    // When no folder the game looked in held Cards/, every one of them, for
    // the message about the missing pictures; else empty.
    QStringList assetFoldersTried = {};
};
