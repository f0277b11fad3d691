# Runs at install time, not at configure time: the desktop entry holds absolute
# paths, and only now is the prefix known for sure (`cmake --install --prefix`
# and CPack's staging both change it after configuring). It installs the icon
# too, so the entry names an icon only when one was really installed.
#
# Set by cmake/Install.cmake before this runs:
#   LIR_PROGRAM_NAME     file name of the launcher, the entry and the icon
#   LIR_DESKTOP_TEMPLATE the entry with @LIR_DESKTOP_EXEC@ and @LIR_DESKTOP_PATH@
#   LIR_BINDIR, LIR_DATADIR, LIR_DATAROOTDIR
#                        GNUInstallDirs values, relative to the prefix or absolute
#   LIR_ICON_DIR         the folder of icon_<size>.png, or empty when the artwork is not built
#   LIR_ICON_SIZES       the sizes in it, each installed into the hicolor theme

function(lir_under_prefix out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

lir_under_prefix(lir_bindir "${LIR_BINDIR}")
lir_under_prefix(lir_datadir "${LIR_DATADIR}")
lir_under_prefix(lir_datarootdir "${LIR_DATAROOTDIR}")

set(LIR_DESKTOP_EXEC "${lir_bindir}/${LIR_PROGRAM_NAME}")
set(LIR_DESKTOP_PATH "${lir_datadir}/${LIR_PROGRAM_NAME}")
foreach(value IN ITEMS "${LIR_DESKTOP_EXEC}" "${LIR_DESKTOP_PATH}")
    # The entry's Exec= would need quoting rules we do not want to get wrong.
    if(value MATCHES "[ \t\n\"'\\\\%$`]")
        message(FATAL_ERROR "The install prefix gives the path \"${value}\", which a desktop "
            "entry cannot hold as it is: choose a prefix without spaces or quotes.")
    endif()
endforeach()

set(lir_icon_line "")
set(lir_icons_missing "")
foreach(size IN LISTS LIR_ICON_SIZES)
    if(LIR_ICON_DIR AND NOT EXISTS "${LIR_ICON_DIR}/icon_${size}.png")
        list(APPEND lir_icons_missing "${LIR_ICON_DIR}/icon_${size}.png")
    endif()
endforeach()
if(lir_icons_missing)
    list(JOIN lir_icons_missing ", " lir_icons_missing)
    message(WARNING "The icons ${lir_icons_missing} have not been drawn: the menu entry gets "
        "no icon. Build the project before installing it.")
elseif(LIR_ICON_DIR)
    foreach(size IN LISTS LIR_ICON_SIZES)
        file(INSTALL DESTINATION "${lir_datarootdir}/icons/hicolor/${size}x${size}/apps"
            TYPE FILE FILES "${LIR_ICON_DIR}/icon_${size}.png" RENAME "${LIR_PROGRAM_NAME}.png")
    endforeach()
    # Outside the standard folders the entry names one file: the window icon's size.
    set(lir_icon_dir "${lir_datarootdir}/icons/hicolor/48x48/apps")
    # Menus look an icon name up in the icon themes of the standard data
    # folders only; from any other prefix the entry points at the file itself.
    if(lir_datarootdir STREQUAL "/usr/share" OR lir_datarootdir STREQUAL "/usr/local/share")
        set(lir_icon_line "Icon=${LIR_PROGRAM_NAME}\n")
    else()
        set(lir_icon_line "Icon=${lir_icon_dir}/${LIR_PROGRAM_NAME}.png\n")
    endif()
endif()

file(READ "${LIR_DESKTOP_TEMPLATE}" lir_entry)
string(CONFIGURE "${lir_entry}" lir_entry @ONLY)
string(APPEND lir_entry "${lir_icon_line}")

set(lir_entry_file "${lir_datarootdir}/applications/${LIR_PROGRAM_NAME}.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${lir_entry_file}")
file(WRITE "$ENV{DESTDIR}${lir_entry_file}" "${lir_entry}")
# Listed in install_manifest.txt like every other installed file, so that
# removing what the manifest lists removes the entry too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${lir_entry_file}")
