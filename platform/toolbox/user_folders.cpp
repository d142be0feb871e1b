// Folders of the user by type: the home folder and the XDG desktop, documents and data folders.
#include "platform/toolbox/user_folders.h"

#include "platform/toolbox/files_internal.h"

#include <QtCore/QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string folderOfType(OSType folderType)
{
    switch (folderType) {
    case kCurrentUserFolderType:
        return QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    case kDesktopFolderType:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    case kDocumentsFolderType:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    case kApplicationSupportFolderType:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    default:
        return {};
    }
}

}  // namespace

OSErr FSFindFolder(FSVolumeRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    if (!foundRef)
        return paramErr;
    std::memset(foundRef, 0, sizeof *foundRef);
    std::string folder = folderOfType(folderType);
    if (folder.empty())
        return fnfErr;
    std::error_code error;
    if (createFolder)
        std::filesystem::create_directories(folder, error);
    std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    struct stat st;
    if (error || lstat(canonical.c_str(), &st) != 0)
        return fnfErr;
    if (!S_ISDIR(st.st_mode))
        return errFSNotAFolder;
    platform::files::makeRef(canonical.string(), st, foundRef);
    return noErr;
}

OSErr FindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSVolumeRefNum* foundVRefNum,
                 SInt32* foundDirID)
{
    FSRef folder;
    if (OSErr err = FSFindFolder(vRefNum, folderType, createFolder, &folder); err != noErr)
        return err;
    FSCatalogInfo info;
    if (OSErr err = FSGetCatalogInfo(&folder, kFSCatInfoVolume | kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
        err != noErr)
        return err;
    if (foundVRefNum)
        *foundVRefNum = info.volume;
    if (foundDirID)
        *foundDirID = static_cast<SInt32>(info.nodeID);
    return noErr;
}
