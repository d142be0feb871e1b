// The find window. Not built yet: bringing it up tells the user so. Main thread only.
#pragma once

// Brings the find window to the front, making one when there is none.
void Create_new_ns_FIND_Window();
