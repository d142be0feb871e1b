#include "timeline/documents/package_folders.h"

#include "core/file_paths.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "timeline/documents/movie_packages.h"
#include "ui/messages.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr CGKeyCode kEscapeKey = 53;
constexpr SInt32 kBusy = -47;
constexpr SInt32 kFailed = -36;

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(listing);
    }
    return names;
}

// One pass: the number of items deleted; error is set by a failed deletion.
int deletePass(const std::string& folder, SInt32& error)
{
    int deleted = 0;
    for (const std::string& name : entriesOf(folder)) {
        if (error)
            break;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            while (!error && deletePass(path, error) > 0) {
            }
            if (error)
                break;
        }
        if ((S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) != 0) {
            error = errno == EBUSY ? kBusy : kFailed;
            break;
        }
        ++deleted;
    }
    return deleted;
}

void tell(ConstStr255Param english, const std::string& name, SInt32 error = 0)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, text.get());
    const CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(error)));
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, number.get());
    Msg(english);
}

}  // namespace

SInt32 Delete_FOLDER_contents(const FSRef* folder)
{
    const CFStringRef path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    const std::string location = path ? CFStringToUTF8(path) : std::string();
    struct stat st;
    if (location.empty() || ::lstat(location.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    const std::string name = location.substr(location.rfind('/') + 1);
    Str255 pascalName{};
    pascalName[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
    std::copy_n(name.begin(), pascalName[0], pascalName + 1);
    if (!Does_Name_End_with_ANY_type_of_GZ_PACKAGE__ID(pascalName)) {
        tell(PSTR("The folder **1** does not look like it belongs to this software.  It may be safer if you delete "
                  "this folder from the Finder."),
             name);
        return -1;
    }
    SInt32 error = 0;
    while (!CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, kEscapeKey) && deletePass(location, error) > 0 &&
           !error) {
    }
    if (error) {
        tell(PSTR("Could not completely delete **1**.  Error **2**."), name, error);
        return error;
    }
    return 0;
}
