// The capture tests read FFmpeg's lavfi device, whose last frame the library itself leaks
// (tests/lsan-suppressions.txt). A suppression matches only a whole stack, and the libraries keep
// no frame pointers: allocations of this test program are unwound the slow, complete way.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
