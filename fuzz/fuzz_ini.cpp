// Any bytes as a settings file: the reader never fails, a key and a value
// escaped as the writer escapes them read back as they were, and a save the
// store would make (every written key reads back) is one it could make again
// to the same bytes.
#include "FuzzCheck.h"
#include "bankroll/IniText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString section = QStringLiteral("REGKEBU");

    // The input's first line also serves as a value of the player's own.
    const QString own = QString::fromUtf8(content.left(content.indexOf('\n')));
    FUZZ_CHECK(IniText::unescapedValue(IniText::escapedValue(own)) == own);
    FUZZ_CHECK(IniText::unescapedKey(IniText::escapedKey(own)) == own);

    (void)IniText::valueIn(content, section, QStringLiteral("KEBU"));
    const IniText::Values values{{QStringLiteral("KEBU"), QStringLiteral("-1234")},
                                 {QStringLiteral("sound"), QStringLiteral("3")},
                                 {QStringLiteral("startup\\"), own.left(40)}};
    const QByteArray saved = IniText::withValues(content, section, values);
    if (IniText::unreadableLine(content, saved, section, values) != 0)
        return 0; // the store refuses this save and leaves the file alone
    for (const auto& [key, value] : values)
        FUZZ_CHECK(IniText::valueIn(saved, section, key) == value);
    FUZZ_CHECK(IniText::withValues(saved, section, values) == saved);
    return 0;
}
