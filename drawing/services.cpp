#include "drawing/services.h"

DrawingServices& drawingServices()
{
    static DrawingServices services;
    return services;
}
