#include "movie/instance_edit_auto_play.h"

#include "ui/preferences/preference_store.h"

namespace {

const CFStringRef kMoviesPane = CFSTR("Movies");
const CFStringRef kAutoPlayKey = CFSTR("auto_play_movies_created");

}  // namespace

Instance_Edit_Auto_Play_Off::Instance_Edit_Auto_Play_Off()
    : was_(Quillmatch_Preferences::bool_forPane_withKey(kMoviesPane, kAutoPlayKey))
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kMoviesPane, kAutoPlayKey, false);
}

Instance_Edit_Auto_Play_Off::~Instance_Edit_Auto_Play_Off()
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kMoviesPane, kAutoPlayKey, was_);
}
