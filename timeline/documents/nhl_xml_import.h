// The "NHL XML" import: an NHL game file is converted by the import library into the program's
// timeline XML, written to a temporary file and read into a new, the front or a chosen open
// timeline, merging overlapping instances as the user chose in the open panel's accessory. The
// destination windows are remembered by identity. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/toolbox/window_ref.h"

#include <memory>
#include <string>
#include <vector>

// The open panel's accessory: the merge check box and the destination pop-up ("New"; "Front" and
// one entry per titled timeline window, front to back, when there is one).
class NHLXMLImportAccessoryViewController {
public:
    // Reads the stored merge choice and the open timeline windows.
    NHLXMLImportAccessoryViewController();
    const platform::AccessoryView& view() const { return view_; }
    // The number of open timeline windows with a title.
    long count_timelines() const { return static_cast<long>(titled_.size()); }
    // The window of a pop-up index above 1, or null.
    WindowRef windowForIndex(long index) const;

    static bool get_Merge_button_state(const platform::AccessoryView& answered);
    static long get_popup_button__TIMELINE_index(const platform::AccessoryView& answered);
    static void update_merge_instances_FLAG_save(const platform::AccessoryView& answered);

private:
    platform::AccessoryView view_;
    std::vector<WindowRef> titled_;
};

class KQNHLXMLImport : public std::enable_shared_from_this<KQNHLXMLImport> {
public:
    // The menu command: asks for the file; the import follows half a second later.
    static void start_KQNHLXMLImport();

    void create_Open_Panel();
    bool convert_original_file_to_QuillMatch_XML();
    void load_converted_file_into_timeline();
    // 0: a new timeline window; 1: the front one; above 1: the listed window of that entry, while
    // it is open; otherwise none.
    WindowRef Get_or_Create_Timeline() const;
    // Removes the converted file.
    void finish_Up();

private:
    std::string url_original_file;
    std::string url_converted_to_XML_file;
    long timeline_popup_button_value = 0;
    std::unique_ptr<NHLXMLImportAccessoryViewController> accessory;
};
