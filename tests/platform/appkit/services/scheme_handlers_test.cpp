// The application that the desktop names for a URL scheme: its Exec line's arguments, the entry
// found by the mimeapps.list defaults before the MimeType lists, and the address handed to it.
#include "platform/appkit/services/workspace.h"

#include "support/environment.h"
#include "support/private_xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// XDG folders of a test's own, so that no desktop entry of the machine is found.
class SchemeHandlers : public testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(root_);
        fs::create_directories(applications());
        fs::create_directories(root_ / "config");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path applications() const { return root_ / "data" / "applications"; }
    void entry(const std::string& id, const std::string& body) const
    {
        std::ofstream(applications() / id) << "[Desktop Entry]\nType=Application\nName=" << id << "\n" << body;
    }

    const fs::path root_ = fs::temp_directory_path() / ("scheme-handlers-" + std::to_string(::getpid()));
    const testsupport::PrivateXdgFolders xdg_{root_};
};

TEST(SchemeHandlerArguments, FieldCodesAndQuoting)
{
    const std::string url = "x-app:///open?path=%2Fa%20b";
    struct Case {
        const char* exec;
        std::vector<std::string> arguments;
    } cases[] = {
        {"viewer %u", {"viewer", url}},
        {"viewer --open %U --icon %i", {"viewer", "--open", url, "--icon"}},
        {"\"/opt/My Viewer/run\" %f", {"/opt/My Viewer/run", url}},
        {"viewer \"say \\\"hi\\\"\" 100%%", {"viewer", "say \"hi\"", "100%", url}},
        {"viewer", {"viewer", url}},                 // no field code: the address goes last
        {"viewer --url=%u", {"viewer", "--url=" + url}},
        {"\"my\\sviewer\" %c %k %u", {"my viewer", url}},   // an escaped space splits unless quoted
        {"my\\sviewer %u", {"my", "viewer", url}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::schemeHandlerArguments(c.exec, url), c.arguments) << c.exec;
}

TEST_F(SchemeHandlers, TheDefaultApplicationGoesBeforeTheOthersThatListTheScheme)
{
    entry("a-first.desktop", "Exec=first %u\nMimeType=text/plain;x-scheme-handler/x-app;\n");
    entry("b-default.desktop", "Exec=default %u\nMimeType=x-scheme-handler/x-app;\n");
    entry("c-hidden.desktop", "Exec=hidden %u\nHidden=true\nMimeType=x-scheme-handler/x-hidden;\n");
    EXPECT_EQ(fs::path(platform::schemeHandlerEntry("x-app")).filename(), "a-first.desktop");

    std::ofstream(root_ / "config" / "mimeapps.list") << "[Added Associations]\nx-scheme-handler/x-app=a-first.desktop;\n"
                                                      << "[Default Applications]\nx-scheme-handler/x-app=gone.desktop;b-default.desktop;\n";
    EXPECT_EQ(fs::path(platform::schemeHandlerEntry("x-app")).filename(), "b-default.desktop");
    EXPECT_EQ(platform::schemeHandlerEntry("x-hidden"), "");
    EXPECT_EQ(platform::schemeHandlerEntry("x-none"), "");
    EXPECT_FALSE(platform::openAddressWithSchemeHandler("x-none:///open"));
    EXPECT_FALSE(platform::openAddressWithSchemeHandler("no scheme"));
}

TEST_F(SchemeHandlers, TheHandlerIsStartedWithTheAddress)
{
    const fs::path record = root_ / "record";
    const fs::path script = root_ / "handler";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part'\nmv '" << record.string()
                          << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    entry("x-app.desktop", "Exec=\"" + script.string() + "\" %u\nMimeType=x-scheme-handler/x-app;\n");
    const std::string address = "x-app:///import?path=%2Fm%20a%26b";
    ASSERT_TRUE(platform::openAddressWithSchemeHandler(address));
    ASSERT_TRUE(testsupport::runUntil([&] { return fs::exists(record); }, 10 * testsupport::kSlowdown));
    std::ifstream in(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), address);
}

}  // namespace
