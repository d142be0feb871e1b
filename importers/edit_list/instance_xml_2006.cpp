#include "importers/edit_list/instance_xml_2006.h"

#include "importers/champion/champion_data_v2.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"

#include "core/text/text_file_primitives.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utils.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kTopLevelFieldLimit = 300;
constexpr std::size_t kLabelLimit = 1000;
constexpr double kSameTimes = 0.0000000001;

// The text from the position on with each CR LF as one line end, so that files written with
// either line end read alike.
std::string withSingleLineEnds(std::string_view text, SInt32 position)
{
    const std::size_t from = std::min(text.size(), static_cast<std::size_t>(std::max<SInt32>(position, 0)));
    std::string result(text.substr(0, from));
    for (std::size_t at = from; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            result += text[at];
    return result;
}

// The fields of a text held in a handle, read one by one.
class FieldReader {
public:
    FieldReader(std::string_view original, SInt32 position) : index_(position)
    {
        const std::string text = withSingleLineEnds(original, position);
        handle_ = NewHandle(static_cast<Size>(text.size()));
        if (handle_ && !text.empty())
            std::memcpy(*handle_, text.data(), text.size());
    }
    ~FieldReader() { DisposeHandle(handle_); }
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // The next field, nothing once a read fails.
    std::optional<std::string> next()
    {
        Str255 field{};
        if (!handle_ || Mem_Read_pStr(handle_, index_, field) != 0)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
    }

private:
    Handle handle_;
    SInt32 index_;
};

struct Instance2006 {
    double start = 0;
    double end = 0;
    std::string row;
    std::vector<std::string> labels;
};

bool isInstanceOpening(const std::string& field)
{
    constexpr std::string_view kOpening = "<instance>";
    return platform::text::macRomanEqualIgnoringCaseAndMarks(
        {reinterpret_cast<const UInt8*>(field.data()), field.size()},
        {reinterpret_cast<const UInt8*>(kOpening.data()), kOpening.size()});
}

double secondsOf(const std::string& text)
{
    double seconds = 0;
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds;
}

// The content of the next field when it is tagged and closed so.
std::optional<std::string> taggedContent(FieldReader& fields, const char* tag)
{
    const auto field = fields.next();
    if (!field)
        return std::nullopt;
    const Champion_V2_Line line = CHAMPION_V2__Split_Line(*field);
    if (line.tag != tag || line.closing != std::string("/") + tag)
        return std::nullopt;
    return line.content;
}

// The instance after its opening field; nothing when a field does not match (that field consumed).
std::optional<Instance2006> readInstance(FieldReader& fields)
{
    Instance2006 instance;
    const auto id = taggedContent(fields, "ID");
    const auto start = id ? taggedContent(fields, "start") : std::nullopt;
    const auto end = start ? taggedContent(fields, "end") : std::nullopt;
    const auto row = end ? fields.next() : std::nullopt;
    if (!row)
        return std::nullopt;
    instance.start = secondsOf(*start);
    instance.end = secondsOf(*end);
    instance.row = CHAMPION_V2__Split_Line(*row).content;
    while (const auto label = taggedContent(fields, "label"))
        if (instance.labels.size() < kLabelLimit)
            instance.labels.push_back(*label);
    return instance;
}

bool addInstance(Time_Line__& timeline, const Instance2006& read)
{
    const auto name = IMPORT__Text_of_Bytes(read.row);
    const SInt32 row = name ? timeline.Get_or_Add_row_with_Name_cf(name.get()) : 0;
    if (row <= 0 || timeline.Is_There_an_Instance_with_these_start_and_end_Times(row, read.start, read.end, kSameTimes, 0))
        return false;
    const SInt32 instance = timeline.Add_Instance(row, read.start, read.end, 0, 0);
    if (instance <= 0)
        return false;
    for (const std::string& text : read.labels) {
        Str255 label;
        label[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
        std::copy_n(text.data(), label[0], label + 1);
        timeline.Add_XLabel__DEP(row, instance, label, 1, 1);
    }
    return true;
}

}  // namespace

bool XML_IMPORT__Is_2006_Instance_Text(std::string_view text)
{
    FieldReader fields(text, 0);
    for (SInt32 read = 0; read < kTopLevelFieldLimit; ++read) {
        const auto field = fields.next();
        if (!field)
            return false;
        if (isInstanceOpening(*field))
            return true;
    }
    return false;
}

SInt32 XML_IMPORT__Read_2006_Instances(Time_Line__& timeline, std::string_view text, SInt32 position)
{
    FieldReader fields(text, position);
    SInt32 added = 0;
    for (SInt32 read = 0; read < kTopLevelFieldLimit; ++read) {
        const auto field = fields.next();
        if (!field)
            break;
        if (!isInstanceOpening(*field))
            continue;
        if (const auto instance = readInstance(fields); instance && addInstance(timeline, *instance))
            ++added;
    }
    return added;
}

SInt32 XML_Import__Populate_Front_Timeline_with_Handle___2006_06_10(std::string_view text, SInt32 position,
                                                                   SInt32& added)
{
    added = 0;
    if (text.empty())
        return 0;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!window || !timelineOfWindow(window))
        window = newTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline) {
        Msg(PSTR("Could not find a Timeline window."));
        return 0;
    }
    added = XML_IMPORT__Read_2006_Instances(*timeline, text, position);
    ShowWindow_(window);
    if (added > 0)
        Tidy_up_Timeline_after_import_TL_no_sort(window, 0, 0);
    return 0;
}
