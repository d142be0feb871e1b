#include "moviewindow/services.h"

MovieWindowServices& movieWindowServices()
{
    static auto* services = new MovieWindowServices;
    return *services;
}
