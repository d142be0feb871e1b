// The flatten program's attempts, fallback copy and notifications.
#include "helpers/flatline/flatline.h"

#include "moviemaking/export/export_options.h"

#include "platform/cf/error.h"
#include "platform/cf/number.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kAttempts = 6;

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string describe(CFErrorRef error)
{
    if (!error)
        return "(null)";
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    return text ? CFStringToUTF8(text.get()) : std::string();
}

// The notice's user information: the two paths, and the error when there is one.
CFRef<CFDictionaryRef> noticeInfo(const std::string& source, const std::string& destination, const std::string* error)
{
    CFRef<CFMutableDictionaryRef> info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (error && !error->empty())
        CFDictionarySetValue(info.get(), cfString(kNoticeErrorKey).get(), cfString(*error).get());
    CFDictionarySetValue(info.get(), cfString(kNoticeMovieRefPathKey).get(), cfString(source).get());
    CFDictionarySetValue(info.get(), cfString(kNoticeExportPathKey).get(), cfString(destination).get());
    return CFRef<CFDictionaryRef>::retain(info.get());
}

// True when the file at path holds something; an unreadable size counts as empty.
bool holdsData(const std::string& path)
{
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    return !failed && size > 0;
}

class Flatten {
public:
    Flatten(const std::vector<std::string>& arguments, const FlatlineServices& services)
        : arguments_(arguments), services_(services)
    {
    }

    int run()
    {
        if (arguments_.size() < 2 || arguments_[0].empty() || arguments_[1].empty())
            return refuseArguments();
        const std::string& source = arguments_[0];
        const std::string& destination = arguments_[1];
        int delay = 1;
        std::string error;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const FlattenAttempt result = services_.flatten(source, destination);
            error = result.error;
            if (result.step == FlattenAttempt::Step::notLoaded) {
                services_.log("flatline: Failed to load movie " + source + "\nerror: " + error);
                continue;
            }
            if (result.step == FlattenAttempt::Step::notWritten) {
                services_.log("flatline: Writing flattened dest movie " + destination + "\nerror: " + error);
            } else if (!holdsData(destination)) {
                services_.log("flatline: File size is zero. Unable to export movie in clipwright. source=" + source
                              + " path=" + destination + " error=" + (error.empty() ? "(null)" : error));
                std::error_code ignored;
                std::filesystem::remove(destination, ignored);
            } else {
                services_.post(cfString(kFlattenDoneNotice).get(), noticeInfo(source, destination, nullptr).get());
                return 0;
            }
            services_.sleep(delay);
            delay *= 2;
        }
        services_.log("flatline: Writing flattened dest movie " + destination + "\nerror: " + error);
        services_.post(cfString(kFlattenErrorNotice).get(), noticeInfo(source, destination, &error).get());
        // The reference stays in place: the caller moves it back into its package.
        if (std::string copyError = services_.copy(source, destination); !copyError.empty())
            services_.log("Unable to move " + source + " to " + destination + ". Error: " + copyError);
        return 1;
    }

private:
    int refuseArguments()
    {
        services_.log("flatline: Too few arguments " + std::to_string(arguments_.size() + 1));
        const std::string error = "The flatten arguments are not usable.";
        services_.post(cfString(kFlattenErrorNotice).get(),
                       noticeInfo(arguments_.empty() ? std::string() : arguments_[0],
                                  arguments_.size() < 2 ? std::string() : arguments_[1], &error)
                           .get());
        return 1;
    }

    const std::vector<std::string>& arguments_;
    const FlatlineServices& services_;
};

}  // namespace

FlattenAttempt Flatline_flattenMovie(const std::string& source, const std::string& destination)
{
    const void* keys[] = {QTMovieFileNameAttribute};
    CFRef<CFStringRef> path = cfString(source);
    const void* values[] = {path.get()};
    CFRef<CFDictionaryRef> open = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    OSErr opened = noErr;
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(open.get(), &opened));
    if (!movie) {
        CFRef<CFErrorRef> error =
            CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, CFSTR("NSOSStatusErrorDomain"), opened, nullptr));
        return {FlattenAttempt::Step::notLoaded, describe(error.get())};
    }
    movie->setIdling(false);
    const void* flattenKeys[] = {QTMovieFlatten};
    const void* flattenValues[] = {kCFBooleanTrue};
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, flattenKeys, flattenValues, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFErrorRef written = nullptr;
    if (!movie->writeToFile_withAttributes_error(cfString(destination).get(), attributes.get(), &written)) {
        CFRef<CFErrorRef> error = CFRef<CFErrorRef>::adopt(written);
        return {FlattenAttempt::Step::notWritten, describe(error.get())};
    }
    return {};
}

std::string Flatline_copyFile(const std::string& source, const std::string& destination)
{
    platform::saving::ReplacementFile copy(destination);
    if (!copy.valid() || !copy.copyFrom(source) || !copy.commit())
        return std::error_code(errno, std::generic_category()).message();
    return {};
}

int Flatline_main(const std::vector<std::string>& arguments, const FlatlineServices& services)
{
    NSAutoreleasePool pool;
    return Flatten(arguments, services).run();
}
