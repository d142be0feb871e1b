// Flat folder iteration: the names are read when the iterator opens and handed out in byte order;
// an item removed meanwhile is skipped.
#include "platform/toolbox/files_internal.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

struct OpaqueFSIterator {
    std::string folder;
    std::vector<std::string> names;
    size_t next = 0;
};

OSErr FSOpenIterator(const FSRef* container, FSIteratorFlags, FSIterator* iterator)
{
    if (!iterator)
        return paramErr;
    *iterator = nullptr;
    std::string folder;
    struct stat st;
    if (OSErr err = platform::files::resolve(container, folder, st); err != noErr)
        return err;
    if (!S_ISDIR(st.st_mode))
        return errFSNotAFolder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return platform::files::fromErrno(errno);
    auto state = std::make_unique<OpaqueFSIterator>();
    state->folder = folder;
    HFSUniStr255 unused;
    while (dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && platform::files::toHFSName(name, unused))
            state->names.push_back(std::move(name));
    }
    std::sort(state->names.begin(), state->names.end());
    *iterator = state.release();
    return noErr;
}

OSErr FSCloseIterator(FSIterator iterator)
{
    if (!iterator)
        return paramErr;
    delete iterator;
    return noErr;
}

OSErr FSGetCatalogInfoBulk(FSIterator iterator, UInt32 maximumObjects, UInt32* actualObjects, Boolean* containerChanged,
                           FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* fsSpecs,
                           HFSUniStr255* names)
{
    if (!iterator || !actualObjects)
        return paramErr;
    *actualObjects = 0;
    if (containerChanged)
        *containerChanged = false;
    UInt32 count = 0;
    while (count < maximumObjects && iterator->next < iterator->names.size()) {
        const std::string& name = iterator->names[iterator->next++];
        std::string path = iterator->folder == "/" ? "/" + name : iterator->folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        std::ignore = platform::files::describe(path, st, whichInfo, catalogInfos ? &catalogInfos[count] : nullptr,
                                  names ? &names[count] : nullptr, fsSpecs ? &fsSpecs[count] : nullptr, nullptr, false);
        if (refs)
            platform::files::makeRef(path, st, &refs[count]);
        ++count;
    }
    *actualObjects = count;
    return count == 0 ? errFSNoMoreItems : noErr;
}
