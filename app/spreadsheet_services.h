#pragma once

// Fills SpreadsheetServices (spreadsheet/services.h) from the timeline documents' save panel, the
// timeline windows' tab strip, the movie windows' sizes and the application's events.
void registerSpreadsheetServices();
