#include "platform/appkit/services/property_list_file.h"

#include "platform/appkit/services/file_data.h"

#include <unistd.h>

namespace platform {

CFPropertyListRef createPropertyListStreamingFromFile(const std::string& path, const PropertyListStreamedArrays& streamed)
{
    const int descriptor = openRegularFileForReading(path);
    if (descriptor < 0)
        return nullptr;
    CFPropertyListRef plist = createPropertyListStreaming(descriptor, streamed, nullptr);
    ::close(descriptor);
    return plist;
}

}  // namespace platform
