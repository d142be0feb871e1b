#include "database_hooks.h"

DatabaseHooks& databaseHooks()
{
    static DatabaseHooks hooks;
    return hooks;
}
