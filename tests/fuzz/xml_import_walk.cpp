// Provider XML from outside read into a tree and walked by the shipped Opta description: any bytes
// are refused or give records and learned names, without a timeline. The first byte picks one
// timeline in all or one per period.
#include "importers/plist/plist_importer.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static NSBundle* const resources = new NSBundle(CFSTR(QUILL_RESOURCES_DIR));
    NSBundle::setMainBundle(resources);
    static const std::optional<ImportDescription> description = PListImporter::descriptionForType("OPTA");
    if (!description || size == 0)
        return 0;
    std::string error;
    const auto tree = platform::xml::Tree::parse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), error);
    if (!tree)
        return 0;
    PListImporter importer("OPTA");
    importer.setDescription(*description);
    importer.setUseMultiplePeriods(data[0] & 1);
    importer.traverseXMLTree(*tree);
    importer.renameInstances();
    importer.mergeInstances();
    for (ImportEventRecord record : importer.records())
        importer.rowNameOfCodeStrings(record.codeStrings);
    return 0;
}
