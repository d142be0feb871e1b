# Each subsystem folder that holds code becomes an object library; all of them are gathered into
# one static library that the program and the tests link, since subsystems call each other both ways.
add_library(quillmatch_subsystems STATIC)
target_link_libraries(quillmatch_subsystems PUBLIC qmplatform)

function(quill_subsystems)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    add_library(qm_${folder} OBJECT ${sources})
    target_link_libraries(qm_${folder} PUBLIC qmplatform)
    quill_unity(qm_${folder})
    target_link_libraries(quillmatch_subsystems PUBLIC qm_${folder})
  endforeach()
endfunction()
