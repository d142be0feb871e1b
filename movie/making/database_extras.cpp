// The shared state of the database export.
#include "movie/making/database_extras.h"

KQdatabaseExtras& KQdatabaseExtras::sharedObject()
{
    static KQdatabaseExtras shared;
    return shared;
}
