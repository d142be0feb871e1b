// The generic file chooser.
#include "movie/player/file_chooser.h"

#include "core/file_paths.h"
#include "core/input_state.h"
#include "movie/movie_control.h"
#include "platform/appkit/prompt.h"
#include "platform/cf/string.h"

std::string g_format_menuName_Nav_Serv;

std::string NAVIGATION_SERVICES__Choose_File_Path(const std::string& title, long options)
{
    MOVIE__Stop_All_Movies();
    g_format_menuName_Nav_Serv.clear();
    const bool option = Option_Key();
    platform::OpenPanelRequest request;
    request.title = title;
    request.showsHiddenFiles = option || options == kChooseMovieToLinkOptions;
    request.packagesAsFolders = request.showsHiddenFiles;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    return answer.confirmed ? answer.path : std::string();
}

SInt32 NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(FSSpec* fss, FSRef* ref, ConstStr255Param title, long,
                                                          long options)
{
    Zero_FSSpec(fss);
    Zero_FSRef(ref);
    const auto text = CFRef<CFStringRef>::adopt(title ? CFStringCreateWithPascalString(nullptr, title, kCFStringEncodingMacRoman)
                                                      : nullptr);
    const std::string path = NAVIGATION_SERVICES__Choose_File_Path(text ? CFStringToUTF8(text.get()) : std::string(), options);
    if (path.empty())
        return 0;
    const auto posix = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    FSRef chosen{};
    if (FILE__Copy_NSString_to_FSRef(posix.get(), &chosen) != 0)
        return 0;
    if (ref)
        *ref = chosen;
    if (fss && FSRef_to_FFSpec(&chosen, fss) != noErr)
        Zero_FSSpec(fss);
    return 0;
}
