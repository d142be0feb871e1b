// The import library's importer base and version.
#include "importers/import_library/importer.h"

#include "importers/import_library/readers.h"

#include "platform/cf/developer_log.h"

#include <cstdio>

bool ZBImporter::initWithPath_error(const std::string& path, ZBErrorOut error)
{
    std::string bytes;
    if (!dataWithPath_error(path, bytes, error))
        return false;
    data_ = std::move(bytes);
    path_ = path;
    return true;
}

bool ZBImporter::dataWithPath_error(const std::string& path, std::string& data, ZBErrorOut error)
{
    int failure = 0;
    if (ZBReadFile(path, data, failure))
        return true;
    CFRef<CFErrorRef> underlying = ZBPosixError(failure);
    platform::developerLog(platform::LogLevel::Warning, "import_library", "ZBImporter: underlying error: %s",
                           ZBErrorDescription(underlying.get()).c_str());
    ZBSetError(error, ZBImportErrorUnableToOpenFile, underlying.get());
    return false;
}

std::string ZBImporter::fileURL() const
{
    return "file://" + path_;
}

std::string ZBImporter::libraryVersion()
{
    char number[32];
    std::snprintf(number, sizeof number, "%g", ZBImportVersionNumber);
    std::string version = number;
    if (version.find('.') == std::string::npos)
        version += ".0";
    return version + " (" + std::to_string(ZBImportBuildNumber) + ")";
}
