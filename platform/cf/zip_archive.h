// Zip archives of a folder, its entries stored without compression. Any thread.
#pragma once

#include <string>

namespace platform {

// Writes archivePath holding the folder folderName of parentFolder and everything below it, named
// relative to parentFolder ("name/", "name/files/a.xml", ...), folders before their contents and
// each folder's entries in name order. Only folders and regular files are stored; links are not
// followed. The archive is written to a temporary file beside it and renamed, so a failure leaves
// no archive. Returns an empty string, or a message naming what failed. A file of 4 GB or more,
// more than 65535 entries or an archive beyond 4 GB is refused.
std::string writeStoredZipOfFolder(const std::string& parentFolder, const std::string& folderName,
                                   const std::string& archivePath);

}  // namespace platform
