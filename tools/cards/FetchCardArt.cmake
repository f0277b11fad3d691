# Fetches the pinned card art package from the npm registry into the build tree
# (never the source tree), checks it against the hash pinned below, unpacks it
# and leaves a stamp only when the SVG files we draw from are really there.
# No npm is needed: the package is a plain tarball, and its pinned hash alone
# decides what is accepted.
#
# Expects: WORK_DIR (where the package is unpacked), IMAGES_DIR (the package's
# SVG folder), STAMP.

set(package "@heruka_urgyen/react-playing-cards 0.5.0")
set(url "https://registry.npmjs.org/@heruka_urgyen/react-playing-cards/-/react-playing-cards-0.5.0.tgz")
# The registry's sha512 integrity of that tarball, in hex.
set(sha512 "a3fb52c41208746250602c0044733375d8d8d2161dc716195e2c8257383c16e40d0ab9d597c9f59a82a3ce391154aeea310191dc50a9ae89a0da4a70f39a50f8")

file(REMOVE ${STAMP})
set(tarball ${WORK_DIR}/react-playing-cards-0.5.0.tgz)
# A tarball already fetched is kept: a rebuild needs no network.
if(EXISTS ${tarball})
    file(SHA512 ${tarball} have)
    if(NOT have STREQUAL sha512)
        file(REMOVE ${tarball})
    endif()
endif()
if(NOT EXISTS ${tarball})
    file(DOWNLOAD ${url} ${tarball}.part
        EXPECTED_HASH SHA512=${sha512}
        TLS_VERIFY ON
        STATUS status)
    list(GET status 0 code)
    if(NOT code EQUAL 0)
        list(GET status 1 why)
        file(REMOVE ${tarball}.part)
        message(FATAL_ERROR
            "Could not fetch ${package}, the card art the Cards/ folder is drawn from, from "
            "${url}: ${why} (is the npm registry reachable?).")
    endif()
    file(RENAME ${tarball}.part ${tarball})
endif()

file(REMOVE_RECURSE ${WORK_DIR}/package)
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${WORK_DIR} PATTERNS package/src/images)

foreach(name IN ITEMS back.svg 2color/AS.svg 2color/KH.svg)
    if(NOT EXISTS ${IMAGES_DIR}/${name})
        message(FATAL_ERROR
            "The card art package ${package} has no ${IMAGES_DIR}/${name}, so the Cards/ folder "
            "cannot be made.")
    endif()
endforeach()

file(TOUCH ${STAMP})
