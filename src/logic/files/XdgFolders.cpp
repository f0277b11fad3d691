#include "XdgFolders.h"

#include <QByteArray>

void ignoreRelativeXdgFolders() {
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        // An empty value is unset already, as the rules say.
        if (!qEnvironmentVariableIsEmpty(name) && !qgetenv(name).startsWith('/'))
            qunsetenv(name);
    }
}
