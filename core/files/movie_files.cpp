// Extensions of file names and the recognition of movie files.
#include "core/files/movie_files.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/error_log.h"
#include "core/flags.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kMovieExtensions[] = {
    ".MOV", ".mov", ".mp4", ".MP4", ".mpeg", ".avi", ".AVI", ".wmv", ".m2t", ".m2v", ".dv", ".mpv",
    ".mp3", ".mp2", ".VOB", ".aiff", ".wav", ".m4v", ".m2s", ".divx", ".flv", ".GZmov", ".WQmov", ".ZBmov",
};

constexpr OSType kMovieFileTypes[] = {
    0x4D6F6F56,   // 'MooV'
    0x4D6F6F50,   // 'MooP'
    0x6D706734,   // 'mpg4'
    0x64766321,   // 'dvc!'
};

bool endsWith(std::u16string_view text, std::u16string_view ending)
{
    return !text.empty() && !ending.empty() && ending.size() <= text.size()
           && text.substr(text.size() - ending.size()) == ending;
}

bool endsWith(ConstStr255Param text, ConstStr255Param ending)
{
    return ending[0] <= text[0] && std::memcmp(text + 1 + text[0] - ending[0], ending + 1, ending[0]) == 0;
}

std::u16string asciiUnits(const char* text)
{
    return std::u16string(text, text + std::strlen(text));
}

OSType fileTypeOf(const FSSpec* file)
{
    FSRef ref{};
    FSCatalogInfo info{};
    if (FSpMakeFSRef(file, &ref) != noErr || FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr)
        return 0;
    return info.finderInfo.fileType;
}

// "not a dot extension" unless the extension (of 2 or more characters) begins with ".".
bool isDotExtension(ConstStr255Param extension)
{
    if (extension[0] >= 2 && extension[1] == '.')
        return true;
    if (extension[0] >= 2)
        Bug(PSTR("not a dot extension"));
    return false;
}

void cutTo(StringPtr name, int length)
{
    name[0] = static_cast<unsigned char>(std::clamp(length, 0, static_cast<int>(name[0])));
}

}  // namespace

SInt32 FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(CFStringRef name)
{
    if (!name)
        return 0;
    return std::any_of(std::begin(kMovieExtensions), std::end(kMovieExtensions),
                       [name](const char* extension) { return endsWith(name->characters(), asciiUnits(extension)); })
               ? 1
               : 0;
}

SInt32 FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(ConstStr255Param name)
{
    if (!name)
        return 0;
    CFRef<CFStringRef> text =
        CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, name, TRANSLATE_v2__Get_ENCODING()));
    return text ? FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(text.get()) : 0;
}

SInt32 Is_File_Probably_a_Movie(const FSSpec* file)
{
    if (!file)
        return 0;
    OSType type = fileTypeOf(file);
    if (std::find(std::begin(kMovieFileTypes), std::end(kMovieFileTypes), type) != std::end(kMovieFileTypes))
        return 1;
    return FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(file->name);
}

SInt32 NSString__ends_with(CFStringRef text, CFStringRef ending)
{
    return text && ending && endsWith(text->characters(), ending->characters()) ? 1 : 0;
}

SInt32 FILE__Extension_Is_pStr(ConstStr255Param name, ConstStr255Param extension)
{
    if (extension[0] < 2)
        return -1;
    if (!isDotExtension(extension))
        return -1;
    if (extension[0] >= name[0])
        return 0;
    return endsWith(name, extension) ? 1 : 0;
}

SInt32 Equal_End_String(const HFSUniStr255& name, ConstStr255Param ending, SInt32 ignore_case)
{
    CFRef<CFStringRef> end = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, ending, TRANSLATE_v2__Get_ENCODING()));
    if (!end)
        return 0;
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    CFRef<CFMutableStringRef> suffix = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, end));
    CFStringAppendCharacters(text, name.unicode, std::min<CFIndex>(name.length, 255));
    if (ignore_case) {
        CFStringUppercase(text, nullptr);
        CFStringUppercase(suffix, nullptr);
    }
    return NSString__ends_with(text, suffix);
}

SInt32 FILE__Extension__Remove_Dot_Extension(StringPtr name)
{
    for (int position = name[0]; position >= 2; --position)
        if (name[position] == '.') {
            name[0] = static_cast<unsigned char>(position - 1);
            break;
        }
    return 0;
}

SInt32 FILE__Extension__Get_File_DOT_Extension(ConstStr255Param name, StringPtr base, StringPtr extension)
{
    base[0] = 0;
    extension[0] = 0;
    for (int position = name[0]; position >= 1; --position)
        if (name[position] == '.') {
            base[0] = static_cast<unsigned char>(position - 1);
            std::memcpy(base + 1, name + 1, base[0]);
            extension[0] = static_cast<unsigned char>(name[0] - position);
            std::memcpy(extension + 1, name + position + 1, extension[0]);
            break;
        }
    return 0;
}

SInt32 Add_DOT_extension_if_required_and_trim_to_31(StringPtr name, ConstStr255Param extension)
{
    Show(PSTR("Add_DOT_extension_if_required_and_trim_to_31"), 1);
    Show(name, 0);
    bool dotted = isDotExtension(extension);
    if (dotted && !(name[0] > extension[0] - 1 && endsWith(name, extension)))
        Concat_(name, extension);
    if (g_LONG_FILE_NAMES___allow || name[0] <= 30)
        return 0;

    if (!dotted || endsWith(name, extension))
        cutTo(name, name[0] - extension[0]);
    int limit = 31 - extension[0];
    if (limit % 2 != 0)
        --limit;
    cutTo(name, limit);
    Concat_(name, extension);
    Show(name, 1);
    Show(static_cast<SInt32>(name[0]), 0);
    return 0;
}
