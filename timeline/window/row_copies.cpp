#include "timeline/window/row_copies.h"

#include "core/window_types.h"
#include "platform/appkit/prompt.h"
#include "platform/cf/developer_log.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "timeline/window/rows_on_screen.h"

#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

bool sameText(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

void addLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, CFStringRef label)
{
    if (label && CFStringGetLength(label) > 0)
        timeline.XLABEL__Add_CF_Array(row, instance, label, 1, 0, 0, nullptr);
}

// The row named name followed by suffix; 0 (and a console line) when there is none.
SInt32 rowNamed(const Time_Line__& timeline, CFStringRef name, const char* suffix)
{
    const std::string wanted = CFStringToUTF8(name) + suffix;
    const SInt32 row = timeline.Get_Row_with_category_Name_cf(text(wanted).get());
    if (row == 0)
        platform::developerLog(platform::LogLevel::Note, "timeline/row copies", "No row named \"%s\"", wanted.c_str());
    return row;
}


std::vector<std::string> rowNames(const Time_Line__& timeline)
{
    std::vector<std::string> names;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
        names.push_back(name ? CFStringToUTF8(name.get()) : std::string());
    }
    return names;
}

platform::AccessoryControl control(platform::AccessoryControl::Kind kind, std::string label, std::vector<std::string> items = {})
{
    platform::AccessoryControl made;
    made.kind = kind;
    made.label = std::move(label);
    made.items = std::move(items);
    made.maxBytes = kind == platform::AccessoryControl::Kind::textField ? 255 : 0;
    return made;
}

// The answered controls, or nothing when cancelled.
std::vector<platform::AccessoryControl> ask(const std::string& message, const std::string& button,
                                            std::vector<platform::AccessoryControl> controls)
{
    platform::Alert alert;
    alert.messageText = message;
    alert.buttons = {button, "Cancel"};
    alert.style = platform::AlertStyle::informational;
    alert.accessory = std::move(controls);
    platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0)   // the first button
        return {};
    return std::move(answer.accessory);
}

}  // namespace

SInt32 Copy_Instances_with_Labels_from_row_to_row(Time_Line__& timeline, CFStringRef label, SInt32 sourceRow,
                                                  SInt32 targetRow, long mode, CFStringRef extraLabel)
{
    const SInt32 count = timeline.Get_Number_Of_Instances_In_row_Abs(sourceRow);
    const auto sourceName = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(sourceRow));
    for (SInt32 instance = 1; instance <= count; ++instance) {
        double start = 0;
        double end = 0;
        SInt32 selected = 0;
        SInt32 visible = 0;
        if (timeline.Get_Instance_Info(0, sourceRow, instance, start, end, selected, visible) != 0 || !visible)
            continue;   // deleted instances are not copied
        const SInt32 labels = timeline.Get_Total_Number_of_Xlabels_In_Instance(sourceRow, instance);
        for (SInt32 position = 1; position <= labels; ++position) {
            const xLabels_class__* carried = timeline.Get_XLabel_class_Ptr_AbsPos(sourceRow, instance, position);
            if (!carried || !sameText(carried->c_label_cfMut.get(), label))
                continue;
            const SInt32 copy = timeline.Add_Instance(targetRow, start, end, 1, 0);
            if (copy == 0)
                continue;
            if (mode == kCopyLabelledWithTheLabel)
                addLabel(timeline, targetRow, copy, label);
            else if (mode == kCopyLabelledWithTheSourceRowName)
                addLabel(timeline, targetRow, copy, sourceName.get());
            addLabel(timeline, targetRow, copy, extraLabel);
        }
    }
    return 0;
}

SInt32 Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(Time_Line__& timeline, CFStringRef rowName,
                                                                CFStringRef away, CFStringRef home)
{
    const SInt32 source = rowNamed(timeline, rowName, "");
    const SInt32 awayBehind = source ? rowNamed(timeline, away, " behind") : 0;
    if (!source || !awayBehind)
        return -1;
    Copy_Instances_with_Labels_from_row_to_row(timeline, away, source, awayBehind, 0, CFSTR("rushed"));
    const SInt32 homeBehind = rowNamed(timeline, home, " behind");
    if (!homeBehind)
        return -1;
    Copy_Instances_with_Labels_from_row_to_row(timeline, home, source, homeBehind, 0, CFSTR("rushed"));
    return 0;
}

SInt32 DEVELOPER__Copy_Instances_with_Label()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline || timeline->Number_Code_Rows() < 1)
        return -1;
    using Kind = platform::AccessoryControl::Kind;
    const std::vector<std::string> rows = rowNames(*timeline);
    const auto answer = ask("Copy the instances that carry a label to another row", "Copy",
                            {control(Kind::popUp, "From row:", rows), control(Kind::popUp, "To row:", rows),
                             control(Kind::textField, "Label:"),
                             control(Kind::radioGroup, "Label the copies with:", {"nothing", "the label", "the source row's name"}),
                             control(Kind::textField, "Extra label:")});
    if (answer.size() != 5)
        return -1;
    const long modes[] = {0, kCopyLabelledWithTheLabel, kCopyLabelledWithTheSourceRowName};
    const SInt32 result = Copy_Instances_with_Labels_from_row_to_row(
        *timeline, text(answer[2].text).get(), answer[0].choice + 1, answer[1].choice + 1, modes[answer[3].choice],
        text(answer[4].text).get());
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return result;
}

SInt32 DEVELOPER__Separate_Rushed_Behinds()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline || timeline->Number_Code_Rows() < 1)
        return -1;
    using Kind = platform::AccessoryControl::Kind;
    const auto answer = ask("Split a row into the \" behind\" rows of the two teams", "Split",
                            {control(Kind::popUp, "Row:", rowNames(*timeline)), control(Kind::textField, "Away team:"),
                             control(Kind::textField, "Home team:")});
    if (answer.size() != 3)
        return -1;
    const auto rowName = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(answer[0].choice + 1));
    const SInt32 result = Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(
        *timeline, rowName.get(), text(answer[1].text).get(), text(answer[2].text).get());
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return result;
}
