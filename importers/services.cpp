#include "importers/services.h"

ImporterServices& importerServices()
{
    static ImporterServices services;
    return services;
}
