// Quits the way the game does after Cash Out: plays one sound (argument 1,
// with the alert in argument 2) on the main thread, tears the output down
// and returns from main. tst_playback runs it against a sound server that
// never answers and times how long the process lives.
#include "audio/cServerSoundOutput.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    cServerSoundOutput output(arguments[2], QStringLiteral(LIR_AUDIO_MODULE_PATH));
    output.play(arguments[1]);
    return 0;
}
