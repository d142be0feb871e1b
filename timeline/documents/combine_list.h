// The list of timelines collected for combining or sharing: timeline files, movie packages and
// (when folders may be chosen) folders, each folder listing the timelines, packages and subfolders
// found in it. Flattening gives the timelines in list order. Main thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A timeline file or movie package (folder off), or a folder with its entries.
struct Combine_Entry {
    std::string url;
    bool folder = false;
    std::vector<Combine_Entry> urls;
};

class Combine_List {
public:
    explicit Combine_List(bool allow_folder_selection, std::size_t min_selection = 1);

    // Takes a chosen path: a movie package, a timeline file, or a folder (scanned at once) while
    // folders may be chosen; anything else, or a path already listed anywhere in the tree, is not
    // taken. A folder's timelines already listed elsewhere are left out of its entry.
    bool add_url(const std::string& path);
    // Removes the top-level entry at index; false when there is none.
    bool remove_entry(std::size_t index);

    const std::vector<Combine_Entry>& url_list() const { return url_list_; }
    std::vector<std::string> selected_urls() const { return flatten_url_list(url_list_); }
    bool can_combine() const { return count_urls(url_list_) >= min_selection_; }

    // The packages, timelines and (when folders may be chosen) non-empty subfolders directly in the
    // folder, by name; subfolders nest to any depth.
    std::vector<Combine_Entry> add_files(const std::string& folder) const;

    static std::size_t count_urls(const std::vector<Combine_Entry>& entries);
    static std::vector<std::string> flatten_url_list(const std::vector<Combine_Entry>& entries);
    static bool url_is_unique(const std::string& url, const std::vector<Combine_Entry>& entries);
    // The entry's name as listed: a folder "Name (n timelines)", a timeline or package its name
    // without extension.
    static std::string display_name(const Combine_Entry& entry);

private:
    void remove_duplicates(std::vector<Combine_Entry>& entries) const;

    std::vector<Combine_Entry> url_list_;
    bool allow_folder_selection_;
    std::size_t min_selection_;
};
