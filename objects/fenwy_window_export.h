#pragma once

// Sets the export's calls into the object wrappers (fenwyHooks): the XML of made movies' clips and
// the export buttons of sorters and movie organisers.
void registerFenwyWindowExports();
