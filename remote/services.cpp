#include "remote/services.h"

RemoteServices& remoteServices()
{
    static RemoteServices services;
    return services;
}
