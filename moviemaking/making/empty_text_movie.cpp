#include "empty_text_movie.h"

#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/files/user_data_folders.h"
#include "platform/cf/string.h"
#include "platform/media/movie_editing.h"
#include "platform/media/reference_movie.h"
#include "title_frames.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kMostNumberedNames = 5000;
constexpr std::size_t kTitleCharacters = 25;

bool taken(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

std::string bytesOf(ConstStr255Param name)
{
    return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

// The first characters of a name, whole UTF-8 characters only.
std::string firstCharacters(const std::string& name, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t counted = 0; at < name.size() && counted < count; ++counted)
        do
            ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80);
    return name.substr(0, at);
}

// An empty movie with the settings of the source (none for null) written whole to path: the
// movie opened from it, or null when it cannot be written.
Movie writeEmptyMovie(Movie source, const std::string& path)
{
    Movie empty = NewMovie(0);
    if (source)
        CopyMovieSettings(source, empty);
    const OSErr written = platform::media::WriteReferenceMovie(empty, path);
    DisposeMovie(empty);
    Movie opened = nullptr;
    if (written != noErr || platform::media::ReadReferenceMovie(path, &opened) != noErr)
        return nullptr;
    SetMovieActive(opened, false);
    return opened;
}

// Beside the source, else in the program's user data folder; null (told) when neither can be
// written.
Movie createBesideOrInDataFolder(Movie source, const fs::path& sourcePath, const std::string& name, std::string& made)
{
    made = EmptyTextMovie_Free_Path_Beside(sourcePath.parent_path().string(), name);
    if (Movie movie = writeEmptyMovie(source, made))
        return movie;
    const std::string data = QUILLMATCH__User_Data_Folder_Path();
    made = data.empty() ? std::string() : EmptyTextMovie_Free_Numbered_Path(data, sourcePath.filename().string());
    if (Movie movie = made.empty() ? nullptr : writeEmptyMovie(source, made))
        return movie;
    MSG_trans(PSTR("Unable to create movie file."));
    return nullptr;
}

SInt32 create(Movie source, FSSpec* file, Movie* movie, ConstStr255Param name)
{
    const std::string sourcePath = EmptyTextMovie_Path_of(file);
    std::string made;
    Movie created = createBesideOrInDataFolder(source, sourcePath, bytesOf(name), made);
    if (!created)
        return -1;
    *file = EmptyTextMovie_FSSpec_of(made);
    *movie = created;
    return 0;
}

bool sourceExists(const FSSpec* file)
{
    const std::string path = EmptyTextMovie_Path_of(file);
    if (!path.empty() && taken(path))
        return true;
    MSG_trans(PSTR("The source movie file does not exist."));
    return false;
}

}  // namespace

std::string EmptyTextMovie_Path_of(const FSSpec* file)
{
    FSRef ref{};
    if (!file || FSSpec_to_FSRef(file, &ref) != 0)
        return {};
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&ref))).value_or(std::string());
}

FSSpec EmptyTextMovie_FSSpec_of(const std::string& path)
{
    FSSpec spec{};
    FSRef ref{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    if (FILE__Copy_NSString_to_FSRef(text.get(), &ref) == 0)
        FSRef_to_FFSpec(&ref, &spec);
    return spec;
}

std::string EmptyTextMovie_Free_Path_Beside(const std::string& folder, const std::string& name)
{
    fs::path candidate = fs::path(folder) / name;
    for (int n = 2; taken(candidate); ++n)
        candidate = fs::path(folder) / (name + std::to_string(n));
    return candidate.string();
}

std::string EmptyTextMovie_Free_Numbered_Path(const std::string& folder, const std::string& title)
{
    const std::string stem = firstCharacters(title, kTitleCharacters) + " ";
    for (int n = 1; n <= kMostNumberedNames; ++n)
        if (const fs::path candidate = fs::path(folder) / (stem + std::to_string(n)); !taken(candidate))
            return candidate.string();
    return {};
}

SInt32 Create_Emtpy_Text_Movie_on_Disk(FSSpec* file, Movie* movie, SInt32, ConstStr255Param name)
{
    if (!file || !movie)
        return -1;
    *movie = nullptr;
    if (!sourceExists(file))
        return -1;
    Movie source = nullptr;
    if (NewMovieFromPath(EmptyTextMovie_Path_of(file), &source) != noErr) {
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(fs::path(EmptyTextMovie_Path_of(file)).filename().string()));
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, title.get());
        MSG_trans(PSTR("Could not open movie '**1**' while creating an empty text file."));
        source = nullptr;
    }
    const SInt32 result = create(source, file, movie, name);
    if (source)
        DisposeMovie(source);
    return result;
}

SInt32 Create_Emtpy_Text_Movie_on_Disk_v2(Movie source, FSSpec* file, Movie* movie, SInt32, ConstStr255Param name)
{
    if (!file || !movie)
        return -1;
    *movie = nullptr;
    if (!sourceExists(file))
        return -1;
    const SInt32 result = create(source, file, movie, name);
    if (result == 0 && source)
        DisposeMovie(source);
    return result;
}
