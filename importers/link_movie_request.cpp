#include "importers/link_movie_request.h"

std::function<void(WindowRef)>& IMPORT__Ask_To_Link_Movie()
{
    static std::function<void(WindowRef)> asker = [](WindowRef) {};
    return asker;
}
