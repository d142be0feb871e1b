// The instance edit movie. Not built yet: asking for one tells the user so. Main thread only.
#pragma once

// Opens an instance edit movie of the first selected visible instance of the front timeline.
void QUICK_MOVIE__Create_Instance_Edit_movie();
