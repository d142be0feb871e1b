#include "platform/appkit/file_data.h"

#include "platform/media/replacement_file.h"

#include <cerrno>
#include <fstream>
#include <vector>

namespace platform {

CFDataRef createDataWithContentsOfFile(const std::string& path, CFIndex maxBytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > maxBytes)
        return nullptr;
    std::vector<UInt8> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

bool writeDataToFileAtomically(CFDataRef data, const std::string& path, int* failure)
{
    errno = 0;
    bool written = false;
    if (data) {
        media::ReplacementFile file(path);
        written = file.valid() &&
                  file.write(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data)))) &&
                  file.commit();
        if (!written && failure)
            *failure = errno != 0 ? errno : EIO;
    } else if (failure) {
        *failure = EINVAL;
    }
    return written;
}

}  // namespace platform
