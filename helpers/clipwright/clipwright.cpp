// The export program's attempts, options and notifications.
#include "helpers/clipwright/clipwright.h"

#include "moviemaking/export/export_options.h"

#include "platform/cf/data.h"
#include "platform/cf/error.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/media/export/export_settings.h"
#include "platform/toolbox/files.h"

#include <algorithm>

namespace {

constexpr CFTypeID kExportDelegateTypeID = 0x45584454;   // 'EXDT'
constexpr int kAttempts = 7;
// Progress is posted at most once per hundredth of the export.
constexpr double kProgressStep = 0.01;

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFNumberRef> cfNumber(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

// A dictionary of string keys and values, in order.
CFRef<CFDictionaryRef> dictionary(std::initializer_list<std::pair<CFStringRef, CFTypeRef>> entries)
{
    std::vector<const void*> keys;
    std::vector<const void*> values;
    for (const auto& [key, value] : entries) {
        if (!value)
            continue;
        keys.push_back(key);
        values.push_back(value);
    }
    return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys.data(), values.data(),
                                                            static_cast<CFIndex>(keys.size()),
                                                            &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// The arguments as a list for the log: ("a", "b").
std::string describe(const std::vector<std::string>& arguments)
{
    std::string text = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", \"" : "\"") + arguments[i] + "\"";
    return text + ")";
}

std::string describe(CFTypeRef object)
{
    if (!object)
        return "(null)";
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFCopyDescription(object));
    return CFStringToUTF8(text.get());
}

// The path of the file URL made from the argument; empty when no URL can be made from it.
std::string urlPath(const std::string& argument, CFRef<CFURLRef>* url)
{
    *url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, cfString(argument).get(), kCFURLPOSIXPathStyle, false));
    if (!url->get())
        return {};
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url->get(), kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

// The write attributes the options ask for: flattening, or an export of their type.
CFRef<CFDictionaryRef> writeAttributes(const ExportOptions& options)
{
    SInt64 type = options.movie_type.value_or(0);
    if (type == 0)
        return dictionary({{QTMovieFlatten, kCFBooleanTrue}});
    SInt64 manufacturer = options.manufacturer_type.value_or(0);
    CFRef<CFDataRef> settings = options.movie_settings ? CFRef<CFDataRef>::adopt(CFDataCreate(
                                    nullptr, options.movie_settings->data(), static_cast<CFIndex>(options.movie_settings->size())))
                                                       : CFRef<CFDataRef>();
    CFRef<CFNumberRef> typeNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &type));
    CFRef<CFNumberRef> manufacturerNumber =
        manufacturer ? CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &manufacturer)) : CFRef<CFNumberRef>();
    return dictionary({{QTMovieExport, kCFBooleanTrue},
                       {QTMovieExportType, typeNumber.get()},
                       {QTMovieExportSettings, settings.get()},
                       {QTMovieExportManufacturer, manufacturerNumber.get()}});
}

// Whether the engine takes the export settings: none, or atoms it can read. Flattening uses none.
bool settingsUsable(const ExportOptions& options)
{
    const std::vector<UInt8>* settings = options.movie_settings ? &*options.movie_settings : nullptr;
    return options.movie_type.value_or(0) == 0 || !settings
           || platform::media::MovieExportSettingsFromAtoms(settings->data(), settings->size());
}

CFRef<CFErrorRef> invalidSettingsError()
{
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {CFSTR("The export settings are not valid.")};
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFRef<CFErrorRef>::adopt(
        CFErrorCreate(nullptr, CFSTR("NSOSStatusErrorDomain"), platform::media::invalidExportSettingsErr, info.get()));
}

// The source movie's duration in seconds (0 when it has none) and its data size in bytes.
double durationSeconds(QTMovie* movie)
{
    QTTime duration = movie->duration();
    return duration.timeScale > 0 ? static_cast<double>(duration.timeValue) / duration.timeScale : 0;
}

double dataSize(QTMovie* movie)
{
    SInt64 size = 0;
    std::ignore = GetMovieDataSize64(movie->quickTimeMovie(), 0, GetMovieDuration(movie->quickTimeMovie()), &size);
    return static_cast<double>(size);
}

// One run of the program over its arguments.
class Export {
public:
    Export(const std::vector<std::string>& arguments, const ClipwrightServices& services)
        : arguments_(arguments), services_(services)
    {
    }

    int run()
    {
        if (arguments_.size() < 3) {
            services_.log("Too few arguments " + describe(arguments_));
            return 1;
        }
        if (!makeUrls())
            return 1;
        movie_export_delegate delegate(cfString(arguments_[0]).get(), services_);
        int sleepTime = 1;
        int attempts = 0;
        while (attempts < kAttempts && !diskFull()) {
            ++attempts;
            if (attemptExport(delegate, &sleepTime))
                return 0;
        }
        services_.log("Clipwright: Failed after " + std::to_string(attempts) + " attempts to export movie in clipwright. source="
                      + describe(sourceUrl_.get()) + " url=" + describe(exportUrl_.get()) + " error=" + describe(error_.get()));
        CFRef<CFStringRef> description =
            error_ ? CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error_.get())) : CFRef<CFStringRef>();
        services_.post(cfString(kExportErrorNotice).get(),
                       dictionary({{cfString(kNoticeErrorKey).get(), description.get()}, {cfString(kNoticeMoviePathKey).get(), cfString(arguments_[0]).get()}}).get(),
                       true);
        return diskFull() ? kExportDiskFullStatus : 1;
    }

private:
    // A full drive stays full: the export is not tried again.
    bool diskFull() const { return error_ && CFErrorGetCode(error_.get()) == dskFulErr; }

    // The file URLs of the three paths; false (an error posted) when any cannot be made.
    bool makeUrls()
    {
        CFRef<CFURLRef> optionsUrl;
        bool source = !urlPath(arguments_[0], &sourceUrl_).empty();
        exportPath_ = urlPath(arguments_[1], &exportUrl_);
        optionsPath_ = urlPath(arguments_[2], &optionsUrl);
        if (source && !exportPath_.empty() && !optionsPath_.empty())
            return true;
        if (!source)
            services_.log("Clipwright: Unable to get source movie url " + arguments_[0] + " (null) " + describe(arguments_));
        else
            services_.log("Unknown arguments " + describe(arguments_));
        services_.post(cfString(kExportErrorNotice).get(),
                       dictionary({{cfString(kNoticeErrorKey).get(), CFSTR("The export arguments are not usable.")},
                                   {cfString(kNoticeMoviePathKey).get(), cfString(arguments_[0]).get()}})
                           .get(),
                       true);
        return false;
    }

    void wait(int* sleepTime)
    {
        services_.sleep(*sleepTime);
        ++*sleepTime;
    }

    // One attempt; true when the movie was written.
    bool attemptExport(movie_export_delegate& delegate, int* sleepTime)
    {
        OSErr opened = noErr;
        CFRef<CFDictionaryRef> open = dictionary({{QTMovieFileNameAttribute, cfString(arguments_[0]).get()}});
        CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(open.get(), &opened));
        if (!movie) {
            error_ = CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, CFSTR("NSOSStatusErrorDomain"), opened, nullptr));
            services_.log("Clipwright: Problem loading movie " + arguments_[0] + " " + describe(error_.get()) + " "
                          + describe(arguments_));
            wait(sleepTime);
            return false;
        }
        movie->setDelegate(&delegate);
        std::optional<ExportOptions> options = readExportOptionsFile(optionsPath_);
        if (!options || !settingsUsable(*options)) {
            if (options)
                error_ = invalidSettingsError();
            services_.log("Clipwright: Compression_options file is not valid " + optionsPath_ + " " + describe(arguments_));
            movie->setDelegate(nullptr);
            return false;
        }
        delegate.setStart_time(services_.now());
        CFRef<CFDictionaryRef> attributes = writeAttributes(*options);
        CFErrorRef written = nullptr;
        if (!movie->writeToFile_withAttributes_error(cfString(exportPath_).get(), attributes.get(), &written)) {
            error_ = CFRef<CFErrorRef>::adopt(written);
            services_.log("Clipwright: Unable to export movie in clipwright. source=" + describe(sourceUrl_.get()) + " url="
                          + describe(exportUrl_.get()) + " dict=" + describe(attributes.get()) + " error=" + describe(error_.get()));
            if (!diskFull())
                wait(sleepTime);
            movie->setDelegate(nullptr);
            return false;
        }
        movie->setDelegate(nullptr);
        services_.post(cfString(kExportDoneNotice).get(),
                       dictionary({{cfString(kNoticeMoviePathKey).get(), cfString(arguments_[0]).get()},
                                   {cfString(kNoticeExportPathKey).get(), cfString(exportPath_).get()},
                                   {cfString(kNoticeCompressionOptionsPathKey).get(), cfString(optionsPath_).get()}})
                           .get(),
                       true);
        return true;
    }

    const std::vector<std::string>& arguments_;
    const ClipwrightServices& services_;
    CFRef<CFURLRef> sourceUrl_;
    CFRef<CFURLRef> exportUrl_;
    std::string exportPath_;
    std::string optionsPath_;
    CFRef<CFErrorRef> error_;
};

}  // namespace

movie_export_delegate::movie_export_delegate(CFStringRef path, const ClipwrightServices& services)
    : movie_path(CFRef<CFStringRef>::retain(path)), services_(services)
{
}

CFTypeID movie_export_delegate::typeID() const
{
    return kExportDelegateTypeID;
}

bool movie_export_delegate::movie_shouldContinueOperation_atPercent(QTMovie* movie, double fraction)
{
    return movie_shouldContinueOperation_withPhase_atPercent_withAttributes(movie, 1, fraction, nullptr);
}

bool movie_export_delegate::movie_shouldContinueOperation_withPhase_atPercent_withAttributes(QTMovie* movie, long phase,
                                                                                             double percent,
                                                                                             CFDictionaryRef)
{
    if (phase == 1 && (percent >= lastPosted_ + kProgressStep || (percent >= 1 && lastPosted_ < 1))) {
        lastPosted_ = percent;
        double seconds = services_.now() - start_time_;
        if (seconds <= 0)
            seconds = 1;
        services_.post(cfString(kExportProgressNotice).get(),
                       dictionary({{cfString(kNoticePercentKey).get(), cfNumber(percent).get()},
                                   {cfString(kNoticeMoviePathKey).get(), movie_path.get()},
                                   {cfString(kNoticeMovieRateKey).get(), cfNumber(percent * dataSize(movie) / seconds).get()},
                                   {cfString(kNoticeSecondsDoneKey).get(), cfNumber(percent * durationSeconds(movie)).get()}})
                           .get(),
                       false);
    }
    return !cancel_export;
}

int Clipwright_main(const std::vector<std::string>& arguments, const ClipwrightServices& services)
{
    NSAutoreleasePool pool;
    return Export(arguments, services).run();
}
