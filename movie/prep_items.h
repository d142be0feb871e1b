// The preparation list of a movie made from clips: items in play order, each a stretch of one movie
// file (or a still picture), and the movie maker that joins the items' stretches, one after the
// other, into a new unsaved movie shown in a movie display window.
//
// The maker plays the clip items (and title items) of movies it can open, each at its playback
// rate; picture items and items whose movie file is missing add nothing. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

#include <memory>
#include <vector>

class NSWindow;

class PREP_Item___ITEM_class {
public:
    PREP_Item___ITEM_class();
    ~PREP_Item___ITEM_class();
    PREP_Item___ITEM_class(const PREP_Item___ITEM_class&) = delete;
    PREP_Item___ITEM_class& operator=(const PREP_Item___ITEM_class&) = delete;

    SInt32 c_number_in_row = 0;
    double c_start_time = 0;
    double c_end_time = 0;
    CFRef<CFMutableArrayRef> c_label_group_paths;   // arrays of strings
    CFRef<CFMutableArrayRef> c_label_texts;
    CFRef<CFMutableArrayRef> c_free_texts;
    CFRef<CFStringRef> c_row_name;
    RGBColor c_colour{50000, 50000, 50000};
    FSRef c_movie_fsRef{};
    Str255 c_unique_ID{};
    SInt32 c_title_flag = 0;
    Handle c_item_pic_H = nullptr;   // owned
    double c_pic_time = 0;
    SInt32 c_pict_flag = 0;
    double c_playback_rate = 0;      // 0: normal
};

class PREP_ITEM__Super_Class__ {
public:
    PREP_ITEM__Super_Class__() = default;
    PREP_ITEM__Super_Class__(const PREP_ITEM__Super_Class__&) = delete;
    PREP_ITEM__Super_Class__& operator=(const PREP_ITEM__Super_Class__&) = delete;

    // Appends a new item; its number, from 1.
    SInt32 PREP_ITEM__Add_Item();
    // The item of that number; null outside 1..count.
    PREP_Item___ITEM_class* Item(SInt32 number) const;
    SInt32 Nu_Items() const { return static_cast<SInt32>(items_.size()); }

    // Builds the movie of the items (the destination is not used: the movie is new and unsaved)
    // and shows it in a new movie display window, answered through the two outputs. 0, or -1
    // (outputs null) when no item gave any material or no window could be made.
    SInt32 PREP_ITEM__Create_Movie_from_Items___v2(const FSRef* destination, NSWindow*& window, WindowRef& windowRef,
                                                   SInt32 code, SInt32 includeInstanceNotes, CFStringRef sourceType);
    // The movie of the items alone, the caller's to dispose of; null when no item gave material.
    Movie Make_Movie_of_Items() const;
    // A readable dump of the list to the diagnostic console.
    void PREP_ITEM__Show_All(CFStringRef title) const;

    SInt32 c_static_text_option = 0;
    SInt32 c_titles_option = 0;
    UInt8 c_no_titles = 0;
    SInt32 c_overlay_text_option = -1;   // -1: unset
    UInt8 c_holds_pictures = 0;
    UInt8 c_export = 0;
    WindowRef c_source_window = nullptr;
    Str255 c_source_window_unique_ID{};
    FSRef c_first_existing_movie_fsRef{};

private:
    std::vector<std::unique_ptr<PREP_Item___ITEM_class>> items_;
};
