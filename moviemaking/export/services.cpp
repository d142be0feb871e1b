#include "moviemaking/export/services.h"

MovieMakingServices& movieMakingServices()
{
    static MovieMakingServices services;
    return services;
}
