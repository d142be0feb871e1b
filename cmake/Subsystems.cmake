# Each layer group (a top folder) is one static library that links only the lower groups it uses,
# in the order of the band that scripts/check-layers holds: the libraries depend on each other one
# way. The program links the top group with every group's whole archive, so that what registers
# itself at start-up is kept; the tests and benchmarks link the groups as they need them.
add_library(quillmatch_subsystems INTERFACE)

# quill_layer(<folder> [USES <lower folder>...] [SHARED <shared library target>...])
# A shared library of the group (built by quill_shared_library from a sub-folder) is linked by the
# group and its folder's files are left out of the group's own library.
function(quill_layer group)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;SHARED")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${group}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  foreach(library IN LISTS arg_SHARED)
    get_target_property(folder ${library} QUILL_FOLDER)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/")
  endforeach()
  add_library(qm_${group} STATIC ${sources})
  list(TRANSFORM arg_USES PREPEND qm_)
  target_link_libraries(qm_${group} PUBLIC qmplatform ${arg_USES} ${arg_SHARED})
  quill_unity(qm_${group})
  set_property(GLOBAL APPEND PROPERTY quill_layers qm_${group})
  set_property(TARGET quillmatch_subsystems PROPERTY INTERFACE_LINK_LIBRARIES qm_${group})
endfunction()

# Links <target> with every group's whole archive.
function(quill_link_whole_layers target)
  target_link_libraries(${target} PRIVATE quillmatch_subsystems)
  get_property(layers GLOBAL PROPERTY quill_layers)
  list(JOIN layers "," layers)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${layers}")
endfunction()

# quill_shared_library(<target> <folder> OUTPUT_NAME <name>)
# A shared library over the platform library, built from every C++ file under <folder>, that exports
# only what its headers mark with the folder's export macro, so that the services of the platform
# library (notification centre, undo manager, user defaults) stay single across it and the program.
function(quill_shared_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "OUTPUT_NAME" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} SHARED ${sources})
  target_link_libraries(${target} PUBLIC qmplatform)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_OUTPUT_NAME} QUILL_FOLDER ${folder}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  quill_unity(${target})
endfunction()
