# Unity builds: with QUILL_UNITY_BATCH at 2 or more (the ci preset), the C++ files of a
# target are compiled in batches of up to that many files of one folder, each batch one translation
# unit, so that the headers they share are read once per batch. A new file only moves the batches of
# its own folder. A batch includes its files by their path from the source folder (never an absolute
# path), so that ccache (CCACHE_BASEDIR) shares batches between checkouts. The files stay in the
# target, marked as not compiled on their own, for AUTOMOC and editors.
#
# Files listed in cmake/unity-alone.txt are compiled on their own: their file-local names collide
# with those of a file they would share a batch with. Listing a file keeps the other batches as
# they are.
set(QUILL_UNITY_BATCH 0 CACHE STRING "C++ files per unity batch (0: every file compiled on its own)")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity-alone.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/unity-alone.txt quill_unity_alone REGEX "^[^#]")

function(quill_unity target)
  if(QUILL_UNITY_BATCH LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(SORT sources)
  set(batches "")
  set(batched "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    if(NOT DEFINED files_in_${folder})
      set(files_in_${folder} 0)
    endif()
    math(EXPR batch "${files_in_${folder}} / ${QUILL_UNITY_BATCH}")
    math(EXPR files_in_${folder} "${files_in_${folder}} + 1")
    if(relative IN_LIST quill_unity_alone)
      continue()
    endif()
    set(name ${folder}_${batch})
    if(NOT name IN_LIST batches)
      list(APPEND batches ${name})
      set(content_${name} "")
    endif()
    string(APPEND content_${name} "#include \"${relative}\"\n")
    list(APPEND batched ${source})
  endforeach()
  if(NOT batched)
    return()
  endif()
  set(unity_files "")
  foreach(name IN LISTS batches)
    set(unity_file ${CMAKE_BINARY_DIR}/unity/${target}/${name}.cpp)
    file(CONFIGURE OUTPUT ${unity_file} CONTENT "${content_${name}}")
    list(APPEND unity_files ${unity_file})
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${unity_files})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
