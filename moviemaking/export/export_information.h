// A capture package's export-information file: its live exports as an XML property list, an array
// of {"export_id" (integer), "export_timeline" (the target package's path)}.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"

#include <optional>
#include <string>

// The file of a package.
std::string exportInformationFile(const std::string& package);
// One record of the file.
CFRef<CFDictionaryRef> exportInformationRecord(UInt32 exportId, const std::string& target);
// Replaces the package's file with the records, atomically; false when it cannot be written.
bool writeExportInformation(const std::string& package, CFArrayRef records);
// The records of the package's file as a new mutable array; null when the file is absent, too
// large or holds no array.
CFRef<CFMutableArrayRef> readExportInformation(const std::string& package);
// The fields of a record; none when missing or of another type.
std::optional<UInt32> exportIdOfRecord(CFDictionaryRef record);
std::optional<std::string> exportTimelineOfRecord(CFDictionaryRef record);
