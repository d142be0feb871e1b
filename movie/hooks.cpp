#include "movie/hooks.h"

MovieHooks& movieHooks()
{
    static MovieHooks hooks;
    return hooks;
}
