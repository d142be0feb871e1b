#include "documents/window_ids.h"

#include "spreadsheet/spread_sheet.h"
#include "core/text/bytestrings.h"
#include "core/time.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kShortestSearchedId = 5;
constexpr int kShortestKeptId = 10;

void toBytes(const std::string& text, StringPtr out)
{
    out[0] = static_cast<UInt8>(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), out[0], out + 1);
}

// The object of a spreadsheet, movie organiser or timeline window, by its type.
struct IdHolder {
    SPREAD_SHEET_class__* sheet = nullptr;
    Movie_Organiser_Class__* organiser = nullptr;
    Time_Line__* timeline = nullptr;
    explicit operator bool() const { return sheet || organiser || timeline; }
};

IdHolder holderOf(WindowRef window)
{
    IdHolder holder;
    switch (windowType_F(window)) {
    case SPREAD_SHEET_WINDOW:
        holder.sheet = SPREAD_SHEET_class__::of(window);
        break;
    case MOVIE_ORGANISER_WINDOW:
        Get_Window_Object_Ptr(window, &holder.organiser);
        break;
    case TIMELINE_WINDOW:
        Get_Window_Object_Ptr(window, &holder.timeline);
        break;
    default:
        break;
    }
    return holder;
}

void readId(const IdHolder& holder, StringPtr id)
{
    if (holder.sheet)
        toBytes(holder.sheet->c_Unique_ID, id);
    else
        Copy_(id, holder.organiser ? holder.organiser->c_window_unique_ID : holder.timeline->unique_ID());
}

void writeId(const IdHolder& holder, ConstStr255Param id)
{
    if (holder.sheet)
        holder.sheet->c_Unique_ID.assign(reinterpret_cast<const char*>(id + 1), id[0]);
    else if (holder.organiser)
        Copy_(holder.organiser->c_window_unique_ID, id);
    else
        holder.timeline->set_unique_ID(id);
}

bool holdsId(WindowRef window, ConstStr255Param id)
{
    const IdHolder holder = holderOf(window);
    Str255 own{};
    if (holder)
        readId(holder, own);
    return holder && EqualString_(own, id, true);
}

}  // namespace

WindowRef UNIQUE_ID__Get_Window_from_ID(ConstStr255Param id, NSWindow*& nswindow)
{
    if (!id || id[0] < kShortestSearchedId)
        return nullptr;
    WindowRef window = firstOfWindowList([id](WindowRef w) { return holdsId(w, id); });
    if (Time_Line__* timeline = window ? holderOf(window).timeline : nullptr)
        nswindow = timeline->ns_window();
    return window;
}

SInt32 Get_UNIQUE_ID_for_Window(WindowRef window, StringPtr id)
{
    id[0] = 0;
    if (!window)
        return -1;
    const IdHolder holder = holderOf(window);
    if (!holder)
        return 0;
    readId(holder, id);
    if (id[0] < kShortestKeptId) {
        Unique_ID_Time(id);
        writeId(holder, id);
    }
    return 0;
}
