#include "app/preferences/general_preferences_dialog.h"

#include "app/preferences/preference_flags.h"
#include "app/preferences/preference_keys.h"
#include "core/text/numbers_text.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/encoding.h"
#include "moviewindow/window_groups.h"
#include "ui/controls/default_button.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr CGFloat kStartWidth = 600;
constexpr CGFloat kMargin = 40;
constexpr CGFloat kRowStep = 25;
constexpr CGFloat kRadioStep = 20;
constexpr CGFloat kControlHeight = 20;
constexpr CGFloat kFieldHeight = 22;
constexpr CGFloat kButtonHeight = 22;
constexpr CGFloat kBelowLastRadio = 70;
constexpr CGFloat kButtonsAboveBottom = 15;
constexpr CGFloat kButtonsLeft = 20;
constexpr CGFloat kButtonGap = 30;
constexpr CGFloat kPairTitleGap = 17;
constexpr double kShortestTextMovie = 0.2;
constexpr double kLongestTextMovie = 120;
constexpr long kMostInstanceMovies = 1000;
constexpr SInt32 kDurationDecimals = 2;

const StoreKey kAutoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data")};
const StoreKey kGroupWindows{CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows")};
const StoreKey kGroupWindowsInUse{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2")};
const StoreKey kAutoPlay{CFSTR("Movies"), CFSTR("auto_play_movies_created")};
const StoreKey kAutoLoad{CFSTR("General"), CFSTR("auto_load_files")};
const StoreKey kEqualise{CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing")};
const StoreKey kBothFields{CFSTR("Movies"), CFSTR("full_screen_movies")};
const StoreKey kDuration{CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")};
const StoreKey kMaximum{CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")};
const StoreKey kGroupAccess{CFSTR("General"), CFSTR("group_access_permissions")};
const StoreKey kEveryoneAccess{CFSTR("General"), CFSTR("everyone_access_permissions")};

bool isOn(const NSButton* button)
{
    return button->state() == NSControlStateValueOn;
}

void setOn(NSButton* button, bool on)
{
    button->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
}

// A radio pair shows the stored value on its second button.
void showPair(NSButton* first, NSButton* second, bool secondOn)
{
    setOn(first, !secondOn);
    setOn(second, secondOn);
}

CGFloat textWidth(CFStringRef text)
{
    return NSTextField::labelWithString(translatedMessage(text).get())->frame().size.width;
}

// A number as typed in the interface language: its digits and decimal point only.
double typedNumber(NSTextField* field)
{
    Str255 text{};
    if (!CFStringGetPascalString(field->stringValue(), text, sizeof text, kCFStringEncodingMacJapanese)) {
        const std::string utf8 = CFStringToUTF8(field->stringValue());
        text[0] = static_cast<unsigned char>(std::min<std::size_t>(utf8.size(), 255));
        std::copy_n(utf8.begin(), text[0], text + 1);
    }
    return pStr_to_double_MULTIBYTE_LANGUAGE(text);
}

// Controls placed by their top edge below the content's top; frames are set once the window's
// height is known.
class TopDownLayout {
public:
    explicit TopDownLayout(NSView* content) : content_(content) {}

    template <typename Control>
    Control* add(Control* control, CGFloat left, CGFloat top, CGFloat width, CGFloat height)
    {
        content_->addSubview(control);
        control->release();
        placed_.push_back({control, NSMakeRect(left, top, width, height)});
        return control;
    }
    CGFloat right(const NSView* view) const
    {
        for (const auto& [placed, r] : placed_)
            if (placed == view)
                return r.origin.x + r.size.width;
        return 0;
    }
    void moveRight(NSView* view, CGFloat left)
    {
        for (auto& [placed, r] : placed_)
            if (placed == view)
                r.origin.x = left;
    }
    void finish(CGFloat height)
    {
        for (const auto& [view, r] : placed_)
            view->setFrame(NSMakeRect(r.origin.x, height - r.origin.y - r.size.height, r.size.width, r.size.height));
    }

private:
    NSView* content_;
    std::vector<std::pair<NSView*, NSRect>> placed_;
};

// The content view: a bracket joins each radio pair on its left.
class PreferencesContent : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect) override
    {
        for (const auto& [first, second] : pairs)
            Line_link_buttons_LEFT(first, second);
    }
    std::vector<std::pair<const NSView*, const NSView*>> pairs;
};

NSButton* makeButton(CFStringRef title, NSButtonType type, CFStringRef action, NSResponder* target)
{
    auto* button = new NSButton(NSMakeRect(0, 0, 100, kControlHeight));
    button->setButtonType(type);
    button->setTitle(translatedMessage(title).get());
    button->setAction(action);
    button->setTarget(target);
    button->sizeToFit();
    return button;
}

NSTextField* makeLabel(CFStringRef text, NSTextAlignment alignment = NSTextAlignmentLeft)
{
    NSTextField* label = NSTextField::labelWithString(translatedMessage(text).get());
    CFRetain(label);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

Floating_Dialog_Class_PREFERENCES_v2* Floating_Dialog_Class_PREFERENCES_v2::open()
{
    return dynamic_cast<Floating_Dialog_Class_PREFERENCES_v2*>(Floating_Dialog_of_Variation(FLOATING_DIALOG_PREFERENCES));
}

Floating_Dialog_Class_PREFERENCES_v2::Floating_Dialog_Class_PREFERENCES_v2()
{
    colour = {58000, 58000, 59000};
    variation = FLOATING_DIALOG_PREFERENCES;
    NSWindowController::window();
}

void Floating_Dialog_Class_PREFERENCES_v2::loadWindow()
{
    auto* panel = new KQReturnPressesDefaultButton<NSPanel>(
        NSMakeRect(0, 0, kStartWidth, 400),
        NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(false);
    panel->setHidesOnDeactivate(true);
    panel->setTitle(translatedMessage(CFSTR("Preferences")).get());
    panel->setContentColor(colour);
    auto* content = new PreferencesContent(NSMakeRect(0, 0, kStartWidth, 400));
    NSWindow_setContentView(panel, content);
    content->release();
    TopDownLayout layout(content);

    CGFloat top = 30;
    const auto checkbox = [&](CFStringRef title) {
        NSButton* box = makeButton(title, NSButtonTypeSwitch, CFSTR("checkChanged:"), this);
        layout.add(box, kMargin, top, box->frame().size.width, kControlHeight);
        top += kRowStep;
        return box;
    };
    auto_save_checkbox = checkbox(CFSTR("Auto save Timeline data."));
    group_windows_checkbox = checkbox(CFSTR("Group Timeline and movie."));
    auto_play_checkbox = checkbox(CFSTR("Auto play movies created."));
    auto_load_checkbox = checkbox(CFSTR("Auto load files."));
    equalise_checkbox = checkbox(CFSTR("Equalize video and sound tracks when capturing."));

    // A pair titled on its left; each pair has its own action, so that its buttons exclude each other.
    CGFloat lastRadioBottom = top;
    std::vector<NSTextField*> pairTitles;
    const auto radioPair = [&](CFStringRef title, CFStringRef first, CFStringRef second, CFStringRef action) {
        const CGFloat left = kMargin + textWidth(title) + 20;
        NSButton* a = makeButton(first, NSButtonTypeRadio, action, this);
        NSButton* b = makeButton(second, NSButtonTypeRadio, action, this);
        layout.add(a, left, top, a->frame().size.width, kControlHeight);
        layout.add(b, left, top + kRadioStep, b->frame().size.width, kControlHeight);
        // The title's height is set here; it is centred on the pair once the frames are known.
        NSTextField* label = makeLabel(title, NSTextAlignmentRight);
        const CGFloat width = label->frame().size.width;
        layout.add(label, left - kPairTitleGap - width, top, width, label->frame().size.height);
        content->pairs.emplace_back(a, b);
        pairTitles.push_back(label);
        lastRadioBottom = top + kRadioStep + kControlHeight;
        top += kRadioStep + kRowStep;
        return std::pair{a, b};
    };
    std::tie(single_field_radio, both_fields_radio) =
        radioPair(CFSTR("Full screen movies"), CFSTR("use single field"), CFSTR("use both fields"), CFSTR("fieldsChosen:"));

    const auto numberField = [&](CFStringRef title) {
        const CGFloat left = kMargin + textWidth(title) + NSTextField::labelWithString(CFSTR("00]"))->frame().size.width;
        auto* field = new NSTextField(NSMakeRect(0, 0, 10, kFieldHeight));
        field->setStringValue(CFSTR("..."));
        const CGFloat width = NSTextField::labelWithString(CFSTR("00000"))->frame().size.width;
        layout.add(field, left, top, width + 12, kFieldHeight);
        NSTextField* label = makeLabel(title);
        layout.add(label, kMargin, top + 3, label->frame().size.width, label->frame().size.height);
        top += kRowStep + 2;
        return field;
    };
    duration_field = numberField(CFSTR("Duration of text movies for instances"));
    NSTextField* seconds = makeLabel(CFSTR("seconds"));
    layout.add(seconds, layout.right(duration_field) + NSTextField::labelWithString(CFSTR("0."))->frame().size.width,
               top - kRowStep - 2 + 3, seconds->frame().size.width, seconds->frame().size.height);
    maximum_field = numberField(CFSTR("Maximum number of instance movies"));

    std::tie(group_read_radio, group_read_write_radio) =
        radioPair(CFSTR("Group access permissions"), CFSTR("read"), CFSTR("read & write"), CFSTR("groupAccessChosen:"));
    std::tie(everyone_read_radio, everyone_read_write_radio) = radioPair(
        CFSTR("Everyone access permissions"), CFSTR("read"), CFSTR("read & write"), CFSTR("everyoneAccessChosen:"));

    // The row of push buttons, kept apart, the window widened to hold it.
    const CGFloat height = lastRadioBottom + kBelowLastRadio;
    const CGFloat buttonsTop = height - kButtonsAboveBottom - kButtonHeight;
    const CGFloat padding = textWidth(CFSTR("0000"));
    CGFloat left = kButtonsLeft;
    const auto pushButton = [&](CFStringRef title, CFStringRef action) {
        NSButton* button = makeButton(title, NSButtonTypeMomentaryPushIn, action, this);
        const CGFloat width = textWidth(title) + padding;
        layout.add(button, left, buttonsTop, width, kButtonHeight);
        left += width + kButtonGap;
        return button;
    };
    recommended_button = pushButton(CFSTR("Recommended settings"), CFSTR("recommended:"));
    cancel_button = pushButton(CFSTR("Cancel"), CFSTR("cancel:"));
    save_button = pushButton(CFSTR("Save settings"), CFSTR("save:"));
    save_button->setKeyEquivalent(CFSTR("\r"));
    const CGFloat width = std::max(kStartWidth, layout.right(save_button) + kButtonsLeft);
    layout.finish(height);
    for (std::size_t pair = 0; pair < pairTitles.size(); ++pair) {
        const Point middle = Get_Central_point_Between(content->pairs[pair].first, content->pairs[pair].second);
        NSTextField* title = pairTitles[pair];
        title->setFrameOrigin(NSMakePoint(title->frame().origin.x, middle.v - title->frame().size.height / 2));
    }
    content->setFrame(NSMakeRect(0, 0, width, height));
    panel->setFrame_display(panel->frameRectForContentRect(NSMakeRect(0, 0, width, height)), false);

    Floating_Dialog_Take_Panel(this, this, this, panel);
    panel->setInitialFirstResponder(duration_field);
}

void Floating_Dialog_Class_PREFERENCES_v2::windowWillClose(NSWindow* closing)
{
    Floating_Dialog_Window_Will_Close(this, this, closing);
}

bool Floating_Dialog_Class_PREFERENCES_v2::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFEqual(action, CFSTR("save:")))
        Set_PREFERENCE_Variables_to_Control_values();
    else if (CFEqual(action, CFSTR("cancel:")))
        close();
    else if (CFEqual(action, CFSTR("recommended:")))
        Set_PREFERENCE_Variables_to_RECOMMENDED_SETTINGS();
    else
        return CFEqual(action, CFSTR("checkChanged:")) || CFEqual(action, CFSTR("fieldsChosen:")) ||
               CFEqual(action, CFSTR("groupAccessChosen:")) || CFEqual(action, CFSTR("everyoneAccessChosen:"));
    return true;
}

void Floating_Dialog_Class_PREFERENCES_v2::Set_Control_values_to_PREFERENCE_Variables()
{
    if (!auto_save_checkbox)
        return;
    setOn(auto_save_checkbox, storedBool(kAutoSave));
    setOn(group_windows_checkbox, PREFERENCE__Group_timeline_and_movie_windows());
    setOn(auto_play_checkbox, storedBool(kAutoPlay));
    setOn(equalise_checkbox, storedBool(kEqualise));
    setOn(auto_load_checkbox, storedBool(kAutoLoad));
    const double duration = Quillmatch_Preferences::double_forPane_withKey(kDuration.pane, kDuration.key);
    duration_field->setStringValue(
        CFRef<CFStringRef>::adopt(Double_to_cfStr_strip_training_zeros(duration, kDurationDecimals)).get());
    const long maximum = Quillmatch_Preferences::long_forPane_withKey(kMaximum.pane, kMaximum.key);
    maximum_field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
                                      nullptr, nullptr, CFSTR("%ld"), maximum)).get());
    showPair(single_field_radio, both_fields_radio, storedBool(kBothFields));
    showPair(group_read_radio, group_read_write_radio, storedBool(kGroupAccess));
    showPair(everyone_read_radio, everyone_read_write_radio, storedBool(kEveryoneAccess));
}

void Floating_Dialog_Class_PREFERENCES_v2::Set_PREFERENCE_Variables_to_Control_values()
{
    if (!auto_save_checkbox)
        return;
    storeBool(kAutoSave, isOn(auto_save_checkbox));
    // Grouping is read from the key in use; the other key is the one the preferences file keeps.
    storeBool(kGroupWindows, isOn(group_windows_checkbox));
    storeBool(kGroupWindowsInUse, isOn(group_windows_checkbox));
    storeBool(kAutoPlay, isOn(auto_play_checkbox));
    storeBool(kAutoLoad, isOn(auto_load_checkbox));
    storeBool(kEqualise, isOn(equalise_checkbox));
    storeBool(kBothFields, isOn(both_fields_radio));
    storeBool(kGroupAccess, isOn(group_read_write_radio));
    storeBool(kEveryoneAccess, isOn(everyone_read_write_radio));
    const double duration = std::clamp(typedNumber(duration_field), kShortestTextMovie, kLongestTextMovie);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(kDuration.pane, kDuration.key, duration);
    const double typed = std::trunc(std::min(typedNumber(maximum_field), double(kMostInstanceMovies)));
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(kMaximum.pane, kMaximum.key,
                                                             std::max(1L, static_cast<long>(typed)));
    close();
}

void Floating_Dialog_Class_PREFERENCES_v2::Set_PREFERENCE_Variables_to_RECOMMENDED_SETTINGS()
{
    storeBool(kAutoSave, true);
    storeBool(kGroupWindows, false);
    storeBool(kGroupWindowsInUse, false);
    storeBool(kAutoPlay, true);
    storeBool(kEqualise, true);
    storeBool(kBothFields, true);
    storeBool(kGroupAccess, true);
    storeBool(kEveryoneAccess, true);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(kDuration.pane, kDuration.key, 3.0);
    storeBool(kAutoLoad, false);
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(kMaximum.pane, kMaximum.key, 10);
    g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation = 0;
    Set_Control_values_to_PREFERENCE_Variables();
}

SInt32 DoMenu_Preferences_v2()
{
    auto* dialog = Floating_Dialog_Bring_Forward_or_Create<Floating_Dialog_Class_PREFERENCES_v2>(FLOATING_DIALOG_PREFERENCES);
    if (!dialog)
        return 0;
    dialog->Set_Control_values_to_PREFERENCE_Variables();
    NSWindow* window = dialog->NSWindowController::window();
    NSWindow_center(window);
    window->makeKeyAndOrderFront();
    dialog->duration_field->selectText(nullptr);
    return 0;
}

SInt32 DoMenu_Preferences()
{
    return DoMenu_Preferences_v2();
}
