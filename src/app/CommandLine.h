#pragma once

#include <QByteArrayList>
#include <cstdio>
#include <optional>

// What the game's command line asks for. It is read before Qt starts, so that
// --help, --version and a mistyped option answer at once, on a terminal with
// no display as well as on a desktop.
struct cCommandLine {
    // Set when the program is to stop with this status: after the help or the
    // version was printed (0), when it could not be written whole (1), or
    // after a bad option or argument (2).
    std::optional<int> exitStatus;
    // Qt's -platform option was given, so Qt chooses the display and the
    // environment's DISPLAY and QT_QPA_PLATFORM do not matter.
    bool platformGiven = false;
    // The arguments as QApplication is to see them, the program's name first:
    // Qt reads "-platform offscreen" and "--platform offscreen", but not the
    // "--platform=offscreen" that this parser also accepts, so that form is
    // split in two.
    QByteArrayList qtArguments;
};

// Reads the arguments and prints the help or the version to `out`, a mistake
// or a failed write to `err` (the program passes stdout and stderr). Qt's own
// options (-platform, -style, ...) are accepted and left in argv for
// QApplication.
cCommandLine readCommandLine(int argc, char* argv[], std::FILE* out, std::FILE* err);
