# Installs the game like any desktop game: a launcher on the PATH, the data it
# reads under share/, a menu entry and an icon; and packs the same tree as a
# .deb with `cpack -G DEB`.
#
#   <prefix>/bin/vorlax-let-it-ride                       launcher script
#   <prefix>/bin/lir-odds                                 the odds under perfect play
#   <prefix>/libexec/vorlax-let-it-ride/vorlax-let-it-ride  the program
#   <prefix>/libexec/vorlax-let-it-ride/vorlax-let-it-ride-audio.so  its sound, loaded when first heard
#   <prefix>/share/vorlax-let-it-ride/{Cards,Sounds}/     what it reads
#   <prefix>/share/applications/vorlax-let-it-ride.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/vorlax-let-it-ride.png  n = 16 .. 512
#   <prefix>/share/metainfo/org.vorlax.LetItRide.metainfo.xml  software centre entry
#   <prefix>/share/man/man6/{vorlax-let-it-ride,lir-odds}.6.gz
#   <prefix>/share/doc/vorlax-let-it-ride/                licences, copyright, changelog
#
# The game reads Cards/ and Sounds/ from its working directory when they are
# there, else from beside the program, else from the data folder (found
# relative to the program). The launcher on the PATH still changes into the
# data folder before it starts the program, as the menu entry's Path= does.

include(GNUInstallDirs)

# Named in the package, its changelog and its copyright file.
set(LIR_PACKAGE_MAINTAINER "The Vorlax Let-It-Ride developers <vorlax-let-it-ride@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(LIR_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${LIR_PROGRAM})
set(LIR_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${LIR_PROGRAM})
# The program looks for the data folder relative to its own, so that it finds
# it however it is started and wherever the prefix is moved.
file(RELATIVE_PATH LIR_PROGRAM_TO_DATA
    ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${LIR_PROGRAM} ${CMAKE_INSTALL_FULL_DATADIR}/${LIR_PROGRAM})
target_compile_definitions(${LIR_PROGRAM} PRIVATE LIR_DATA_FROM_PROGRAM="${LIR_PROGRAM_TO_DATA}")

install(TARGETS ${LIR_PROGRAM} RUNTIME DESTINATION ${LIR_INSTALL_PROGRAM_DIR})
# The program looks for its audio module in its own folder.
install(TARGETS lir_audio LIBRARY DESTINATION ${LIR_INSTALL_PROGRAM_DIR})
# lir-odds reads nothing from its working folder, so it goes on the PATH as it is.
install(TARGETS lir-odds RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only the asset folders whose generators are part of this build: each of
# them is built together with the program, so it exists once the build is done.
if(TARGET cards_folder)
    install(DIRECTORY ${LIR_RUN_DIR}/Cards DESTINATION ${LIR_INSTALL_DATA_DIR})
endif()
if(TARGET sounds_folder)
    install(DIRECTORY ${LIR_RUN_DIR}/Sounds DESTINATION ${LIR_INSTALL_DATA_DIR})
endif()

# The launcher reaches the program and the data relative to its own folder,
# so the installed tree keeps working if the whole prefix is moved.
file(RELATIVE_PATH LIR_WRAPPER_TO_DATA
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/${LIR_PROGRAM})
file(RELATIVE_PATH LIR_WRAPPER_TO_PROGRAM
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${LIR_PROGRAM}/${LIR_PROGRAM})
configure_file(${PROJECT_SOURCE_DIR}/packaging/vorlax-let-it-ride.sh.in
    ${CMAKE_BINARY_DIR}/packaging/${LIR_PROGRAM} @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/${LIR_PROGRAM}
    DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icons are the window icon the artwork generator draws, at each size of
# the icon theme; without that generator there is no icon to install and the
# entry names none.
set(LIR_ICON_DIR "")
if(artwork IN_LIST LIR_GENERATORS AND EXISTS ${PROJECT_SOURCE_DIR}/tools/artwork/CMakeLists.txt)
    set(LIR_ICON_DIR ${LIR_GENERATED_DIR}/artwork/hicolor)
endif()
# The menu entry and the icon are written at install time, when the prefix
# the entry's absolute paths must name is final.
install(CODE "
set(LIR_PROGRAM_NAME \"${LIR_PROGRAM}\")
set(LIR_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/vorlax-let-it-ride.desktop.in\")
set(LIR_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(LIR_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
set(LIR_DATAROOTDIR \"${CMAKE_INSTALL_DATAROOTDIR}\")
set(LIR_ICON_DIR \"${LIR_ICON_DIR}\")
set(LIR_ICON_SIZES \"${LIR_ICON_SIZES}\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/packaging/InstallDesktopEntry.cmake)

# Software centres find the game by this id; the file must be named after it,
# and its <launchable> names the menu entry written above.
set(LIR_APPSTREAM_ID org.vorlax.LetItRide)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LIR_PROGRAM}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo RENAME ${LIR_APPSTREAM_ID}.metainfo.xml)

# Manual pages and the Debian changelog are installed compressed, as Debian
# wants them; -n leaves the name and time out, so the same page gives the same
# bytes on every build.
find_program(LIR_GZIP gzip REQUIRED)
set(LIR_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
function(lir_gzip source out)
    get_filename_component(name ${source} NAME)
    set(compressed ${LIR_PACKAGING_OUT}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${LIR_GZIP} -9n -c ${source} > ${compressed}
        DEPENDS ${source} VERBATIM)
    set(${out} ${compressed} PARENT_SCOPE)
endfunction()

lir_gzip(${PROJECT_SOURCE_DIR}/packaging/${LIR_PROGRAM}.6 LIR_GAME_MAN_PAGE)
lir_gzip(${PROJECT_SOURCE_DIR}/packaging/lir-odds.6 LIR_ODDS_MAN_PAGE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
    ${LIR_PACKAGING_OUT}/changelog.Debian @ONLY)
lir_gzip(${LIR_PACKAGING_OUT}/changelog.Debian LIR_CHANGELOG)
add_custom_target(lir_compressed_docs ALL
    DEPENDS ${LIR_GAME_MAN_PAGE} ${LIR_ODDS_MAN_PAGE} ${LIR_CHANGELOG})
install(FILES ${LIR_GAME_MAN_PAGE} ${LIR_ODDS_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# GNUInstallDirs' DOCDIR is named after the CMake project; the package and
# everything else installed are named after the program.
set(LIR_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LIR_PROGRAM})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${LIR_INSTALL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/cards/LICENSE
    DESTINATION ${LIR_INSTALL_DOC_DIR} RENAME LICENSE.card-art)
install(FILES ${LIR_CHANGELOG} DESTINATION ${LIR_INSTALL_DOC_DIR})

# The machine-readable copyright file Debian asks for, with the MIT text taken
# from LICENSE in the form the format wants: each line indented, and a blank
# line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE lir_licence)
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" lir_licence "${lir_licence}")
string(STRIP "${lir_licence}" lir_licence)
string(REPLACE "\n\n" "\n.\n" lir_licence "${lir_licence}")
string(REPLACE "\n" "\n " LIR_COPYRIGHT_EXPAT " ${lir_licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${LIR_PACKAGING_OUT}/copyright @ONLY)
install(FILES ${LIR_PACKAGING_OUT}/copyright DESTINATION ${LIR_INSTALL_DOC_DIR})

# Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LIR_PROGRAM})
set(CPACK_PACKAGE_VENDOR "The Vorlax Let-It-Ride developers")
set(CPACK_PACKAGE_CONTACT ${LIR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Let It Ride poker table for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player Let It Ride poker table: three equal stakes, two\n"
    "ride-or-pull decisions, a fixed pay table, a 1-credit bonus side bet, and\n"
    "a balance that survives between runs.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/DebianGamesLayout.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries the program links come from dpkg-shlibdeps; what Qt loads
# at run time is added by hand: the xcb platform plugin (without it no window
# opens on X11) and the fonts the table is laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# In a Wayland session the game then runs natively instead of through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Sound goes to whatever PulseAudio-compatible server the desktop runs; the
# client library it is played with (libpulse0) comes from dpkg-shlibdeps, as
# the audio module links it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
include(CPack)
