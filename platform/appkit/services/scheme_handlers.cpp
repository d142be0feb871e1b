// The applications that the desktop names for URL schemes, found as the freedesktop.org rules find
// them: the defaults of the mimeapps.list files first, then the desktop entries of the application
// folders.
#include "platform/appkit/services/task.h"
#include "platform/appkit/services/workspace.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    for (const char c : text + ";") {
        if (c != ';') {
            item += c;
            continue;
        }
        if (!trimmed(item).empty())
            items.push_back(trimmed(item));
        item.clear();
    }
    return items;
}

// The value of key in the group of a desktop-entry style file; nullopt when absent.
std::optional<std::string> keyInGroup(const fs::path& file, const std::string& group, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inGroup = line == "[" + group + "]";
            continue;
        }
        const auto equals = line.find('=');
        if (inGroup && equals != std::string::npos && trimmed(line.substr(0, equals)) == key)
            return trimmed(line.substr(equals + 1));
    }
    return std::nullopt;
}

std::vector<fs::path> locations(QStandardPaths::StandardLocation kind)
{
    std::vector<fs::path> folders;
    for (const QString& folder : QStandardPaths::standardLocations(kind))
        folders.emplace_back(folder.toStdString());
    return folders;
}

// The mimeapps.list files, most important first.
std::vector<fs::path> mimeAppsLists()
{
    std::vector<fs::path> lists;
    for (const fs::path& folder : locations(QStandardPaths::GenericConfigLocation))
        lists.push_back(folder / "mimeapps.list");
    for (const fs::path& folder : locations(QStandardPaths::ApplicationsLocation))
        lists.push_back(folder / "mimeapps.list");
    return lists;
}

// The file of a desktop entry id in the application folders; "" when none holds it.
std::string entryFile(const std::string& id)
{
    std::error_code error;
    for (const fs::path& folder : locations(QStandardPaths::ApplicationsLocation)) {
        if (fs::is_regular_file(folder / id, error))
            return (folder / id).string();
    }
    return {};
}

bool handles(const fs::path& entry, const std::string& type)
{
    const auto hidden = keyInGroup(entry, "Desktop Entry", "Hidden");
    if (hidden && *hidden == "true")
        return false;
    const auto types = keyInGroup(entry, "Desktop Entry", "MimeType");
    if (!types)
        return false;
    for (const std::string& listed : splitList(*types))
        if (listed == type)
            return true;
    return false;
}

// A desktop entry string with its escapes (\s \n \t \r \\) resolved.
std::string unescaped(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        default: text += '\\'; text += value[i]; break;
        }
    }
    return text;
}

// The Exec line split into arguments: spaces separate them outside double quotes; inside them a
// backslash keeps the next character.
std::vector<std::string> execWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

}  // namespace

std::vector<std::string> schemeHandlerArguments(const std::string& execLine, const std::string& address)
{
    std::vector<std::string> arguments;
    bool placed = false;
    for (const std::string& word : execWords(unescaped(execLine))) {
        if (word == "%u" || word == "%U" || word == "%f" || word == "%F") {
            arguments.push_back(address);
            placed = true;
            continue;
        }
        std::string expanded;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%' || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            const char code = word[++i];
            if (code == '%') {
                expanded += '%';
            } else if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
                expanded += address;
                placed = true;
            }
        }
        if (!expanded.empty())
            arguments.push_back(expanded);
    }
    if (!arguments.empty() && !placed)
        arguments.push_back(address);
    return arguments;
}

std::string schemeHandlerEntry(const std::string& scheme)
{
    if (scheme.empty())
        return {};
    const std::string type = "x-scheme-handler/" + scheme;
    for (const fs::path& list : mimeAppsLists()) {
        const auto defaults = keyInGroup(list, "Default Applications", type);
        for (const std::string& id : defaults ? splitList(*defaults) : std::vector<std::string>{}) {
            const std::string file = entryFile(id);
            if (!file.empty() && handles(file, type))
                return file;
        }
    }
    std::error_code error;
    for (const fs::path& folder : locations(QStandardPaths::ApplicationsLocation)) {
        // In name order, so that the same folders always give the same entry.
        std::vector<fs::path> entries;
        for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            if (entry->path().extension() == ".desktop" && entry->is_regular_file(error))
                entries.push_back(entry->path());
        error.clear();
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries)
            if (handles(entry, type))
                return entry.string();
    }
    return {};
}

bool openAddressWithSchemeHandler(const std::string& address)
{
    const auto colon = address.find(':');
    const std::string entry = colon == std::string::npos ? std::string() : schemeHandlerEntry(address.substr(0, colon));
    const auto exec = entry.empty() ? std::nullopt : keyInGroup(entry, "Desktop Entry", "Exec");
    std::vector<std::string> arguments = exec ? schemeHandlerArguments(*exec, address) : std::vector<std::string>{};
    if (arguments.empty())
        return false;
    const std::string program = arguments.front();
    arguments.erase(arguments.begin());
    return startDetachedTask(program, arguments);
}

}  // namespace platform
