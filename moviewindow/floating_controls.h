// The floating movie controls: a panel over a movie view with play and pause, fast forward and
// rewind, single-frame steps (ten with Option), a time slider with the elapsed and total times, the
// loop switch, the jog/shuttle wheel, the drawing tools toggle, and popovers for the rate (a continuous slider, a nine-step
// slider and the rate text) and the volume. Every rate change goes through the movie's board; the
// panel follows the movie through its notifications and a refresh timer whose interval keeps the
// slider moving about one point per tick. A button enters full screen, or leaves it while the movie
// is presented; meanwhile the panel of the presented movie's source drives the presented movie. When the movie has chapters, buttons go to the previous
// and next chapter and a popover lists the chapters with their start times. The panel shows while the mouse is over the movie it
// covers and hides 1.5 s after the mouse left; the movie's board is taken when it first shows.
// Main thread only.
#pragma once

#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "floating_control_views.h"
#include "jog_shuttle_view.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view_controller.h"

#include <optional>
#include <string>
#include <vector>

class KQMovieFloatingControlsViewController;

// A transient panel that shows a view next to a control of the floating controls: it closes when
// shown again, or when another control of the panel is used, and then tells the controller.
class KQControlsPopover : public NSObject {
public:
    KQControlsPopover(NSView* content, KQMovieFloatingControlsViewController* controller);
    ~KQControlsPopover() override;
    CFTypeID typeID() const override;

    NSView* contentView() const { return content_.get(); }
    bool isShown() const { return panel_ && panel_->superview(); }
    // Shows the panel above the control in the control's window, inside the window's content.
    void showRelativeToView(NSView* control);
    void close();

private:
    CFRef<NSView*> content_;
    CFRef<KQFloatingControlView*> panel_;
    KQMovieFloatingControlsViewController* controller_;
};

class KQMovieFloatingControlsViewController : public NSViewController,
                                              public KQJogShuttleDelegate,
                                              public KQSliderMouseEventDelegate,
                                              public NSTableViewDataSource,
                                              public KQMovieBoardChapterDelegate {
public:
    static constexpr int KQMovieStepCountUsingOptionKey = 10;
    static constexpr double KQMovieMinimumUpdateTimelineInterval = 0.02;
    static constexpr double KQMovieMaximumUpdateTimelineInterval = 1.0;
    static constexpr int KQMovieRateIndexCount = 9;
    static constexpr CGFloat KQMovieFloatingChapterListMaxWidth = 640;
    static constexpr CGFloat KQMovieFloatingChapterListMaxHeight = 240;
    // The user default that keeps the panel's place (fractions of the free space).
    static constexpr const char* kControlsViewIdentifier = "KQMovieControlsView";

    KQMovieFloatingControlsViewController();
    ~KQMovieFloatingControlsViewController() override;

    static constexpr double ZBMovieViewFloatingControlsAutoHideTimerInterval = 1.5;

    KQMovieBoard* board() const { return board_.get(); }
    // Observes the new board's movie and refreshes everything; the same board does nothing.
    // The controls become the board's chapter delegate (and stop being the old one's).
    void setBoard(KQMovieBoard* board);
    void movieBoardGoToPreviousChapter(KQMovieBoard*) override { previousOrBeginOfChapter(); }
    void movieBoardGoToNextChapter(KQMovieBoard*) override { nextChapter(); }
    // The movie the panel is to drive (retained): its board now when the panel has shown, else
    // when it first shows. Null drops the board.
    void setMovie(QTMovie* movie);
    // Shows the panel (taking the movie's board) and cancels a pending hide.
    void showControls();
    // Hides the panel after the auto-hide interval, unless it is shown again meanwhile or one of its
    // popovers or sliders is in use then.
    void hideControlsLater();

    // The mouse over the movie view (its tracking area is owned by this controller).
    void mouseEntered(const NSEvent*) override { showControls(); }
    void mouseMoved(const NSEvent*) override { showControls(); }
    void mouseExited(const NSEvent*) override { hideControlsLater(); }

    // Builds the panel: the controls in a rounded grey view 508 × 66 points.
    void loadView() override;
    // Lays the panel out for the width the movie view offers, 508 points at most. Narrower, the
    // time slider and the jog/shuttle wheel shorten; the wheel, then the drawing tools, volume, rate and loop
    // buttons, then the frame steps and the winding buttons hide while the top row does not fit;
    // the chapter buttons hide where the time row cannot hold them. The panel keeps the width the
    // time texts and a short slider need.
    void fitToWidth(CGFloat width);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Actions.
    void playAction();
    void pauseAction();
    void fastForward();
    void rewind();
    // One frame, or KQMovieStepCountUsingOptionKey frames with Option held.
    void stepForward(bool option);
    void stepBack(bool option);
    void movieTimeSliderAction();
    void rateSliderAction();
    void rateSliderIndexAction();
    void volumeSliderAction();
    void showRate(bool doubleClick);
    void showVolume();
    void loopPlayback();
    // Shows the shared drawing tool palette when hidden, hides it when shown.
    void toggleDrawingToolsPanel();
    // Presents the movie full screen, or ends its presentation.
    void toggleFullScreenMode();
    bool fullScreenMode() const;
    void setFullScreenMode(bool flag);
    void popoverDidClose(KQControlsPopover* popover);

    // Refreshes; each safe without a board.
    void update();
    void updateTime();
    void updateContentDuration();
    void updateRate();
    void updatePlaybackState();
    void updateVolume();
    // The drawing tools button is on exactly while the drawing tool palette shows.
    void updateDrawing();
    // The enter button shows while the movie is not in full screen, the leave button while it is.
    void updateFullScreenControls();
    // Restarts the refresh timer with the interval for the movie and the slider's width.
    void updateMovieTimeSlider();

    bool isPlaying() const;
    bool looping() const;

    // Chapters: the movie's own, else those of its timeline's instances; refreshed when the board
    // changes and before each request.
    void updateChapters();
    const std::vector<KQMovieChapter>& chapters() const { return chapters_; }
    bool hasChapters() const { return !chapters_.empty(); }
    long chapterCount() const { return static_cast<long>(chapters_.size()); }
    // 0 for a negative index, the movie's duration from the count on.
    double startTimeOfChapter(long index) const;
    // The chapter of the selected instance's id when one has it; else the chapter at the time: the
    // last that contains it, else the one before the gap it lies in; 0 before the first chapter,
    // the last when no chapter contains it; -1 without chapters.
    static long chapterIndexForTime(const std::vector<KQMovieChapter>& chapters, double seconds,
                                    const std::string& selectedID = {});
    // 0 without chapters, else the chapter at the movie's current time.
    long currentChapterIndex() const;
    bool canSkipNextChapter() const { return hasChapters() && currentChapterIndex() < chapterCount(); }
    bool canSkipPreviousChapter() const { return hasChapters() && currentChapterIndex() >= 0; }
    // To the next chapter's start; on the last chapter to its end, or to the movie's end (stopping
    // a movie that does not loop).
    void nextChapter();
    // To the start of the chapter before the current one (of the first on the first).
    void previousChapter();
    // The board's previous-chapter request: within 2 s of the current chapter's start to the one
    // before, later back to the current one's start.
    void previousOrBeginOfChapter();
    // After a burst of timeline changes: the chapters are refreshed when the timeline's instances
    // came or went while the movie has no chapters of its own.
    void followTimelineChapters();
    // Selects the timeline instance the chapter stands for; nothing for a chapter without one.
    void selectChapterIndex(long index);
    // Lists the chapters in a popover above the chapters button, the current one selected, at most
    // KQMovieFloatingChapterListMaxWidth x KQMovieFloatingChapterListMaxHeight (scrolling beyond).
    void showChapters();
    // The chapter clicked in the list: the movie goes to its start and the popover closes.
    void chapterSelected();
    NSInteger numberOfRowsInTableView(NSTableView* tableView) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* tableView, NSTableColumn* column, NSInteger row) override;
    double refreshInterval() const { return refreshInterval_; }

    // "hh:mm:ss" of the whole seconds, "-" in front of a negative interval.
    static std::string stringWithTimeInterval(double seconds);
    // 2 below 2, 4 below 4, 8 below 8, else 2.
    static float fastForwardRateFromRate(float rate);
    // 2 to the power of the slider's value.
    static float movieRateWithSliderRate(double sliderValue);
    // log2 of the absolute rate; 0 for rate 0.
    static double sliderRateWithMovieRate(float rate);
    // "2x", "½x", "1.5x", "1.25x" and so on.
    static std::string rateDescription(float rate);
    // The nine-step slider's position for a preferred rate.
    static double rateSliderIndexForRate(float rate);
    // The rate of a step 1 to 9; 0 (and a failed expectation) outside.
    static float rateOfStep(long step);
    // Movie seconds / (slider points × preferred rate), held between the minimum and the maximum.
    static double updateIntervalFor(double durationSeconds, double sliderWidth, float preferredRate);

    // The panel's parts, for the layout and tests.
    NSButton* moviePlayButton() const { return moviePlayButton_.get(); }
    NSButton* moviePauseButton() const { return moviePauseButton_.get(); }
    NSButton* stepForwardButton() const { return stepForwardButton_.get(); }
    NSButton* loopButton() const { return loopButton_.get(); }
    NSButton* rateButton() const { return rateButton_.get(); }
    NSButton* volumeButton() const { return volumeButton_.get(); }
    NSButton* toogleDrawingToolsButton() const { return toogleDrawingToolsButton_.get(); }
    NSButton* enterFullScreenButton() const { return enterFullScreenButton_.get(); }
    NSButton* exitFullScreenButton() const { return exitFullScreenButton_.get(); }
    // While the board's movie is presented full screen: the board it had before; else null.
    KQMovieBoard* originalBoard() const { return originalBoard_.get(); }
    NSTextField* movieTimeElapsed() const { return movieTimeElapsed_.get(); }
    NSTextField* movieTimeTotal() const { return movieTimeTotal_.get(); }
    KQSlider* movieTimeSlider() const { return movieTimeSlider_.get(); }
    KQSlider* rateSlider() const { return rateSlider_.get(); }
    KQSlider* rateSliderIndex() const { return rateSliderIndex_.get(); }
    KQSlider* volumeSlider() const { return volumeSlider_.get(); }
    KQJogShuttleView* jogShuttleView() const { return jogShuttleView_.get(); }
    const std::string& rateDescriptionShown() const { return rateDescription_; }
    KQControlsPopover* ratePopover() const { return ratePopover_.get(); }
    KQControlsPopover* volumePopover() const { return volumePopover_.get(); }
    KQControlsPopover* chaptersPopover() const { return chaptersPopover_.get(); }
    NSButton* chaptersButton() const { return chaptersButton_.get(); }
    NSTableView* chapterTable() const { return chapterTable_.get(); }

    // The jog/shuttle wheel's requests.
    void jogShuttlePlay(KQJogShuttleView*) override;
    void jogShuttlePause(KQJogShuttleView*) override;
    bool jogShuttleisPlaying(KQJogShuttleView*) override { return isPlaying(); }
    void jogShuttle_didSetMovieRate(KQJogShuttleView*, float rate) override;
    float jogShuttleCurrentMovieRate(KQJogShuttleView*) override;
    void jogShuttleDidStepForward(KQJogShuttleView*) override { stepForward(false); }
    void jogShuttleDidStepBackward(KQJogShuttleView*) override { stepBack(false); }

    // The time slider held: the movie stops and resumes at its former rate when released.
    void slider_mouseDown(KQSlider* slider, const NSEvent* event) override;
    void slider_mouseUp(KQSlider* slider, const NSEvent* event) override;

private:
    QTMovie* movie() const;
    float preferredRate() const;
    void setPreferredRate(float rate);
    void updateRateDescription(float rate);
    void closePopovers();
    void stopObserving();
    void movieDidEnterFullScreen();
    void movieDidExitFullScreen();
    void showFullScreenButton();
    void goToSeconds(double seconds);
    void makeChapterList();
    void layOutButtonRow(CGFloat width);
    void layOutTimeRow(CGFloat width);

    CFRef<KQMovieBoard*> board_;
    CFRef<KQMovieBoard*> originalBoard_;
    CFRef<QTMovie*> movie_;
    CFRef<NSTimer*> hideTimer_;
    std::vector<NSNotificationCenter::Token> observers_;
    NSNotificationCenter::Token paletteObserver_ = 0;
    NSNotificationCenter::Token fullScreenDidEnterObserver_ = 0;
    NSNotificationCenter::Token fullScreenDidExitObserver_ = 0;
    CFRef<NSTimer*> movieTimer_;
    double refreshInterval_ = 0;
    float restartRate_ = 0;
    std::string rateDescription_;

    CFRef<NSTextField*> movieTimeElapsed_;
    CFRef<NSTextField*> movieTimeTotal_;
    CFRef<KQSlider*> movieTimeSlider_;
    CFRef<KQSlider*> rateSlider_;
    CFRef<KQSlider*> rateSliderIndex_;
    CFRef<NSTextField*> rateText_;
    CFRef<KQSlider*> volumeSlider_;
    CFRef<NSButton*> loopButton_;
    CFRef<NSButton*> moviePlayButton_;
    CFRef<NSButton*> moviePauseButton_;
    CFRef<NSButton*> fastForwardButton_;
    CFRef<NSButton*> rewindButton_;
    CFRef<NSButton*> stepForwardButton_;
    CFRef<NSButton*> stepBackButton_;
    CFRef<NSButton*> rateButton_;
    CFRef<NSButton*> volumeButton_;
    CFRef<NSButton*> toogleDrawingToolsButton_;
    CFRef<NSButton*> enterFullScreenButton_;
    CFRef<NSButton*> exitFullScreenButton_;
    bool fullScreenSlotShown_ = true;   // the button row has room for the pair's place
    CFRef<KQJogShuttleView*> jogShuttleView_;
    CFRef<NSView*> ratePopoverView_;
    CFRef<NSView*> volumePopoverView_;
    CFRef<KQControlsPopover*> ratePopover_;
    CFRef<KQControlsPopover*> volumePopover_;

    std::vector<KQMovieChapter> chapters_;
    CFRef<NSButton*> previousChapterButton_;
    CFRef<NSButton*> chaptersButton_;
    CFRef<NSButton*> nextChapterButton_;
    CFRef<NSScrollView*> chapterScrollView_;
    CFRef<NSTableView*> chapterTable_;
    CFRef<KQControlsPopover*> chaptersPopover_;
    CFRef<CFStringRef> chapterCellText_;   // the last cell text handed to the table
    bool chapterCheckPending_ = false;
};
