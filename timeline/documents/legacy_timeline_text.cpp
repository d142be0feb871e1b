#include "timeline/documents/legacy_timeline_text.h"

#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/text/multibyte_fields.h"
#include "model/timeline/time_line.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kAcceptedHeaderWords[] = {"QuillMatch", "RavelStone", "Brindlecast", "Video"};
constexpr std::string_view kLabelsDescription = kLegacyLabelsDescription;
constexpr unsigned char kETX = 3;

constexpr const char* kTooLarge = "This timeline file is too large to open.";
constexpr const char* kDamaged = "This timeline file is damaged: it lists more than it holds.";
constexpr const char* kNotValid = "This is not a valid file.";
constexpr const char* kBadVersion = "This timeline file is damaged: its version number is not valid.";

// A reading stopped for good: Stop::refused discards everything, Stop::section keeps what was read.
enum class Stop { none, section, refused };

class Reader {
public:
    Reader(FSIORefNum file, Legacy_Timeline_Text& text) : file_(file), text_(text) {}

    SInt32 run()
    {
        Stop stop = readAll();
        if (stop == Stop::refused)
            return -99;
        text_.complete = stop == Stop::none;
        return 0;
    }

private:
    // ---- Field access ----

    bool field(std::string& out) { return FS_Read_Field(out, file_) == noErr; }
    std::string field()
    {
        std::string out;
        field(out);
        return out;
    }
    bool number(double& value) { return FS_Read_Num(value, file_) == noErr; }
    bool integer(SInt32& value)
    {
        long n = 0;
        OSErr code = FS_Read_Num(n, file_);
        value = static_cast<SInt32>(n);
        return code == noErr;
    }
    SInt32 integer()
    {
        SInt32 value = 0;
        integer(value);
        return value;
    }
    void skipLine() { std::ignore = FS_Read_to_next_LINE_END(file_); }
    bool search(const char* tag)
    {
        Str255 target;
        size_t n = std::strlen(tag);
        target[0] = static_cast<unsigned char>(n);
        std::memcpy(target + 1, tag, n);
        return FS_Read_Until_pStr_found(target, file_) == noErr;
    }
    bool searchFromStart(const char* tag)
    {
        std::ignore = FS_Set_Position(file_, 0);
        text_.corrected = true;
        return search(tag);
    }
    SInt64 remaining()
    {
        SInt64 position = 0;
        std::ignore = FS_Get_Position(file_, position);
        return std::max<SInt64>(size_ - position, 0);
    }
    // count bytes, or false when the file ends first.
    bool bytes(SInt64 count, std::string& out)
    {
        out.assign(static_cast<size_t>(count), '\0');
        long n = static_cast<long>(count);
        return count == 0 || (FSRead_(file_, n, out.data()) == noErr && n == count);
    }
    // Counts a text kept from the file: false once the file has given too many.
    bool keepText() { return ++texts_ <= kMaximumLegacyTexts; }
    CFRef<CFStringRef> unicodeString()
    {
        keepText();
        auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
        FS_Read_Multibyte_cfStr_until(text.get(), file_, kETX);
        return CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, text.get()));
    }
    // A line of bytes up to CR or LF, TABs kept.
    bool line(std::string& out)
    {
        out.clear();
        unsigned char c = 0;
        while (static_cast<SInt32>(out.size()) < kFieldReaderLimit) {
            if (FS_Read_char(c, file_) != noErr)
                return !out.empty();
            if (c == 13 || c == 10)
                return true;
            out.push_back(static_cast<char>(c));
        }
        return true;
    }
    Rect rect(bool& ok)
    {
        SInt32 left = 0, top = 0, right = 0, bottom = 0;
        ok = integer(left) && integer(top) && integer(right);
        ok = integer(bottom) && ok;
        return Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
    }
    static SInt16 clamp16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }
    Stop refuse(const char* message)
    {
        text_.message = message;
        Bug(PSTR("Legacy timeline refused"));
        return Stop::refused;
    }
    Stop stopWith(const char* message)
    {
        text_.message = message;
        return Stop::section;
    }
    Legacy_Timeline_Instance* instanceAt(SInt32 row, SInt32 instance)
    {
        if (row < 1 || row > static_cast<SInt32>(text_.rows.size()))
            return nullptr;
        auto& instances = text_.rows[static_cast<size_t>(row - 1)].instances;
        if (instance < 1 || instance > static_cast<SInt32>(instances.size()))
            return nullptr;
        return &instances[static_cast<size_t>(instance - 1)];
    }

    // ---- Items ----

    Stop readAll()
    {
        if (FS_Get_Size(file_, size_) != noErr)
            return refuse(kNotValid);
        std::ignore = FS_Read_chars_until_first_non_NULL_char(file_);
        // A file of another kind is not valid, however long it is.
        if (Stop stop = readHeader(); stop != Stop::none)
            return stop;
        if (size_ > kMaximumLegacyTimelineBytes)
            return refuse(kTooLarge);
        if (text_.version >= 9)
            if (Stop stop = readInformationBlock(); stop != Stop::none)
                return stop;
        if (Stop stop = readFixedLines(); stop != Stop::none)
            return stop;
        if (Stop stop = readRows(); stop != Stop::none)
            return stop;
        if (text_.version < 1.01)
            return Stop::none;
        if (Stop stop = readLabels(); stop != Stop::none)
            return stop;
        if (text_.version < 2)
            return Stop::none;
        if (Stop stop = readMenuList(); stop != Stop::none)
            return stop;
        if (text_.version < 4)
            return Stop::none;
        if (Stop stop = readNote(); stop != Stop::none)
            return stop;
        if (text_.version < 6)
            return Stop::none;
        if (Stop stop = readVersion6Items(); stop != Stop::none)
            return stop;
        if (text_.version < 8)
            return Stop::none;
        return readVersion8Items();
    }

    Stop readHeader()
    {
        if (!field(text_.header_word))
            return refuse(kNotValid);
        if (!Is_Legacy_Timeline_Header(text_.header_word))
            return refuse(kNotValid);
        // Every version of the format is numbered from 1 up; anything else would misread the rest.
        if (!number(text_.version) || !std::isfinite(text_.version) || text_.version < 1)
            return refuse(kBadVersion);
        text_.newer_version = text_.version > kLegacyTimelineVersion;
        return Stop::none;
    }

    // One path group: empty line, tag, "1" TAB and a Unicode string, or "0" TAB; closing tag.
    CFRef<CFStringRef> pathGroup()
    {
        skipLine();
        skipLine();
        CFRef<CFStringRef> path;
        if (field() == "1")
            path = unicodeString();
        skipLine();
        skipLine();
        return path;
    }

    Stop readInformationBlock()
    {
        SInt64 start = 0;
        std::ignore = FS_Get_Position(file_, start);
        field();   // "<version5.4>"
        field();   // "<ID>"
        std::string id = field();
        if (id != "+") {
            text_.unique_ID = id;
            field();   // "<Movie PKG ID>"
            if (field() != "+") {
                skipLine();
                skipLine();   // "<long name Movie>"
                pathGroup();
                text_.previous_base_path = pathGroup();
                CFRef<CFStringRef> movie = pathGroup();
                CFIndex length = movie ? CFStringGetLength(movie.get()) : 0;
                if (length > 0 && length <= 2000)
                    text_.linked_movie_path = movie;
            }
        }
        std::ignore = FS_Set_Position(file_, start);
        return search("</version5.4>") ? Stop::none : Stop::section;
    }

    Stop readFixedLines()
    {
        SInt32 rows = 0;
        if (!integer(rows))
            return Stop::section;
        if (rows < 0)
            return refuse(kDamaged);
        if (rows > kMaximumLegacyTimelineRows)
            return refuse(kTooLarge);
        text_.row_count = rows;
        field(text_.window_title);
        bool ok = false;
        text_.window = rect(ok);
        text_.category_width = integer();
        text_.vertical_scroll_offset = integer();
        text_.save_count = integer();
        text_.reserved = integer();
        return readMovieLine();
    }

    Stop readMovieLine()
    {
        Legacy_Movie_Line& movie = text_.movie;
        movie.linked = integer() == 1;
        field();
        if (movie.linked) {
            bool ok = false;
            movie.window = rect(ok);
            field(movie.name);
            movie.name.resize(std::min<size_t>(movie.name.size(), 63));
            movie.volume = integer();
            movie.parent_ID = integer();
            number(movie.start);
            number(movie.current);
            number(movie.end);
            number(movie.modification_time);
        }
        skipLine();
        return Stop::none;
    }

    Stop readRows()
    {
        field();
        std::string header = field();
        if (header.find("Category:") == std::string::npos && header.find("category name") == std::string::npos)
            return stopWith("Incorrect file.");
        text_.rows_header_accepted = true;
        skipLine();
        SInt32 total = 0;
        for (SInt32 r = 0; r < text_.row_count; ++r) {
            Legacy_Timeline_Row row;
            if (!field(row.name))
                return Stop::section;
            if (text_.version >= 3)
                row.colour_number = integer();
            SInt32 count = integer();
            // Each pair takes at least four bytes ("0" TAB "0" TAB).
            if (count < 0 || SInt64{count} * 4 > remaining())
                return refuse(kDamaged);
            if (total + count > kMaximumLegacyTimelineInstances)
                return refuse(kTooLarge);
            for (SInt32 k = 0; k < count; ++k) {
                double start = 0, end = 0;
                number(start);
                number(end);
                if (!std::isfinite(start) || !std::isfinite(end))
                    continue;
                if (start > end)
                    std::swap(start, end);
                if (end >= kInstanceDeletedTime)
                    return refuse(kLateInstancesMessage);
                if (end - start < kMinimumInstanceLength)
                    continue;
                row.instances.push_back(Legacy_Timeline_Instance{start, end, {}, {}, {}, {}});
            }
            total += static_cast<SInt32>(row.instances.size());
            skipLine();
            text_.rows.push_back(std::move(row));
        }
        return Stop::none;
    }

    Stop readLabels()
    {
        std::string description;
        for (int k = 0; k < 5; ++k)
            field(description);
        if (description != kLabelsDescription) {
            Bug(PSTR("Labels description not where expected"));
            if (!searchFromStart(std::string(kLabelsDescription).c_str()))
                return Stop::section;
        }
        for (Legacy_Timeline_Row& row : text_.rows) {
            field();
            field();
            skipLine();
            for (Legacy_Timeline_Instance& instance : row.instances) {
                field();
                field();
                if (Stop stop = readInstanceLabels(instance); stop != Stop::none)
                    return stop;
                if (texts_ > kMaximumLegacyTexts)
                    return refuse(kTooLarge);
                skipLine();
            }
        }
        return Stop::none;
    }

    Stop readInstanceLabels(Legacy_Timeline_Instance& instance)
    {
        SInt32 count = integer();
        if (count < 0)
            return refuse(kDamaged);
        if (text_.version < 6) {
            if (count > remaining())
                return refuse(kDamaged);
            if (!bytes(count, instance.older_label_text))
                return Stop::section;
            instance.older_label_text.resize(std::min<size_t>(instance.older_label_text.size(), kMaximumInstanceTextBytes));
            if (text_.version < 5)
                for (char& c : instance.older_label_text)
                    c = static_cast<unsigned char>(c) == 165 ? '/' : c == 9 ? 13 : c;
            return Stop::none;
        }
        if (count > kMaximumLegacyLabelsPerInstance || SInt64{count} * 2 > remaining())
            return refuse(kDamaged);
        for (SInt32 k = 0; k < count; ++k) {
            SInt32 type = integer();
            if (type == 1) {
                std::string label = field();
                if (!label.empty() && keepText())
                    instance.labels.push_back(label.substr(0, 255));
            } else if (type != 2) {
                Bug(PSTR("Unknown label type"), type);
                break;
            }
        }
        return Stop::none;
    }

    Stop readCountedBytes(std::string& out, const char* failure)
    {
        skipLine();
        SInt32 length = 0;
        if (!integer(length))
            return stopWith(failure);
        if (length < 0)
            return refuse(kDamaged);
        if (length > remaining() || !bytes(length, out))
            return stopWith(failure);
        return Stop::none;
    }

    Stop readMenuList() { return readCountedBytes(text_.menu_list, "Skipping to finish."); }

    Stop readNote()
    {
        const char* failure = "Error reading file.  Skipping to finish of file.";
        if (Stop stop = readCountedBytes(text_.note_text, failure); stop != Stop::none)
            return stop;
        skipLine();
        bool ok = false;
        text_.note_window = rect(ok);
        return ok ? Stop::none : stopWith(failure);
    }

    Stop readVersion6Items()
    {
        skipLine();
        if (field() != "CODE_MATRIX_ORGANISER_RECT") {
            Bug(PSTR("CODE_MATRIX_ORGANISER_RECT not where expected"));
            if (!searchFromStart("CODE_MATRIX_ORGANISER_RECT"))
                return Stop::section;
        }
        bool ok = false;
        text_.code_matrix_organiser = rect(ok);
        if (!ok)
            return stopWith("Error reading file.  Skipping to finish of file.");
        field();   // "NEW COLOURS"
        for (Legacy_Timeline_Row& row : text_.rows) {
            SInt32 red = integer(), green = integer(), blue = integer();
            row.has_colour = true;
            row.colour = RGBColor{static_cast<UInt16>(std::clamp(red, 0, 65535)),
                                  static_cast<UInt16>(std::clamp(green, 0, 65535)),
                                  static_cast<UInt16>(std::clamp(blue, 0, 65535))};
        }
        field();
        text_.text_track_state = integer();
        field();
        text_.chapter_state = integer();
        return Stop::none;
    }

    Stop readVersion8Items()
    {
        using Step = Stop (Reader::*)();
        for (Step step : {&Reader::readInstanceIDs, &Reader::readStripMarkers, &Reader::readTimelineID,
                          &Reader::readFreeTexts, &Reader::readUnicodeFreeTexts, &Reader::readControls,
                          &Reader::readLabelVariations, &Reader::readLabelPaths, &Reader::readLabelsList,
                          &Reader::readRowNames, &Reader::readDisplayOptions, &Reader::readRowIDs,
                          &Reader::readNoteLines})
            if (Stop stop = (this->*step)(); stop != Stop::none)
                return stop;
        return Stop::none;
    }

    Stop readInstanceIDs()
    {
        skipLine();
        std::string tag = field();
        if (tag != "UNIQUE IDs")
            Bug(PSTR("Error reading Unique IDS"));
        for (Legacy_Timeline_Row& row : text_.rows) {
            for (Legacy_Timeline_Instance& instance : row.instances) {
                std::string id = field();
                if (id.size() >= 6)
                    instance.unique_ID = id.substr(0, 255);
            }
            skipLine();
        }
        return Stop::none;
    }

    Stop readStripMarkers()
    {
        field();
        integer();
        for (double& marker : text_.strip_markers)
            number(marker);
        return Stop::none;
    }

    // After the drawing information block: an empty line, "TL ID:" and the identifier.
    Stop readTimelineID()
    {
        if (!search("<end DRAWING>"))
            return Stop::section;
        std::string ignored;
        if (!field(ignored) || !field(ignored))
            return Stop::section;
        std::string id = field();
        if (text_.unique_ID.size() < 20)
            text_.unique_ID = id;
        return Stop::none;
    }

    template <typename ReadText>
    Stop readFreeTextSection(ReadText readText)
    {
        field();   // "<count>"
        SInt32 count = integer();
        if (count < 0 || SInt64{count} * 4 > remaining())
            return refuse(kDamaged);
        for (SInt32 k = 0; k < count; ++k) {
            SInt32 row = integer(), position = integer(), length = integer();
            CFRef<CFStringRef> text = readText();
            if (row != 0 && position != 0 && length != 0)
                if (Legacy_Timeline_Instance* instance = instanceAt(row, position))
                    instance->free_text = text;
            if (!search("</>"))
                break;
        }
        return Stop::none;
    }

    Stop readFreeTexts()
    {
        if (!search("<free text CFStrings>") && !searchFromStart("<free text CFStrings>"))
            return Stop::section;
        return readFreeTextSection([this] {
            auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
            std::ignore = FS_Read_cfStr_until(text.get(), file_, kETX);
            return CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, text.get()));
        });
    }

    Stop readUnicodeFreeTexts()
    {
        if (!search("<free text Multibyte CFStrings>"))
            return Stop::section;
        return readFreeTextSection([this] { return unicodeString(); });
    }

    Stop readControls()
    {
        field();   // the closing line of the Unicode free texts
        field();
        SInt32 mode = integer();
        text_.movie_making_mode = mode < 1 || mode > 10 ? 1 : mode;
        field();
        text_.static_text = integer();
        return Stop::none;
    }

    static bool equalIgnoringCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    Stop readLabelVariations()
    {
        std::string text;
        line(text);
        if (!line(text) || !equalIgnoringCase(text, "<instance label variation data>"))
            return Stop::section;
        while (line(text) && !equalIgnoringCase(text, "</instance label variation data>")) {
            Legacy_Label_Variation entry;
            size_t a = text.find('\t'), b = text.find('\t', a + 1), c = text.find('\t', b + 1);
            if (c == std::string::npos)
                continue;
            entry.row = std::atoi(text.substr(0, a).c_str());
            entry.instance = std::atoi(text.substr(a + 1, b - a - 1).c_str());
            entry.position = std::atoi(text.substr(b + 1, c - b - 1).c_str());
            entry.flag = text.substr(c + 1, text.find('\t', c + 1) - c - 1);
            if (static_cast<SInt32>(text_.label_variations.size()) < kMaximumLegacyTimelineInstances)
                text_.label_variations.push_back(std::move(entry));
        }
        return Stop::none;
    }

    Stop readLabelPaths()
    {
        if (!search("<mutable array labels>"))
            return Stop::section;
        text_.label_paths_read = true;
        while (true) {
            Legacy_Label_Path label;
            SInt32 count = 0;
            if (!integer(label.row) || !integer(label.instance) || (label.row >= 1 && label.instance >= 1 && !integer(count)))
                return Stop::section;
            if (label.row < 1 || label.instance < 1)
                return Stop::none;
            if (count < 0 || count > kMaximumLegacyPathStrings)
                return refuse(kDamaged);
            for (SInt32 k = 0; k < count; ++k)
                label.path.push_back(unicodeString());
            if (texts_ > kMaximumLegacyTexts)
                return refuse(kTooLarge);
            skipLine();
            if (static_cast<SInt32>(text_.label_paths.size()) >= kMaximumLegacyTimelineInstances)
                return refuse(kTooLarge);
            text_.label_paths.push_back(std::move(label));
        }
    }

    Stop readLabelsList()
    {
        if (!search("<labels list data>")) {
            Bug(PSTR("error read - <labels list data>"));
            return Stop::section;
        }
        field();
        SInt32 rows = integer(), columns = integer();
        if (rows < 0 || columns < 0)
            return refuse(kDamaged);
        if (rows == 0 || columns == 0)
            return Stop::none;
        std::string next = field();
        while (!equalIgnoringCase(next, "</labels list data>") && next.size() <= 10) {
            std::string digits = next;
            SInt32 cells = std::atoi(digits.c_str());
            if (cells < 0)
                return refuse(kDamaged);
            if (cells == 0) {
                Bug(PSTR("Labels list row without cells"));
                return Stop::none;
            }
            if (cells > kMaximumLegacyListCells || static_cast<SInt32>(text_.labels_list.size()) >= kMaximumLegacyTimelineRows * 10)
                return refuse(kDamaged);
            std::vector<CFRef<CFStringRef>> row;
            for (SInt32 k = 0; k < cells; ++k)
                row.push_back(unicodeString());
            if (texts_ > kMaximumLegacyTexts)
                return refuse(kTooLarge);
            std::reverse(row.begin(), row.end());
            text_.labels_list.push_back(std::move(row));
            skipLine();
            if (!field(next))
                return Stop::none;
        }
        return Stop::none;
    }

    Stop readRowNames()
    {
        if (!search("<row names CF>"))
            return Stop::section;
        SInt32 row = 0;
        do {
            // The closing line ends the section, also when it lists no row at all.
            std::string number;
            if (!field(number))
                return Stop::section;
            if (equalIgnoringCase(number, "</row names CF>"))
                return Stop::none;
            row = std::atoi(number.c_str());
            CFRef<CFStringRef> name = unicodeString();
            skipLine();
            if (row >= 1 && row <= static_cast<SInt32>(text_.rows.size()))
                text_.rows[static_cast<size_t>(row - 1)].unicode_name = name;
        } while (row < text_.row_count);
        return Stop::none;
    }

    Stop readDisplayOptions()
    {
        if (!search("<Overlay text control>"))
            return Stop::section;
        text_.overlay_text = integer();
        if (!search("<TIMELINE_MOVIETIME_DISPLAY_OPTIONS>"))
            return Stop::section;
        text_.time_display_read = true;
        number(text_.movie_time_offset);
        text_.use_frames = integer();
        text_.draw_time_for_movie_time = integer();
        return Stop::none;
    }

    Stop readRowIDs()
    {
        search("<UNIQUE ROW IDs>");
        for (Legacy_Timeline_Row& row : text_.rows) {
            std::string id;
            if (field(id) && id.size() > 10)
                row.unique_ID = id.substr(0, 255);
        }
        return Stop::none;
    }

    Stop readNoteLines()
    {
        if (!search("<note_lines>"))
            return Stop::section;
        SInt32 lines = integer();
        if (lines >= 1)
            text_.note_lines = lines;
        return Stop::none;
    }

    FSIORefNum file_;
    Legacy_Timeline_Text& text_;
    SInt64 size_ = 0;
    SInt32 texts_ = 0;
};

// ---- Building the timeline ----

CFRef<CFStringRef> stringOfBytes(const std::string& bytes)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(kCFAllocatorDefault,
                                                             reinterpret_cast<const UInt8*>(bytes.data()),
                                                             static_cast<CFIndex>(bytes.size()),
                                                             TRANSLATE_v2__Get_ENCODING(), false));
}

void setByteString(StringPtr target, const std::string& bytes)
{
    size_t n = std::min<size_t>(bytes.size(), 255);
    target[0] = static_cast<unsigned char>(n);
    std::memcpy(target + 1, bytes.data(), n);
}

void loadRows(const Legacy_Timeline_Text& text, Time_Line__& timeline)
{
    SInt32 r = 0;
    for (const Legacy_Timeline_Row& row : text.rows) {
        timeline.Add_Row();
        r = timeline.Number_Code_Rows();
        timeline.Set_Row_Name__DEP(r, row.name.c_str());
        if (text.version >= 3)
            timeline.Set_Row_Colour_Number(r, row.colour_number);
        if (row.has_colour)
            timeline.Set_Row_Colour_v2(r, row.colour);
        for (const Legacy_Timeline_Instance& instance : row.instances) {
            SInt32 n = timeline.Add_Instance(r, instance.start, instance.end, 0, 0);
            instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, n);
            if (!record)
                continue;
            if (!text.label_paths_read)
                for (const std::string& label : instance.labels)
                    if (CFRef<CFStringRef> cf = stringOfBytes(label))
                        timeline.XLABEL__Add_CF_Array(r, n, cf.get(), 1, 0, 0, nullptr);
            if (const Handle note = instance.older_label_text.empty() ? nullptr : record->noteText()) {
                const std::string& older = instance.older_label_text;
                SetHandleSize(note, static_cast<Size>(older.size()));
                if (MemError() == noErr)
                    std::memcpy(*note, older.data(), older.size());
            }
            if (!instance.unique_ID.empty()) {
                Str255 id;
                setByteString(id, instance.unique_ID);
                timeline.Set_Instance_Unique_ID(r, n, id);
            }
            if (instance.free_text)
                record->free_text = CFRef<CFMutableStringRef>::adopt(
                    CFStringCreateMutableCopy(kCFAllocatorDefault, 0, instance.free_text.get()));
        }
        if (row.unicode_name)
            timeline.Set_Row_Name_cf(r, row.unicode_name.get(), 1);
        if (!row.unique_ID.empty())
            setByteString(timeline.Get_Handle_to_row_struct(r)->unique_ID, row.unique_ID);
    }
}

void loadLabelPaths(const Legacy_Timeline_Text& text, Time_Line__& timeline)
{
    for (const Legacy_Label_Path& label : text.label_paths) {
        auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
        for (const CFRef<CFStringRef>& element : label.path)
            if (element)
                CFArrayAppendValue(path.get(), element.get());
        timeline.XLABEL__Add_CF_Array(label.row, label.instance, nullptr, 1, 14, 0, path.get());
    }
}

void loadLabelVariations(const Legacy_Timeline_Text& text, Time_Line__& timeline)
{
    for (const Legacy_Label_Variation& entry : text.label_variations) {
        instance_STRUCT* record = timeline.Get_instance_struct_Handle(entry.row, entry.instance);
        if (!record || entry.position < 1 || entry.position > static_cast<SInt32>(record->labels.size())) {
            Bug(PSTR("Label variation for a missing label"));
            continue;
        }
        if (entry.flag.size() >= 3 && entry.flag[2] == 'G')
            record->labels[static_cast<size_t>(entry.position - 1)]->label_code = 20;
    }
}

void loadSettings(const Legacy_Timeline_Text& text, Time_Line__& timeline)
{
    Str255 id{};
    setByteString(id, text.unique_ID);
    timeline.set_unique_ID(id);
    timeline.set_row_name_column_width_setting(text.category_width);
    timeline.window_state().c_vert_scroll_offset = std::min(text.vertical_scroll_offset, 0);
    timeline.set_strip_marker_red_1(text.strip_markers[0]);
    timeline.set_strip_marker_red_2(text.strip_markers[1]);
    timeline.set_strip_marker_black_1(text.strip_markers[2]);
    timeline.set_strip_marker_black_2(text.strip_markers[3]);
    if (text.movie_making_mode)
        timeline.set_movie_making_mode(text.movie_making_mode);
    if (text.static_text)
        timeline.set_static_text(1);
    if (text.overlay_text)
        timeline.set_overlay_text(1);
    if (text.time_display_read) {
        timeline.set_movie_time_seconds_offset(text.movie_time_offset);
        timeline.set_timecode_use_frames_for_display(text.use_frames ? 1 : 0);
        timeline.set_timecode_draw_time_for_movie_time(text.draw_time_for_movie_time ? 1 : 0);
    }
    if (text.note_lines >= 1)
        timeline.set_instance_note_lines(text.note_lines);
    timeline.set_menu_list_text(text.menu_list);
    if (!text.note_text.empty())
        timeline.set_c_note_text(stringOfBytes(text.note_text));
    timeline.set_c_note_window_rect(text.note_window);
}

}  // namespace

bool Is_Legacy_Timeline_Header(const std::string& field)
{
    return std::any_of(std::begin(kAcceptedHeaderWords), std::end(kAcceptedHeaderWords),
                       [&](const char* word) { return field.find(word) != std::string::npos; });
}

SInt32 Read_Legacy_Timeline_Text(FSIORefNum file, Legacy_Timeline_Text& text)
{
    text = Legacy_Timeline_Text{};
    SInt32 result = Reader(file, text).run();
    if (result != 0) {
        std::string message = text.message;
        text = Legacy_Timeline_Text{};
        text.message = message;
    }
    return result;
}

SInt32 Load_Legacy_Timeline_Text_into_Time_Line(const Legacy_Timeline_Text& text, Time_Line__& timeline)
{
    UInt8 was_opening = timeline.is_opening_from_file();
    SInt32 was_quiet = timeline.suppress_change_notices();
    timeline.set_is_opening_from_file(1);
    timeline.set_suppress_change_notices(1);
    if (!text.rows_header_accepted) {
        timeline.Add_Row();
        timeline.Add_Row();
    }
    loadRows(text, timeline);
    if (!text.label_paths_read)
        loadLabelVariations(text, timeline);
    loadLabelPaths(text, timeline);
    loadSettings(text, timeline);
    if (!text.complete)
        timeline.set_opened_in_part(1);
    timeline.set_is_opening_from_file(was_opening);
    timeline.set_suppress_change_notices(was_quiet);
    return 0;
}

SInt32 Open_Legacy_Timeline_Text(FSIORefNum file, Time_Line__& timeline, Legacy_Timeline_Text& text)
{
    SInt32 result = Read_Legacy_Timeline_Text(file, text);
    if (result == 0)
        Load_Legacy_Timeline_Text_into_Time_Line(text, timeline);
    if (!text.message.empty()) {
        Str255 message;
        setByteString(message, text.message);
        Msg(message);
    }
    return result;
}
