#include "documents/movie_save_panel.h"

#include "core/text/translated_message.h"
#include "documents/file_dialog_area.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "timeline/documents/save_panels.h"

#include <array>

namespace {

const CFStringRef kSaveMovieKey = CFSTR("Accessaory_View__Save_Movie");

// Kinds 1 and 2 are the program's own movies, 3 and 4 the movie player's.
const char* extensionOfKind(SInt32 kind)
{
    return kind < NSView_NSOpenPanel_Accessory_View___save_Movie::kPlayerStandAlone ? "WQmov" : "mov";
}

constexpr std::array<const char*, 4> kKindTitles = {"Stand alone movie", "Reference to original movie",
                                                    "Movie player stand alone movie",
                                                    "Movie player reference to original movie"};

// The format of the chosen kind as the disk area names it.
std::string movieFormatName(const platform::AccessoryView& accessory)
{
    constexpr const char* kFormats[] = {"QuillMatch stand alone movie", "QuillMatch reference to original movie",
                                        "MoviePlayer stand alone movie", "MoviePlayer reference to original movie"};
    const int choice = accessory.empty() ? 0 : accessory.front().choice;
    return choice >= 0 && choice < 4 ? kFormats[choice] : kFormats[0];
}

}  // namespace

SInt32 User_Defaults__Get_Flag_for__Accessory_view_for_save_movie()
{
    SInt32 kind = NSView_NSOpenPanel_Accessory_View___save_Movie::kStandAlone;
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(kSaveMovieKey);
    if (stored && CFGetTypeID(stored) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberSInt32Type, &kind);
    return kind;
}

void User_Defaults__Set_Flag_for__Accessory_view_for_save_movie(SInt32 choice)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &choice));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), kSaveMovieKey);
}

void NSView_NSOpenPanel_Accessory_View___save_Movie::loadView()
{
    for (std::size_t i = 0; i < kKindTitles.size(); ++i)
        titles_[i] = CFStringToUTF8(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kKindTitles[i])).get()).get());
    turn_all_buttons_off();
    switch (User_Defaults__Get_Flag_for__Accessory_view_for_save_movie()) {
    case kReference:
        nsbutton__Reference_to_original_movie = 1;
        break;
    case kPlayerStandAlone:
        nsbutton__Movie_player_stand_alone_movie = 1;
        break;
    case kPlayerReference:
        nsbutton__Movie_player_reference_to_original_movie = 1;
        break;
    default:
        nsbutton__Stand_alone_movie = 1;
        break;
    }
    set_extension();
}

platform::AccessoryControl NSView_NSOpenPanel_Accessory_View___save_Movie::view() const
{
    platform::AccessoryControl buttons;
    buttons.kind = platform::AccessoryControl::Kind::radioGroup;
    buttons.items.assign(std::begin(titles_), std::end(titles_));
    buttons.choice = chosenKind() - 1;
    for (SInt32 kind = kStandAlone; kind <= kPlayerReference; ++kind)
        buttons.extensions.push_back(extensionOfKind(kind));
    return buttons;
}

void NSView_NSOpenPanel_Accessory_View___save_Movie::panelDidAnswer(const platform::SavePanelAnswer& answer)
{
    if (answer.accessory.empty())
        return;
    const SInt32 kind = answer.accessory.front().choice + 1;
    if (kind != chosenKind())
        choose(kind);
}

void NSView_NSOpenPanel_Accessory_View___save_Movie::turn_all_buttons_off()
{
    nsbutton__Stand_alone_movie = 0;
    nsbutton__Reference_to_original_movie = 0;
    nsbutton__Movie_player_stand_alone_movie = 0;
    nsbutton__Movie_player_reference_to_original_movie = 0;
}

void NSView_NSOpenPanel_Accessory_View___save_Movie::set_extension()
{
    if (save_PANEL)
        save_PANEL->requiredExtension = extensionOfKind(User_Defaults__Get_Flag_for__Accessory_view_for_save_movie());
}

void NSView_NSOpenPanel_Accessory_View___save_Movie::choose(SInt32 kind)
{
    turn_all_buttons_off();
    SInt32* buttons[] = {&nsbutton__Stand_alone_movie, &nsbutton__Reference_to_original_movie,
                         &nsbutton__Movie_player_stand_alone_movie, &nsbutton__Movie_player_reference_to_original_movie};
    *buttons[kind - 1] = 1;
    User_Defaults__Set_Flag_for__Accessory_view_for_save_movie(kind);
    set_extension();
}

SInt32 NSView_NSOpenPanel_Accessory_View___save_Movie::chosenKind() const
{
    if (nsbutton__Reference_to_original_movie)
        return kReference;
    if (nsbutton__Movie_player_stand_alone_movie)
        return kPlayerStandAlone;
    if (nsbutton__Movie_player_reference_to_original_movie)
        return kPlayerReference;
    return kStandAlone;
}

std::string FILE__SAVE_PANEL__Movie_Dialog(CFStringRef name, CFStringRef title, CFStringRef message,
                                           CFStringRef fileType, SInt32* confirmed)
{
    platform::SavePanelRequest panel;
    NSView_NSOpenPanel_Accessory_View___save_Movie accessory;
    accessory.save_PANEL = &panel;
    accessory.loadView();
    panel.accessory = {accessory.view()};
    panel.eventProc = FILE_DIALOG__Event_Procedure(movieFormatName);
    g_Nav_Serv_do_once = 1;
    g_format_menuName_Nav_Serv = movieFormatName(panel.accessory);
    platform::SavePanelAnswer answer;
    const std::string path = KQRunSavePanel(panel, name, title, message, fileType, confirmed, &answer);
    g_format_menuName_Nav_Serv.clear();
    accessory.panelDidAnswer(answer);
    return path;
}
