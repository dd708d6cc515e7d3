# SPDX-License-Identifier: MIT
# Writes the AppStream metadata from data/tilearea.metainfo.xml.in:
#   tilearea_write_metainfo(OUT APP_ID HOME_PAGE SCREENSHOT_URL)
# A home page adds its <url>; a screenshot's address adds the screenshot of the main
# window kept as data/screenshots/main-window.png, with that picture's size, so that
# the address should serve that file. Software centres show a screenshot only from a
# web address, so without one the metadata lists none.
# As a script, for checks of both forms:
#   cmake -DOUT=... -DAPP_ID=... [-DHOME_PAGE=...] [-DSCREENSHOT_URL=...] -P cmake/metainfo.cmake
set(TILEAREA_METAINFO_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

function(tilearea_write_metainfo out app_id home_page screenshot_url)
  set(source_dir "${TILEAREA_METAINFO_SOURCE_DIR}")
  set(extra "")
  if(home_page)
    string(APPEND extra "  <url type=\"homepage\">${home_page}</url>\n")
  endif()
  if(screenshot_url)
    # The width and the height from the picture's PNG header (big-endian, bytes 16 to 23).
    set(png "${source_dir}/data/screenshots/main-window.png")
    file(READ "${png}" size HEX OFFSET 16 LIMIT 8)
    string(SUBSTRING "${size}" 0 8 width)
    string(SUBSTRING "${size}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    string(APPEND extra
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The sample patio with a pattern found and two held</caption>\n"
      "      <image type=\"source\" width=\"${width}\" height=\"${height}\">${screenshot_url}</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  set(TILEAREA_APP_ID "${app_id}")
  set(TILEAREA_METAINFO_EXTRA "${extra}")
  configure_file("${source_dir}/data/tilearea.metainfo.xml.in" "${out}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  tilearea_write_metainfo("${OUT}" "${APP_ID}" "${HOME_PAGE}" "${SCREENSHOT_URL}")
endif()
