/*
 * Checks the game's arguments with a QCommandLineParser that knows the help, the version and each
 * option in kQtOptions, and in the same pass builds the list Qt will see, passing every argument
 * after the program's name through forQt. A parse error or a leftover positional argument wins
 * over the help and the version, and the help wins over the version when both are given. Any
 * printing is followed by printedWhole, which turns a lost write into status 1. platformGiven is
 * set even when an exit status is.
 */
#include "CommandLine.h"

#include "PrintedText.h"

#include <QCommandLineParser>
#include <QStringList>
#include <array>
#include <cstdio>

namespace {

const char* const kUsage = "Usage: vorlax-let-it-ride [--help] [--version]";

const char* const kHelp =
    "Usage: vorlax-let-it-ride [options]\n"
    "A Let It Ride poker table: three equal stakes, two ride-or-pull decisions,\n"
    "a fixed pay table and a balance that is kept between runs.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit.\n"
    "  -v, --version  Print the version and exit.\n"
    "\n"
    "Qt's own options, such as -platform and -style, are passed on to Qt.\n"
    "The keys, the files the game keeps and the environment it reads are in\n"
    "the manual: man 6 vorlax-let-it-ride\n";

// The options QApplication takes out of argv itself. They are accepted here so
// that a start with one of them is not turned away as a mistake; the ones
// named with a value take the next argument (or "=value").
struct cQtOption {
    const char* name;
    bool takesValue;
};
constexpr std::array kQtOptions{
    cQtOption{"platform", true},        cQtOption{"platformpluginpath", true},
    cQtOption{"platformtheme", true},   cQtOption{"plugin", true},
    cQtOption{"qwindowgeometry", true}, cQtOption{"qwindowicon", true},
    cQtOption{"qwindowtitle", true},    cQtOption{"session", true},
    cQtOption{"display", true},         cQtOption{"geometry", true},
    cQtOption{"style", true},           cQtOption{"stylesheet", true},
    cQtOption{"reverse", false},        cQtOption{"widgetcount", false},
};

// "-name=value" or "--name=value" of a Qt option that takes a value, as the
// two arguments "-name" "value"; any other argument as it is.
QByteArrayList forQt(const QByteArray& argument) {
    // Only an argument that starts with a dash and holds '=' can need splitting; for
    // "--style=fusion", equals is 7, the name "--style" loses its two dashes, and the result is
    // "-style" and "fusion".
    if (argument.startsWith('-') && argument.contains('=')) {
        const qsizetype equals = argument.indexOf('=');
        QByteArray name = argument.left(equals);
        name.remove(0, name.startsWith("--") ? 2 : 1);
        // Options with no value, such as "-reverse=1", match nothing here and stay whole.
        for (const cQtOption& qt : kQtOptions)
            if (qt.takesValue && name == qt.name)
                return {'-' + name, argument.mid(equals + 1)};
    }
    return {argument};
}

void printLine(std::FILE* to, const QString& text) {
    // The text is written in the local 8-bit encoding, the same one the arguments were decoded
    // from.
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

cCommandLine readCommandLine(int argc, char* argv[], std::FILE* out, std::FILE* err) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform), never bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions are empty because the help printed is kHelp, never text the parser builds.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // Added only so that the parser accepts them; those with a value name take the next argument
    // or "=value" as their value.
    for (const cQtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString(),
                                  qt.takesValue ? QStringLiteral("value") : QString());
        parser.addOption(option);
    }

    QStringList arguments;
    cCommandLine result;
    // One loop fills both lists: the parser sees every argument decoded, while Qt gets argv[0]
    // untouched and the rest through forQt.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        result.qtArguments += i == 0 ? QByteArrayList{argv[0]} : forQt(argv[i]);
    }

    QString error;
    // parse() rather than process(), so that the parser never prints or exits by itself and the
    // status stays with the caller.
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    // Either error ends in one line on err, such as "vorlax-let-it-ride: Unexpected argument 'x'.
    // Usage: ...", and status 2, whatever else was asked for.
    if (!error.isEmpty()) {
        printLine(err,
                  QStringLiteral("vorlax-let-it-ride: %1 %2").arg(error, QLatin1String(kUsage)));
        result.exitStatus = 2;
    } else if (parser.isSet(help)) {
        std::fputs(kHelp, out);
        // fputs alone does not show a full disk or a closed stream; printedWhole flushes, reports
        // on err and gives 1 if any of the text was lost.
        result.exitStatus = printedWhole(out, err, "vorlax-let-it-ride", "help") ? 0 : 1;
    } else if (parser.isSet(version)) {
        printLine(out, QStringLiteral("vorlax-let-it-ride %1").arg(QLatin1String(LIR_VERSION)));
        result.exitStatus = printedWhole(out, err, "vorlax-let-it-ride", "version") ? 0 : 1;
    }
    // Also true for "--platform=x" and "-platform=x", since the parser reads the "=" form itself.
    result.platformGiven = parser.isSet(QStringLiteral("platform"));
    return result;
}
