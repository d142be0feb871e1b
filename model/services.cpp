#include "model/services.h"

ModelServices& modelServices()
{
    static auto* services = new ModelServices;
    return *services;
}
