// The disk speed test window: the analyst chooses a volume and presses Test; after a trial write,
// blocks of fresh random data are written to a scratch file on that volume, each synchronised to
// the disk, pass after pass until a pass ends after the measuring time, and the window shows the
// mean of the passes' rates in MB (2^20 bytes) per second.
// - The volumes offered are the root folder and the volumes mounted under /media, /run/media and
//   /mnt; on the root volume the scratch file goes into the home folder.
// - Every write goes to a new file of a unique name made where nothing was (never through a link)
//   and removed after the pass: no test file stays on the volume.
// - The trial write and the passes run on two successive background threads, which set the
//   properties below; the window's controls follow them on the main thread. Closing the window
//   does not stop a test: the window goes at once, its controller when the test has ended.
#pragma once

#include "platform/appkit/views/window_controller.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class NSButton;
class NSPopUpButton;
class NSProgressIndicator;
class NSTextField;

class diskSpeedWindowController : public NSWindowController, public NSWindowDelegate {
public:
    // A new controller (each call) with its window shown.
    static diskSpeedWindowController* startDiskSpeedTester();

    diskSpeedWindowController();

    CFStringRef windowNibName() const override;
    void loadWindow() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // Lets the closed window go, and gives up the window's reference to the controller.
    void windowWillClose(NSWindow* closing) override;

    // The window's actions; the sender is ignored.
    void test(NSObject* sender);
    void selectVolume(NSObject* sender);
    void close_(NSObject* sender);

    // The volumes offered: display names, and their paths (set).
    std::vector<std::string> getVolumes();
    // The scratch file's folder: the chosen volume, or the home folder for the root.
    std::string pathToTestFile() const;
    // One pass: a fresh block written and synchronised; MB per second, 0 when the pass failed.
    double getWriteSpeed();
    // The trial write; false (with the status said) when the volume takes no block.
    bool testAbilityToWriteToFile();
    // Passes until one ends after the measuring time; then the mean of their rates.
    void getAverageSpeedOfNumberOfWrites();

    // Properties; any thread.
    std::vector<std::string> c_volumes() const;
    void setC_volumes(std::vector<std::string> volumes);
    std::vector<std::string> c_volumeNames() const;
    int c_volumeSelection() const { return volumeSelection_; }
    void setC_volumeSelection(int selection) { volumeSelection_ = selection; }
    std::string c_statusMessage() const;
    std::string c_writeSpeed() const;
    double c_progress() const { return progress_; }
    bool c_isPerformingTest() const { return performingTest_; }

    // The block written by each pass (60 MiB) and the measuring time (15 s); smaller in tests.
    void setBlockBytesAndMeasuringSeconds(std::size_t bytes, double seconds);

private:
    void performTestInBackground();
    void setC_statusMessage(std::string message);
    void setC_writeSpeed(std::string speed);
    void setC_progress(double progress);
    void setC_isPerformingTest(bool performing);
    // The test's threads' last step: on the main thread the test ends and its reference goes.
    void endTest();
    // The window's controls take the properties' values, on the main thread.
    void propertiesChanged();
    void refreshControls();

    mutable std::mutex mutex_;
    std::vector<std::string> volumes_;
    std::vector<std::string> volumeNames_;
    std::string statusMessage_;
    std::string writeSpeed_;
    std::atomic<int> volumeSelection_{0};
    std::atomic<double> progress_{0};
    std::atomic<bool> performingTest_{false};
    std::size_t blockBytes_;
    double measuringSeconds_;

    NSPopUpButton* volumeChoice_ = nullptr;
    NSButton* testButton_ = nullptr;
    NSButton* closeButton_ = nullptr;
    NSProgressIndicator* progressBar_ = nullptr;
    NSTextField* statusField_ = nullptr;
    NSTextField* speedField_ = nullptr;
};
