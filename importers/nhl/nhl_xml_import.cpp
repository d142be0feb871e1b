// The NHL XML import's conversion through the import library.
#include "importers/nhl/nhl_xml_import.h"

#include "importers/import_library/nhl_importer.h"
#include "importers/shared/import_failures.h"

#include "platform/cf/uuid.h"
#include "platform/saving/replacement_file.h"

#include <filesystem>

namespace {

// The timeline type of the users' timeline (no development rows).
constexpr long kUserTimelineType = 2;

// The error's description; null without an error.
CFRef<CFStringRef> reasonOf(CFErrorRef error)
{
    return error ? CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error)) : CFRef<CFStringRef>();
}

}  // namespace

std::optional<std::string> convert_original_file_to_QuillMatch_XML(const std::string& path)
{
    CFRef<CFErrorRef> error;
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(path, &error);
    if (!importer) {
        IMPORT__Tell_Failure(CFSTR("Import could not be started."), reasonOf(error.get()).get());
        return std::nullopt;
    }
    const std::optional<std::string> xml = importer->larkfieldXMLStringForTimelineType_error(kUserTimelineType, &error);
    if (!xml) {
        IMPORT__Tell_Failure(CFSTR("Import failed to create data."), reasonOf(error.get()).get());
        return std::nullopt;
    }
    const CFRef<CFStringRef> id = CFRef<CFStringRef>::adopt(CFUUIDCreateRandomString());
    const std::string temporary =
        (std::filesystem::temp_directory_path() / ("NHLXML_Import_" + CFStringToUTF8(id.get()))).string();
    platform::saving::ReplacementFile file(temporary);
    if (!file.valid() || !file.write(*xml) || !file.commit()) {
        IMPORT__Tell_Failure(CFSTR("Import failed to create data."));
        return std::nullopt;
    }
    return temporary;
}
