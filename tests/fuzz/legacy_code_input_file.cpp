// Legacy code window texts from outside: any bytes read into a window object within the file's
// own size, and what was read writes out and reads back the same.
#include "codewindow/legacy/code_input_file.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::string readBack(const std::string& bytes, Code_Input_class__& window)
{
    FSIORefNum file = 0;
    if (FS_Open_Memory_File(bytes, file) != noErr)
        return {};
    Read_Code_Input_File_Data(window, file);
    std::ignore = FS_Close_File(file);
    return Code_Input_File_Bytes(window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    Code_Input_class__ window;
    const std::string written = readBack(std::string(reinterpret_cast<const char*>(data), size), window);
    Code_Input_class__ again;
    if (readBack(written, again) != written)
        std::abort();
    return 0;
}
