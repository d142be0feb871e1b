#include "importers/shared/services.h"

ImporterServices& importerServices()
{
    static ImporterServices services;
    return services;
}
