# Installation after the freedesktop conventions, and a Debian package with CPack.
#   cmake --install build --prefix /usr/local
#   cpack --config build/CPackConfig.cmake -G DEB
set(TILEAREA_DATA_DIR "${CMAKE_INSTALL_DATADIR}/tilearea")

if(TARGET tilearea)
  install(TARGETS tilearea RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/tilearea.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/tilearea.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET tilefill)
  install(TARGETS tilefill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The sample tile sets: the one opened at start, and an L-shaped room with a pillar.
install(FILES sample.til l-shaped-room.til DESTINATION ${TILEAREA_DATA_DIR})
install(FILES data/tilearea-guide.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tilearea)

set(CPACK_PACKAGE_NAME "tilearea")
set(CPACK_PACKAGE_VENDOR "Tile an area")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cover an area exactly with rectangular tiles")
set(CPACK_PACKAGE_CONTACT "Tile an area developers <tilearea@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)  # the build keeps its debug information; the package does not
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
include(CPack)
