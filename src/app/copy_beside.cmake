# cmake -DDEST=dir -DFILES=a;b -P copy_beside.cmake: copies each file that exists.
foreach(f IN LISTS FILES)
  if(EXISTS "${f}")
    get_filename_component(name "${f}" NAME)
    file(COPY_FILE "${f}" "${DEST}/${name}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
