#include "settings/flag_preferences.h"

#include "core/text/translation.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "settings/preferences_controls.h"
#include "ui/controls/colour_box_chooser.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

FlagHotkeyRecorder* sg_recorder = nullptr;

constexpr double kNewFlagRed = 0.2;
constexpr double kNewFlagGreen = 0.2;
constexpr double kNewFlagBlue = 0.9;
constexpr NSInteger kNameColumn = 0;
constexpr NSInteger kColourColumn = 1;
constexpr NSInteger kKeyColumn = 2;
constexpr double kComponentScale = 65535;
// The colour-box chooser of a click in the colour column: its grid, beside the mouse.
constexpr SInt32 kChooserColumns = 30;
constexpr SInt32 kChooserRows = 20;
constexpr SInt32 kChooserBoxSize = 10;
constexpr SInt16 kChooserOffset = 30;
constexpr CGFloat kWidth = 560;
constexpr CGFloat kHeight = 320;

CFRef<CFNumberRef> number(SInt32 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
}

CFRef<CFNumberRef> real(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

void set(CFMutableDictionaryRef dictionary, const char* key, CFTypeRef value)
{
    CFDictionarySetValue(dictionary, Preferences_String(key).get(), value);
}

double component(CFDictionaryRef colour, const char* key)
{
    double value = 0;
    const auto* n = static_cast<CFNumberRef>(colour ? CFDictionaryGetValue(colour, Preferences_String(key).get()) : nullptr);
    if (n && CFGetTypeID(n) == CFNumberGetTypeID())
        CFNumberGetValue(n, kCFNumberFloat64Type, &value);
    return value;
}

// The flag's colour dictionary; null when it has none.
CFDictionaryRef colourDictionary(CFDictionaryRef flag)
{
    const auto* colour = static_cast<CFDictionaryRef>(CFDictionaryGetValue(flag, CFSTR("color")));
    return colour && CFGetTypeID(colour) == CFDictionaryGetTypeID() ? colour : nullptr;
}

// The flag's colour, its components scaled to 0..65535.
RGBColor colourOf(CFDictionaryRef flag)
{
    const CFDictionaryRef colour = colourDictionary(flag);
    const auto scaled = [colour](const char* key) {
        return static_cast<UInt16>(std::clamp(component(colour, key), 0.0, 1.0) * kComponentScale + 0.5);
    };
    return RGBColor{scaled("red"), scaled("green"), scaled("blue")};
}

bool isSwitch(const std::string& identifier)
{
    return identifier == "notes" || identifier == "sorter" || identifier == "organiser";
}

CFRef<CFMutableDictionaryRef> colourEntry(double red, double green, double blue)
{
    CFRef<CFMutableDictionaryRef> colour = newDictionary();
    set(colour.get(), "red", real(red).get());
    set(colour.get(), "green", real(green).get());
    set(colour.get(), "blue", real(blue).get());
    return colour;
}

// The key of a new flag: nothing recorded.
CFRef<CFMutableDictionaryRef> emptyKey()
{
    CFRef<CFMutableDictionaryRef> key = newDictionary();
    set(key.get(), "description", CFSTR("NONE"));
    set(key.get(), "key_modifiers", number(-1).get());
    set(key.get(), "key_keycode", number(-1).get());
    set(key.get(), "key_string", CFSTR(""));
    return key;
}

// The column's identifier as a C string.
std::string identifierOf(NSTableColumn* column)
{
    return column ? CFStringToUTF8(column->identifier()) : std::string();
}

NSButton* makeButton(NSView* parent, CFStringRef title, NSButtonType type, CFStringRef action, NSResponder* target,
                     NSRect frame)
{
    auto* button = new NSButton(frame);
    button->setButtonType(type);
    button->setTitle(TRANSLATE_NSString(title));
    button->setAction(action);
    button->setTarget(target);
    parent->addSubview(button);
    button->release();
    return button;
}

}  // namespace

void Flagging_SetHotkeyRecorder(FlagHotkeyRecorder* recorder)
{
    sg_recorder = recorder;
}

void my_hotkey_table::setKey_string(CFStringRef text)
{
    keyString_ = text ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text)) : CFRef<CFStringRef>();
}

Flagging_Preference::Flagging_Preference() : _data(Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array())
{
    build();
    is_flagging_enabled_ = Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_enabled();
    checkBox_->setState(is_flagging_enabled_ ? NSControlStateValueOn : NSControlStateValueOff);
    if (sg_recorder)
        sg_recorder->setC_Flagging_Controller(this);
    reload();
}

Flagging_Preference::~Flagging_Preference()
{
    if (sg_recorder)
        sg_recorder->forgetFlaggingController(this);
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

void Flagging_Preference::build()
{
    View_ = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, kWidth, kHeight)));
    checkBox_ = makeButton(View_.get(), CFSTR("Enable flagging"), NSButtonTypeSwitch, CFSTR("changeHotkeyEnabled:"), this,
                           NSMakeRect(10, kHeight - 30, 300, 20));
    auto* table = new my_hotkey_table(NSMakeRect(10, 40, kWidth - 20, kHeight - 80));
    for (const char* identifier : kFlagColumns) {
        auto* column = new NSTableColumn(Preferences_String(identifier).get());
        column->headerCell()->setTitle(TRANSLATE_NSString(Preferences_String(identifier).get()));
        column->setWidth(identifier == std::string("flag") || identifier == std::string("key") ? 140 : 60);
        table->addTableColumn(column);
        column->release();
    }
    table->setAllowsMultipleSelection(true);
    table->setTarget(this);
    table->setAction(CFSTR("color_click:"));   // a click in the colour column
    table->setDataSource(this);
    table->setDelegate(this);
    View_->addSubview(table);
    table->release();
    tableView_ = table;
    makeButton(View_.get(), CFSTR("Add"), NSButtonTypeMomentaryPushIn, CFSTR("add_row:"), this, NSMakeRect(10, 8, 90, 24));
    removeButton_ = makeButton(View_.get(), CFSTR("Remove"), NSButtonTypeMomentaryPushIn, CFSTR("remove_row:"), this,
                               NSMakeRect(110, 8, 90, 24));
}

bool Flagging_Preference::tryToPerform_with(CFStringRef action, NSObject*)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "add_row:")
        add_row();
    else if (name == "remove_row:")
        remove_row();
    else if (name == "changeHotkeyEnabled:")
        changeHotkeyEnabled();
    else if (name == "color_click:")
        tableClicked();
    else
        return false;
    return true;
}

void Flagging_Preference::reload()
{
    tableView_->reloadData();
    removeButton_->setEnabled(show_remove());
}

CFMutableDictionaryRef Flagging_Preference::entry(NSInteger row) const
{
    if (row < 0 || row >= CFArrayGetCount(_data))
        return nullptr;
    auto* value = const_cast<void*>(CFArrayGetValueAtIndex(_data, row));
    return CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFMutableDictionaryRef>(value) : nullptr;
}

void Flagging_Preference::setIs_flagging_enabled(bool enabled)
{
    is_flagging_enabled_ = enabled;
    checkBox_->setState(enabled ? NSControlStateValueOn : NSControlStateValueOff);
}

void Flagging_Preference::add_row()
{
    CFRef<CFMutableDictionaryRef> flag = newDictionary();
    const std::string name = "flag" + std::to_string(CFArrayGetCount(_data) + 1);
    set(flag.get(), "flag", Preferences_String(name.c_str()).get());
    set(flag.get(), "color", colourEntry(kNewFlagRed, kNewFlagGreen, kNewFlagBlue).get());
    set(flag.get(), "key", emptyKey().get());
    if (newFlagsHaveSwitches())
        for (const char* key : {"notes", "sorter", "organiser"})
            set(flag.get(), key, kCFBooleanFalse);
    CFArrayAppendValue(_data, flag.get());
    reload();
    const NSInteger added = CFArrayGetCount(_data) - 1;
    tableView_->selectRow(added);
    tableView_->editColumn_row(kNameColumn, added);
    if (savesEveryEdit())
        save_flag_hotkeys();
}

void Flagging_Preference::remove_row()
{
    const std::vector<NSInteger>& selected = tableView_->selectedRowIndexes();
    const NSInteger edited = tableView_->editedRow();
    bool removed = false;
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        if (*row != edited && *row < CFArrayGetCount(_data)) {
            CFArrayRemoveValueAtIndex(_data, *row);
            removed = true;
        }
    if (removed)
        tableView_->deselectAll(nullptr);
    reload();
    save_flag_hotkeys();
}

void Flagging_Preference::tableClicked()
{
    if (tableView_->clickedColumn() == kColourColumn && entry(tableView_->clickedRow()))
        color_click();
}

void Flagging_Preference::color_click()
{
    color_row_ = tableView_->clickedRow();
    CFMutableDictionaryRef flag = entry(color_row_);
    if (!flag)
        return;
    Point mouse{};
    GetGlobalMouse(&mouse);
    New_Drawing_Pen_class chooser(kChooserColumns, kChooserRows, kChooserBoxSize, colourOf(flag),
                                  Point{mouse.v, static_cast<SInt16>(mouse.h + kChooserOffset)});
    while (!Button_OSX())
        if (chooser.Handle_Mouse_Over_Choose_Color_Box() && chooser.c_Chosen_Column > 0) {
            const RGBColor& chosen = chooser.c_Chosen_Colour;
            set(flag, "color",
                colourEntry(chosen.red / kComponentScale, chosen.green / kComponentScale, chosen.blue / kComponentScale).get());
            reload();
        }
    save_flag_hotkeys();
}

void Flagging_Preference::changeHotkeyEnabled()
{
    is_flagging_enabled_ = checkBox_->state() == NSControlStateValueOn;
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->setFlagging_enabled(is_flagging_enabled_);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool_forKey(is_flagging_enabled_, CFSTR("is_flagging_enabled"));
    defaults->synchronize();
}

void Flagging_Preference::color_changed(double red, double green, double blue)
{
    CFMutableDictionaryRef flag = entry(color_row_);
    if (!flag)
        return;
    set(flag, "color", colourEntry(red, green, blue).get());
    reload();
    save_flag_hotkeys();
}

void Flagging_Preference::save_flag_hotkeys()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(_data, CFSTR("flag_hotkeys"));
    defaults->synchronize();
}

bool Flagging_Preference::show_remove() const
{
    return tableView_->selectedRow() >= 0;
}

void Flagging_Preference::setCurrentlySelectedHotkeyField(CFStringRef title)
{
    CFMutableDictionaryRef flag = entry(tableView_->selectedRow());
    if (!flag)
        return;
    CFMutableDictionaryRef key = flag;
    CFRef<CFMutableDictionaryRef> copy;
    const auto* stored = static_cast<CFDictionaryRef>(CFDictionaryGetValue(flag, CFSTR("key")));
    if (checksRecordedKeys() || !stored || CFGetTypeID(stored) != CFDictionaryGetTypeID()) {
        copy = CFRef<CFMutableDictionaryRef>::adopt(stored && CFGetTypeID(stored) == CFDictionaryGetTypeID()
                                                        ? CFDictionaryCreateMutableCopy(nullptr, 0, stored)
                                                        : newDictionary().release());
        set(flag, "key", copy.get());
        key = copy.get();
    } else {
        key = const_cast<CFMutableDictionaryRef>(static_cast<const NSMutableDictionary*>(stored));
    }
    const bool recorded = tableView_->key_string() != nullptr;
    if (recorded && checksRecordedKeys() && sg_recorder &&
        !sg_recorder->assertKeyCodeAvailable_modifiers(tableView_->key_keycode(), tableView_->key_modifiers())) {
        reload();
        return;
    }
    if (recorded || !checksRecordedKeys())
        set(key, "description", title ? title : CFSTR(""));
    if (recorded) {
        set(key, "key_modifiers", number(static_cast<SInt32>(tableView_->key_modifiers())).get());
        set(key, "key_keycode", number(static_cast<SInt32>(tableView_->key_keycode())).get());
        set(key, "key_string", tableView_->key_string());
    }
    reload();
}

NSInteger Flagging_Preference::numberOfRowsInTableView(NSTableView*)
{
    return CFArrayGetCount(_data);
}

CFTypeRef Flagging_Preference::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row)
{
    CFMutableDictionaryRef flag = entry(row);
    if (!flag)
        return nullptr;
    const std::string identifier = identifierOf(column);
    if (identifier == "key") {
        const auto* key = static_cast<CFDictionaryRef>(CFDictionaryGetValue(flag, CFSTR("key")));
        return key && CFGetTypeID(key) == CFDictionaryGetTypeID() ? CFDictionaryGetValue(key, CFSTR("description")) : nullptr;
    }
    if (identifier == "color") {   // a swatch
        const CFDictionaryRef colour = colourDictionary(flag);
        shownValue_ = CFRef<CFTypeRef>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(
            component(colour, "red"), component(colour, "green"), component(colour, "blue"), 1));
        return shownValue_.get();
    }
    const CFTypeRef value = CFDictionaryGetValue(flag, Preferences_String(identifier.c_str()).get());
    if (isSwitch(identifier))   // a check box, off when the entry has none
        return value && CFGetTypeID(value) == CFBooleanGetTypeID() ? value : kCFBooleanFalse;
    return value;
}

void Flagging_Preference::tableView_setObjectValue_forTableColumn_row(NSTableView*, CFTypeRef value, NSTableColumn* column,
                                                                     NSInteger row)
{
    CFMutableDictionaryRef flag = entry(row);
    const std::string identifier = identifierOf(column);
    if (!flag)
        return;
    if (identifier == "flag" && value) {
        set(flag, "flag", value);
    } else if (isSwitch(identifier) && value) {
        const bool on = CFGetTypeID(value) == CFStringGetTypeID() ? CFStringGetIntValue(static_cast<CFStringRef>(value)) != 0
                                                                  : CFBooleanGetValue(static_cast<CFBooleanRef>(value));
        set(flag, identifier.c_str(), on ? kCFBooleanTrue : kCFBooleanFalse);
    } else if (identifier == "key" && tableView_->key_string()) {
        CFRef<CFMutableDictionaryRef> key = newDictionary();
        CFStringRef description = sg_recorder ? sg_recorder->c_hotkey_string() : nullptr;
        if (description)
            set(key.get(), "description", description);
        set(key.get(), "key_modifiers", number(static_cast<SInt32>(tableView_->key_modifiers())).get());
        set(key.get(), "key_keycode", number(static_cast<SInt32>(tableView_->key_keycode())).get());
        set(key.get(), "key_string", tableView_->key_string());
        set(flag, "key", key.get());
    }
    reload();
    save_flag_hotkeys();
}

bool Flagging_Preference::tableView_shouldEditTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger)
{
    NSInteger index = 0;
    for (const auto& each : tableView_->tableColumns()) {
        if (each.get() == column)
            break;
        ++index;
    }
    tableView_->setEditing_column(index);
    if (index == kKeyColumn && sg_recorder)
        sg_recorder->setRecording(true);
    return true;
}

void Flagging_Preference::tableViewSelectionDidChange(const NSNotification&)
{
    if (sg_recorder)
        sg_recorder->setRecording(false);
    tableView_->setKey_string(nullptr);
    removeButton_->setEnabled(show_remove());
    if (savesEveryEdit())
        save_flag_hotkeys();
}
