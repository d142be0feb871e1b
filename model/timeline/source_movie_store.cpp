#include "model/timeline/source_movie_store.h"

std::function<SInt32(Time_Line__&)>& TIMELINE__Store_Source_Movie()
{
    static auto* store = new std::function<SInt32(Time_Line__&)>([](Time_Line__&) { return 0; });
    return *store;
}
