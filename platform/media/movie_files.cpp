// Open movie files, by reference number.
#include "platform/media/movie_files.h"


#include <unistd.h>

#include <map>
#include <string>

namespace {

std::map<SInt16, std::string> sOpenFiles;
SInt16 sNextNumber = 1;

std::string pathOf(const FSSpec* spec)
{
    FSRef ref{};
    if (FSpMakeFSRef(spec, &ref) != noErr)
        return {};
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &ref));
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    return CFStringToUTF8(path);
}

}  // namespace

OSErr OpenMovieFile(const FSSpec* fileSpec, SInt16* resRefNum, SInt8 permission)
{
    if (!fileSpec || !resRefNum)
        return paramErr;
    *resRefNum = 0;
    std::string path = pathOf(fileSpec);
    if (path.empty())
        return fnfErr;
    const bool write = permission == fsWrPerm || permission == fsRdWrPerm;
    if (access(path.c_str(), write ? R_OK | W_OK : R_OK) != 0)
        return afpAccessDenied;
    while (sOpenFiles.count(sNextNumber) || sNextNumber <= 0)
        sNextNumber = sNextNumber <= 0 ? 1 : static_cast<SInt16>(sNextNumber + 1);
    *resRefNum = sNextNumber++;
    sOpenFiles[*resRefNum] = path;
    return noErr;
}

OSErr NewMovieFromFile(Movie* theMovie, SInt16 resRefNum, SInt16* resId, StringPtr resName, SInt16,
                       Boolean* dataRefWasChanged)
{
    if (!theMovie)
        return paramErr;
    *theMovie = nullptr;
    if (resName)
        resName[0] = 0;
    if (dataRefWasChanged)
        *dataRefWasChanged = 0;
    auto file = sOpenFiles.find(resRefNum);
    if (file == sOpenFiles.end())
        return badFileNumberErr;
    OSErr result = NewMovieFromPath(file->second, theMovie);
    if (result == noErr && resId)
        *resId = 128;
    return result;
}

OSErr CloseMovieFile(SInt16 resRefNum)
{
    return sOpenFiles.erase(resRefNum) ? noErr : badFileNumberErr;
}
