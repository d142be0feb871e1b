#include "codewindow/legacy/services.h"

CodeWindowServices& codeWindowServices()
{
    static auto* services = new CodeWindowServices;
    return *services;
}
