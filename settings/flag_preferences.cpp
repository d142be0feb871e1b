#include "settings/flag_preferences.h"

#include "core/text/translation.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "settings/preferences_controls.h"
#include "ui/preferences/preference_store.h"

#include <cstring>
#include <string>

namespace {

FlagHotkeyRecorder* sg_recorder = nullptr;

constexpr double kNewFlagRed = 0.2;
constexpr double kNewFlagGreen = 0.2;
constexpr double kNewFlagBlue = 0.9;
constexpr NSInteger kKeyColumn = 2;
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
    tableView_->selectRow(CFArrayGetCount(_data) - 1);
    if (savesEveryEdit())
        save_flag_hotkeys();
}

void Flagging_Preference::remove_row()
{
    const NSInteger row = tableView_->selectedRow();
    if (row >= 0 && row < CFArrayGetCount(_data)) {
        CFArrayRemoveValueAtIndex(_data, row);
        tableView_->deselectAll(nullptr);
    }
    reload();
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
    if (identifier == "color") {
        // The table shows texts and numbers: the swatch's components as a text.
        const auto* colour = static_cast<CFDictionaryRef>(CFDictionaryGetValue(flag, CFSTR("color")));
        const std::string shown = std::to_string(static_cast<int>(component(colour, "red") * 255 + 0.5)) + " " +
                                  std::to_string(static_cast<int>(component(colour, "green") * 255 + 0.5)) + " " +
                                  std::to_string(static_cast<int>(component(colour, "blue") * 255 + 0.5));
        shownValue_ = CFRef<CFTypeRef>::adopt(Preferences_String(shown.c_str()).release());
        return shownValue_.get();
    }
    return CFDictionaryGetValue(flag, Preferences_String(identifier.c_str()).get());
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
    } else if ((identifier == "notes" || identifier == "sorter" || identifier == "organiser") && value) {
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
