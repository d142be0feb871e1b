// Keeping the machine awake: reporting that the user is active, which on the desktop postpones
// display blanking and idle sleep as fresh input would.
#pragma once

namespace platform {

// Tells the session that the user is active now. Where no session service answers, nothing happens.
void reportUserActivity();

}  // namespace platform
