#include "codewindow/html_export.h"

#include "codewindow/code_button.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_report_package.h"
#include "core/cocoa_support.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_queue.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/digest.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"
#include "core/logging.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kHTMLExporterTypeID = 0x43574845;   // 'CWHE'
constexpr const char* kCodesLine = "var codes = ";
const char* const kPageFiles[][2] = {
    {"index.html", "index.html"},
    {"html_report.js.txt", "html_report.js"},
    {"lightbox-css.css.txt", "lightbox-css.css"},
};

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

std::string number(double value)
{
    return KQJSONNumber(value);
}

std::string cssFont(CFDictionaryRef attributes)
{
    const auto* font = attributes ? static_cast<const NSFont*>(CFDictionaryGetValue(attributes, NSFontAttributeName)) : nullptr;
    if (!font)
        font = NSFont::userFontOfSize(0);
    const std::string name = text(font->fontName());
    return std::to_string(static_cast<int>(font->pointSize())) + "px " + (name.empty() ? "" : "\"" + name + "\", ") + "sans-serif";
}

std::string cssForeground(CFDictionaryRef attributes)
{
    const auto* color = attributes ? static_cast<const NSColor*>(CFDictionaryGetValue(attributes, NSForegroundColorAttributeName)) : nullptr;
    return KQCSSColor(color ? color : NSColor::blackColor());
}

std::string offset(const NSRect& line)
{
    const bool none = line.size.width == 0 && line.size.height == 0 && line.origin.x == 0 && line.origin.y == 0;
    const int x = none ? 0 : static_cast<int>(line.origin.x + line.size.width / 2);
    const int y = none ? 0 : static_cast<int>(line.origin.y + line.size.height / 2);
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
}

std::string outputText(const CWButton* button)
{
    if (!button->p_showOutput())
        return "null";
    CFStringRef output = button->p_output();
    if (!output || CFStringGetLength(output) == 0)
        output = button->p_defaultOutput();
    return KQJSONString(text(output));
}

// The button's JSON object without its two links, which the background step adds.
std::string buttonJSON(CWButton* button)
{
    NSRect name{}, output{};
    if (auto* cell = CodeButtonCell_XB::initWithObjectValue_controlView(button, nullptr)) {
        cell->f_getRelativeTextRectsForName_hotkey_output(&name, nullptr, &output);
        cell->release();
    }
    const CGRect frame = button->p_frame();
    const double left = std::floor(frame.origin.x), top = std::floor(frame.origin.y);
    const double width = std::ceil(frame.origin.x + frame.size.width) - left;
    const double height = std::ceil(frame.origin.y + frame.size.height) - top;
    const NSColor* background = button->p_backgroundNSColor();
    std::string json = "{\"name\":" + (button->p_showTitle() ? KQJSONString(text(button->p_primaryName())) : std::string("null"));
    json += ",\"nameFont\":" + KQJSONString(cssFont(button->p_nameStringAttributes()));
    json += ",\"nameColor\":" + KQJSONString(cssForeground(button->p_nameStringAttributes()));
    json += ",\"nameTextOffset\":" + offset(name);
    json += ",\"output\":" + outputText(button);
    json += ",\"outputFont\":" + KQJSONString(cssFont(button->p_outputStringAttributes()));
    json += ",\"outputColor\":" + KQJSONString(cssForeground(button->p_outputStringAttributes()));
    json += ",\"outputTextOffset\":" + offset(output);
    json += std::string(",\"wrapText\":") + (button->p_wrapText() ? "true" : "false");
    json += ",\"x\":" + number(left) + ",\"y\":" + number(top) + ",\"width\":" + number(width) + ",\"height\":" + number(height);
    json += ",\"opacity\":" + number(button->p_opacity());
    json += ",\"bgColor\":" + KQJSONString(KQCSSColor(background ? background : NSColor::whiteColor()));
    if (button->p_borderWidth() <= 0)
        json += ",\"border\":null";
    else
        json += ",\"border\":{\"color\":" + KQJSONString(KQCSSColor(button->p_borderNSColor())) +
                ",\"width\":" + number(button->p_borderWidth()) + "}";
    return json;
}

const char* fillTypeName(int type)
{
    switch (type) {
    case 1: return "Fit";
    case 2: return "Fill";
    case 3: return "Tile";
    default: return "None";
    }
}

// The image's relative path "images/<md5>.png", its file written when missing; empty on failure.
std::string exportImage(CGImageRef image, const std::string& folder)
{
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    if (!png) {
        assertionFailed("imageRef");
        return {};
    }
    const std::string_view bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())),
                                 static_cast<std::size_t>(CFDataGetLength(png.get())));
    const std::string relative = "images/" + MD5HexDigest(bytes) + ".png";
    std::error_code failure;
    if (!fs::exists(folder + "/" + relative, failure))
        KQWriteFileAtomically(folder + "/" + relative, bytes);
    return relative;
}

void copyResource(const std::string& folder, const char* resource, const char* target)
{
    const fs::path name(resource);
    CFStringRef source = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name.stem().string())).get(),
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name.extension().string().substr(1))).get(), CFSTR("html"));
    if (!source) {
        assertionFailed("srcPath");
        return;
    }
    const std::string to = folder + "/" + target;
    platform::saving::ReplacementFile copy(to);
    if (!copy.copyFrom(CFStringToUTF8(source)) || !copy.commit())
        XBLogError("failed to copy %s to %s copying: %s", CFStringToUTF8(source).c_str(), to.c_str(), std::strerror(errno));
}

}  // namespace

struct XBCodeWindowHTMLExporter::Snapshot {
    std::string json;
    CFRef<CGImageRef> backgroundImage;
    std::string backgroundImageURL;
};

namespace {

// The button's movie link: "movies/<md5>.<extension>", or the report form.
std::string movieLink(const std::string& movieMD5, const std::string& extension, bool reportLinks)
{
    if (reportLinks)
        return KQJSONString(movieMD5.empty() ? "codereport://noMovie" : "codereport://playMovie/" + movieMD5);
    return movieMD5.empty() ? "null" : KQJSONString("movies/" + movieMD5 + "." + extension);
}

}  // namespace

struct XBCodeWindowHTMLExporter::Attributes {
    std::string exportDir;
    std::vector<Snapshot> buttons;
    std::vector<KQCWHTMLButtonMovie> movies;   // one per button
    KQCWHTMLMovieExport movieExport;
    CGSize codeAreaSize{};
    double refreshInterval = 0;
    std::string backgroundColor;
    CFRef<CGImageRef> backgroundImage;
    int fillType = 0;
    bool reportLinks = false;

    void exportImages()
    {
        for (Snapshot& button : buttons)
            if (button.backgroundImage)
                button.backgroundImageURL = exportImage(button.backgroundImage.get(), exportDir);
    }

    void exportJSON() const
    {
        std::string json = "{\"buttons\":[";
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Snapshot& button = buttons[i];
            json += (i ? "," : "") + button.json + ",\"bgImageURL\":" +
                    (button.backgroundImageURL.empty() ? "null" : KQJSONString(button.backgroundImageURL)) +
                    ",\"outputMovieURL\":" + movieLink(movies[i].movieMD5, movieExport.settings.fileExtension, reportLinks) + "}";
        }
        json += "],\"size\":{\"width\":" + number(codeAreaSize.width) + ",\"height\":" + number(codeAreaSize.height) + "}";
        json += ",\"refreshInterval\":" + number(refreshInterval) + ",\"bgColor\":" + KQJSONString(backgroundColor) +
                ",\"fillType\":" + KQJSONString(fillTypeName(fillType));
        if (backgroundImage) {
            const std::string url = exportImage(backgroundImage.get(), exportDir);
            if (!url.empty())
                json += ",\"bgImageURL\":" + KQJSONString(url);
        }
        json += "}";
        KQReplaceJsonDataToFile(exportDir + "/html_report.js", json);
        KQWriteFileAtomically(exportDir + "/codewindow.json", json);
    }
};

XBCodeWindowHTMLExporter::XBCodeWindowHTMLExporter() = default;
XBCodeWindowHTMLExporter::~XBCodeWindowHTMLExporter() = default;

CFTypeID XBCodeWindowHTMLExporter::typeID() const
{
    return kHTMLExporterTypeID;
}

const NSKeyValueKeys& XBCodeWindowHTMLExporter::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys()
                                           .property<XBCodeWindowHTMLExporter, bool, bool>("isExporting", &XBCodeWindowHTMLExporter::isExporting)
                                           .property<XBCodeWindowHTMLExporter, bool, bool>("isUpdating", &XBCodeWindowHTMLExporter::isUpdating);
    return keys;
}

void XBCodeWindowHTMLExporter::setExportQueue(clipwright_controller_WX* queue, NSWindowController_mutliple_progress_WX* list)
{
    m_queue = queue;
    m_list = list;
}

void XBCodeWindowHTMLExporter::beginExportingToDirectory(const std::string& folder, const std::string& moviesFolder)
{
    if (isExporting()) {
        assertionFailed("![self isExporting]");
        return;
    }
    willChangeValueForKey(this, CFSTR("isExporting"));
    m_exportDir = folder;
    m_moviesDir = moviesFolder.empty() ? folder + "/movies" : moviesFolder;
    didChangeValueForKey(this, CFSTR("isExporting"));
    for (const auto& file : kPageFiles)
        copyResource(folder, file[0], file[1]);
    // Made as the user's umask allows: the folder may be shared or served, so not writable by everyone.
    std::error_code ignored;
    fs::create_directory(folder + "/images", ignored);
    retain();
}

void XBCodeWindowHTMLExporter::setUpdating(bool updating)
{
    willChangeValueForKey(this, CFSTR("isUpdating"));
    m_isUpdating = updating;
    didChangeValueForKey(this, CFSTR("isUpdating"));
}

void XBCodeWindowHTMLExporter::updateExport(const KQCWHTMLUpdate& update, std::function<void()> finished)
{
    if (!update.buttons) {
        assertionFailed("codeButtons");
        return;
    }
    if (!isExporting()) {
        assertionFailed("[self isExporting]");
        return;
    }
    if (isUpdating()) {
        assertionFailed("![self isUpdating]");
        return;
    }
    setUpdating(true);
    auto attributes = std::make_shared<Attributes>();
    KQCWHTMLMovieExport& movies = attributes->movieExport;
    movies.moviesDir = m_moviesDir;
    movies.exportIndividualAngles = m_exportIndividualAngles;
    if (update.movieExportSettings)
        movies.settings = *update.movieExportSettings;
    if (m_exportMovies) {
        if (!m_queue)
            setExportQueue(clipwright_controller_WX::sharedManager(), NSWindowController_mutliple_progress_WX::sharedManager());
        movies.queue = m_queue;
        movies.list = m_list;
        m_movieExportId = XBMakeExportId(m_moviesDir, movies.settings, m_list);
        movies.exportId = m_movieExportId ? m_movieExportId : kNoMovieExportId;
    }
    attributes->exportDir = m_exportDir;
    attributes->codeAreaSize = update.codeAreaSize;
    attributes->refreshInterval = update.refreshInterval;
    attributes->backgroundColor = KQCSSColor(update.backgroundColor ? update.backgroundColor : NSColor::whiteColor());
    attributes->backgroundImage = CFRef<CGImageRef>::retain(update.backgroundImage);
    attributes->fillType = update.backgroundImageFillType;
    attributes->reportLinks = m_useCodeReportLinkFormat;
    for (CFIndex i = 0; i < CFArrayGetCount(update.buttons); ++i) {
        auto* button = const_cast<CWButton*>(static_cast<const CWButton*>(CFArrayGetValueAtIndex(update.buttons, i)));
        attributes->buttons.push_back({buttonJSON(button), CFRef<CGImageRef>::retain(button->p_backgroundCGImage()), {}});
        attributes->movies.push_back({button->p_scriptData()->result_instance_list(), {}});
    }
    retain();
    std::thread([this, attributes, finished = std::move(finished)] {
        attributes->exportImages();
        std::optional<std::vector<KQCodeWindowHTMLExportedMovie>> movies;
        if (attributes->movieExport.exportId != kNoMovieExportId)
            movies = XBExportMovies(attributes->movieExport, attributes->movies);
        attributes->exportJSON();
        dispatch_async_main([this, finished, movies = std::move(movies)] {
            updateFinished(finished, movies);
            release();
        });
    }).detach();
}

void XBCodeWindowHTMLExporter::updateFinished(const std::function<void()>& finished,
                                              const std::optional<std::vector<KQCodeWindowHTMLExportedMovie>>& movies)
{
    setUpdating(false);
    m_movieExportId = kNoMovieExportId;
    if (m_delegate)
        m_delegate->exporterFinishedUpdate_isStopping_exportedMovies(this, m_isStopping, movies);
    if (finished)
        finished();
    if (m_isStopping)
        stopExporting();
}

void XBCodeWindowHTMLExporter::stopExporting()
{
    if (!isExporting()) {
        assertionFailed("[self isExporting]");
        return;
    }
    if (isUpdating()) {
        m_isStopping = true;
        if (m_movieExportId != kNoMovieExportId && m_list)
            m_list->cancel_export(m_movieExportId);
        m_movieExportId = kNoMovieExportId;
        return;
    }
    willChangeValueForKey(this, CFSTR("isExporting"));
    m_exportDir.clear();
    m_moviesDir.clear();
    didChangeValueForKey(this, CFSTR("isExporting"));
    m_isStopping = false;
    release();
}

void KQReplaceJsonDataToFile(const std::string& path, const std::string& json)
{
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), {});
    std::string rewritten;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = old.find('\n', start);
        const std::string line = old.substr(start, end == std::string::npos ? std::string::npos : end - start);
        rewritten += line.starts_with(kCodesLine) ? std::string(kCodesLine) + json + ";" : line;
        if (end == std::string::npos)
            break;
        rewritten += '\n';
        start = end + 1;
    }
    KQWriteFileAtomically(path, rewritten);
}

std::string KQCSSColor(const NSColor* color)
{
    if (!color) {
        assertionFailed("color");
        return "rgba(0,0,0,1)";
    }
    char css[64];
    std::snprintf(css, sizeof css, "rgba(%i,%i,%i,%f)", static_cast<int>(color->redComponent() * 255),
                  static_cast<int>(color->greenComponent() * 255), static_cast<int>(color->blueComponent() * 255),
                  color->alphaComponent());
    return css;
}
