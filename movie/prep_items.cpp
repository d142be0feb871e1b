#include "movie/prep_items.h"

#include "core/console.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

CFStringRef g_PREP_ITEM__override_movie_Title_cf = nullptr;
SInt32 g_STOP_Scanning__for_movie_links = 0;
SInt32 g_SKIP_Scanning__current_volume = 0;
bool sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO = false;

std::vector<std::string> PREP_ITEM__Strings(const ARRAY_Generic& list)
{
    std::vector<std::string> strings;
    for (SInt32 n = 1; n <= list.GArray_Nu_Items(); ++n)
        if (CFStringRef string = list.GArray_Get_Item_cfStr_Ptr(n))
            strings.push_back(CFStringToUTF8(string));
    return strings;
}

void PREP_ITEM__Append_Strings(ARRAY_Generic& to, const ARRAY_Generic& from)
{
    for (SInt32 n = 1; n <= from.GArray_Nu_Items(); ++n)
        if (CFStringRef string = from.GArray_Get_Item_cfStr_Ptr(n))
            to.GArray_Append_Item(string);
}

PREP_Item___ITEM_class::PREP_Item___ITEM_class() = default;

PREP_Item___ITEM_class::~PREP_Item___ITEM_class()
{
    if (c_item_pic_H)
        DisposeHandle(c_item_pic_H);
}

void PREP_Item___ITEM_class::setDrawing(KQDrawing* drawing, bool showBackground)
{
    if (drawing != c_drawing.get())
        c_drawing = CFRef<KQDrawing*>::retain(drawing);
    c_show_drawing_background = showBackground ? 1 : 0;
}

PREP_ITEM__Super_Class__::PREP_ITEM__Super_Class__()
    : c_Cached_Open_Movie_INDEX(std::make_unique<std::vector<PrepMovieCacheEntry>>())
{
    g_STOP_Scanning__for_movie_links = 0;
    g_SKIP_Scanning__current_volume = 0;
}

PREP_ITEM__Super_Class__::~PREP_ITEM__Super_Class__()
{
    MOVIE_CACHE__Clear_and_Dispose_All();
}

SInt32 PREP_ITEM__Super_Class__::MOVIE_CACHE__Clear_and_Dispose_All()
{
    if (!c_Cached_Open_Movie_INDEX)
        return 0;
    for (PrepMovieCacheEntry& entry : *c_Cached_Open_Movie_INDEX)
        if (!entry.qtMovie)
            DisposeMovie(entry.movie);
    c_Cached_Open_Movie_INDEX.reset();
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Add_Item()
{
    items_.push_back(std::make_unique<PREP_Item___ITEM_class>());
    return Nu_Items();
}

PREP_Item___ITEM_class* PREP_ITEM__Super_Class__::Item(SInt32 number) const
{
    return number >= 1 && number <= Nu_Items() ? items_[static_cast<size_t>(number - 1)].get() : nullptr;
}

void PREP_ITEM__Super_Class__::swapItems(SInt32 a, SInt32 b)
{
    std::swap(items_[static_cast<size_t>(a - 1)], items_[static_cast<size_t>(b - 1)]);
}

void PREP_ITEM__Super_Class__::PREP_ITEM__Show_All(CFStringRef title) const
{
    KQpcn(title);
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        const PREP_Item___ITEM_class& item = *Item(n);
        KQpcn(CFSTR("item"));
        KQpc(n);
        KQpc(item.c_start_secs, 3);
        KQpc(item.c_end_secs, 3);
        KQpc(item.c_add_title);
        KQpc(item.c_not_instance_clip);
        KQpc(item.c_row_Name_cf ? static_cast<CFStringRef>(item.c_row_Name_cf.get()) : CFSTR(""));
    }
}
