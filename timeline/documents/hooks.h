#pragma once

// Fills SpreadsheetServices (spreadsheet/services.h): the package save panel.
void registerSpreadsheetServices();
// Registers what the timeline documents give the folders below them.
void registerTimelineDocumentHooks();
