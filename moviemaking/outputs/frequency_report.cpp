#include "frequency_report.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/outputs/output_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

const CFStringRef kWidestNameColumn = CFSTR("Category 1 000000000000000000000000000000000000000");

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

CFRef<CFStringRef> titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    return title ? CFRef<CFStringRef>::adopt(title) : utf8("");
}

// " HH:MM:SS.ff ", without its spaces unless asked.
std::string timeText(double seconds, bool spaced = false)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 0);
    std::string out(reinterpret_cast<const char*>(text + 1), text[0]);
    if (!spaced)
        std::erase(out, ' ');
    return out;
}

std::string decimals(double value, int places)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

void message(const char* english)
{
    Msg(KQTranslate(utf8(english).get(), nullptr));
}

WindowRef frontTimelineWindow()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!window || !Class_TiLi(window))
        return nullptr;
    return window;
}

// Draws text at x of the pen's line.
void textAt(OutputPen& pen, SInt16 x, const std::string& text)
{
    pen.moveTo(std::max(x, pen.pen().h), pen.pen().v);
    pen.drawText(utf8(text).get());
}

// The number right-aligned in a field of the given digit widths starting at x.
void numberInField(OutputPen& pen, SInt16 x, SInt16 digitWidth, int digits, const std::string& number)
{
    const SInt16 width = pen.textWidth(utf8(number).get());
    textAt(pen, static_cast<SInt16>(x + digits * digitWidth - width), number);
}

}  // namespace

std::vector<FrequencyRow> Frequency_Rows(const Time_Line__& timeline, bool allRows)
{
    std::vector<FrequencyRow> rows;
    const double duration = timeline.Get_Maximum_Possible_current_Time_value();
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        const row_struct* row = timeline.Get_Handle_to_row_struct(r);
        if (!row || (!allRows && !row->selected))
            continue;
        FrequencyRow out;
        out.name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(r));
        for (SInt32 i = 1; i <= row->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = row->instance(i);
            if (!instance || !instance->is_visible())
                continue;
            ++out.count;
            out.total += instance->end_time - instance->start_time;
        }
        out.mean = out.count ? out.total / out.count : 0;
        out.share = duration > 0 ? out.total * 100 / duration : 0;
        rows.push_back(std::move(out));
    }
    return rows;
}

std::string Frequency_Export_Text(CFStringRef title, SInt32 rowCount, const std::vector<FrequencyRow>& rows)
{
    std::string text = "Statistics for \t" + CFStringToUTF8(title) + ".\r";
    text += "Number of rows: \t" + std::to_string(rowCount) + "\r\r";
    text += translated(CFSTR("Name")) + "\t" + translated(CFSTR("count")) + "\t" + translated(CFSTR("total time")) + "\t%\t" +
            translated(CFSTR("mean time")) + "\r";
    const bool spaced = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Edit_list"), CFSTR("Add_a_space_at_the_start_and_end_of_timecodes"));
    for (const FrequencyRow& row : rows) {
        text += CFStringToUTF8(row.name.get()) + "\t" + std::to_string(row.count) + "\t" + timeText(row.total, spaced) + "\t" +
                decimals(row.share, 2) + "\t" + timeText(row.mean, spaced) + "\r";
    }
    return text;
}

SInt32 Do_Statistics_Frequency_to_Excel_Aux(const std::string& path, WindowRef timelineWindow, bool allRows)
{
    const Time_Line__* timeline = Class_TiLi(timelineWindow);
    if (!timeline)
        return -1;
    const std::string text =
        Frequency_Export_Text(titleOf(timelineWindow).get(), timeline->Number_Code_Rows(), Frequency_Rows(*timeline, allRows));
    platform::saving::ReplacementFile file(path);
    if (!file.valid() || !file.write(text) || !file.commit()) {
        message("Error saving file.");
        return -1;
    }
    return 0;
}

SInt32 Do_Statistics_Frequency_to_Output(OUTPUT_Class__& output, bool allRows)
{
    const WindowRef window = frontTimelineWindow();
    if (!window) {
        message("Could not find a Timeline window.");
        return -1;
    }
    const Time_Line__& timeline = *Class_TiLi(window);
    const std::vector<FrequencyRow> rows = Frequency_Rows(timeline, allRows);
    const CFRef<CFStringRef> title = titleOf(window);
    OutputSection& section = output.Create_New_Output_Section(kOutputSectionFrequencyStatistics);
    OutputPen pen(section);
    std::string& text = section.text;

    const std::string statistics = translated(CFSTR("Statistics for"));
    pen.moveLines(1.5, 5);
    textAt(pen, 5, statistics + " ");
    pen.setBold(true);
    pen.drawText(title.get());
    pen.setBold(false);
    pen.drawText(CFSTR("."));
    text += statistics + "\t" + CFStringToUTF8(title.get()) + ".\r";

    const std::string rowsLabel = translated(CFSTR("Number of rows"));
    pen.moveLines(1, 5);
    textAt(pen, 5, rowsLabel + ": " + std::to_string(timeline.Number_Code_Rows()));
    text += rowsLabel + "\t" + std::to_string(timeline.Number_Code_Rows()) + "\r";

    const SInt16 z = pen.textWidth(CFSTR("0"));
    SInt16 d = 0;
    for (const FrequencyRow& row : rows)
        d = std::max(d, pen.textWidth(row.name.get()));
    d = std::min(d, pen.textWidth(kWidestNameColumn));
    d = std::max<SInt16>(static_cast<SInt16>(d + 20), static_cast<SInt16>(pen.textWidth(CFSTR("Name")) + 6 * z));
    const SInt16 c = std::max<SInt16>(50, static_cast<SInt16>(3 * z + pen.textWidth(CFSTR("count"))));
    const std::array<std::string, 5> labels{translated(CFSTR("Name")), translated(CFSTR("count")),
                                            translated(CFSTR("total time")), "%", translated(CFSTR("mean time"))};
    const std::array<SInt16, 5> columns{5, static_cast<SInt16>(d + 5), static_cast<SInt16>(d + c + 5),
                                        static_cast<SInt16>(d + c + 105), static_cast<SInt16>(d + c + 165)};
    pen.moveLines(0.8 + 1, 5);
    pen.setBold(true);
    text += "\r";
    for (size_t n = 0; n < labels.size(); ++n) {
        textAt(pen, columns[n], labels[n]);
        text += labels[n] + (n + 1 < labels.size() ? "\t" : "");
    }
    pen.setBold(false);
    pen.moveLines(0.3, 5);
    for (const FrequencyRow& row : rows) {
        pen.moveLines(1, 5);
        pen.drawTextClipped(row.name.get(), d);
        numberInField(pen, static_cast<SInt16>(d + 5 - 2 * z), z, 4, std::to_string(row.count));
        textAt(pen, static_cast<SInt16>(d + c + 5 - z / 2), timeText(row.total));
        numberInField(pen, static_cast<SInt16>(d + c + 105 - 3 * z), z, 6, decimals(row.share, 2));
        textAt(pen, static_cast<SInt16>(d + c + 165 - z / 2), timeText(row.mean));
        text += "\r" + CFStringToUTF8(row.name.get()) + "\t" + std::to_string(row.count) + "\t" + timeText(row.total) + "\t" +
                decimals(row.share, 2) + "\t" + timeText(row.mean);
    }
    pen.moveLines(1, 0);
    pen.updateExtent();
    output.FinishUp_Picture_in_last_section(pen);
    return 0;
}

namespace {

// The options dialog: false when cancelled. A timeline without selected rows reports all rows.
bool runOptionsDialog(const Time_Line__& timeline, SInt32& allRows, SInt32& toExcel)
{
    const bool anySelected = timeline.Count_Selected_Rows() > 0;
    platform::Alert alert;
    alert.messageText = translated(CFSTR("Instance frequency report"));
    alert.buttons = {translated(CFSTR("OK")), translated(CFSTR("Cancel"))};
    alert.style = platform::AlertStyle::informational;
    platform::AccessoryControl rows;
    rows.kind = platform::AccessoryControl::Kind::radioGroup;
    rows.label = translated(CFSTR("Rows:"));
    rows.items = {translated(CFSTR("All rows")), translated(CFSTR("Selected rows"))};
    rows.choice = !anySelected || allRows ? 0 : 1;
    rows.enabled = anySelected;
    platform::AccessoryControl destination;
    destination.kind = platform::AccessoryControl::Kind::radioGroup;
    destination.label = translated(CFSTR("Output to:"));
    destination.items = {translated(CFSTR("Output window")), translated(CFSTR("Excel file"))};
    destination.choice = toExcel ? 1 : 0;
    alert.accessory = {rows, destination};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0 || answer.accessory.size() != 2)
        return false;
    allRows = !anySelected || answer.accessory[0].choice == 0 ? 1 : 0;
    toExcel = answer.accessory[1].choice == 1 ? 1 : 0;
    return true;
}

void exportToFile(WindowRef window, bool allRows)
{
    platform::SavePanelRequest request;
    request.title = translated(CFSTR("Frequencies"));
    request.proposedName = translated(CFSTR("Frequencies"));
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (answer.confirmed)
        Do_Statistics_Frequency_to_Excel_Aux(answer.path, window, allRows);
}

}  // namespace

SInt32 DoMenu_Statistics_Frequency(SInt32& allRows, SInt32& toExcel)
{
    const WindowRef window = frontTimelineWindow();
    if (!window) {
        message("Could not find a Timeline window.");
        return 2;
    }
    if (!runOptionsDialog(*Class_TiLi(window), allRows, toExcel))
        return 2;
    if (toExcel) {
        exportToFile(window, allRows != 0);
        return 0;
    }
    OUTPUT_Class__* output = Initialise_Output_Window();
    if (!output)
        return 0;
    Do_Statistics_Frequency_to_Output(*output, allRows != 0);
    FinishUp_Procedure_to_Output_Window(*output);
    return 0;
}
