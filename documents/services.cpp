#include "documents/services.h"

DocumentsServices& documentsServices()
{
    static DocumentsServices services;
    return services;
}
