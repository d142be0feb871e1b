# Build speed: ccache keyed on paths relative to the source folder, and the mold linker when present.
find_program(QUILL_CCACHE ccache)
if(QUILL_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${QUILL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

find_program(QUILL_MOLD mold)
if(QUILL_MOLD)
  # Every segment on its own pages: mold otherwise can start the read-only-after-relocation part of
  # a program with thread-local data off a page boundary, and the loader then refuses to start it.
  # The start-up code of every file lies together, so that starting reads few pages of each library.
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments -Wl,-z,keep-text-section-prefix)
endif()
