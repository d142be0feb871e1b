# Start-up code laid out together. A start runs some 1,500 of our functions, among them the
# registrations of some 200 files; where each lies among its file's other functions, the pages of
# code that a start maps (and keeps resident) are spread over the whole program. Optimised builds
# without sanitizers compile each function into a section of its own and link the program and our
# shared libraries with lld, which puts the functions that cmake/startup-order.list names
# (scripts/startup-order makes it) first, side by side. Other builds, or a machine without lld,
# link as before. lld 16 also packs the relative relocations (a few KiB where they took 740 KiB
# that every start reads and keeps resident); an older lld links without packing them.
find_program(QUILL_LLD ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
find_program(QUILL_LLD ld.lld)
if(QUILL_LLD AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT QUILL_SANITIZE AND NOT QUILL_LIBFUZZER
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(QUILL_STARTUP_ORDER ON)
  add_compile_options(-ffunction-sections)
endif()

# quill_order_startup(<target>...): links each target with the start-up functions first.
function(quill_order_startup)
  if(NOT QUILL_STARTUP_ORDER)
    return()
  endif()
  set(list ${CMAKE_SOURCE_DIR}/cmake/startup-order.list)
  get_filename_component(lld_dir ${QUILL_LLD} DIRECTORY)
  execute_process(COMMAND ${QUILL_LLD} --version OUTPUT_VARIABLE lld_version)
  string(REGEX MATCH "LLD ([0-9]+)" lld_version "${lld_version}")
  set(packing "")
  if(CMAKE_MATCH_1 GREATER_EQUAL 15)
    set(packing LINKER:-z,pack-relative-relocs)
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -B${lld_dir}/ -fuse-ld=lld ${packing}
                        LINKER:--symbol-ordering-file=${list} LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
  endforeach()
endfunction()
