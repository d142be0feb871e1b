#include "importers/edit_list/labels_into_instances.h"

#include "importers/shared/provider_files.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/file_data.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

#include <algorithm>

namespace {

constexpr std::size_t kLabelFieldLimit = 255;
constexpr std::size_t kLabelFileLimit = std::size_t{64} << 20;

bool endsField(char c) { return c == '\0' || c == '\3' || c == '\t' || c == '\n' || c == '\r'; }

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(window, &title);
    return title ? CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()) : std::string();
}

// The counts differ: true when the user goes on.
bool continueWithOtherCount(SInt32 selected, std::size_t lines)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, IMPORT__Text_of_Bytes(std::to_string(selected)).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, IMPORT__Text_of_Bytes(std::to_string(lines)).get());
    return Msg_cf(kMsgKindYesNo, KQTranslate(CFSTR("There are **1** selected instances in the Timeline and **2** "
                                                   "instances in the file.  Do you wish to continue?"),
                                             nullptr)) == 1;
}

}  // namespace

std::size_t IMPORT__Read_Label_Lines(std::string_view bytes, const std::function<bool(const LabelLine&)>& visit)
{
    LabelLine line;
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), endsField);
        const std::size_t stop = static_cast<std::size_t>(end - bytes.begin());
        if (stop - start > kLabelFieldLimit)
            break;
        line.push_back(bytes.substr(start, stop - start));
        if (stop == bytes.size())
            break;
        const char terminator = bytes[stop];
        if (terminator == '\r' || (terminator == '\n' && (stop == 0 || bytes[stop - 1] != '\r'))) {
            ++lines;
            if (!visit(line))
                return lines;
            line.clear();
        }
        start = stop + 1;
    }
    if (line.empty())
        return lines;
    visit(line);
    return lines + 1;
}

SInt32 IMPORT__Add_Label_Lines_to_selected_instances(Time_Line__& timeline, std::string_view bytes)
{
    SInt32 added = 0;
    SInt32 row = 0;
    SInt32 instance = 0;
    IMPORT__Read_Label_Lines(bytes, [&](const LabelLine& line) {
        if (!timeline.Get_Next_Selected_Instance(row, instance, row, instance))
            return false;
        for (const std::string_view text : line) {
            if (text.empty() || timeline.Is_Label_Str_In_Instance_V2(row, instance, text))
                continue;
            Str255 label;
            label[0] = static_cast<unsigned char>(std::min(text.size(), kLabelFieldLimit));
            std::copy_n(text.data(), label[0], label + 1);
            timeline.Add_XLabel__DEP(row, instance, label, 1, 1);
            timeline.set_changed_since_save(1);
            ++added;
        }
        return true;
    });
    return added;
}

SInt32 IMPORT___labels_into_selected_instances()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!window) {
        Msg_cf(KQTranslate(CFSTR("Cannot find a Timeine window."), nullptr));
        return 0;
    }
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    const SInt32 selected = timeline->Get_Number_Of_Selected_Instances();
    if (selected == 0) {
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, IMPORT__Text_of_Bytes(windowTitle(window)).get());
        Msg_cf(KQTranslate(CFSTR("There are no selected instances in the Timeline '**1**'."), nullptr));
        return 0;
    }
    const std::string path = IMPORT__Choose_File(CFSTR("Import labels"));
    if (path.empty())
        return -4;
    std::string bytes;
    platform::readRegularFile(path, kLabelFileLimit, bytes);
    const std::size_t lines = IMPORT__Read_Label_Lines(bytes, [](const LabelLine&) { return true; });
    if ((static_cast<std::size_t>(selected) == lines || continueWithOtherCount(selected, lines)) &&
        IMPORT__Add_Label_Lines_to_selected_instances(*timeline, bytes) > 0)
        timeline->Note_Change(kTimelineChangeInstances);
    KQAnalyticsReporter::logInfoWithOp_func("import", "Tab_Delimited");
    return 0;
}
