#include "settings/tabbed_preferences_window.h"

#include "core/console.h"
#include "core/text/string_utilities.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/plist.h"
#include "settings/carbon_toolbars.h"
#include "settings/developer_tab.h"
#include "settings/flag_preferences.h"
#include "settings/key_recorders.h"
#include "settings/overlay_settings.h"
#include "settings/preferences_controls.h"
#include "settings/preferences_layout.h"
#include "settings/preferences_tabs.h"
#include "settings/remote_button_tabs.h"
#include "ui/windows/carbon_window_translation.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <cstdio>
#include <string>

Preferences_Window* pw = nullptr;
NSWindow* gPalisade_assign_button_window = nullptr;
SInt32 g_preferences_window_tab_selected = 1;
std::vector<double> g_init_pref_values;

namespace {

const CFStringRef kSelectedTabKey = CFSTR("com.ostrell.preferences.selected_tab");

// The folder of the share edit list as it was at opening.
CFRef<CFStringRef>& folderAtOpening()
{
    static CFRef<CFStringRef> folder;
    return folder;
}

enum class Kind { storeBool, storeLong, storeDouble, storeColour, global, grouping };

struct Recorded {
    Kind kind;
    CFStringRef pane;
    CFStringRef key;
    long* global;
};

const Recorded kRecorded[] = {
    {Kind::storeBool, CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("auto_play_movies_created"), nullptr},
    {Kind::storeBool, CFSTR("General"), CFSTR("auto_load_files"), nullptr},
    {Kind::storeBool, CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("full_screen_movies"), nullptr},
    {Kind::storeDouble, CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"), nullptr},
    {Kind::storeLong, CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"), nullptr},
    {Kind::storeBool, CFSTR("General"), CFSTR("group_access_permissions"), nullptr},
    {Kind::storeBool, CFSTR("General"), CFSTR("everyone_access_permissions"), nullptr},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_overlay_enabled},
    {Kind::storeBool, CFSTR("Overlay text"), CFSTR("Use_shadows"), nullptr},
    {Kind::storeLong, CFSTR("Overlay text"), CFSTR("Font_size"), nullptr},
    {Kind::storeLong, CFSTR("Overlay text"), CFSTR("Background_opacity"), nullptr},
    {Kind::storeLong, CFSTR("Overlay text"), CFSTR("Text_overlay_opacity"), nullptr},
    {Kind::storeLong, CFSTR("Overlay text"), CFSTR("Fade_text_after_x_seconds"), nullptr},
    {Kind::storeLong, CFSTR("Overlay text"), CFSTR("Text_position"), nullptr},
    {Kind::storeColour, CFSTR("Overlay text"), CFSTR("Background_color"), nullptr},
    {Kind::storeColour, CFSTR("Overlay text"), CFSTR("Code_color"), nullptr},
    {Kind::storeColour, CFSTR("Overlay text"), CFSTR("Label_color"), nullptr},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_DRAWING__shadows_individual},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_DRAWING__shadows_group},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_DRAWING__opacity},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_DRAWING__shadows_opacity},
    {Kind::global, nullptr, nullptr, &g_PREFERENCE_DRAWING__shadow_offset},
    {Kind::storeLong, CFSTR("Drawing"), CFSTR("Pen_size"), nullptr},
    {Kind::storeBool, CFSTR("Drawing"), CFSTR("Delete_full_screen_drawings_when_movie_starts"), nullptr},
    {Kind::storeBool, CFSTR("Drawing"), CFSTR("Hide_drawings_when_playing_movie_at_full_screen"), nullptr},
    {Kind::storeBool, CFSTR("Labels"), CFSTR("Show_groups"), nullptr},
    {Kind::storeBool, CFSTR("Labels"), CFSTR("Copy_all_labels_when_transferring_instances"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("Expand_or_contract_audio"), nullptr},
    {Kind::storeBool, CFSTR("Labels"), CFSTR("Use_groups_with_code_matrix"), nullptr},
    {Kind::storeBool, CFSTR("Scripts"), CFSTR("auto_execute_scripts"), nullptr},
    {Kind::storeLong, CFSTR("Labels"), CFSTR("Update_timeline_share_edit_list_every_x_seconds"), nullptr},
    {Kind::storeBool, CFSTR("Windows"), CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked"), nullptr},
    {Kind::grouping, CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("Loop_back_to_start_of_instnce_in_label_mode"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_enabled"), nullptr},
    {Kind::storeLong, CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled"), nullptr},
    {Kind::storeLong, CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent"), nullptr},
    {Kind::storeLong, CFSTR("Windows"), CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour"), nullptr},
    {Kind::storeBool, CFSTR("Capture"), CFSTR("Use_timeline_produced_from_capturing_device"), nullptr},
    {Kind::storeBool, CFSTR("Movies"), CFSTR("Adjust_display_resolution_for_full_screen_movies"), nullptr},
};

// The note colour global's three components follow the table.
void record(const Recorded& value, std::vector<double>& slots)
{
    switch (value.kind) {
    case Kind::storeBool:
    case Kind::grouping:
        slots.push_back(Quillmatch_Preferences::bool_forPane_withKey(value.pane, value.key));
        break;
    case Kind::storeLong:
        slots.push_back(static_cast<double>(Quillmatch_Preferences::long_forPane_withKey(value.pane, value.key)));
        break;
    case Kind::storeDouble:
        slots.push_back(Quillmatch_Preferences::double_forPane_withKey(value.pane, value.key));
        break;
    case Kind::storeColour: {
        NSColor* colour = Quillmatch_Preferences::color_forPane_withKey(value.pane, value.key);
        slots.push_back(colour ? colour->redComponent() : 0);
        slots.push_back(colour ? colour->greenComponent() : 0);
        slots.push_back(colour ? colour->blueComponent() : 0);
        if (colour)
            colour->release();
        break;
    }
    case Kind::global:
        slots.push_back(static_cast<double>(*value.global));
        break;
    }
}

std::size_t restore(const Recorded& value, const std::vector<double>& slots, std::size_t at)
{
    switch (value.kind) {
    case Kind::storeBool:
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(value.pane, value.key, slots[at] != 0);
        return at + 1;
    case Kind::grouping:
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows"),
                                                                 slots[at] != 0);
        return at + 1;
    case Kind::storeLong:
        Quillmatch_Preferences::setLong_forPane_withKey_withLong(value.pane, value.key, static_cast<long>(slots[at]));
        return at + 1;
    case Kind::storeDouble:
        Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(value.pane, value.key, slots[at]);
        return at + 1;
    case Kind::storeColour:
        Quillmatch_Preferences::setColor_forPane_withKey_withColor(
            value.pane, value.key, NSColor::colorWithDeviceRed_green_blue_alpha(slots[at], slots[at + 1], slots[at + 2], 1));
        return at + 3;
    case Kind::global:
        *value.global = static_cast<long>(slots[at]);
        return at + 1;
    }
    return at;
}

OSType signatureOf(CFStringRef action)
{
    const std::string name = CFStringToUTF8(action);
    if (name.size() != 5 || name[4] != ':')
        return 0;
    const char code[5] = {name[0], name[1], name[2], name[3], 0};
    return fourCC(code);
}

// Writes the flag list and the switch to the user defaults.
void storeFlags(CFArrayRef list, bool enabled)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(list, CFSTR("flag_hotkeys"));
    defaults->setBool_forKey(enabled, CFSTR("is_flagging_enabled"));
    defaults->synchronize();
}

}  // namespace

Preferences_Window::Preferences_Window()
{
    build();
}

Preferences_Window::~Preferences_Window()
{
    if (window_) {
        Preferences_Forget_Controls(window_);
        window_->setDelegate(nullptr);
    }
}

void Preferences_Window::build()
{
    window_ = new NSWindow(NSMakeRect(0, 0, kPreferencesContentWidth, kPreferencesContentHeight),
                           NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable);
    window_->setTitle(CFSTR("Preferences"));
    window_->setReleasedWhenClosed(true);
    window_->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(window_, PREFERENCES_WINDOW_CARBON, this, PREFERENCES_WINDOW_CARBON);
    if (GUI__translate_and_resize(window_->windowRef_()) != noErr)
        Show_cStr("Could not translate and resize the preferences window", 1);
    auto* content = new NSView(NSMakeRect(0, 0, kPreferencesContentWidth, kPreferencesContentHeight));
    NSWindow_setContentView(window_, content);
    content->release();

    const PreferencesLayout layout = Preferences_Build_Layout(window_, content, this, [this] { fieldEdited(); });
    panes_.assign(layout.panes.begin(), layout.panes.end());
    flagging_ = std::make_unique<Flagging_Preference>();
    flagging_->view()->setFrame(layout.flagHost->bounds());
    layout.flagHost->addSubview(flagging_->view());

    gPalisade_assign_button_window = window_;
    PALISADE__Button_Configuration(window_);
    Preferences_Tabs_Fill_Controls(window_);
    Preferences_Overlay_Fill_Controls(window_);
    Preferences_Developer_Fill_Controls(window_);
    showPane(g_preferences_window_tab_selected);
    toolbar_ = std::make_unique<Preferences_Toolbar_Class>(window_);
    recordPreferenceValues();
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    flagListAtOpening_ = CFRef<CFArrayRef>::adopt(deep_mutableCopy(store->flagging_array()));
    flaggingAtOpening_ = store->flagging_enabled();
    NSWindow_center(window_);
    window_->makeKeyAndOrderFront();
}

SInt32 Preferences_Window::recordPreferenceValues()
{
    g_init_pref_values.clear();
    for (const Recorded& value : kRecorded)
        record(value, g_init_pref_values);
    for (unsigned short component : {g_PREFERENCE_overlay_instance_note_color.red, g_PREFERENCE_overlay_instance_note_color.green,
                                     g_PREFERENCE_overlay_instance_note_color.blue})
        g_init_pref_values.push_back(component);
    folderAtOpening() = CFRef<CFStringRef>::retain(g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list);
    return 0;
}

SInt32 Preferences_Window::resetPreferenceValues()
{
    std::size_t at = 0;
    for (const Recorded& value : kRecorded)
        at = restore(value, g_init_pref_values, at);
    g_PREFERENCE_overlay_instance_note_color = {static_cast<unsigned short>(g_init_pref_values[at]),
                                                static_cast<unsigned short>(g_init_pref_values[at + 1]),
                                                static_cast<unsigned short>(g_init_pref_values[at + 2])};
    Preferences_Set_Share_Folder(folderAtOpening().get());
    Preferences_Write_Mirror(CFSTR("com.ostrell.preferences.overlay.drawing_opacity"), g_PREFERENCE_DRAWING__opacity);
    Preferences_Write_Mirror_Text(CFSTR("g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list"),
                                  g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list);
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE_use_timecode_produced_from_capturing_device"),
                             Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"),
                                                                          CFSTR("Use_timeline_produced_from_capturing_device")));
    return 0;
}

void Preferences_Window::showPane(SInt32 tab)
{
    for (SInt32 n = 1; n <= kPreferencesTabCount; ++n)
        if (NSView* shown = pane(n))
            shown->setHidden(n != tab);
}

void Preferences_Window::ok()
{
    Preferences_Tabs_Read_On_OK_Before_Overlay(window_);
    Preferences_Developer_Read_On_OK(window_);
    Preferences_Overlay_Read_On_OK(window_);
    Preferences_Tabs_Read_On_OK_After_Overlay(window_);
    Preferences_Synchronise_Mirrors();
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    store->save_preferences_dictionaries();
    // The flag editor saves only some of its edits; what OK confirms is kept.
    storeFlags(store->flagging_array(), store->flagging_enabled());
    close();
}

void Preferences_Window::cancel()
{
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    CFMutableArrayRef list = store->flagging_array();
    CFArrayRemoveAllValues(list);
    for (CFIndex i = 0; i < CFArrayGetCount(flagListAtOpening_.get()); ++i)
        CFArrayAppendValue(list, CFArrayGetValueAtIndex(flagListAtOpening_.get(), i));
    store->setFlagging_enabled(flaggingAtOpening_);
    storeFlags(list, flaggingAtOpening_);
    resetPreferenceValues();
    Preferences_Synchronise_Mirrors();
    store->save_preferences_dictionaries();
    close();
}

void Preferences_Window::close()
{
    NSWindow* window = window_;
    toolbar_.reset();
    flagging_.reset();
    Preferences_Forget_Controls(window);
    window->setDelegate(nullptr);
    window_ = nullptr;
    gPalisade_assign_button_window = nullptr;
    gPalisade_code_button_selected = nullptr;
    pw = nullptr;
    WINDOW_LIST_PRV__Remove_Window(window);
    window->close();
    delete this;
}

void Preferences_Window::fieldEdited()
{
    const SInt32 tab = g_preferences_window_tab_selected;
    if (tab == 4 || tab == 5 || tab == 8)
        ResetAllOverlayGlobalsFromPreferencesWindow(window_);
}

bool Preferences_Window::windowShouldClose(NSWindow*)
{
    cancel();
    return false;
}

bool Preferences_Window::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const OSType signature = signatureOf(action);
    if (!signature)
        return false;
    command(signature, Preferences_Control_ID(window_, sender).number);
    return true;
}

void Preferences_Window::command(OSType signature, SInt32 number)
{
    if (signature == fourCC("ok  ")) {
        ok();
    } else if (signature == fourCC("not!")) {
        cancel();
    } else if (signature == fourCC("defl")) {
        preferences_Window__set_default_values(g_preferences_window_tab_selected);
    } else if (signature == fourCC("defo")) {
        Palisade_Reset_Default_Values(window_);
    } else if (signature == fourCC("defa")) {
        Apple_Remote_Preferences_Reset_Default_Values(window_);
    } else if (signature == fourCC("SEL1")) {
        Preferences_Remote_Type_Changed(window_, number);
    } else if (signature == fourCC("MOVI") || signature == fourCC("DRAW")) {
        Preferences_Remote_Command_Changed(window_, number);
    } else if (signature == fourCC("BUTN")) {
        Preferences_Remote_Test_Button(number);
    } else if (signature == fourCC("code") || signature == fourCC("MOVK")) {
        if (auto* recorder = dynamic_cast<NSButton*>(Preferences_Find_Control(window_, {signature, number})))
            Preferences_Key_Recorder_Clicked(recorder);
    } else if (signature == fourCC("disa")) {
        Preferences_Apple_Remote_Toggle(window_);
    } else if (signature == fourCC("DEVC") || signature == fourCC("DEVR")) {
        Preferences_Developer_Changed(window_, signature, number);
    } else if (signature == fourCC("genc")) {
        Preferences_General_Changed(window_, number);
    } else if (signature == fourCC("GMOV") && !Preferences_Checkbox_Hit(window_, {signature, number})) {
        Preferences_Movies_Switches_Changed(window_);
    } else if (signature == fourCC("LABE") && number == 1) {
        select_Directory_For_Timeline_Edit_List_Window(window_);
    } else if (signature == fourCC("PREC") && number == 3) {
        select_Directory_Quickstart_Recording(window_);
    } else if (signature == fourCC("PREC")) {
        Preferences_Recording_Changed(window_, number);
        ResetAllOverlayGlobalsFromPreferencesWindow(window_);
    } else if (signature == fourCC("ovec")) {
        if (number >= 17 && number <= 20)
            Preferences_Overlay_Slider_Moved(window_, number);
        else if (number < 4 || number > 12 || number == 11)
            ResetAllOverlayGlobalsFromPreferencesWindow(window_);
    } else {
        Preferences_Checkbox_Hit(window_, {signature, number});
    }
}

SInt32 Show_Preferences_Window()
{
    if (pw) {
        if (NSWindow* window = pw->window())
            window->makeKeyAndOrderFront();
        return -1;
    }
    pw = new Preferences_Window();
    return 0;
}

SInt32 SelectTab(NSWindow* window, SInt32 tab)
{
    if (!pw || pw->window() != window)
        return -1;
    pw->showPane(tab);
    Preferences_Show_Stored_Checkboxes(window);
    return 0;
}

SInt32 select_preferences_tab(SInt32 tab)
{
    if (!pw || !pw->window() || tab < 1 || tab > kPreferencesTabCount) {
        std::fprintf(stderr, "error finding the the hiview inselect_preferences_tab\n");
        return -1;
    }
    SelectTab(pw->window(), tab);
    g_preferences_window_tab_selected = tab;
    Preferences_Write_Mirror(kSelectedTabKey, tab);
    Preferences_Synchronise_Mirrors();
    return 0;
}

SInt32 preferences_Window__set_default_values(SInt32 tab)
{
    switch (tab) {
    case 0:
        std::fprintf(stderr, "Reset all defaults\n");
        return 0;
    case 1:
        return General_Preferences_Reset_Default_Values(gPalisade_assign_button_window);
    case 2:
        return Palisade_Reset_Default_Values(gPalisade_assign_button_window);
    case 3:
        return Apple_Remote_Preferences_Reset_Default_Values(gPalisade_assign_button_window);
    case 4: {
        const SInt32 status = SetDefaultOverlaySettings(gPalisade_assign_button_window);
        ResetAllOverlayGlobalsFromPreferencesWindow(gPalisade_assign_button_window);
        SetOverlayCFPreferencesFromGlobals();
        return status;
    }
    case 5:
        return preferences_Window__set_default_value__drawing();
    case 6:
        return preferences_Window__set_default_value__labels();
    case 7:
        return preferences_Window__set_default_value__windows();
    case 8:
        return preferences_Window__set_default_value__movies();
    case 9:
        return preferences_Window__set_default_value__network();
    case 10:
        return preferences_Window__set_default_value__developer();
    default:
        std::fprintf(stderr, "Error trying to set the preferences window defaults for a tab not found\n");
        return 1;
    }
}
