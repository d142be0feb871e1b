// Minimal aliases: the handle holds the classic full path; resolving finds the mounted volume by
// the name of its root folder (mount points from /proc/self/mountinfo) and walks the folders.
#include "platform/toolbox/files_internal.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Mount points are written with octal escapes (\040 for a space).
std::string unescapeMountPoint(const std::string& field)
{
    std::string out;
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::vector<std::string> mountPoints()
{
    std::vector<std::string> points;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && fields >> field; ++i) {
        }
        if (!field.empty() && field[0] == '/')
            points.push_back(unescapeMountPoint(field));
    }
    return points;
}

std::string rootName(const std::string& root) { return root == "/" ? root : root.substr(root.rfind('/') + 1); }

// The root folder of the mounted volume with that name.
std::optional<std::string> volumeNamed(const std::string& name)
{
    for (const std::string& point : mountPoints()) {
        struct stat st;
        struct stat parent;
        if (rootName(point) != name || stat(point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        std::string up = point == "/" ? point : point.substr(0, std::max<size_t>(point.rfind('/'), 1));
        if (point == "/" || (stat(up.c_str(), &parent) == 0 && parent.st_dev != st.st_dev))
            return point;
    }
    return std::nullopt;
}

// Classic names (system encoding) to UTF-8.
std::optional<std::string> utf8Name(const std::string& name)
{
    std::optional<std::u16string> text = platform::text::decode(name, CFStringGetSystemEncoding());
    if (!text)
        return std::nullopt;
    return platform::text::encode(*text, kCFStringEncodingUTF8);
}

std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, ':'))
        parts.push_back(part);
    return parts;
}

}  // namespace

OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath, ConstStr31Param, ConstStr31Param,
                                  AliasHandle* alias)
{
    if (!alias || !fullPath || fullPathLength <= 0)
        return paramErr;
    *alias = NewHandle(fullPathLength);
    if (!*alias)
        return memFullErr;
    std::memcpy(**alias, fullPath, static_cast<size_t>(fullPathLength));
    return noErr;
}

OSErr ResolveAlias(const FSSpec*, AliasHandle alias, FSSpec* target, Boolean* wasChanged)
{
    if (!alias || !target)
        return paramErr;
    std::memset(target, 0, sizeof *target);
    if (wasChanged)
        *wasChanged = false;
    std::string classic(*alias, static_cast<size_t>(GetHandleSize(alias)));
    std::vector<std::string> parts = split(classic);
    if (parts.empty() || classic.find(':') == std::string::npos)
        return bdNamErr;
    std::optional<std::string> volume = utf8Name(parts[0]);
    std::optional<std::string> folder = volume ? volumeNamed(*volume) : std::nullopt;
    if (!folder)
        return nsvErr;
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        std::optional<std::string> name = utf8Name(parts[i]);
        if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..")
            return bdNamErr;
        *folder = (*folder == "/" ? "/" : *folder + "/") + *name;
    }
    struct stat st;
    if (lstat(folder->c_str(), &st) != 0)
        return platform::files::fromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return dirNFErr;
    FSRef folderRef;
    platform::files::makeRef(*folder, st, &folderRef);
    FSCatalogInfo info;
    if (OSErr err = FSGetCatalogInfo(&folderRef, kFSCatInfoVolume | kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
        err != noErr)
        return err;
    if (parts.size() == 1)
        return FSMakeFSSpec(info.volume, static_cast<SInt32>(info.nodeID), nullptr, target);
    const std::string& leaf = parts.back();
    if (leaf.size() > 255)
        return bdNamErr;
    Str255 leafName;
    leafName[0] = static_cast<unsigned char>(leaf.size());
    std::memcpy(leafName + 1, leaf.data(), leaf.size());
    return FSMakeFSSpec(info.volume, static_cast<SInt32>(info.nodeID), leafName, target);
}
