// A pasted playlist: any bytes, read as the clipboard's UTF-8 text, are cut into clips and converted
// into imported items, without windows.
#include "importers/imported_items.h"
#include "importers/xos_paste.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    CFMutableArrayRef made = nullptr;
    XOS_Tab_Del__Convert_to_CFArray(text.get(), made);
    const auto clips = CFRef<CFMutableArrayRef>::adopt(made);
    generic_IMPORT_class* items = nullptr;
    XOS_Tab_Del__Convert_CFArray_to_Import_Class(clips.get(), items);
    const std::unique_ptr<generic_IMPORT_class> owned(items);
    return 0;
}
