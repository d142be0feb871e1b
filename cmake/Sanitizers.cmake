# Sanitizer builds of the whole tree.
# - QUILL_SANITIZE lists sanitizers as for -fsanitize= ("address,undefined"): every target is compiled
#   and linked with them, and any finding stops the program.
# - QUILL_LIBFUZZER (clang) adds libFuzzer's coverage to every target, with address and undefined
#   unless QUILL_SANITIZE names others; the fuzz targets then link libFuzzer's own main.
set(QUILL_SANITIZE "" CACHE STRING "Sanitizers for the whole tree, as for -fsanitize=")
option(QUILL_LIBFUZZER "Build the fuzz targets with libFuzzer, the whole tree with its coverage (clang)" OFF)

if(QUILL_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILL_LIBFUZZER needs clang (scripts/fuzz configures clang 16)")
  endif()
  if(NOT QUILL_SANITIZE)
    set(QUILL_SANITIZE "address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QUILL_SANITIZE)
  add_compile_options(-fsanitize=${QUILL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUILL_SANITIZE})
endif()

# What every test runs with under the sanitizers: leaks gate, except the third-party ones that
# tests/lsan-suppressions.txt lists. The runtime of GCC 12 takes some dynamic thread-local blocks of
# current glibc for an older layout and its leak check at exit can then crash on a random run:
# intercept_tls_get_addr=0 keeps it from reading them.
set(QUILL_SANITIZER_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
