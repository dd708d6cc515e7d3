# SPDX-License-Identifier: MIT
# The warnings the project's own code compiles with, as one interface target.
# tilearea_apply_warnings() links it to every target the project defines (call it
# once, after all add_subdirectory calls), so a new target gets it without a line of
# its own. TILEAREA_WERROR (CI sets it) makes them errors.
option(TILEAREA_WERROR "Treat the project's warnings as errors" OFF)

add_library(tilearea_warnings INTERFACE)
target_compile_options(tilearea_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
  $<$<BOOL:${TILEAREA_WERROR}>:-Werror>)

function(tilearea_apply_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${t} PRIVATE tilearea_warnings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tilearea_apply_warnings(${sub})
  endforeach()
endfunction()
