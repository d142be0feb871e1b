// The shared state of the database export.
#include "database_extras.h"

KQdatabaseExtras& KQdatabaseExtras::sharedObject()
{
    static KQdatabaseExtras shared;
    return shared;
}
