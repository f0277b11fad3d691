# Installs the pinned card art package into the build tree (never the source
# tree) and leaves a stamp only when the SVG files we draw from are really there.
#
# Expects: NPM, SOURCE_DIR (holds package.json, package-lock.json, .npmrc),
# WORK_DIR (where node_modules/ goes), IMAGES_DIR (the package's SVG folder), STAMP.

foreach(name IN ITEMS package.json package-lock.json .npmrc)
    configure_file(${SOURCE_DIR}/${name} ${WORK_DIR}/${name} COPYONLY)
endforeach()
file(REMOVE ${STAMP})

# --prefer-offline lets a rebuild use npm's cache; the lock file's integrity
# hash still decides what is accepted.
execute_process(
    COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE npm_result)
if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR
        "npm ci could not install @heruka_urgyen/react-playing-cards 0.5.0, the card art the "
        "Cards/ folder is drawn from (is the npm registry or npm's cache reachable?).")
endif()

foreach(name IN ITEMS back.svg 2color/AS.svg 2color/KH.svg)
    if(NOT EXISTS ${IMAGES_DIR}/${name})
        message(FATAL_ERROR
            "The installed card art package has no ${IMAGES_DIR}/${name}, so the Cards/ folder "
            "cannot be made.")
    endif()
endforeach()

file(TOUCH ${STAMP})
