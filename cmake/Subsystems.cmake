# Each layer group (a top folder) is one shared library that links only the lower groups it uses,
# in the order of the band that scripts/check-layers holds: the libraries depend on each other one
# way, and the linker holds them to it (see quill_link_shared). The program, the tests and the
# benchmarks link the top group, which loads every group, so that what registers itself at
# start-up runs in each of them; each program then links only its own code.
add_library(quillmatch_subsystems INTERFACE)
target_link_options(quillmatch_subsystems INTERFACE LINKER:--no-as-needed)

# Links the shared library <target> so that every library it links is kept, used or not (the
# start-up code of each one runs), and, unless quill_layers_using_higher lists it, so that every
# symbol it uses is defined by itself or by the libraries it links: a lower group cannot use a higher
# one. The runtime of clang's sanitizers lives in the program alone and leaves its symbols undefined
# in a sanitized library: there the gcc builds check it.
function(quill_link_shared target)
  target_link_options(${target} PRIVATE LINKER:--no-as-needed)
  if(NOT target IN_LIST quill_layers_using_higher AND NOT (QUILL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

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
  add_library(qm_${group} SHARED ${sources})
  list(TRANSFORM arg_USES PREPEND qm_)
  target_link_libraries(qm_${group} PUBLIC qmplatform ${arg_USES} ${arg_SHARED})
  # No export macro: a group exports every symbol.
  set_target_properties(qm_${group} PROPERTIES DEFINE_SYMBOL "")
  quill_link_shared(qm_${group})
  quill_unity(qm_${group})
  set_property(GLOBAL APPEND PROPERTY quill_layers qm_${group})
  set_property(TARGET quillmatch_subsystems PROPERTY INTERFACE_LINK_LIBRARIES qm_${group})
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
  quill_link_shared(${target})
  quill_unity(${target})
endfunction()
