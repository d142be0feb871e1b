// Finder information in extended attributes of the item itself (symbolic links have none):
// type and creator codes as 4 bytes and the Finder flags as 2 bytes, most significant first, and
// the hidden-extension flag as the byte '1'. A zero value is stored by removing the attribute.
#include "platform/toolbox/files_internal.h"

#include <sys/xattr.h>

#include <cerrno>

namespace platform::files {
namespace {

constexpr const char* kTypeAttribute = "user.quillmatch.type";
constexpr const char* kCreatorAttribute = "user.quillmatch.creator";
constexpr const char* kFlagsAttribute = "user.quillmatch.finder_flags";
constexpr const char* kExtensionHiddenAttribute = "user.quillmatch.extension_hidden";

// The big-endian value of an attribute of exactly size bytes; 0 when absent or of another size.
UInt32 readValue(const std::string& path, const char* attribute, size_t size)
{
    unsigned char bytes[4] = {};
    if (lgetxattr(path.c_str(), attribute, bytes, size) != static_cast<ssize_t>(size))
        return 0;
    UInt32 value = 0;
    for (size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

OSErr errorOf(int error)
{
    return error == ENOTSUP ? errFSAttributeNotSupported : fromErrno(error);
}

OSErr writeValue(const std::string& path, const char* attribute, UInt32 value, size_t size)
{
    if (value == 0) {
        if (lremovexattr(path.c_str(), attribute) != 0 && errno != ENODATA)
            return errorOf(errno);
        return noErr;
    }
    unsigned char bytes[4];
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
    if (lsetxattr(path.c_str(), attribute, bytes, size, 0) != 0)
        return errorOf(errno);
    return noErr;
}

}  // namespace

FileInfo readFinderInfo(const std::string& path)
{
    return {readValue(path, kTypeAttribute, 4), readValue(path, kCreatorAttribute, 4),
            static_cast<UInt16>(readValue(path, kFlagsAttribute, 2))};
}

OSErr writeFinderInfo(const std::string& path, const FileInfo& info)
{
    if (OSErr err = writeValue(path, kTypeAttribute, info.fileType, 4); err != noErr)
        return err;
    if (OSErr err = writeValue(path, kCreatorAttribute, info.fileCreator, 4); err != noErr)
        return err;
    return writeValue(path, kFlagsAttribute, info.finderFlags, 2);
}

OSErr writeExtensionHidden(const std::string& path, bool hidden)
{
    return writeValue(path, kExtensionHiddenAttribute, hidden ? '1' : 0, 1);
}

}  // namespace platform::files

OSStatus LSSetExtensionHiddenForRef(const FSRef* inRef, Boolean inHide)
{
    std::string path;
    struct stat st;
    if (OSErr err = platform::files::resolve(inRef, path, st); err != noErr)
        return err;
    return platform::files::writeExtensionHidden(path, inHide != 0);
}

OSType FileTypeCodeAtPath(const std::string& path)
{
    return platform::files::readValue(path, platform::files::kTypeAttribute, 4);
}
