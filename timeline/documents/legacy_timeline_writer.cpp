// Writing the legacy timeline text.
#include "timeline/documents/legacy_timeline_writer.h"

#include "core/text/bytestrings.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/text/multibyte_fields.h"
#include "core/time.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/saving/replacement_file.h"
#include "timeline/documents/saving.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>
#include <optional>
#include <string>

namespace {

constexpr SInt32 kTab = 9;
constexpr SInt32 kCR = 13;
constexpr SInt32 kNone = 0;
constexpr SInt32 kEndOfText = 3;

std::string bytesOf(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The string in the interface encoding; characters it cannot hold become "?".
std::string interfaceBytes(CFStringRef text)
{
    if (!text)
        return {};
    const CFRange all = CFRangeMake(0, CFStringGetLength(text));
    CFIndex size = 0;
    CFStringGetBytes(text, all, TRANSLATE_v2__Get_ENCODING(), '?', false, nullptr, 0, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    CFStringGetBytes(text, all, TRANSLATE_v2__Get_ENCODING(), '?', false, reinterpret_cast<UInt8*>(bytes.data()), size, nullptr);
    return bytes;
}

CFRef<CFStringRef> copyOf(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

class Writer {
public:
    Writer(FSIORefNum file, const Legacy_Timeline_Text& text) : file_(file), text_(text) {}

    OSErr run(bool olderLayout)
    {
        str(text_.header_word.empty() ? "QuillMatch" : text_.header_word, kTab);
        num(olderLayout ? kLegacyTimelineOlderVersion : kLegacyTimelineVersion, 0, kCR);
        if (!olderLayout)
            informationBlock();
        num(static_cast<double>(text_.rows.size()), 0, kCR);
        str(text_.window_title, kCR);
        rect(text_.window);
        num(text_.category_width, 0, kTab);
        num(text_.vertical_scroll_offset, 0, kTab);
        num(text_.save_count, 0, kTab);
        str("0", kCR);
        movieLine();
        rows();
        labels();
        counted(text_.menu_list);
        counted(text_.note_text);
        cr();
        rect(text_.note_window);
        cr();
        str("CODE_MATRIX_ORGANISER_RECT", kTab);
        rect(text_.code_matrix_organiser);
        colours();
        str("TXT:", kTab);
        num(text_.text_track_state, 0, kCR);
        str("CHAP:", kCR);
        num(text_.chapter_state, 0, kCR);
        instanceIDs();
        str("STRIP MARKERS:", kTab);
        str("0", kTab);
        for (std::size_t k = 0; k < 4; ++k)
            num(text_.strip_markers[k], 10, k < 3 ? kTab : kCR);
        str(" ", kCR);
        str("<start DRAWING - instance info>", kCR);
        str("<Nu instances:>", kTab);
        str("0", kCR);
        str("<end DRAWING>", kCR);
        cr();
        str("TL ID:", kCR);
        str(text_.unique_ID, kCR);
        freeTexts(false);
        freeTexts(true);
        str("Popup menu:", kTab);
        num(text_.movie_making_mode, 0, kCR);
        str("<Static text control>", kTab);
        num(text_.static_text, 0, kCR);
        cr();
        str("<instance label variation data>", kCR);
        str("</instance label variation data>", kCR);
        labelPaths();
        labelsList();
        rowNames();
        cr();
        str("<Overlay text control>", kTab);
        num(text_.overlay_text, 0, kCR);
        cr();
        str("<TIMELINE_MOVIETIME_DISPLAY_OPTIONS>", kCR);
        num(text_.movie_time_offset, 10, kTab);
        num(text_.use_frames, 0, kTab);
        num(text_.draw_time_for_movie_time, 0, kCR);
        cr();
        str("<UNIQUE ROW IDs>", kCR);
        for (const Legacy_Timeline_Row& row : text_.rows)
            str(row.unique_ID, kCR);
        cr();
        cr();
        str("<note_lines>", kCR);
        num(text_.note_lines, 0, kCR);
        cr();
        str("<END TIMELINE>", kCR);
        return last_;
    }

private:
    void keep(OSErr code)
    {
        if (code != noErr)
            last_ = code;
    }
    void raw(const std::string& bytes)
    {
        long count = static_cast<long>(bytes.size());
        if (count > 0)
            keep(FSWrite_(file_, count, bytes.data()));
    }
    void str(const std::string& bytes, SInt32 terminator)
    {
        raw(bytes);
        if (terminator != kNone)
            keep(FS_Write_Char(file_, static_cast<unsigned char>(terminator)));
    }
    void num(double value, SInt32 decimals, SInt32 terminator) { keep(FS_Write_Num(value, decimals, file_, terminator)); }
    void cr() { keep(FS_Write_Char(file_, kCR)); }
    void unicode(CFStringRef text)
    {
        if (text)
            keep(static_cast<OSErr>(FS_Write_cfStr_MultiByte__y601(text, file_, kEndOfText)));
        else
            keep(FS_Write_Char(file_, kEndOfText));
    }
    void rect(const Rect& r)
    {
        num(r.left, 0, kTab);
        num(r.top, 0, kTab);
        num(r.right, 0, kTab);
        num(r.bottom, 0, kCR);
    }
    void counted(const std::string& bytes)
    {
        cr();
        num(static_cast<double>(bytes.size()), 0, kCR);
        raw(bytes);
    }
    void pathGroup(const char* tag, CFStringRef path)
    {
        cr();
        str(std::string("<") + tag + ">", kCR);
        if (path && CFStringGetLength(path) > 0) {
            str("1", kTab);
            unicode(path);
        } else {
            str("0", kTab);
        }
        cr();
        str(std::string("</") + tag + ">", kCR);
    }

    void informationBlock()
    {
        str("<version5.4>", kCR);
        str("<ID>", kTab);
        str(text_.unique_ID, kCR);
        str("<Movie PKG ID>", kTab);
        str("PKG_ID 000000000000 unimplemented", kTab);
        str("</Movie PKG ID>", kCR);
        str("<long name Movie>", kTab);
        str("</long name Movie>", kCR);
        pathGroup("timeline full parent path", parent_path.get());
        pathGroup("timeline full file path", text_.previous_base_path.get());
        pathGroup("linked movie full file path", text_.linked_movie_path.get());
        cr();
        for (int k = 0; k < 30; ++k)
            str("+", kTab);
        str("+", kCR);
        str("</version5.4>", kCR);
    }

    void movieLine()
    {
        const Legacy_Movie_Line& movie = text_.movie;
        if (!movie.linked) {
            str("0", kTab);
            str("no movie attached", kTab);
            cr();
            return;
        }
        str("1", kTab);
        str(text_.window_title, kTab);
        num(movie.window.left, 0, kTab);
        num(movie.window.top, 0, kCR);
        num(movie.window.right, 0, kTab);
        num(movie.window.bottom, 0, kCR);
        str(movie.name, kTab);
        num(movie.volume, 0, kTab);
        num(movie.parent_ID, 0, kTab);
        num(movie.start, 8, kTab);
        num(movie.current, 8, kTab);
        num(movie.end, 8, kTab);
        num(movie.modification_time, 0, kTab);
        cr();
    }

    void rows()
    {
        cr();
        str("Category: ", kTab);
        str("row colour:", kTab);
        str("# instances", kTab);
        std::size_t most = 0;
        for (const Legacy_Timeline_Row& row : text_.rows)
            most = std::max(most, row.instances.size());
        for (std::size_t k = 1; k <= most; ++k) {
            str("start:" + std::to_string(k), kTab);
            str("end:" + std::to_string(k), kTab);
        }
        cr();
        for (const Legacy_Timeline_Row& row : text_.rows) {
            str(row.name, kTab);
            num(row.colour_number, 0, kTab);
            num(static_cast<double>(row.instances.size()), 0, kTab);
            for (const Legacy_Timeline_Instance& instance : row.instances) {
                num(instance.start, 10, kTab);
                num(instance.end, 10, kTab);
            }
            cr();
        }
    }

    void labels()
    {
        cr();
        str("Category:", kTab);
        str("Instances:", kTab);
        str("Num labels", kTab);
        str(std::string(kLegacyLabelsDescription), kCR);
        for (const Legacy_Timeline_Row& row : text_.rows) {
            str(row.name, kTab);
            str("\xCA\xCA" + std::to_string(row.instances.size()), kTab);
            cr();
            SInt32 u = 0;
            for (const Legacy_Timeline_Instance& instance : row.instances) {
                str("", kTab);
                num(++u, 0, kTab);
                num(static_cast<double>(instance.labels.size()), 0, kTab);
                for (const std::string& label : instance.labels) {
                    str("1", kTab);
                    str(label.substr(0, 255), kTab);
                }
                cr();
            }
        }
    }

    void colours()
    {
        str("NEW COLOURS", kCR);
        for (const Legacy_Timeline_Row& row : text_.rows) {
            num(row.colour.red, 0, kTab);
            num(row.colour.green, 0, kTab);
            num(row.colour.blue, 0, kCR);
        }
    }

    void instanceIDs()
    {
        cr();
        str("UNIQUE IDs", kCR);
        for (const Legacy_Timeline_Row& row : text_.rows) {
            for (const Legacy_Timeline_Instance& instance : row.instances)
                str(instance.unique_ID.empty() ? "x" : instance.unique_ID, kTab);
            for (const std::string& id : row.deleted_unique_IDs)
                str(id.empty() ? "x" : id, kTab);
            cr();
        }
    }

    void freeTexts(bool multiByte)
    {
        const std::string tag = multiByte ? "free text Multibyte CFStrings" : "free text CFStrings";
        SInt32 count = 0;
        for (const Legacy_Timeline_Row& row : text_.rows)
            for (const Legacy_Timeline_Instance& instance : row.instances)
                count += instance.free_text ? 1 : 0;
        cr();
        str("<" + tag + ">", kCR);
        str("<count>", kTab);
        num(count, 0, kCR);
        SInt32 r = 0;
        for (const Legacy_Timeline_Row& row : text_.rows) {
            ++r;
            SInt32 position = 0;
            for (const Legacy_Timeline_Instance& instance : row.instances) {
                ++position;
                if (!instance.free_text)
                    continue;
                num(r, 0, kTab);
                num(position, 0, kTab);
                num(static_cast<double>(CFStringGetLength(instance.free_text.get())), 0, kTab);
                if (multiByte)
                    unicode(instance.free_text.get());
                else
                    keep(FS_Write_cfStr(instance.free_text.get(), file_, kEndOfText));
                str("</>", kCR);
            }
        }
        str("</" + tag + ">", kCR);
    }

    void labelPaths()
    {
        cr();
        str("<mutable array labels>", kCR);
        for (const Legacy_Label_Path& label : text_.label_paths) {
            std::vector<CFStringRef> strings;
            for (const CFRef<CFStringRef>& element : label.path)
                if (element && CFStringGetLength(element.get()) > 0)
                    strings.push_back(element.get());
            if (strings.empty())
                continue;
            num(label.row, 0, kTab);
            num(label.instance, 0, kTab);
            num(static_cast<double>(strings.size()), 0, kTab);
            for (CFStringRef element : strings)
                unicode(element);
            cr();
        }
        str("</mutable array labels>", kCR);
    }

    void labelsList()
    {
        cr();
        str("<labels list data>", kCR);
        if (text_.labels_list.empty()) {
            str("<no popup window>", kCR);
        } else {
            std::size_t columns = 0;
            for (const auto& row : text_.labels_list)
                columns = std::max(columns, row.size());
            str("RC:", kTab);
            num(static_cast<double>(text_.labels_list.size()), 0, kTab);
            num(static_cast<double>(columns), 0, kCR);
            for (const auto& row : text_.labels_list) {
                num(static_cast<double>(row.size()), 0, kTab);
                // The reader reverses each row's cells as it adds them to the sheet.
                for (auto cell = row.rbegin(); cell != row.rend(); ++cell)
                    unicode(cell->get());
                cr();
            }
        }
        str("</labels list data>", kCR);
    }

    void rowNames()
    {
        cr();
        str("<row names CF>", kCR);
        SInt32 r = 0;
        for (const Legacy_Timeline_Row& row : text_.rows) {
            ++r;
            if (!row.unicode_name)
                continue;
            num(r, 0, kTab);
            unicode(row.unicode_name.get());
            cr();
        }
        str("</row names CF>", kCR);
    }

public:
    CFRef<CFStringRef> parent_path;

private:
    FSIORefNum file_;
    const Legacy_Timeline_Text& text_;
    OSErr last_ = noErr;
};

void gatherInstance(Legacy_Timeline_Text& text, SInt32 r, SInt32 position, const instance_STRUCT& record,
                    Legacy_Timeline_Instance& instance)
{
    instance.start = record.start_time;
    instance.end = record.end_time;
    instance.unique_ID = bytesOf(record.unique_ID());
    instance.free_text = copyOf(record.free_text.get());
    for (const auto& label : record.labels) {
        if (!label || !label->visible)
            continue;
        const std::string bytes = interfaceBytes(label->c_label_cfMut.get());
        if (label->label_type == 1 && !bytes.empty())
            instance.labels.push_back(bytes.substr(0, 255));
        Legacy_Label_Path path{r, position, {}};
        if (label->c_LABELS_mut_array) {
            for (CFIndex k = 0; k < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++k) {
                const auto element = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), k));
                if (element && CFGetTypeID(element) == CFStringGetTypeID())
                    path.path.push_back(copyOf(static_cast<CFStringRef>(element)));
            }
        }
        if (path.path.empty() && label->c_label_cfMut && CFStringGetLength(label->c_label_cfMut.get()) > 0)
            path.path.push_back(copyOf(label->c_label_cfMut.get()));
        if (!path.path.empty())
            text.label_paths.push_back(std::move(path));
    }
}

bool isInsideMoviePackage(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, true));
    return url && FILE__Is_a_MOVIE_Package__1003(url.get()) != 0;
}

}  // namespace

namespace {

// The source movie line: its window with the movie's box, its file, the timeline's movie times and
// the file's modification time; not linked without a source movie window.
Legacy_Movie_Line movieLineOf(Time_Line__& timeline)
{
    Legacy_Movie_Line line;
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (!source || !source->window_ref)
        return line;
    line.linked = true;
    Rect frame{};
    std::ignore = GetWindowBounds(source->window_ref, kWindowContentRgn, &frame);
    Rect box{};
    if (Movie movie = timeline.Get_Source_QuickTime_Movie())
        GetMovieBox(movie, &box);
    line.window = Rect{frame.top, frame.left, static_cast<SInt16>(frame.top + box.bottom - box.top),
                       static_cast<SInt16>(frame.left + box.right - box.left)};
    line.name = interfaceBytes(source->movie_file_name.get());
    line.volume = source->movie_vRefNum;
    line.parent_ID = source->movie_parID;
    timeline.Get_Movie_Times(line.start, line.current, line.end);
    FSRef file{};
    FSCatalogInfo info{};
    if (const CFStringRef path = timeline.c_file_ref__linked_Movie().url_path_cf;
        path && FILE__Get_FSRef_from_CFURLString(path, &file) == 0 &&
        FSGetCatalogInfo(&file, kFSCatInfoContentMod, &info, nullptr, nullptr, nullptr) == noErr)
        line.modification_time = static_cast<double>((static_cast<UInt64>(info.contentModDate.highSeconds) << 32) |
                                                     info.contentModDate.lowSeconds);
    return line;
}

}  // namespace

Legacy_Timeline_Text Legacy_Timeline_Text_of_Time_Line(Time_Line__& timeline)
{
    Legacy_Timeline_Text text;
    timeline.stamp_unique_ID_if_unset();
    text.header_word = "QuillMatch";
    text.unique_ID = bytesOf(timeline.unique_ID());
    text.previous_base_path = copyOf(timeline.timeline_file().url_path_cf);
    text.linked_movie_path = copyOf(timeline.linked_movie_path().get());
    text.category_width = timeline.row_name_column_width_setting();
    text.vertical_scroll_offset = timeline.window_state().c_vert_scroll_offset;
    if (const CFStringRef path = timeline.timeline_file().url_path_cf) {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, path, nullptr));
        const auto bare = CFRef<CFURLRef>::adopt(url ? CFURLCreateCopyDeletingPathExtension(nullptr, url.get()) : nullptr);
        const auto name = CFRef<CFStringRef>::adopt(bare ? CFURLCopyLastPathComponent(bare.get()) : nullptr);
        text.window_title = interfaceBytes(name.get());
    }
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        Legacy_Timeline_Row row;
        char name[256] = {};
        timeline.Get_Row_Name_cStr_DEP(r, name);
        row.name = name;
        row.colour_number = timeline.Get_Row_Colour_Number(r);
        row.has_colour = timeline.Get_Row_Colour_v2(r, row.colour) == 0;
        row_struct* record = timeline.Get_Handle_to_row_struct(r);
        if (!record)
            continue;
        row.unicode_name = copyOf(record->name_cf.get());
        row.unique_ID = bytesOf(record->unique_ID);
        SInt32 position = 0;
        for (SInt32 n = 1; n <= record->c_nu_instances(); ++n) {
            const instance_STRUCT* slot = record->instance(n);
            if (!slot)
                continue;
            if (!slot->is_visible()) {
                row.deleted_unique_IDs.push_back(bytesOf(slot->unique_ID()));
                continue;
            }
            gatherInstance(text, r, ++position, *slot, row.instances.emplace_back());
        }
        text.rows.push_back(std::move(row));
    }
    text.row_count = static_cast<SInt32>(text.rows.size());
    text.menu_list = timeline.menu_list_text();
    text.note_text = interfaceBytes(timeline.c_note_text().get());
    text.note_window = timeline.c_note_window_rect();
    text.strip_markers[0] = timeline.strip_marker_red_1();
    text.strip_markers[1] = timeline.strip_marker_red_2();
    text.strip_markers[2] = timeline.strip_marker_black_1();
    text.strip_markers[3] = timeline.strip_marker_black_2();
    text.movie_making_mode = timeline.movie_making_mode();
    text.static_text = timeline.static_text();
    text.overlay_text = timeline.overlay_text();
    text.movie_time_offset = timeline.movie_time_seconds_offset();
    text.use_frames = timeline.timecode_use_frames_for_display();
    text.draw_time_for_movie_time = timeline.timecode_draw_time_for_movie_time();
    text.note_lines = timeline.instance_note_lines();
    text.movie = movieLineOf(timeline);
    return text;
}

OSErr Write_Legacy_Timeline_Text(FSIORefNum file, const Legacy_Timeline_Text& text, bool olderLayout)
{
    Writer writer(file, text);
    // The parent folder's URL string: the file's, up to and with its last "/".
    const std::string base = text.previous_base_path ? CFStringToUTF8(text.previous_base_path.get()) : std::string();
    if (const std::size_t slash = base.rfind('/'); slash != std::string::npos)
        writer.parent_path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(base.substr(0, slash + 1)));
    return writer.run(olderLayout);
}

OSErr Save_Time_Line_Window_Data_In_File(Time_Line__& timeline, FSIORefNum file, bool olderLayout)
{
    Legacy_Timeline_Text text = Legacy_Timeline_Text_of_Time_Line(timeline);
    ++text.save_count;
    return Write_Legacy_Timeline_Text(file, text, olderLayout);
}

SInt32 Save_Timeline_as_version_5_4()
{
    NSWindow* window = Front_NSWindow_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    window->makeKeyAndOrderFront();
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"))) {
        Msg(PSTR("Please turn off auto save in the preferences."));
        return kSavedRefusedWhileAutoSaving;
    }
    const CFStringRef urlText = timeline->timeline_file().url_path_cf;
    const auto url = CFRef<CFURLRef>::adopt(urlText ? CFURLCreateWithString(nullptr, urlText, nullptr) : nullptr);
    const std::optional<std::string> path = core::files::utf8Path(url.get());
    if (!path || path->empty()) {
        Msg(PSTR("Save the timeline first."));
        return -1;
    }
    FSIORefNum file = 0;
    if (FS_Open_Memory_File("", file) != noErr)
        return -1;
    const OSErr written = Save_Time_Line_Window_Data_In_File(*timeline, file, true);
    const std::string bytes = FS_Memory_File_Contents(file);
    const OSErr closed = FS_Close_File(file);
    // Inside a movie package the timeline's ".plist" copy changes with it.
    std::vector<std::string> targets{*path};
    if (isInsideMoviePackage(*path))
        targets.push_back(*path + ".plist");
    std::deque<platform::saving::ReplacementFile> files;
    std::vector<platform::saving::ReplacementFile*> replacements;
    bool ready = written == noErr && closed == noErr;
    for (const std::string& target : targets) {
        platform::saving::ReplacementFile& replacement = files.emplace_back(target);
        ready = ready && replacement.valid() && replacement.write(bytes);
        replacements.push_back(&replacement);
    }
    if (!ready || !platform::saving::commitTogether(replacements)) {
        Msg(PSTR("An error occurred while saving this file."));
        return -1;
    }
    FSRef saved{};
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*path)).get(), &saved) == 0)
        Reset_File_Creator_and_Type(&saved, 0, 0x54494D31);   // 'TIM1'
    timeline->set_changed_since_save(0);
    timeline->set_instances_changed(0);
    return 0;
}
