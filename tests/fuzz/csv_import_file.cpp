// CSV files from outside: any bytes are decoded (encoding detected), read into a table with
// headings, and each line's time read from its Mins, Secs and Frames cells.
#include "importers/shared/csv_file.h"
#include "importers/csv/csv_import_options.h"
#include "importers/shared/csv_time_getter.h"
#include "platform/cf/cf.h"
#include "platform/cf/text_detection.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto text = platform::text::decodeDetectingEncoding(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text)
        return 0;
    auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text->text.data()), static_cast<CFIndex>(text->text.size())));
    CSVFile_XB* file = CSVFile_XB::init();
    file->f_loadFromStringRepresentation_hasHeadings(string.get(), true);
    CFArrayRef headings = file->p_headings();
    bool timed = false;
    for (CFIndex i = 0; headings && i < CFArrayGetCount(headings); ++i)
        timed |= CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(headings, i))) == "Secs";
    if (timed) {
        const CSVMultipleValueInstanceTimeGetter_XB getter = CSVImporterOptionsWindowController_XB().f_instanceTimeGetter();
        for (CFIndex row = 0; row < file->f_rowCount() && row < 1000; ++row) {
            double start = 0;
            double end = 0;
            getter.f_getStartTime_endTime_forRow_ofCSVFile(&start, &end, row, *file);
        }
    }
    file->release();
    return 0;
}
