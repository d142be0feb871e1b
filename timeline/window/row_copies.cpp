#include "timeline/window/row_copies.h"

#include "core/window_types.h"
#include "platform/appkit/controls/prompt.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"

#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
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
