// Matrix files from outside: any bytes either read as a matrix, whose column names, snapshot and
// file dictionary are then made again, or are refused; nothing waits on a message.
#include "analysis/matrix/matrix_file.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    const auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(
        kCFAllocatorDefault, input.get(), kCFPropertyListMutableContainersAndLeaves, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return 0;
    auto matrix = MATRIX__create_model(static_cast<CFDictionaryRef>(plist.get()));
    if (!matrix)
        return 0;
    for (SInt32 c = 0; c < matrix->num_raw_columns(); ++c)
        CFRef<CFStringRef>::adopt(MATRIX__View::create_Column_auto_name_string(matrix->get_raw_Column(c)));
    matrix->flat_timeline();
    const auto saved = CFRef<CFDictionaryRef>::adopt(matrix->create_save_data());
    CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(kCFAllocatorDefault, saved.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    return 0;
}
