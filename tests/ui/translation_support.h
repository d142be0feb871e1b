// Helpers of the translation tests: the interface language and the main bundle for the length of
// a scope, bundles over temporary folders with tables written by the test, and UTF-8 views of
// strings.
#pragma once

#include "platform/appkit/bundle.h"
#include "ui/translation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace translation_test {

inline std::string utf8(CFStringRef text) { return CFStringToUTF8(text); }

inline CFRef<CFStringRef> string(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

class LanguageScope {
public:
    explicit LanguageScope(SInt32 language) : saved_(gLANGUAGE) { gLANGUAGE = language; }
    ~LanguageScope() { gLANGUAGE = saved_; }

private:
    SInt32 saved_;
};

// The bundle over the folder is the main bundle for the scope.
class BundleScope {
public:
    explicit BundleScope(const std::filesystem::path& resources)
    {
        const auto bundle = CFRef<NSBundle*>::adopt(new NSBundle(string(resources.string())));
        NSBundle::setMainBundle(bundle);
    }
    ~BundleScope() { NSBundle::setMainBundle(nullptr); }
};

// The application's own resources, as checked in.
inline std::filesystem::path sourceResources() { return std::filesystem::path(QUILL_SOURCE_DIR) / "resources"; }

// A resource folder of the test's own, removed afterwards.
class ResourceFolder {
public:
    ResourceFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-resources-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "translations" / "en");
    }
    ~ResourceFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& path() const { return root_; }

    // Writes translations/<relative> with the bytes.
    void writeFile(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(root_ / "translations" / relative, std::ios::binary) << bytes;
    }
    // Writes the table as a property list of string entries.
    void writeTable(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : entries)
            list += "<key>" + escaped(key) + "</key><string>" + escaped(value) + "</string>\n";
        writeFile(relative, list + "</dict>\n</plist>\n");
    }

private:
    static std::string escaped(const std::string& text)
    {
        std::string out;
        for (char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        return out;
    }

    std::filesystem::path root_;
};

}  // namespace translation_test
