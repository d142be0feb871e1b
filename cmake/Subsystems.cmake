# Each layer group (a top folder) is one static library that links only the lower groups it uses,
# in the order of the band that scripts/check-layers holds, so that the build graph is the layer
# graph; scripts/check-link-layers holds the libraries to it (no group uses a symbol that only a
# higher group defines). The groups' files are joined, every one of them, into one shared library,
# quillmatch_subsystems (libquillmatch.so), which the tests and the benchmarks link (the program links
# the same files itself): the loader opens one library of ours beside the platform and drawing
# libraries instead of one per group, and the start-up code of every file (what registers itself at load) runs, in the order of
# the groups, low to high.
# The groups' archives are thin (they name their object files instead of copying them): only
# scripts/check-link-layers reads them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
add_library(quillmatch_subsystems SHARED)
set_target_properties(quillmatch_subsystems PROPERTIES OUTPUT_NAME quillmatch)

# Links the shared library <target> so that every library it links is kept, used or not (the
# start-up code of each one runs), and so that every symbol it uses is defined by itself or by the
# libraries it links. The runtime of clang's sanitizers lives in the program alone and leaves its
# symbols undefined in a sanitized library: there the gcc builds check it.
function(quill_link_shared target)
  target_link_options(${target} PRIVATE LINKER:--no-as-needed)
  if(NOT (QUILL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
quill_link_shared(quillmatch_subsystems)

# quill_layer(<folder> [USES <lower folder>...] [SHARED <shared library target>...]), called from the
# folder's own CMakeLists.txt; USES names the groups whose headers the folder's files include.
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
  # Beside the others, where scripts/check-link-layers reads the groups' archives.
  set_target_properties(qm_${group} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  list(TRANSFORM arg_USES PREPEND qm_)
  target_link_libraries(qm_${group} PUBLIC qmplatform ${arg_USES} ${arg_SHARED})
  quill_unity(qm_${group})
  target_sources(quillmatch_subsystems PRIVATE $<TARGET_OBJECTS:qm_${group}>)
  target_link_libraries(quillmatch_subsystems PUBLIC qmplatform ${arg_SHARED})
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
