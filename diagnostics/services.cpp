#include "diagnostics/services.h"

DiagnosticsServices& diagnosticsServices()
{
    static DiagnosticsServices services;
    return services;
}
