// The list of timelines collected for combining or sharing.
#include "timeline/documents/combine_list.h"

#include "core/files/capture_package.h"
#include "platform/cf/string.h"
#include "core/text/translation.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool testPath(bool (*test)(CFStringRef), const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return text && test(text.get());
}

bool isCombinablePackage(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error) && testPath(&NSString_capture_WX::q_valid_movie_package, path);
}

bool isCombinableTimeline(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && testPath(&NSString_capture_WX::q_valid_timeline, path);
}

// Removes the first URL entry equal to url, depth first; true when one was removed.
bool removeUrl(const std::string& url, std::vector<Combine_Entry>& entries)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it->folder && it->url == url) {
            entries.erase(it);
            return true;
        }
        if (it->folder && removeUrl(url, it->urls))
            return true;
    }
    return false;
}

std::string combineListText(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

}  // namespace

Combine_List::Combine_List(bool allow_folder_selection, std::size_t min_selection)
    : allow_folder_selection_(allow_folder_selection), min_selection_(min_selection)
{
}

bool Combine_List::add_url(const std::string& path)
{
    const fs::path chosen = fs::path(path).lexically_normal();
    const std::string url = chosen.has_filename() ? chosen.string() : chosen.parent_path().string();
    if (!url_is_unique(url, url_list_))
        return false;
    std::error_code error;
    if (isCombinablePackage(url) || isCombinableTimeline(url)) {
        url_list_.push_back({url, false, {}});
        return true;
    }
    if (!allow_folder_selection_ || !fs::is_directory(url, error))
        return false;
    Combine_Entry folder{url, true, add_files(url)};
    remove_duplicates(folder.urls);
    url_list_.push_back(std::move(folder));
    return true;
}

bool Combine_List::remove_entry(std::size_t index)
{
    if (index >= url_list_.size())
        return false;
    url_list_.erase(url_list_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::vector<Combine_Entry> Combine_List::add_files(const std::string& folder) const
{
    std::vector<fs::path> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with("."))
            names.push_back(it->path());
    }
    std::sort(names.begin(), names.end());
    std::vector<Combine_Entry> found;
    for (const fs::path& name : names) {
        if (isCombinablePackage(name) || isCombinableTimeline(name)) {
            found.push_back({name.string(), false, {}});
        } else if (allow_folder_selection_ && fs::is_directory(name, error)) {
            Combine_Entry inner{name.string(), true, add_files(name.string())};
            if (!inner.urls.empty())
                found.push_back(std::move(inner));
        }
    }
    return found;
}

void Combine_List::remove_duplicates(std::vector<Combine_Entry>& entries) const
{
    for (const std::string& url : selected_urls())
        removeUrl(url, entries);
}

std::size_t Combine_List::count_urls(const std::vector<Combine_Entry>& entries)
{
    std::size_t count = 0;
    for (const Combine_Entry& entry : entries)
        count += entry.folder ? count_urls(entry.urls) : 1;
    return count;
}

std::vector<std::string> Combine_List::flatten_url_list(const std::vector<Combine_Entry>& entries)
{
    std::vector<std::string> flat;
    for (const Combine_Entry& entry : entries) {
        if (!entry.folder) {
            flat.push_back(entry.url);
            continue;
        }
        const std::vector<std::string> inner = flatten_url_list(entry.urls);
        flat.insert(flat.end(), inner.begin(), inner.end());
    }
    return flat;
}

bool Combine_List::url_is_unique(const std::string& url, const std::vector<Combine_Entry>& entries)
{
    return std::none_of(entries.begin(), entries.end(), [&url](const Combine_Entry& entry) {
        return entry.url == url || (entry.folder && !url_is_unique(url, entry.urls));
    });
}

std::string Combine_List::display_name(const Combine_Entry& entry)
{
    const fs::path path(entry.url);
    if (!entry.folder)
        return path.stem().string();
    const std::size_t count = count_urls(entry.urls);
    const std::string format = combineListText(count == 1 ? CFSTR("%@ (%d timeline)") : CFSTR("%@ (%d timelines)"));
    std::string shown = format;
    if (const auto at = shown.find("%@"); at != std::string::npos)
        shown.replace(at, 2, path.filename().string());
    if (const auto at = shown.find("%d"); at != std::string::npos)
        shown.replace(at, 2, std::to_string(count));
    return shown;
}
