// Movies written as reference movie files, and their backups.
#include "movie/movie_reference_file.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/scripts_urls.h"
#include "platform/cf/developer_log.h"
#include "platform/media/reference_movie.h"
#include "ui/dialogs/messages.h"

#include <cstdio>
#include <cstring>
#include <optional>

SInt32 Save_Movie_as_References__v5_y709(Movie movie, const FSRef* folder, CFStringRef name, OSType, FSRef* out)
{
    Zero_FSRef(out);
    if (!name)
        return 0;
    std::optional<std::string> folderPath = core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(folder)));
    if (!folderPath) {
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - no folder"));
        return 0;
    }
    Movie empty = movie ? nullptr : NewMovie(0);
    if (platform::media::WriteReferenceMovie(movie ? movie : empty, *folderPath + "/" + CFStringToUTF8(name)) != noErr)
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - the movie could not be written"));
    DisposeMovie(empty);
    FSRef written{};
    if (FILE__Get_FSRef_using_Parent_and_file_Name(folder, name, &written) != noErr) {
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - no reference to the file"));
        return 0;
    }
    MakeWritableByAll_(&written);
    if (out)
        *out = written;
    return 0;
}

namespace {

constexpr OSType kReferenceMovieType = 0x4D6F6F56;       // 'MooV'
constexpr OSType kMoviePlayerCreator = 0x54564F44;   // 'TVOD'
constexpr SInt32 kLastFourDigitBackup = 9999;

// The POSIX path of the folder that holds the item of the file location; nothing when that folder
// does not exist.
std::optional<std::string> referenceFolderPath(const FSSpec& file)
{
    FSSpec folder{};
    FSRef ref{};
    const unsigned char noName[1] = {0};
    if (FSMakeFSSpec(file.vRefNum, file.parID, noName, &folder) != noErr || FSpMakeFSRef(&folder, &ref) != noErr)
        return std::nullopt;
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&ref)));
}

// The item's name as a file name on disk; nothing for a name no file can have.
std::optional<std::string> referenceDiskName(const FSSpec& file)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, file.name, kCFStringEncodingMacRoman));
    const std::string text = name ? CFStringToUTF8(name.get()) : std::string();
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
        return std::nullopt;
    return text;
}

void markAsPlayerMovie(const FSRef& ref)
{
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr)
        return;
    info.finderInfo.fileType = kReferenceMovieType;
    info.finderInfo.fileCreator = kMoviePlayerCreator;
    std::ignore = FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
}

}  // namespace

SInt32 Save_Movie_as_References(Movie movie, const FSSpec* file, OSType creator, long flags)
{
    return Save_Movie_as_References__v4_y707(movie, file, creator, flags);
}

SInt32 Save_Movie_as_References__v4_y707(Movie movie, const FSSpec* file, OSType, long flags)
{
    const std::optional<std::string> folder = file ? referenceFolderPath(*file) : std::nullopt;
    const std::optional<std::string> name = file ? referenceDiskName(*file) : std::nullopt;
    if (!movie || !folder || !name) {
        platform::logSaveFailure(folder && name ? *folder + "/" + *name : "reference movie", "no movie or no file to save it to");
        Msg(PSTR("Could not save movie."));
        return 1;
    }
    if (flags != 0)
        KQDbug::KQDisplayToQuillMatchConsole(CFSTR("Save_Movie_as_References - flags ignored"));
    const std::string path = *folder + "/" + *name;
    if (const OSErr error = platform::media::WriteReferenceMovie(movie, path); error != noErr)
        return error;
    FSRef written{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    if (FILE__Copy_NSString_to_FSRef(text.get(), &written) != 0)
        return fnfErr;
    markAsPlayerMovie(written);
    MakeWritableByAll_(&written);
    HFSUniStr255 longName{};
    if (const OSErr error = FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FFSpec(file, &longName); error != noErr)
        return error;
    return FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name(file, longName);
}

std::string Backup_Movie_Reference_Name(const std::string& name, SInt32 count, bool longNames)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(count));
    if (longNames)
        return std::string("backup movie reference ") + digits;
    std::string start = name.substr(0, 6);
    start.resize(6, ' ');
    return start + "BU" + digits;
}

SInt32 Save_Movie_as_References_BACKUP(Movie movie, const FSSpec* file, OSType creator, long flags)
{
    if (!file) {
        Bug(CFSTR("Save_Movie_as_References_BACKUP - no file"));
        return 0;
    }
    const std::string name(reinterpret_cast<const char*>(file->name + 1), file->name[0]);
    FSSpec backup{};
    for (SInt32 count = 1; count <= kLastFourDigitBackup + 1; ++count) {
        const std::string candidate = Backup_Movie_Reference_Name(name, count, g_LONG_FILE_NAMES___allow != 0);
        Str255 backupName;
        backupName[0] = static_cast<unsigned char>(candidate.size());
        std::memcpy(backupName + 1, candidate.data(), candidate.size());
        const OSErr made = FSMakeFSSpec(file->vRefNum, file->parID, backupName, &backup);
        if (made == fnfErr || count > kLastFourDigitBackup)
            break;
        if (made != noErr) {
            Bug(CFSTR("Save_Movie_as_References_BACKUP - no folder"), made);
            return 0;
        }
    }
    if (const SInt32 result = Save_Movie_as_References(movie, &backup, creator, flags); result != 0)
        Bug(CFSTR("Save_Movie_as_References_BACKUP - the backup could not be written"), result);
    return 0;
}
