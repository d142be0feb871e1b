#include "spreadsheet/services.h"

SpreadsheetServices& spreadsheetServices()
{
    static SpreadsheetServices services;
    return services;
}
