// Pasted simulator and event texts from outside: any text (as UTF-8 bytes) through the METI,
// METI 2007, Laerdal and Amisco readers into imported items.
#include "importers/amisco/amisco_paste.h"
#include "importers/shared/imported_items.h"
#include "importers/simulators/pasted_texts.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!text)
        return 0;
    const std::u16string& characters = text->characters();
    std::unique_ptr<generic_IMPORT_class> list;
    std::u16string title;
    IMPORT__METI_Fill_Import_Class(characters, list, title);
    IMPORT__METI_Fill_Import_Class_07(characters, list, title);
    IMPORT__Laerdal_Fill_Import_Class(characters, list);
    AmiscoRows rows;
    IMPORT__AMISCO_Convert_To_Array(rows, characters);
    if (IMPORT__AMISCO_Validate_Data(rows) == 0)
        IMPORT__AMISCO_Populate_Import_Class(list, rows);
    return 0;
}
