// The live HTML export: the page files, "codewindow.json" read back as JSON, the page script's
// "var codes = " line, images named by digest and written once, and the export controller's
// update cycle from the code window's Share item.
#include "codewindow/html_export.h"
#include "codewindow/code_window_report.h"
#include "codewindow/html_export_controller.h"
#include "codewindow/shown_code_window.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace html_export_test {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QJsonObject readJSON(const fs::path& path)
{
    const std::string text = contents(path);
    return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).object();
}

// A new image (the caller releases it) of one colour.
CGImageRef newImage(QColor colour)
{
    QImage pixels(8, 4, QImage::Format_ARGB32);
    pixels.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size()));
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(data.get());
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

TEST(HTMLExportScript, OnlyLinesThatBeginWithTheCodesLineAreRewritten)
{
    const fs::path file = fs::temp_directory_path() / ("qm_html_report_" + std::to_string(getpid()) + ".js");
    std::ofstream(file, std::ios::binary) << "// head\nvar codes = {};\n  var codes = {};\nvar codes = [];\nend";
    KQReplaceJsonDataToFile(file.string(), R"({"a":1})");
    EXPECT_EQ("// head\nvar codes = {\"a\":1};\n  var codes = {};\nvar codes = {\"a\":1};\nend", contents(file));
    fs::remove(file);
}

TEST(HTMLExportScript, CSSColoursTruncateComponentsAndPrintAlphaWithSixDecimals)
{
    EXPECT_EQ("rgba(255,255,255,1.000000)", KQCSSColor(NSColor::whiteColor()));
    EXPECT_EQ("rgba(127,0,255,0.500000)", KQCSSColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.5, 0, 1, 0.5)));
}

class HTMLExport : public ShownCodeWindow {
protected:
    ~HTMLExport() override { fs::remove_all(folder_); }

    // Runs one update of a fresh export to its end.
    void exportOnce(XBCodeWindowHTMLExporter* exporter, const KQCWHTMLUpdate& update)
    {
        bool finished = false;
        exporter->updateExport(update, [&] { finished = true; });
        ASSERT_TRUE(testsupport::runUntil([&] { return finished; }));
    }
    KQCWHTMLUpdate update() const
    {
        KQCWHTMLUpdate u;
        u.buttons = document_->p_codeButtons();
        u.codeAreaSize = CGSizeMake(300, 200);
        u.refreshInterval = 10;
        return u;
    }

    const fs::path folder_ = fs::temp_directory_path() / ("qm_html_export_" + std::to_string(getpid()));
};

TEST_F(HTMLExport, TheJSONDescribesEveryButtonAndEqualImagesShareOneFile)
{
    CWButton* shot = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(10.5, 20, 100, 32.2));
    shot->setP_borderWidth(0);
    CWButton* hidden = addButton(CFSTR("Hidden"), CWButtonType_Code, CGRectMake(150, 20, 100, 32));
    hidden->setP_showTitle(false);
    hidden->setP_showOutput(true);
    hidden->setP_defaultOutput(nullptr);
    const auto red = CFRef<CGImageRef>::adopt(newImage(Qt::red));
    for (CWButton* button : {shot, hidden})
        button->setP_backgroundCGImage(red.get());
    fs::create_directories(folder_);
    auto exporter = CFRef<XBCodeWindowHTMLExporter*>::adopt(new XBCodeWindowHTMLExporter);
    const mode_t keptMask = ::umask(022);
    exporter->beginExportingToDirectory(folder_.string());
    ::umask(keptMask);
    EXPECT_TRUE(exporter->isExporting());
    for (const char* page : {"index.html", "html_report.js", "lightbox-css.css"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / page)) << page;
    exportOnce(exporter.get(), update());

    const QJsonObject json = readJSON(folder_ / "codewindow.json");
    const QJsonArray buttons = json["buttons"].toArray();
    ASSERT_EQ(2, buttons.size());
    const QJsonObject first = buttons[0].toObject(), second = buttons[1].toObject();
    EXPECT_EQ("Shot", first["name"].toString().toStdString());
    EXPECT_TRUE(first["output"].isNull());
    EXPECT_TRUE(first["border"].isNull());
    EXPECT_EQ(10, first["x"].toDouble());
    EXPECT_EQ(101, first["width"].toDouble());   // widened to whole points
    EXPECT_EQ(33, first["height"].toDouble());
    EXPECT_TRUE(second["name"].isNull());
    ASSERT_TRUE(second["output"].isString());
    EXPECT_EQ("", second["output"].toString().toStdString());   // neither output nor default output
    EXPECT_EQ("rgba(255,255,255,1.000000)", json["bgColor"].toString().toStdString());
    EXPECT_EQ("None", json["fillType"].toString().toStdString());
    EXPECT_FALSE(json.contains("bgImageURL"));
    EXPECT_TRUE(first["outputMovieURL"].isNull());
    const std::string image = first["bgImageURL"].toString().toStdString();
    EXPECT_EQ(image, second["bgImageURL"].toString().toStdString());
    ASSERT_TRUE(image.starts_with("images/") && image.ends_with(".png")) << image;
    EXPECT_TRUE(fs::is_regular_file(folder_ / image));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder_ / "images"), fs::directory_iterator()));
    EXPECT_EQ(fs::status(folder_ / "images").permissions() & fs::perms::others_write, fs::perms::none);
    EXPECT_NE(contents(folder_ / "html_report.js").find("var codes = " + contents(folder_ / "codewindow.json") + ";"),
              std::string::npos);

    exporter->stopExporting();
    EXPECT_FALSE(exporter->isExporting());
}

TEST_F(HTMLExport, StoppingDuringAnUpdateEndsTheExportWhenTheUpdateHasWrittenItsJSON)
{
    addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(0, 0, 100, 32));
    fs::create_directories(folder_);
    auto exporter = CFRef<XBCodeWindowHTMLExporter*>::adopt(new XBCodeWindowHTMLExporter);
    exporter->beginExportingToDirectory(folder_.string());
    bool finished = false;
    exporter->updateExport(update(), [&] { finished = true; });
    testing::internal::CaptureStderr();
    exporter->updateExport(update(), [] { ADD_FAILURE() << "a second update while one runs"; });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("![self isUpdating]"), std::string::npos);
    exporter->stopExporting();
    EXPECT_TRUE(exporter->isExporting()) << "until the update ends";
    ASSERT_TRUE(testsupport::runUntil([&] { return finished; }));
    EXPECT_FALSE(exporter->isExporting());
    EXPECT_TRUE(fs::is_regular_file(folder_ / "codewindow.json"));
}

TEST_F(HTMLExport, TheShareItemStartsAnExportThatFollowsAChangeAndClosingTheWindowStopsIt)
{
    addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(0, 0, 100, 32));
    CodeWindowHTMLExportController_XB* controller = controller_->p_htmlExportController();
    controller->setP_exportDirectory(folder_.string());
    controller->setP_updateInterval(0.2);
    testsupport::scriptedPrompts().queueAnswer(0);   // Start Export
    const auto identifier = CFSTR("CodeWindowController_XB.toolbar.htmlExport");
    ASSERT_TRUE(window_->toolbar()->itemWithIdentifier(identifier)->performClick());
    XBCodeWindowHTMLExporter* exporter = controller->p_exporter();
    ASSERT_TRUE(exporter->isExporting());
    ASSERT_TRUE(testsupport::runUntil([&] { return fs::exists(folder_ / "codewindow.json"); }));
    addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(0, 50, 100, 32));
    EXPECT_TRUE(testsupport::runUntil([&] { return readJSON(folder_ / "codewindow.json")["buttons"].toArray().size() == 2; }))
        << "the next update shows the new button";
    const auto kept = CFRef<XBCodeWindowHTMLExporter*>::retain(exporter);
    window_->close();
    EXPECT_TRUE(testsupport::runUntil([&] { return !kept->isExporting(); })) << "closing the window stops the export";
}

TEST_F(HTMLExport, TheShareSheetChoosesTheMoviesFormatOnlyWhileTheExportWritesMovies)
{
    CodeWindowHTMLExportController_XB* controller = controller_->p_htmlExportController();
    controller->setP_exportDirectory(folder_.string());
    KQMovieExportSettingsViewController& view = controller->p_movieExportSettingsView();
    CFArrayRef offered = view.availableComponents();
    auto indexOf = [&](const char* name) {
        for (CFIndex i = 0; i < CFArrayGetCount(offered); ++i) {
            auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(offered, i));
            if (CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("name")))) == name)
                return i;
        }
        return CFIndex(-1);
    };
    const CFIndex mpeg4 = indexOf("MPEG-4"), movie = indexOf("QuickTime Movie");
    ASSERT_GE(mpeg4, 0);
    ASSERT_GE(movie, 0);
    for (const bool movies : {true, false}) {
        SCOPED_TRACE(movies ? "movies" : "no movies");
        controller->p_exporter()->setExportMovies(movies);
        view.setMovie_export_selection(movie);
        platform::AccessoryView values(3);
        values[0].text = folder_.string();
        values[1].text = "10";
        values[2].choice = int(mpeg4);
        testsupport::scriptedPrompts().queueAnswer(1);   // Close
        testsupport::scriptedPrompts().queueAccessoryValues(values);
        controller->f_runSettingsSheetModalForWindow();
        const platform::AccessoryView& sheet = testsupport::scriptedPrompts().shown().back().alert.accessory;
        ASSERT_EQ(sheet.size(), 3u);
        EXPECT_EQ(sheet[2].label, "Format:");
        EXPECT_EQ(sheet[2].enabledIn(sheet), movies);
        EXPECT_EQ(view.movieExportSettings().fileExtension, movies ? "mp4" : "mov");
    }
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("SAVE__WX_movie_export_name"));
}

TEST_F(HTMLExport, TheCodeReportHoldsThePictureAndThePageAndReplacesAnOldReport)
{
    addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(200, 100, 100, 32));
    fs::create_directories(folder_ / "Match.codereport" / "old");
    const auto write = [&](const fs::path& destination, std::string* error) {
        bool done = false, result = false;
        KQExportCodeReport(area_, destination.string(), [&](bool success, const std::string& why) {
            done = true;
            result = success;
            *error = why;
        });
        EXPECT_TRUE(testsupport::runUntil([&] { return done; }));
        return result;
    };
    std::string error;
    const fs::path report = folder_ / "Match.codereport";
    ASSERT_TRUE(write(report, &error)) << error;
    EXPECT_FALSE(fs::exists(report / "old"));
    EXPECT_FALSE(fs::exists(folder_ / ".Match.codereport")) << "the working folder was moved into place";
    for (const char* entry : {"info.json", "version.json", "info.package", "QuickLook/Preview.png", "QuickLook/Thumbnail.png",
                              "webview/index.html", "webview/codewindow.json"})
        EXPECT_TRUE(fs::is_regular_file(report / entry)) << entry;
    const QJsonObject page = readJSON(report / "webview" / "codewindow.json");
    EXPECT_EQ(-1, page["refreshInterval"].toDouble());
    EXPECT_EQ("codereport://noMovie", page["buttons"].toArray()[0].toObject()["outputMovieURL"].toString().toStdString());
    EXPECT_EQ(300, page["size"].toObject()["width"].toDouble()) << "from the area's corner to the button's far edge";
    QImage preview((report / "QuickLook" / "Preview.png").c_str());
    EXPECT_EQ(300, preview.width());
    EXPECT_EQ(CodeWindowModeEdit_XB, controller_->p_mode()) << "back in edit mode after the picture";

    ASSERT_TRUE(write(folder_ / "New.codereport", &error)) << error << " (nothing there before)";
    EXPECT_TRUE(fs::is_regular_file(folder_ / "New.codereport" / "info.json"));

    EXPECT_FALSE(write(folder_ / "missing" / "R.codereport", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

// Killed at every step of its export, a report is the old one or the new one, whole.
TEST_F(HTMLExport, ACodeReportIsTheOldOrTheNewReportWholeAfterAKillAtEveryStep)
{
    const fs::path report = folder_ / "report" / "Match.codereport";
    fs::create_directories(report.parent_path());
    const auto write = [&](int version) {
        if (version == 2)
            addButton(CFSTR("Goal"), CWButtonType_Code, CGRectMake(200, 100, 100, 32));
        bool done = false, result = false;
        KQExportCodeReport(area_, report.string(), [&](bool success, const std::string&) {
            done = true;
            result = success;
        });
        return testsupport::runUntil([&] { return done; }) && result;
    };
    addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
    EXPECT_GE(testsupport::expectWholeAfterEveryKill({"code window report", report, write}), 3u);
}

}  // namespace html_export_test
