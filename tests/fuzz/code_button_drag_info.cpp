// Button payloads from other programs' pasteboard data: any bytes either read as a payload, whose
// buttons and links then archive again, or are refused.
#include "codewindow/code_button_drag_info.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    NSPasteboard* pasteboard = NSPasteboard::pasteboardWithName(NSDragPboard);
    const void* type = CodeButtonDragInfoPasteboardType_XB;
    const auto types = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &type, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(types.get(), nullptr);
    pasteboard->setData_forType(input.get(), CodeButtonDragInfoPasteboardType_XB);
    if (const auto info = CodeButtonDragInfo_XB::f_codeButtonDragInfoFromPasteboard(pasteboard))
        CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(info.get(), nullptr));
    return 0;
}
