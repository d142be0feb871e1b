#include "capture/timeline_share_writer.h"

#include "core/files/file_extensions.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "movie/movie_resize.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/file_failures.h"
#include "ui/windows/window_timeline.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

WindowRef g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef = nullptr;

namespace {

namespace fs = std::filesystem;

void appendText(CFMutableStringRef text, const std::string& utf8)
{
    CFStringAppendCString(text, utf8.c_str(), kCFStringEncodingUTF8);
}

void appendElement(CFMutableStringRef text, const char* name, const std::string& value)
{
    appendText(text, std::string("<") + name + ">" + value + "</" + name + ">");
}

// A text value, escaped.
void appendElement(CFMutableStringRef text, const char* name, CFStringRef value)
{
    appendElement(text, name, Capture_Share_Escaped_Text(CFStringToUTF8(value)));
}

std::string fixedDecimals(double value, int places)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

CFStringRef listedString(CFArrayRef list, CFIndex index)
{
    const void* value = CFArrayGetValueAtIndex(list, index);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

// The last path component of a URL text, percent escapes kept.
CFRef<CFStringRef> lastComponent(CFStringRef url)
{
    std::string text = url ? CFStringToUTF8(url) : std::string();
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.substr(text.find_last_of('/') + 1)));
}

// "<label>" with the path's strings last first, empty ones left out.
void appendLabel(CFMutableStringRef text, const xLabels_class__& label)
{
    CFArrayRef path = label.c_LABELS_mut_array.get();
    appendText(text, "<label>\r");
    for (CFIndex index = CFArrayGetCount(path) - 1; index >= 0; --index) {
        CFStringRef part = listedString(path, index);
        if (!part || CFStringGetLength(part) == 0)
            continue;
        appendElement(text, "text", part);
        appendText(text, "\r");
    }
    appendText(text, "</label>\r");
}

void appendInstance(CFMutableStringRef text, const instance_STRUCT& instance, SInt32 number, bool freeText)
{
    appendText(text, "<inst>\r");
    appendElement(text, "ID", std::to_string(number));
    appendElement(text, "st", fixedDecimals(instance.start_time, 10));
    appendElement(text, "end", fixedDecimals(instance.end_time, 10));
    appendText(text, "\r");
    for (const auto& label : instance.labels) {
        // Hidden labels are deleted ones kept for undo: followers do not see them.
        if (label && label->visible && label->c_label_cfMut && label->c_LABELS_mut_array)
            appendLabel(text, *label);
    }
    if (freeText && instance.free_text && CFStringGetLength(instance.free_text.get()) > 0) {
        appendElement(text, "free_text", instance.free_text.get());
        appendText(text, "\r");
    }
    appendText(text, "</inst>\r");
}

void appendRow(CFMutableStringRef text, const Time_Line__& timeline, SInt32 row, bool freeTexts)
{
    appendText(text, "<ROW>\r");
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(row, colour);
    appendElement(text, "R", std::to_string(colour.red));
    appendElement(text, "G", std::to_string(colour.green));
    appendElement(text, "B", std::to_string(colour.blue));
    appendText(text, "\r");
    const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
    if (name && CFStringGetLength(name.get()) > 0) {
        appendElement(text, "name", name.get());
        appendText(text, "\r");
    }
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    const SInt32 live = timeline.Get_Number_of_VISIBLE_Instances_In_row(row);
    for (SInt32 slot = 1; record && slot <= live; ++slot) {
        if (const instance_STRUCT* instance = record->instance(slot))
            appendInstance(text, *instance, slot, freeTexts);
    }
    appendText(text, "</ROW>\r");
}

void appendMovie(CFMutableStringRef text, Movie movie)
{
    if (const auto session = CFRef<CFStringRef>::adopt(CAPTURE_HD__Create_SESSION_INFO_String(movie)))
        CFStringAppend(text, session.get());
    appendElement(text, "capturing", std::to_string(g_CAPTURING_HD.load() ? 1 : 0));
    appendText(text, "\r");
    Rect box{};
    GetMovieBox(movie, &box);
    appendText(text, "<Rect>\r");
    appendElement(text, "top", std::to_string(box.top));
    appendElement(text, "left", std::to_string(box.left));
    appendElement(text, "bottom", std::to_string(box.bottom));
    appendElement(text, "right", std::to_string(box.right));
    appendText(text, "</Rect>\r");
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(movie, &width, &height);
    appendElement(text, "PR_H", fixedDecimals(width, 1));
    appendText(text, "\r");
    appendElement(text, "PR_V", fixedDecimals(height, 1));
    appendText(text, "\r");
}

// The parent folder of a File_Reference__'s item, from its parent URL text.
std::optional<std::string> parentFolderOf(CFStringRef parentURL)
{
    if (!parentURL)
        return std::nullopt;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, parentURL, nullptr));
    return url ? core::files::utf8Path(url.get()) : std::nullopt;
}

// UTF-16 with a byte-order mark, little-endian.
CFRef<CFDataRef> shareBytes(CFStringRef text)
{
    const CFIndex length = CFStringGetLength(text);
    std::vector<UniChar> characters(static_cast<std::size_t>(length));
    CFStringGetCharacters(text, CFRangeMake(0, length), characters.data());
    std::vector<UInt8> bytes{0xFF, 0xFE};
    bytes.reserve(2 + 2 * characters.size());
    for (UniChar c : characters) {
        bytes.push_back(static_cast<UInt8>(c & 0xFF));
        bytes.push_back(static_cast<UInt8>(c >> 8));
    }
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
}

}  // namespace

CFRef<CFStringRef> TIMELINE_SHARE__Create_share_text(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    CFArrayRef parts = timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING().get();
    if (!source || !source->qt_movie || !parts || CFArrayGetCount(parts) < 2)
        return {};
    auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    appendText(text.get(), "<HEADER>Timeline exchange file</HEADER>\r<version>5</version>\r");
    appendMovie(text.get(), source->qt_movie->quickTimeMovie());
    const CFIndex listed = std::min<CFIndex>(CFArrayGetCount(parts) / 2, std::max<SInt32>(0, timeline.movie_parts_in_timeline_count()));
    appendText(text.get(), "<MOVIES>\r");
    appendElement(text.get(), "nu_movie_parts", std::to_string(timeline.movie_parts_in_timeline_count()));
    appendText(text.get(), "\r");
    for (CFIndex part = 0; part < listed; ++part) {
        CFStringRef cut = listedString(parts, 2 * part + 1);
        appendElement(text.get(), "cut", cut ? cut : CFSTR("0"));
        appendText(text.get(), "\r");
        appendElement(text.get(), "mov_part", lastComponent(listedString(parts, 2 * part)).get());
        appendText(text.get(), "\r");
    }
    appendText(text.get(), "</MOVIES>\r");
    TIMELINE_SHARE__Append_Timeline_and_End(text.get(), timeline, true);
    return CFRef<CFStringRef>::adopt(static_cast<CFStringRef>(text.release()));
}

void TIMELINE_SHARE__Append_Timeline_and_End(CFMutableStringRef text, const Time_Line__& timeline, bool freeTexts)
{
    appendText(text, "<TIMELINE>\r");
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row)
        appendRow(text, timeline, row, freeTexts);
    appendText(text, "</TIMELINE>\r<<end_of_file>>\r");
}

bool TIMELINE_SHARE__save_string(const Time_Line__& timeline, CFStringRef text)
{
    std::optional<std::string> folder = parentFolderOf(timeline.c_file_ref__linked_Movie().url_parent_PATH_cf);
    if (!folder)
        folder = parentFolderOf(timeline.timeline_file().url_parent_PATH_cf);
    return folder && TIMELINE_SHARE__save_string_in_folder(*folder, text);
}

bool TIMELINE_SHARE__save_string_in_folder(const std::string& folder, CFStringRef text)
{
    if (!text)
        return false;
    const fs::path file = fs::path(folder) / kCaptureShareFileName;
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        Notice_File_Not_Saved(file.string(), File_Error_Reason(failure ? failure.value() : ENOENT).get());
        return false;
    }
    if (!Write_File_Noticing_Failure(shareBytes(text).get(), file.string()))
        return false;
    // Others read and rewrite it; a data file is never executable.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_read | fs::perms::others_write, failure);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string())).get(), kCFURLPOSIXPathStyle, false));
    FILE__Extension__Hide(url.get(), 1);
    return true;
}

SInt32 TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(WindowRef& pending)
{
    if (!pending || !Window_Exists(pending))
        return 0;
    const Time_Line__* timeline = Class_TiLi(pending);
    const Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    if (!source || !source->qt_movie || !source->window_ref)
        return -1;
    if (const CFRef<CFStringRef> text = TIMELINE_SHARE__Create_share_text(*timeline))
        TIMELINE_SHARE__save_string(*timeline, text.get());
    pending = nullptr;
    return 0;
}
