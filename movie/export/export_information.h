// A capture package's export-information file: its live exports as an XML property list, an array
// of {"export_id" (integer), "export_timeline" (the target package's path)}.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"

#include <string>

// The file of a package.
std::string exportInformationFile(const std::string& package);
// One record of the file.
CFRef<CFDictionaryRef> exportInformationRecord(UInt32 exportId, const std::string& target);
// Replaces the package's file with the records, atomically; false when it cannot be written.
bool writeExportInformation(const std::string& package, CFArrayRef records);
