#pragma once

// Registers the analysis windows: their kinds, the matrix window handlers and the matrices' observer,
// and the listing of visible sheets for searching.
void registerAnalysisHooks();
