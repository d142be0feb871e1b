// The heart-rate bands window over the timeline model.
#include "importers/polar/heart_rate_bands_window.h"

#include "core/text/translation.h"
#include "importers/shared/import_timeline.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/cf/array.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr CGFloat kWidth = 460;
constexpr CGFloat kHeight = 300;
constexpr double kSampleLength = 0.00001;
const CFStringRef kGenerateAction = CFSTR("generate_Values:");
const CFStringRef kAddAction = CFSTR("Add_Row_To_Table:");
const CFStringRef kOKAction = CFSTR("OK_Button:");
const CFStringRef kCancelAction = CFSTR("Cancel_Button:");
constexpr std::array<const char*, 4> kColumns{"Name", "Minimum", "Maximum", "Colour"};

RGBColor bandColour(double red, double green, double blue)
{
    const auto component = [](double c) { return static_cast<UInt16>(c * 65535.0 + 0.5); };
    return {component(red), component(green), component(blue)};
}

// The rate of a heart-rate label (a path of the rate and "Heartrate"), or none.
std::optional<double> heartRate(const xLabels_class__& label)
{
    CFArrayRef path = label.c_LABELS_mut_array.get();
    if (!label.visible || !path || CFArrayGetCount(path) != 2 ||
        CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))) != "Heartrate")
        return std::nullopt;
    return std::strtod(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0))).c_str(), nullptr);
}

template <typename View>
View* placed(NSView* parent, View* view)
{
    parent->addSubview(view);
    view->release();
    return view;
}

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

Timeline_row_transformation* Timeline_row_transformation::transform_Row_in_Timeline(ConstStr255Param rowID,
                                                                                     Time_Line__& timeline)
{
    auto* controller = new Timeline_row_transformation(rowID, timeline);
    controller->initWithWindow(nullptr);
    controller->showWindow();
    return controller;
}

Timeline_row_transformation::Timeline_row_transformation(ConstStr255Param rowID, Time_Line__& timeline)
    : timelineWindow_(timeline.window_ref())
{
    std::copy(rowID, rowID + rowID[0] + 1, timeline_Row_To_Change_ID);
    get_Minimum_And_Maximum_Values();
    bands = proposedBands();
}

Timeline_row_transformation::~Timeline_row_transformation()
{
    if (table_)
        table_->setDataSource(nullptr);
}

Time_Line__* Timeline_row_transformation::timeline() const
{
    return timelineOfWindow(timelineWindow_);
}

void Timeline_row_transformation::get_Minimum_And_Maximum_Values()
{
    Time_Line__* model = timeline();
    const SInt32 row = model ? model->Get_Row_with_Unique_ID(timeline_Row_To_Change_ID) : 0;
    for (SInt32 slot = 1; row > 0 && slot <= model->Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* instance = model->Get_instance_struct_Handle(row, slot);
        if (!instance)
            return;
        for (const auto& label : instance->labels) {
            const std::optional<double> rate = label ? heartRate(*label) : std::nullopt;
            if (!rate)
                continue;
            const auto value = static_cast<long>(*rate);
            lowestValue = lowestValue == -1 && highestValue == -1 ? value : std::min(lowestValue, value);
            highestValue = std::max(highestValue, value);
        }
    }
}

std::vector<HeartRateBand> Timeline_row_transformation::proposedBands() const
{
    const long low = lowestValue;
    const long step = (highestValue - lowestValue) / 5;
    return {
        {"High", static_cast<double>(low + 4 * step + 1), static_cast<double>(highestValue), bandColour(0.996, 0.298, 0.282)},
        {"Medium-High", static_cast<double>(low + 3 * step + 1), static_cast<double>(low + 4 * step), bandColour(0.996, 0.369, 0.357)},
        {"Medium", static_cast<double>(low + 2 * step + 1), static_cast<double>(low + 3 * step), bandColour(0.996, 0.439, 0.431)},
        {"Low-Medium", static_cast<double>(low + step + 1), static_cast<double>(low + 2 * step), bandColour(0.996, 0.514, 0.506)},
        {"Low", static_cast<double>(low), static_cast<double>(low + step), bandColour(0.996, 0.584, 0.580)},
    };
}

void Timeline_row_transformation::generate_Values()
{
    bands = proposedBands();
    if (table_)
        table_->reloadData();
}

void Timeline_row_transformation::Add_Row_To_Table()
{
    bands.push_back(proposedBands().front());
    if (table_)
        table_->reloadData();
}

bool Timeline_row_transformation::OK_Button()
{
    Time_Line__* model = timeline();
    SInt32 source = model ? model->Get_Row_with_Unique_ID(timeline_Row_To_Change_ID) : 0;
    if (source <= 0)
        return false;
    const std::string sourceName = CFStringToUTF8(model->Get_Row_Name_cfStr_Ptr(source));
    for (const HeartRateBand& band : bands) {
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(sourceName + " " + band.name));
        const SInt32 target = rowNamedOrAdded(*model, name.get());
        source = model->Get_Row_with_Unique_ID(timeline_Row_To_Change_ID);
        if (target <= 0 || source <= 0)
            return false;
        model->Set_Row_Colour_v2(target, band.colour);
        SInt32 run = 0;
        for (SInt32 slot = 1; slot <= model->Get_Number_Of_Instances_In_row_Abs(source); ++slot) {
            const instance_STRUCT* instance = model->Get_instance_struct_Handle(source, slot);
            if (!instance)
                return false;
            const double start = instance->start_time;
            for (const auto& label : instance->labels) {
                const std::optional<double> rate = label ? heartRate(*label) : std::nullopt;
                if (!rate)
                    continue;
                if (*rate < band.minimum || *rate > band.maximum)
                    run = 0;
                else if (run == 0)
                    run = model->Add_Instance(target, start, start + kSampleLength, 1, 0);
                else if (const instance_STRUCT* open = model->Get_instance_struct_Handle(target, run))
                    model->Set_Instance_Times(target, run, open->start_time, start, 0);
            }
        }
    }
    if (!keep_Source_Row)
        model->Move_Row_To_Undo_Area(model->Get_Row_with_Unique_ID(timeline_Row_To_Change_ID));
    model->Note_Change(kTimelineChangeRows);
    close();
    return true;
}

void Timeline_row_transformation::Cancel_Button()
{
    close();
}

void Timeline_row_transformation::loadWindow()
{
    auto* window = new KQWindow(NSMakeRect(200, 200, kWidth, kHeight), NSWindowStyleMaskTitled);
    window->setTitle(KQTranslate(CFSTR("Heart rate bands"), nullptr));
    window->setReleasedWhenClosed(false);
    setWindow(window);
    window->release();
    auto* root = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    table_ = placed(root, new NSTableView(NSMakeRect(10, 80, kWidth - 20, kHeight - 90)));
    for (const char* title : kColumns) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title));
        auto* column = new NSTableColumn(text.get());
        column->headerCell()->setStringValue(KQTranslate(text.get(), nullptr));
        table_->addTableColumn(column);
        column->release();
    }
    table_->setDataSource(this);
    table_->setDelegate(this);
    keepBox_ = placed(root, new NSButton(NSMakeRect(10, 48, 200, 22)));
    keepBox_->setButtonType(NSButtonTypeSwitch);
    keepBox_->setTitle(KQTranslate(CFSTR("Keep source row"), nullptr));
    const std::array<std::pair<CFStringRef, CFStringRef>, 4> buttons{{{CFSTR("Generate"), kGenerateAction},
                                                                      {CFSTR("Add"), kAddAction},
                                                                      {CFSTR("Cancel"), kCancelAction},
                                                                      {CFSTR("OK"), kOKAction}}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* made = placed(root, new NSButton(NSMakeRect(10 + 112.0 * i, 12, 100, 28)));
        made->setTitle(KQTranslate(buttons[i].first, nullptr));
        made->setTarget(this);
        made->setAction(buttons[i].second);
    }
    NSWindow_setContentView(window, root);
    root->release();
}

bool Timeline_row_transformation::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kGenerateAction)) {
        generate_Values();
    } else if (CFEqual(action, kAddAction)) {
        Add_Row_To_Table();
    } else if (CFEqual(action, kOKAction)) {
        keep_Source_Row = keepBox_ && keepBox_->state() != 0;
        OK_Button();
    } else if (CFEqual(action, kCancelAction)) {
        Cancel_Button();
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}

NSInteger Timeline_row_transformation::numberOfRowsInTableView(NSTableView*)
{
    return static_cast<NSInteger>(bands.size());
}

CFTypeRef Timeline_row_transformation::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                              NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(bands.size()))
        return nullptr;
    const HeartRateBand& band = bands[static_cast<std::size_t>(row)];
    const std::string identifier = CFStringToUTF8(column->identifier());
    std::string text = band.name;
    if (identifier == kColumns[1])
        text = numberText(band.minimum);
    else if (identifier == kColumns[2])
        text = numberText(band.maximum);
    else if (identifier == kColumns[3]) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", band.colour.red >> 8, band.colour.green >> 8,
                      band.colour.blue >> 8);
        text = colour;
    }
    shownValue_ = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return shownValue_.get();
}

void Timeline_row_transformation::tableView_setObjectValue_forTableColumn_row(NSTableView*, CFTypeRef value,
                                                                             NSTableColumn* column, NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(bands.size()) || !value || CFGetTypeID(value) != CFStringGetTypeID())
        return;
    HeartRateBand& band = bands[static_cast<std::size_t>(row)];
    const std::string text = CFStringToUTF8(static_cast<CFStringRef>(value));
    const std::string identifier = CFStringToUTF8(column->identifier());
    if (identifier == kColumns[0])
        band.name = text;
    else if (identifier == kColumns[1])
        band.minimum = std::strtod(text.c_str(), nullptr);
    else if (identifier == kColumns[2])
        band.maximum = std::strtod(text.c_str(), nullptr);
    else if (unsigned red = 0, green = 0, blue = 0;
             std::sscanf(text.c_str(), "#%2x%2x%2x", &red, &green, &blue) == 3)
        band.colour = {static_cast<UInt16>(red * 257), static_cast<UInt16>(green * 257), static_cast<UInt16>(blue * 257)};
}

bool Timeline_row_transformation::tableView_shouldEditTableColumn_row(NSTableView*, NSTableColumn*, NSInteger)
{
    return true;
}
