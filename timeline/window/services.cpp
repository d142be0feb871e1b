#include "timeline/window/services.h"

TimelineServices& timelineServices()
{
    static auto* services = new TimelineServices;
    return *services;
}
