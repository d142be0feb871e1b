#include "capture/capture_window_position.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/text/text_file_primitives.h"
#include "platform/toolbox/files.h"
#include "ui/preferences/preferences_folder.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

const CFStringRef kPositionFileName = CFSTR("GZ record window 4");
constexpr OSType kPreferencesFileType = 0x70726566;   // 'pref'
constexpr short kParkedLeft = -2000;
constexpr short kParkingDistance = 5000;

void markAsPreferencesFile()
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(kPositionFileName);
    FSRef ref{};
    const auto posix = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    if (path.empty() || FILE__Copy_NSString_to_FSRef(posix.get(), &ref) != 0)
        return;
    FSCatalogInfo info{};
    info.finderInfo.fileType = kPreferencesFileType;
    info.finderInfo.fileCreator = g_APP_CREATOR;
    std::ignore = FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
}

// One field as a coordinate, its fraction cut off; none when the field is missing, is not a
// number or lies outside the coordinates.
std::optional<short> readCoordinate(FSIORefNum file)
{
    std::string field;
    if (FS_Read_Field(field, file) != noErr || field.empty())
        return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || *end != '\0' || !(number > std::numeric_limits<short>::min() - 1.0)
        || !(number < std::numeric_limits<short>::max() + 1.0))
        return std::nullopt;
    return static_cast<short>(std::trunc(number));
}

} // namespace

Rect capturingWindowPositionToRemember(Rect globalContent, Rect preview)
{
    Rect remembered = globalContent;
    if (remembered.left <= kParkedLeft) {
        remembered.left += kParkingDistance;
        remembered.right += kParkingDistance;
        remembered.top += kParkingDistance;
        remembered.bottom += kParkingDistance;
    }
    const int width = preview.right - preview.left;
    const int height = preview.bottom - preview.top;
    if (width == 385 || width == 321)
        remembered.right -= 1;
    if (height == 289 || height == 241)
        remembered.bottom -= 1;
    return remembered;
}

SInt32 Save_capturing_Window_Rect_Position_To_File(const Rect& rect)
{
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(kPositionFileName, [&](FSIORefNum file) {
        for (const short value : {rect.top, rect.left, rect.bottom, rect.right})
            std::ignore = FS_Write_Num(value, 0, file, kFieldCR);
    });
    if (!written)
        return 0;
    markAsPreferencesFile();
    return 1;
}

SInt32 Get_capturing_Window_Position_from_File(Rect* rect)
{
    if (!rect)
        return -1;
    *rect = Rect{};
    FSIORefNum file = 0;
    if (APPLICATION_PREFERENCES___Open_File(kPositionFileName, file) != noErr)
        return -1;
    short values[4] = {};
    bool read = true;
    for (short& value : values) {
        const std::optional<short> number = readCoordinate(file);
        if (!number) {
            read = false;
            break;
        }
        value = *number;
    }
    std::ignore = FS_Close_File(file);
    if (!read)
        return -1;
    *rect = Rect{values[0], values[1], values[2], values[3]};
    return 0;
}
