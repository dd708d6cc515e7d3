# SPDX-License-Identifier: MIT
# What several of the project's files say alike: the copyright line, read from
# LICENSE, and the version, which the changelog's newest entry and the newest release
# of the AppStream metadata must name as well, so that a new version stops the
# configure until both have their entry.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TILEAREA_LICENSE)
if(NOT TILEAREA_LICENSE MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <years> <holders>\"")
endif()
set(TILEAREA_COPYRIGHT "${CMAKE_MATCH_1}")
# The package's maintainer, the copyright file's contact: the project's own address.
set(TILEAREA_MAINTAINER "Tile an area maintainers <maintainers@users.noreply.c-seed-edacac4e.example>")

string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^tilearea \\(${version_pattern}\\) ")
  message(FATAL_ERROR "data/changelog begins with \"${changelog_top}\": the newest entry must be version "
                      "${PROJECT_VERSION}")
endif()
file(READ ${PROJECT_SOURCE_DIR}/data/tilearea.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"[^\"]*\"" metainfo_top "${metainfo}")
if(NOT metainfo_top STREQUAL "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "data/tilearea.metainfo.xml.in: the first release must be version ${PROJECT_VERSION}, "
                      "not ${metainfo_top}")
endif()

# "about/about.h" for the programs.
configure_file(${PROJECT_SOURCE_DIR}/cmake/about.h.in ${PROJECT_BINARY_DIR}/generated/about/about.h @ONLY)
add_library(tilearea_about INTERFACE)
target_include_directories(tilearea_about INTERFACE ${PROJECT_BINARY_DIR}/generated)
