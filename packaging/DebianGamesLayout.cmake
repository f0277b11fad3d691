# Runs in CPack's staging tree before the .deb is packed (CPACK_PRE_BUILD_SCRIPTS).
# Debian puts the commands of a package in section games in /usr/games, which
# is on every user's PATH there; a plain `cmake --install` keeps bin/, the
# folder a prefix such as ~/.local has on the PATH. The launcher finds the
# program and the data relative to its own folder, and games/ sits beside
# bin/, so only the menu entry's absolute Exec= has to follow the move.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/bin")
    message(FATAL_ERROR "No bin/ in the staged package at ${root}: the install rules changed?")
endif()
file(RENAME "${root}/bin" "${root}/games")

set(entry "${root}/share/applications/${CPACK_PACKAGE_NAME}.desktop")
file(READ "${entry}" text)
set(old "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/bin/")
string(FIND "${text}" "${old}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${entry} does not start the launcher in bin/")
endif()
string(REPLACE "${old}" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/" text "${text}")
file(WRITE "${entry}" "${text}")
