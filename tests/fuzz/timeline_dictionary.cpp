// Timeline dictionaries from outside: any bytes either parse to a dictionary that applies to a new
// timeline (or is refused) or are left to the legacy reader; nothing waits on a message.
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"
#include "timeline/documents/opening.h"
#include "model/timeline/time_line.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    const auto plist = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(kCFAllocatorDefault, input.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (plist && CFGetTypeID(plist.get()) == CFDictionaryGetTypeID()) {
        Time_Line__ timeline;
        timeline::Apply_Timeline_Dictionary(timeline, static_cast<CFDictionaryRef>(plist.get()));
    }
    return 0;
}
