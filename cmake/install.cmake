# SPDX-License-Identifier: MIT
# Installation after the freedesktop conventions, and a Debian package with CPack.
#   cmake --install build --prefix /usr/local
#   cpack --config build/CPackConfig.cmake -G DEB
set(TILEAREA_DATA_DIR "${CMAKE_INSTALL_DATADIR}/tilearea")
set(TILEAREA_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/tilearea")
set(package_dir "${PROJECT_BINARY_DIR}/package")
include(cmake/metainfo.cmake)

# The AppStream id: the project's own mail domain (users.noreply.c-seed-edacac4e.example)
# reversed, its dashes made underscores as the ids want. The .example domains are kept
# back for good (RFC 2606), so the id claims no one's domain and clashes with no other
# program's; appstreamcli notes only that it does not know the top-level domain.
set(TILEAREA_APP_ID "org.example.tilearea")
set(TILEAREA_SCREENSHOT_URL "" CACHE STRING
    "Web address that serves data/screenshots/main-window.png, for the AppStream metadata; empty: no screenshot listed")

# gzip -9n, as Debian wants manual pages and the changelog: the most compression,
# and neither name nor time stamp, so every build makes the same bytes.
find_program(TILEAREA_GZIP gzip REQUIRED)
set(gzipped)
function(tilearea_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${TILEAREA_GZIP} ${source} ${output}
    DEPENDS ${source}
    COMMENT "gzip ${output}"
    VERBATIM)
  set(gzipped ${gzipped} ${output} PARENT_SCOPE)
endfunction()

# The changelog, the copyright file in the Debian format (its licence text is
# LICENSE's, the lines indented, a blank line as " .") and the metadata.
tilearea_gzip(${PROJECT_SOURCE_DIR}/data/changelog ${package_dir}/changelog.gz)
string(FIND "${TILEAREA_LICENSE}" "Permission is hereby granted" license_start)
string(SUBSTRING "${TILEAREA_LICENSE}" ${license_start} -1 license_body)
string(STRIP "${license_body}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " TILEAREA_LICENSE_BODY " ${license_body}")
configure_file(data/copyright.in ${package_dir}/copyright @ONLY)
tilearea_write_metainfo(${package_dir}/${TILEAREA_APP_ID}.metainfo.xml ${TILEAREA_APP_ID} "${TILEAREA_HOME_PAGE}"
                        "${TILEAREA_SCREENSHOT_URL}")

if(TARGET tilearea)
  install(TARGETS tilearea RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/tilearea.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/tilearea.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The .til file type, with its icon; the desktop entry opens it.
  install(FILES data/tilearea-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tilearea.xml)
  install(FILES data/application-x-tilearea.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
  install(FILES ${package_dir}/${TILEAREA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  tilearea_gzip(${PROJECT_SOURCE_DIR}/man/tilearea.1 ${package_dir}/tilearea.1.gz)
  install(FILES ${package_dir}/tilearea.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET tilefill)
  install(TARGETS tilefill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET tilefill_pictures)
    # A module of tilefill's own, not a library for others: no soname, no headers.
    install(TARGETS tilefill_pictures LIBRARY DESTINATION ${TILEFILL_PICTURES_DIR}
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  tilearea_gzip(${PROJECT_SOURCE_DIR}/man/tilefill.1 ${package_dir}/tilefill.1.gz)
  install(FILES ${package_dir}/tilefill.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(package_files ALL DEPENDS ${gzipped})
# The sample tile sets: the one opened at start, an L-shaped room with a pillar, and
# its sibling whose walls and pillar are off the grid.
install(FILES sample.til l-shaped-room.til l-shaped-room-off-grid.til DESTINATION ${TILEAREA_DATA_DIR})
install(FILES data/tilearea-guide.html data/guide-cut-centred.png data/guide-cut-end.png data/guide-min-cut.png
              data/guide-apart.png ${package_dir}/copyright
              ${package_dir}/changelog.gz
        DESTINATION ${TILEAREA_DOC_DIR})

set(CPACK_PACKAGE_NAME "tilearea")
set(CPACK_PACKAGE_VENDOR "Tile an area")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cover an area exactly with rectangular tiles")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tile an area plans floors, patios, quilts and puzzles. Keep a table of tile
types (an id, a height, a width, how many there are and a colour), set the
size of the area, and the program finds a pattern that covers it exactly,
drawn to scale.

Patterns come from a random fill, or from a search that backtracks and so
finds a tiling or proves there is none, or the tilings are counted; laying
rules keep four corners from meeting, joints short and tiles of one size or
one type apart. Parts of the area can be left free, and tiles can be cut at
walls and pillars that are not on the grid, with the whole and cut tiles to
buy and the area cut off told. Patterns are
held in a list, can take their tiles out of the stock, print several to a
page with a preview and export as PNG or SVG. Tile sets are saved as .til
files.

The package also holds tilefill, which runs the same searches and counts
tilings on the command line.")
set(CPACK_PACKAGE_CONTACT "${TILEAREA_MAINTAINER}")
if(TILEAREA_HOME_PAGE)
  set(CPACK_PACKAGE_HOMEPAGE_URL "${TILEAREA_HOME_PAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the buttons of message boxes, the file and print dialogs) in the
# language of the program's translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)  # the build keeps its debug information; the package does not
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
include(CPack)
