#include "drawing/sketchwork/localization.h"

#include "platform/appkit/bundle.h"

namespace sketchwork {

CFRef<CFStringRef> localizedString(CFStringRef key)
{
    return CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, nullptr));
}

}  // namespace sketchwork
