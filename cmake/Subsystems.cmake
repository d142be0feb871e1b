# Each layer group (a top folder) is one static library that links only the lower groups it uses,
# in the order of the band that scripts/check-layers holds: the libraries depend on each other one
# way. The program links the top group with every group's whole archive, so that what registers
# itself at start-up is kept; the tests and benchmarks link the groups as they need them.
add_library(quillmatch_subsystems INTERFACE)

# quill_layer(<folder> [USES <lower folder>...])
function(quill_layer group)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${group}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  add_library(qm_${group} STATIC ${sources})
  list(TRANSFORM arg_USES PREPEND qm_)
  target_link_libraries(qm_${group} PUBLIC qmplatform ${arg_USES})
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
