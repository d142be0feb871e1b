// Edit list files from outside: any bytes, decoded as the reader decodes a file, are read into a
// timeline without window.
#include "importers/edit_list/edit_list_import.h"
#include "model/timeline/time_line.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    char path[] = "/tmp/edit_list_fuzz_XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        return 0;
    const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    const CFRef<CFStringRef> text = written ? EDIT_LIST_File_v2__Read_Text(path) : CFRef<CFStringRef>();
    unlink(path);
    if (text) {
        Time_Line__ timeline;
        EDIT_LIST__Read_into_Timeline(timeline, text.get());
    }
    return 0;
}
