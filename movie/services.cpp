#include "movie/services.h"

MovieServices& movieServices()
{
    static MovieServices services;
    return services;
}
