#include "ui/dialogs/dialog_helpers.h"

#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/event_queue.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kBackspaceKey = 8;
constexpr SInt16 kLeftArrowKey = 28;
constexpr SInt16 kRightArrowKey = 29;
constexpr SInt16 kDeleteKey = 127;
constexpr SInt16 kReturnCharCode = 13;
constexpr SInt16 kEnterCharCode = 3;
constexpr std::size_t kNumberBytes = 29;
constexpr CGFloat kSystemFontSize = 13;
constexpr CGFloat kSmallSystemFontSize = 11;
constexpr double kThemeTextBoxSide = 300;
constexpr UniChar kFlagCharacter = 0x2691;
constexpr CFIndex kFlagMarkLength = 6;

std::string translatedTitle(const char* english)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(text.get(), CFSTR("alert button")));
}

int runStopAlert(CFStringRef message, CFStringRef informative, std::vector<std::string> buttons,
                 platform::AlertStyle style = platform::AlertStyle::critical)
{
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(message);
    alert.informativeText = CFStringToUTF8(informative);
    alert.buttons = std::move(buttons);
    alert.style = style;
    return platform::prompts().runAlert(alert);
}

HIViewRef foundControl(HIViewRef startView, ControlID id, const char* operation)
{
    if (!startView) {
        std::fprintf(stderr, "%s: no view to search\n", operation);
        return nullptr;
    }
    HIViewRef control = nullptr;
    if (const OSStatus status = HIViewFindByID(startView, id, &control); status != noErr) {
        std::fprintf(stderr, "%s: control not found err=%d\n", operation, static_cast<int>(status));
        return nullptr;
    }
    return control;
}

// The control's text as at most kNumberBytes bytes, or nothing when the control has no text data.
std::optional<std::string> numberBytes(HIViewRef control)
{
    if (control->kind() != HIViewKind::editText && control->kind() != HIViewKind::staticText)
        return std::nullopt;
    std::string bytes = CFStringToUTF8(control->text());
    if (bytes.size() > kNumberBytes)
        bytes.resize(kNumberBytes);
    return bytes;
}

template <typename Value>
SInt32 parsedNumber(HIViewRef control, Value* value, const char* format)
{
    if (!control)
        return -2;
    *value = 0;
    const std::optional<std::string> bytes = numberBytes(control);
    if (!bytes) {
        std::fprintf(stderr, "Unable to read the text of the control\n");
        return -3;
    }
    if (bytes->empty())
        return 1;
    return std::sscanf(bytes->c_str(), format, value) == 1 ? 0 : -1;
}

void setControlText(HIViewRef startView, OSType signature, SInt32 id, CFStringRef text)
{
    if (HIViewRef control = foundControl(startView, {signature, id}, "GUI__setTextBox"))
        if (const OSStatus status = control->setText(text); status != noErr)
            std::fprintf(stderr, "GUI__setTextBox: unable to set the text err=%d\n", static_cast<int>(status));
}

std::optional<NSTextLayoutSize> lineLayout(CFStringRef text, CGFloat size)
{
    const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(NSSystemFontName(), size);
    if (!metrics)
        return std::nullopt;
    return NSTextLayOut(text, NSSystemFontName(), size, metrics->lineHeight(), kNSTextLayoutUnlimitedWidth);
}

double lineWidth(CFStringRef text, CGFloat size)
{
    const std::optional<NSTextLayoutSize> layout = lineLayout(text, size);
    return layout ? layout->size.width : 0;
}

// The text with a leading "<flag>" shown as the flag character and a space.
CFRef<CFMutableStringRef> shownText(CFStringRef text)
{
    auto shown = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    if (CFStringGetLength(shown.get()) > kFlagMarkLength && CFStringHasPrefix(shown.get(), CFSTR("<flag>"))) {
        const UniChar flag[] = {kFlagCharacter, ' '};
        const auto replacement = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, flag, 2));
        CFStringReplace(shown.get(), CFRange{0, kFlagMarkLength}, replacement.get());
    }
    return shown;
}

void truncateToWidth(CFMutableStringRef text, double measured, double maxWidth)
{
    const CFIndex fitting = static_cast<CFIndex>(static_cast<double>(CFStringGetLength(text)) * maxWidth / measured);
    const CFIndex kept = std::max<CFIndex>(fitting - 3, 0);
    CFStringDelete(text, CFRange{kept, CFStringGetLength(text) - kept});
    CFStringAppend(text, CFSTR("..."));
}

UInt64 alignmentOf(SInt16 flushness)
{
    if (flushness == 1)
        return NSTextAlignmentCenter;
    return flushness == -1 ? NSTextAlignmentRight : NSTextAlignmentLeft;
}

// One line drawn with its box's top-left at the point of the context's flipped (y-down) space.
void drawLine(CGContextRef context, CFStringRef text, CGFloat size, CGPoint topLeft, double width, SInt16 flushness,
              double rotation, const CGFloat colour[4])
{
    const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(NSSystemFontName(), size);
    if (!metrics)
        return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, topLeft.x, topLeft.y);
    if (rotation != 0)
        CGContextRotateCTM(context, -rotation * M_PI / 180);
    CGContextScaleCTM(context, 1, -1);
    const CGFloat height = metrics->lineHeight();
    NSTextDrawInRect(context, text, NSSystemFontName(), size, height, CGRectMake(0, -height, width, height), alignmentOf(flushness),
                     colour);
    CGContextRestoreGState(context);
}

CFTypeRef preferenceValue(CFStringRef key, CFTypeID type, const char* errorText)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!value)
        return nullptr;
    if (CFGetTypeID(value) != type) {
        std::fprintf(stderr, "%s\n", errorText ? errorText : "");
        return nullptr;
    }
    return value;
}

}  // namespace

void GUI__Alert_wait(CFStringRef message)
{
    runStopAlert(message, nullptr, {translatedTitle("OK")}, platform::AlertStyle::warning);
}

bool GUI__Alert_OK_Cancel_wait(CFStringRef message, CFStringRef informative)
{
    return runStopAlert(message, informative, {translatedTitle("OK"), "Cancel"}) == 0;
}

SInt32 GUI__Alert_Save_Cancel_wait(CFStringRef message, CFStringRef informative)
{
    return runStopAlert(message, informative, {translatedTitle("Save"), "Cancel", translatedTitle("Don't Save")}) + 1;
}

UInt32 GUI__Alert_Save_Cancel_DontSave_Sheet_Wait(WindowRef, CFStringRef message, CFStringRef informative, void*)
{
    const std::string shownMessage = CFStringToUTF8(f_localize(message));
    const std::string shownInformative = CFStringToUTF8(f_localize(informative ? informative : CFSTR("")));
    platform::Alert alert;
    alert.messageText = shownMessage;
    alert.informativeText = shownInformative;
    alert.buttons = {translatedTitle("Save"), translatedTitle("Don't Save"), translatedTitle("Cancel")};
    switch (platform::prompts().runAlert(alert)) {
    case 0: return kHICommandOK;
    case 1: return kHICommandOther;
    default: return kHICommandCancel;
    }
}

namespace {

// The action that a command is sent as: its four characters.
CFRef<CFStringRef> commandAction(UInt32 command)
{
    const char text[5] = {static_cast<char>(command >> 24), static_cast<char>(command >> 16),
                          static_cast<char>(command >> 8), static_cast<char>(command), 0};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text, kCFStringEncodingMacRoman));
}

// Shows the stop-alert sheet with the buttons, each answering its command to `pressed`; false
// (and a line on standard error) without a parent window.
bool beginStopSheet(const char* operation, WindowRef parent, CFStringRef message, CFStringRef informative,
                    std::vector<std::pair<std::string, UInt32>> buttons, std::function<void(UInt32 command)> pressed)
{
    NSWindow* window = parent ? NSWindow::fromWindowRef(parent) : nullptr;
    if (!window) {
        std::fprintf(stderr, "%s: no parent window\n", operation);
        return false;
    }
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(message);
    alert.informativeText = CFStringToUTF8(informative);
    alert.style = platform::AlertStyle::critical;
    std::vector<UInt32> commands;
    for (auto& [title, command] : buttons) {
        alert.buttons.push_back(std::move(title));
        commands.push_back(command);
    }
    platform::prompts().beginSheet(alert, window, [commands, pressed = std::move(pressed)](int button) {
        pressed(commands[static_cast<std::size_t>(std::clamp<int>(button, 0, static_cast<int>(commands.size()) - 1))]);
    });
    return true;
}

// Sends the command to the target while the parent window is open.
std::function<void(UInt32)> sendingTo(NSResponder* target, WindowRef parent)
{
    return [target, parent](UInt32 command) {
        if (target && NSWindow::isLive(NSWindow::fromWindowRef(parent)))
            target->tryToPerform_with(commandAction(command).get(), nullptr);
    };
}

}  // namespace

void GUI__Alert_Sheet(WindowRef parent, CFStringRef message, CFStringRef informative, NSResponder* eventTarget)
{
    beginStopSheet("GUI__Alert_Sheet", parent, message, informative, {{translatedTitle("OK"), kHICommandOK}},
                   sendingTo(eventTarget, parent));
}

SInt32 GUI__Alert_Save_Cancel_Sheet(WindowRef parent, CFStringRef message, CFStringRef informative, NSResponder* eventTarget)
{
    beginStopSheet("GUI__Alert_Save_Cancel_Sheet", parent, message, informative,
                   {{translatedTitle("Save"), kHICommandOK}, {"Cancel", kHICommandCancel}, {translatedTitle("Don't Save"), kHICommandOther}},
                   sendingTo(eventTarget, parent));
    return 0;
}

OSStatus mgSheetEventHandler(UInt32 command, GUI__Waiting_Sheet* record)
{
    if (record)
        record->command = command;
    return eventNotHandledErr;
}

void GUI__Alert_Sheet_wait(WindowRef parent, CFStringRef message, CFStringRef informative, NSResponder* eventTarget)
{
    auto record = std::make_shared<GUI__Waiting_Sheet>(GUI__Waiting_Sheet{parent, 0});
    const std::function<void(UInt32)> send = sendingTo(eventTarget, parent);
    if (!beginStopSheet("GUI__Alert_Sheet_wait", parent, message, informative, {{translatedTitle("OK"), kHICommandOK}},
                        [record, send](UInt32 command) {
                            std::ignore = mgSheetEventHandler(command, record.get());
                            send(command);
                        }))
        return;
    while (record->command == 0 && NSWindow::isLive(NSWindow::fromWindowRef(parent)))
        platform::eventPump().dispatchNextEvent(0.05);
}

bool GUI__get_Tick(HIViewRef startView, ControlID id)
{
    const HIViewRef control = foundControl(startView, id, "GUI__get_Tick");
    return control && control->value() > 0;
}

SInt32 GUI__getNumber(HIViewRef control, SInt32* value)
{
    int parsed = 0;
    const SInt32 result = parsedNumber(control, &parsed, " %d ");
    if (control)
        *value = parsed;
    return result;
}

SInt32 GUI__getDouble(HIViewRef control, double* value)
{
    return parsedNumber(control, value, " %lf ");
}

CFStringRef GUI__getCFString(HIViewRef control)
{
    if (!control || !control->text()) {
        std::fprintf(stderr, "GUI__getCFString: no text to read\n");
        return nullptr;
    }
    return CFStringCreateCopy(nullptr, control->text());
}

void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, CFStringRef value)
{
    setControlText(startView, signature, id, value);
}

void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, SInt32 value)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), static_cast<int>(value)));
    setControlText(startView, signature, id, text.get());
}

void GUI__setTextBox(HIViewRef startView, OSType signature, SInt32 id, double value)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%.2lf"), value));
    setControlText(startView, signature, id, text.get());
}

void GUI__setTickBox(HIViewRef startView, OSType signature, SInt32 id, SInt32 value)
{
    if (HIViewRef control = foundControl(startView, {signature, id}, "GUI__setTickBox"))
        if (const OSStatus status = control->setValue(value); status != noErr)
            std::fprintf(stderr, "GUI__setTickBox: unable to set the value err=%d\n", static_cast<int>(status));
}

void GUI__dehilite_control(HIViewRef startView, OSType signature, SInt32 id)
{
    if (HIViewRef control = foundControl(startView, {signature, id}, "GUI__dehilite_control"))
        control->setEnabled(false);
}

void GUI__hilite_control(HIViewRef startView, OSType signature, SInt32 id)
{
    if (HIViewRef control = foundControl(startView, {signature, id}, "GUI__hilite_control"))
        control->setEnabled(true);
}

bool GUI__MyNumberKeyFilter(HIViewRef, SInt16, SInt16 charCode, UInt32)
{
    const bool passes = (charCode >= '0' && charCode <= '9') || charCode == kBackspaceKey || charCode == kLeftArrowKey ||
                        charCode == kRightArrowKey || charCode == kDeleteKey;
    if (!passes)
        NSBeep();
    return passes;
}

bool GUI__MyDoubleKeyFilter(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers)
{
    return charCode == '.' || GUI__MyNumberKeyFilter(control, keyCode, charCode, modifiers);
}

bool GUI__MyStringKeyFilter(NSTextField* field, SInt16, SInt16 charCode, UInt32)
{
    if (charCode != kReturnCharCode && charCode != kEnterCharCode)
        return true;
    if (NSWindow* window = field ? field->window() : nullptr)
        window->makeFirstResponder(nullptr);
    return false;
}

double GUI__draw_text(CFStringRef text, CGContextRef context, double x, double y, SInt32 size, double maxWidth, UInt16 red,
                      UInt16 green, UInt16 blue, double rotation, bool truncate, SInt16 flushness)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    const CGFloat points = static_cast<CGFloat>(size) / 65536.0;
    const CFRef<CFMutableStringRef> shown = shownText(text);
    const double measured = lineWidth(shown.get(), points);
    if (truncate && measured > maxWidth)
        truncateToWidth(shown.get(), measured, maxWidth);
    if (context) {
        const CGFloat colour[4] = {red / 65536.0, green / 65536.0, blue / 65536.0, 1};
        drawLine(context, shown.get(), points, CGPointMake(x, y), maxWidth, flushness, rotation, colour);
    }
    return measured;
}

double GUI__get_length_of_string(CFStringRef text, SInt32 size)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    return lineWidth(text, static_cast<CGFloat>(size) / 65536.0);
}

SInt32 GUI__drawCFStringInContextRef(CFStringRef text, CGContextRef context, double x, double y, bool small, float red,
                                     float green, float blue)
{
    if (!text || !context)
        return 0;
    const CGFloat colour[4] = {red, green, blue, 1};
    drawLine(context, text, small ? kSmallSystemFontSize : kSystemFontSize, CGPointMake(x, y), kThemeTextBoxSide, 0, 0, colour);
    return 0;
}

bool PREF__getIntPrefValue(CFStringRef key, SInt32* value, const char* errorText)
{
    const CFTypeRef found = preferenceValue(key, CFNumberGetTypeID(), errorText);
    return found && CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberSInt32Type, value);
}

bool PREF__getDoublePrefValue(CFStringRef key, double* value, const char* errorText)
{
    const CFTypeRef found = preferenceValue(key, CFNumberGetTypeID(), errorText);
    return found && CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberDoubleType, value);
}

bool PREF__getCFStrPrefValue(CFStringRef key, CFStringRef* value, const char* errorText)
{
    const CFTypeRef found = preferenceValue(key, CFStringGetTypeID(), errorText);
    if (found)
        *value = CFStringCreateCopy(nullptr, static_cast<CFStringRef>(found));
    return found != nullptr;
}

bool PREF__getBooleanPrefValue(CFStringRef key, bool* value, const char* errorText)
{
    const CFTypeRef found = preferenceValue(key, CFBooleanGetTypeID(), errorText);
    if (found)
        *value = CFBooleanGetValue(static_cast<CFBooleanRef>(found));
    return found != nullptr;
}

void GUI__setListTitleToIcon(NSTableView* list, CFStringRef columnId, IconRef icon)
{
    constexpr CGFloat kIconColumnWidth = 40;
    if (!list || !icon) {
        std::fputs(!list ? "GUI__setListTitleToIcon: no list\n" : "GUI__setListTitleToIcon: no icon\n", stderr);
        return;
    }
    const auto& columns = list->tableColumns();
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [columnId](const CFRef<NSTableColumn*>& column) { return CFEqual(column->identifier(), columnId); });
    if (found == columns.end()) {
        std::fprintf(stderr, "GUI__setListTitleToIcon: no column %s\n", CFStringToUTF8(columnId).c_str());
        return;
    }
    NSTableColumn& column = **found;
    column.setMinWidth(kIconColumnWidth);
    column.setMaxWidth(kIconColumnWidth);
    NSCell* header = column.headerCell();
    header->setTitle(CFSTR(""));
    header->setFont(NSFont::userFontOfSize(kSmallSystemFontSize));
    header->setImage(icon);
}

OSStatus GUI__send_event(UInt32 kind, CFStringRef text)
{
    EventRef event = nullptr;
    OSStatus status = CreateEvent(nullptr, kEventClassQmCh, kind, GetCurrentEventTime(), kEventAttributeUserEvent, &event);
    if (status != noErr) {
        std::fprintf(stderr, "Error creating remote event - %d\n", static_cast<int>(status));
        return status;
    }
    if (text)
        status = SetEventParameter(event, kEventParamQmChText, typeCFStringRef, sizeof text, &text);
    if (status == noErr)
        status = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
    if (status != noErr)
        std::fprintf(stderr, "Event sending error %d - Make sure event handler returns noErr\n", static_cast<int>(status));
    ReleaseEvent(event);
    return status;
}
