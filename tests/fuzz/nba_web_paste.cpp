// A pasted play-by-play table: any bytes, read as the clipboard's UTF-8 text, are cleaned, sorted
// into rows and converted into imported items, without windows.
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;   // a paste too short once cleaned is told so
    platform::setPrompts(&prompts);
    prompts.reset();
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    const auto pasted = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text.get()));
    if (CFStringGetLength(pasted.get()) <= 1 || NBA_Play_By_Play__Clean_String(pasted.get()) != 0)
        return 0;
    CFMutableArrayRef substitutions = nullptr;
    CFMutableArrayRef points = nullptr;
    CFMutableArrayRef events = nullptr;
    NBA_Play_By_Play__Convert_to_CFArray(pasted.get(), substitutions, points, events);
    const auto heldSubstitutions = CFRef<CFMutableArrayRef>::adopt(substitutions);
    const auto heldPoints = CFRef<CFMutableArrayRef>::adopt(points);
    const auto heldEvents = CFRef<CFMutableArrayRef>::adopt(events);
    generic_IMPORT_class* items = nullptr;
    NBA_Play_By_Play__Convert_CFArray_to_Import_Class(points, substitutions, events, items);
    const std::unique_ptr<generic_IMPORT_class> owned(items);
    return 0;
}
