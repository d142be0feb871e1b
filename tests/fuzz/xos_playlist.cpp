// A pasted playlist: any bytes, read as the clipboard's UTF-8 text, are cut into clips and converted
// into imported items, without windows.
#include "importers/shared/imported_items.h"
#include "importers/xos/xos_paste.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    const std::vector<std::u16string_view> clips = XOS_Tab_Del__Clip_Lines(text->characters());
    generic_IMPORT_class* items = nullptr;
    XOS_Tab_Del__Convert_to_Import_Class(clips, items);
    const std::unique_ptr<generic_IMPORT_class> owned(items);
    return 0;
}
