#include "model/capture/services.h"

ModelServices& modelServices()
{
    static auto* services = new ModelServices;
    return *services;
}
