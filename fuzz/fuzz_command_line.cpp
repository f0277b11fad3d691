// Any arguments on the game's command line, split from the input at NUL
// bytes (the first piece is the program's name): the reader never fails, ends
// the program only with a status it documents, and hands Qt the program's
// name first and every argument it was given, with a Qt option written
// "-name=value" or "--name=value" split in two, the only form Qt reads.
#include "CommandLine.h"
#include "FuzzCheck.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Qt's options that take a value, as Qt's manual lists them for
// QGuiApplication and QApplication.
constexpr std::array kQtValueOptions{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet",
};

// "-name=value" or "--name=value" of a Qt option that takes a value: Qt must
// see "-name" and "value".
bool splitForQt(const QByteArray& argument, QByteArray& option, QByteArray& value) {
    const qsizetype equals = argument.indexOf('=');
    if (!argument.startsWith('-') || equals < 0)
        return false;
    const QByteArray name = argument.left(equals).mid(argument.startsWith("--") ? 2 : 1);
    for (const char* qt : kQtValueOptions) {
        if (name == qt) {
            option = '-' + name;
            value = argument.mid(equals + 1);
            return true;
        }
    }
    return false;
}

// The help and the version are printed where nothing can fail to be written.
std::FILE* nowhere() {
    static std::FILE* const null = std::fopen("/dev/null", "w");
    return null;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            arguments.emplace_back();
        else
            arguments.back() += char(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    FUZZ_CHECK(nowhere() != nullptr);
    const cCommandLine line =
        readCommandLine(int(arguments.size()), argv.data(), nowhere(), nowhere());
    // 0 after the help or the version, 2 after a mistake; never the 1 of a
    // help that could not be written, since /dev/null takes everything.
    FUZZ_CHECK(!line.exitStatus || *line.exitStatus == 0 || *line.exitStatus == 2);

    const QByteArrayList& qt = line.qtArguments;
    FUZZ_CHECK(!qt.isEmpty() && qt.front() == QByteArray(argv[0]));
    qsizetype at = 1;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const QByteArray argument(argv[i]);
        QByteArray option;
        QByteArray value;
        if (splitForQt(argument, option, value)) {
            FUZZ_CHECK(at + 1 < qt.size() && qt[at] == option && qt[at + 1] == value);
            at += 2;
        } else {
            FUZZ_CHECK(at < qt.size() && qt[at] == argument);
            ++at;
        }
    }
    FUZZ_CHECK(at == qt.size());

    // A game that starts leaves the choice of display to Qt only when Qt will
    // find a platform named among its arguments.
    if (!line.exitStatus && line.platformGiven) {
        bool named = false;
        for (qsizetype i = 1; i + 1 < qt.size(); ++i)
            named = named || qt[i] == "-platform" || qt[i] == "--platform";
        FUZZ_CHECK(named);
    }
    return 0;
}
