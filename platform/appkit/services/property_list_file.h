// Property list files read as they stream in: the file opened as every document reader opens it
// (file_data.h), then read by createPropertyListStreaming (plist.h), an XML file block by block.
#pragma once

#include "platform/cf/plist.h"

#include <string>

namespace platform {

// The property list of the regular file at the path, with the streamed arrays read into their
// sinks (the caller releases it); null when the file cannot be opened or read, or holds no property
// list.
CFPropertyListRef createPropertyListStreamingFromFile(const std::string& path, const PropertyListStreamedArrays& streamed);

}  // namespace platform
