#include "ui/services.h"

UiServices& uiServices()
{
    static auto* services = new UiServices;
    return *services;
}
