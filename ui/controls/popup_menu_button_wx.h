// Buttons with a pull-down menu, the menu attached to the button (the view's menu): one opens it
// at once on a click; the delayed one acts as an ordinary button on a short click and opens the
// menu when held down for delay_time seconds. Loaded from an interface file (awakeFromNib), a
// button with a menu uses it, translated. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/popup_button_cell.h"

#include <atomic>

class NSTimer;

// What the two menu buttons share: the pull-down cell and the showing of the menu.
class PullDownMenuButton_WX : public NSButton {
public:
    using NSButton::NSButton;

    // The pull-down cell that shows the menu; present exactly while the button uses a menu.
    NSPopUpButtonCell* my_popUpCell() const { return my_popUpCell_.get(); }
    bool uses_menu() const { return my_popUpCell_; }
    void setUses_menu(bool uses);
    // Shows the menu at the button and returns when it has closed. A menu whose first item is not
    // untitled first gets an untitled item at index 0, the title of a pull-down menu.
    void run_PopUp();

protected:
    // With a menu attached: uses it, translated.
    void awakeMenuFromNib();
    void widgetMade_() override;
    // Told as the menu is given to the cell, before it shows.
    virtual void menuWillShow(NSMenu*) {}

private:
    CFRef<NSPopUpButtonCell*> my_popUpCell_;
};

class Pop_Up_Menu_Button_WX : public PullDownMenuButton_WX {
public:
    using PullDownMenuButton_WX::PullDownMenuButton_WX;
    void awakeFromNib() { awakeMenuFromNib(); }
    // An enabled button with a menu shows it at once; otherwise the button tracks as usual.
    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
};

class Pop_Up_Menu_Button_Delay_WX : public PullDownMenuButton_WX, public NSMenuDelegate {
public:
    using PullDownMenuButton_WX::PullDownMenuButton_WX;
    ~Pop_Up_Menu_Button_Delay_WX() override;

    // As the other button, and delay_time becomes 0.5.
    void awakeFromNib();
    double delay_time() const { return delay_time_; }
    void setDelay_time(double seconds) { delay_time_ = seconds; }

    // An enabled button with a menu, whose state is off, waits delay_time for the menu and looks
    // pressed meanwhile; any other press tracks as usual.
    void mouseDown(const NSEvent* event) override;
    // Released while waiting: no menu; a button whose press changes its contents sets its bound
    // value on, any other sends its action. Otherwise the button tracks as usual.
    void mouseUp(const NSEvent* event) override;
    // The wait's end: the menu.
    void showMenu();
    void menuDidClose(NSMenu* menu) override;
    // The key path that the "value" binding observes becomes the number 1.
    void update_button_on_state();
    // When the bound value is the number 0 the state turns off; the pressed look ends unless a
    // press changes the button's contents.
    void update_button_off_state();
    bool waitingForMenu() const { return my_popupMenuTimer_; }

protected:
    void menuWillShow(NSMenu* menu) override { menu->setDelegate(this); }

private:
    bool pressChangesContents() const;
    void cancelTimer();

    CFRef<NSTimer*> my_popupMenuTimer_;
    std::atomic<double> delay_time_ = 0;
};
