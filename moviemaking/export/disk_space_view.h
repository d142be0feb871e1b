// The disk-space view of the movie and capture panels: below the files, a line naming the chosen
// folder's volume with its used and free bytes and the hours and minutes of DV video that still
// fit, over two level bars side by side, the used part and the free part of the volume, scaled
// against the largest mounted local volume. The view draws into the panel's drawn area, which the
// panel tells of its folder when it opens and whenever the folder changes.
//
// The size of the largest local volume is measured once per view on a thread of its own and
// arrives some time after the panel opens; until then the bars have no width. Everything else
// runs on the main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/types.h"

#include <atomic>
#include <memory>
#include <string>

class SAVE_disk_space_WX {
public:
    // DV video's bytes per second.
    static constexpr double kDVBytesPerSecond = 3879731.2;
    // Space kept free: on the start-up volume, 2 GiB, or a tenth of a volume smaller than 5 x 2^32
    // bytes; on any other volume, 200 MiB.
    static constexpr UInt64 kStartupVolumeReserve = 2147483648ULL;
    static constexpr UInt64 kSmallStartupVolume = 5ULL << 32;
    static constexpr UInt64 kOtherVolumeReserve = 209715200ULL;
    // The view's size in the panel.
    static constexpr CGFloat kWidth = 500;
    static constexpr CGFloat kHeight = 34;

    // A continuous-capacity level bar: the share of value between minimum and maximum fills its
    // frame, green below warning, yellow from warning, red from critical.
    struct Level {
        NSRect frame{};
        double minimum = 0;
        double maximum = 0;
        double warning = 0;
        double critical = 0;
        double value = 0;
    };

    SAVE_disk_space_WX();
    ~SAVE_disk_space_WX() { *alive_ = false; }
    SAVE_disk_space_WX(const SAVE_disk_space_WX&) = delete;
    SAVE_disk_space_WX& operator=(const SAVE_disk_space_WX&) = delete;

    // Starts measuring the largest local volume on a thread of its own.
    void awakeFromNib();
    // The walk over the mounted local volumes: the largest size goes into largest, then the main
    // thread updates the view while alive holds. Runs on any thread.
    static void prepare_volumes(std::shared_ptr<std::atomic<UInt64>> largest, std::shared_ptr<bool> alive,
                                SAVE_disk_space_WX* view);
    // Makes the subviews, takes the panel's folder and becomes the panel's drawn area.
    void addedToOpenSavePanel(platform::SavePanelRequest& panel);
    void addedToOpenSavePanel(platform::OpenPanelRequest& panel);
    // The chosen folder (a POSIX path; "" for none): its volume's name, size, free bytes and the
    // space kept free on it. A folder whose volume cannot be read keeps the previous figures.
    void panel_didChangeToDirectoryURL(const std::string& folder);
    // The line of text, and a redraw.
    void update_view();
    // Lays out the bars from the figures.
    void drawRect();
    // The used bar from the left, the free bar after it, within the view's width less 10.
    void changeLevelUsed_free(double used, double free);
    // Draws the view into a context of kWidth x kHeight (origin bottom left).
    void draw(CGContextRef context) const;

    // The seconds of DV video that fit in the free bytes above the space kept free.
    SInt64 recordingSeconds() const;
    // The bytes kept free on a volume of that size.
    static UInt64 spaceKeptFree(UInt64 size, bool startupVolume);

    const Level& used_level() const { return used_level_; }
    const Level& free_level() const { return free_level_; }
    const std::string& drive_text() const { return drive_text_; }
    const std::string& volume_name() const { return volume_name_; }
    UInt64 fs_free_Size() const { return fs_free_Size_; }
    UInt64 fs_Size() const { return fs_Size_; }
    UInt64 largest_fs_Size() const { return largest_->load(); }
    UInt64 free_space() const { return free_space_; }
    void setFs_free_Size(UInt64 bytes) { fs_free_Size_ = bytes; }
    void setFs_Size(UInt64 bytes) { fs_Size_ = bytes; }
    void setLargest_fs_Size(UInt64 bytes) { largest_->store(bytes); }
    void setFree_space(UInt64 bytes) { free_space_ = bytes; }
    void setVolume_name(std::string name) { volume_name_ = std::move(name); }
    // Whether the view changed since it was last drawn.
    bool needsDisplay() const { return needsDisplay_; }
    // Takes the folder the panel shows and draws the view into the panel's area when it changed;
    // false when the image shown before stays.
    bool drawInto(CGContext* context, const std::string& folder);

private:
    void addSubViews();
    platform::PanelEventProc eventProc();

    Level used_level_;
    Level free_level_;
    std::string drive_text_;
    std::string volume_name_;
    UInt64 fs_free_Size_ = 0;
    UInt64 fs_Size_ = 0;
    // Shared with the measuring thread, which may outlive the view.
    std::shared_ptr<std::atomic<UInt64>> largest_ = std::make_shared<std::atomic<UInt64>>(0);
    UInt64 free_space_ = 0;
    bool subviews_ = false;
    bool needsDisplay_ = true;
    std::string shownFolder_;
    bool folderShown_ = false;
    // Lets the measuring thread's update know whether the view still exists (main thread).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
