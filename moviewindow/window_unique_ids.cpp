#include "window_unique_ids.h"

#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/organiser/organiser_model.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr size_t kShortestId = 5;

std::string_view idText(ConstStr255Param id)
{
    return {reinterpret_cast<const char*>(id + 1), id[0]};
}

bool sameIdIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view idOfWindow(WindowRef ref)
{
    const SInt32 type = windowType_F(ref);
    switch (type) {
    case TIMELINE_WINDOW:
        if (const Time_Line__* timeline = Class_TiLi(ref))
            return idText(timeline->unique_ID());
        break;
    case MOVIE_ORGANISER_WINDOW:
        if (const Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(ref))
            return idText(organiser->c_window_unique_ID);
        break;
    default:
        return WINDOW__Kind(type).uniqueId(ref);
    }
    return {};
}

}  // namespace

WindowRef UNIQUE_ID__Get_Window_from_ID(ConstStr255Param id, NSWindow** host)
{
    if (host)
        *host = nullptr;
    if (!id || id[0] < kShortestId)
        return nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (sameIdIgnoringCase(idOfWindow(window->windowRef_()), idText(id))) {
            if (host)
                *host = window;
            return window->windowRef_();
        }
    }
    return nullptr;
}
