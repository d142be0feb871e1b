#include "analysis/matrix/services.h"

AnalysisServices& analysisServices()
{
    static AnalysisServices services;
    return services;
}
