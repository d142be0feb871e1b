// The sheets that scripts read and colour: the open sheet windows answer for them (main thread).
#pragma once

// Installs the sheets for scripts (once).
void registerScriptSheets();
