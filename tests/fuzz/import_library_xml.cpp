// League game files from outside: any bytes read by the import library's XML reader and, when they
// make a tree, converted as an NHL game for both timeline types.
#include "importers/import_library/nhl_importer.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The NHL importer over bytes already in memory.
class BytesImporter : public ZBNHLImporter {
public:
    bool dataWithPath_error(const std::string& path, std::string& data, ZBErrorOut) override
    {
        data = path;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    BytesImporter importer;
    if (!importer.initWithPath_error(bytes, nullptr))
        return 0;
    for (long type : {0L, 2L})
        importer.larkfieldXMLStringForTimelineType_error(type, nullptr);
    return 0;
}
