// The generic file chooser.
#include "movie/player/file_chooser.h"

#include "core/files/file_paths.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "movie/movie_control.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "ui/dialogs/file_dialog_utilities.h"

SInt32 NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(FSSpec* fss, FSRef* ref, const std::string& title, long,
                                                          long options)
{
    Zero_FSSpec(fss);
    Zero_FSRef(ref);
    MOVIE__Stop_All_Movies();
    g_format_menuName_Nav_Serv.clear();
    platform::OpenPanelRequest request;
    request.title = title;
    request.showsHiddenFiles = Option_Key() || options == kChooseMovieToLinkOptions;
    request.packagesAsFolders = request.showsHiddenFiles;
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    FSRef chosen{};
    const auto posix = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    if (answer.confirmed && !answer.path.empty() && FILE__Copy_NSString_to_FSRef(posix.get(), &chosen) == 0) {
        if (ref)
            *ref = chosen;
        if (fss && FSRef_to_FFSpec(&chosen, fss) != noErr)
            Zero_FSSpec(fss);
    }
    core::handlePendingEvents();
    return 0;
}

SInt32 NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(FSSpec* fss, FSRef* ref, ConstStr255Param title, long kind,
                                                          long options)
{
    const auto text = CFRef<CFStringRef>::adopt(title ? CFStringCreateWithPascalString(nullptr, title, kCFStringEncodingMacRoman)
                                                      : nullptr);
    return NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(fss, ref, text ? CFStringToUTF8(text.get()) : std::string(),
                                                             kind, options);
}

std::string NAVIGATION_SERVICES__Choose_File_Path(const std::string& title, long options)
{
    FSRef chosen{};
    NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(nullptr, &chosen, title, 0, options);
    return CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&chosen));   // "" for a cleared reference
}
