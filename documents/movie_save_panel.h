// The movie save panel: its accessory chooses the kind of movie to write and remembers it in the
// user defaults, and its drawn area shows the disk of the chosen folder. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>

// The kind of movie chosen when a movie was last saved (user default "Accessaory_View__Save_Movie"):
// 1 stand-alone movie, 2 reference to the original movie, 3 stand-alone movie for the movie player,
// 4 reference for the movie player. 1 when none is stored.
SInt32 User_Defaults__Get_Flag_for__Accessory_view_for_save_movie();
void User_Defaults__Set_Flag_for__Accessory_view_for_save_movie(SInt32 choice);

// The accessory view of the movie save panel: four buttons that act as one radio group, one per
// kind of movie. A button stores its kind and makes the panel's required file type "WQmov" for
// kinds 1 and 2, "mov" for 3 and 4.
class NSView_NSOpenPanel_Accessory_View___save_Movie {
public:
    enum : SInt32 { kStandAlone = 1, kReference = 2, kPlayerStandAlone = 3, kPlayerReference = 4 };

    // The panel whose accessory this is (not owned).
    platform::SavePanelRequest* save_PANEL = nullptr;

    // Translates the titles, switches on the button of the stored kind and sets the panel's type.
    void loadView();
    // The buttons as the panel shows them.
    platform::AccessoryControl view() const;
    // After the panel closed: the button the user left on acts as clicked, when it is another one.
    void panelDidAnswer(const platform::SavePanelAnswer& answer);

    void button_action__STAND_ALONE_MOVIE() { choose(kStandAlone); }
    void button_action__REFERENCE_TO_ORIGINAL_MOVIE() { choose(kReference); }
    void button_action__MOVIE_PLAYER__STAND_ALONE_MOVIE() { choose(kPlayerStandAlone); }
    void button_action__MOVIE_PLAYER__REFERENCE_TO_ORIGINAL_MOVIE() { choose(kPlayerReference); }
    void turn_all_buttons_off();
    // Sets the panel's required file type from the stored kind.
    void set_extension();

    // The buttons' states, 1 on (stand-alone, reference, player stand-alone, player reference).
    SInt32 nsbutton__Stand_alone_movie = 0;
    SInt32 nsbutton__Reference_to_original_movie = 0;
    SInt32 nsbutton__Movie_player_stand_alone_movie = 0;
    SInt32 nsbutton__Movie_player_reference_to_original_movie = 0;

private:
    void choose(SInt32 kind);
    SInt32 chosenKind() const;
    std::string titles_[4];
};

// The movie save panel: the movie accessory and the disk area (with the size of
// g_the_Movie_being_saved when set), then name, title, message and file type (each but the name may
// be null; a type given replaces the accessory's until a button is clicked). The chosen
// path, or empty when cancelled; *confirmed (may be null) is 1 only with a path.
std::string FILE__SAVE_PANEL__Movie_Dialog(CFStringRef name, CFStringRef title, CFStringRef message,
                                           CFStringRef fileType, SInt32* confirmed);
