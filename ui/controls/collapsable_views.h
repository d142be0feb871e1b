// Stacked inspector sections that fold away. A KQCollapsableView is one section: an 18-point
// title bar (a disclosure button and the title) above its content view. A KQCollapsableListView
// stacks sections from top to bottom, hands spare height to the sections that may grow, animates
// folding together with its owner (which usually resizes the inspector in the same animation) and
// remembers under an autosave name which sections are folded. Both views are flipped.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_animation.h"

#include <vector>

class KQCollapsableView;
class KQCollapsableListView;

using KQViewAnimations = std::vector<NSViewAnimationStep>;

class KQCollapsableViewDelegate {
public:
    virtual ~KQCollapsableViewDelegate() = default;
    // Before the section's height animates from one height to the other: the delegate adds the
    // animations of its own views to the array.
    virtual void collapsableView_willAnimateFromHeight_toHeight_animations(KQCollapsableView* view, CGFloat from, CGFloat to,
                                                                          KQViewAnimations& animations) = 0;
    virtual void collapsableView_finishedAnimations(KQCollapsableView* view, const KQViewAnimations& animations) = 0;
};

class KQCollapsableListViewDelegate {
public:
    virtual ~KQCollapsableListViewDelegate() = default;
    // The list's height animates from one height to the other (its content's new total height).
    virtual void collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView* list, CGFloat from,
                                                                              CGFloat to, KQViewAnimations& animations) = 0;
};

class KQCollapsableView : public NSView, public NSKeyValueCoding, private NSAnimationDelegate {
public:
    static constexpr CGFloat kTitleBarHeight = 18;

    // The section around the content view (retained): as wide as the content and 18 points taller
    // when it has a title. Without a title the section has no title bar and no disclosure button.
    KQCollapsableView(CFStringRef title, NSView* contentView, bool collapsable, bool heightResizable);
    ~KQCollapsableView() override;
    CFTypeID typeID() const override;
    bool isFlipped() const override { return true; }

    bool isCollapsed() const { return _isCollapsed; }
    // Folds to the title bar or unfolds to the content's bottom edge; refused (with a report) by a
    // section that cannot collapse.
    void setCollapsed_animate(bool collapsed, bool animate);
    void toggleCollapsed(NSObject* sender);
    bool canCollapse() const { return _canCollapse; }

    bool isHeightResizable() const { return _isHeightResizable; }
    void setIsHeightResizable(bool resizable);
    bool drawTopLine() const { return _drawTopLine; }
    void setDrawTopLine(bool draws);
    bool isAnimating() const { return _isAnimating; }

    // Null without a title. Not owned by the caller.
    CFStringRef title() const;
    CGFloat minHeight() const;
    CGFloat maxHeight() const;
    NSView* contentView() const { return _contentView.get(); }
    NSButton* collapseButton() const { return _collapseButton.get(); }
    KQCollapsableViewDelegate* delegate() const { return _delegate; }
    void setDelegate(KQCollapsableViewDelegate* delegate) { _delegate = delegate; }

    // Animates the section's height (0.2 seconds, or at once) together with the delegate's views.
    void setHeight_animate(CGFloat height, bool animate);
    void layoutSubviews();

    void drawRect(NSRect dirtyRect) override;
    void resizeSubviewsWithOldSize(NSSize oldSize) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    void makeCollapseButton();
    void makeTitleField();
    void animationDidEnd(NSViewAnimation* animation) override;

    bool _isCollapsed = false;
    bool _canCollapse;
    bool _isHeightResizable;
    bool _isAnimating = false;
    bool _drawTopLine = false;
    CFRef<NSButton*> _collapseButton;
    CFRef<NSTextField*> _titleField;
    CFRef<NSView*> _contentView;
    KQCollapsableViewDelegate* _delegate = nullptr;
    CFRef<NSViewAnimation*> _animation;
};

class KQCollapsableListView : public NSView, public KQCollapsableViewDelegate {
public:
    explicit KQCollapsableListView(NSRect frame = NSMakeRect(0, 0, 0, 0));
    // Stores the folded sections under the autosave name.
    ~KQCollapsableListView() override;
    CFTypeID typeID() const override;
    bool isFlipped() const override { return true; }

    // Appends the section (retained) and fits the list to it; null is refused, a section already
    // in the list ignored.
    void addCollapsableView(KQCollapsableView* view);
    std::vector<KQCollapsableView*> collapsableViews() const;
    KQCollapsableView* collapsableViewWithContentView(const NSView* view) const;
    void setHidden_forCollapsableView(bool hidden, KQCollapsableView* view);

    // The user-defaults key under which the titles of the folded sections are kept; setting it
    // folds the sections stored there at once. Null when none.
    CFStringRef autosaveName() const { return _autosaveName.get(); }
    void setAutosaveName(CFStringRef name);
    void loadFromAutosaveName();
    void saveToAutosaveName();
    void appWillTerminate(const NSNotification& notification);

    // The sums of the visible sections' limits; either output may be null.
    void getMinHeight_maxHeight(CGFloat* minHeight, CGFloat* maxHeight) const;
    void layoutSubviews();
    void resizeToFitSubviews();
    // Keeps the height inside the sections' limits (except while an animation runs).
    void setFrame(NSRect frame) override;
    void resizeSubviewsWithOldSize(NSSize oldSize) override;

    KQCollapsableListViewDelegate* delegate() const { return _delegate; }
    void setDelegate(KQCollapsableListViewDelegate* delegate) { _delegate = delegate; }

    void collapsableView_willAnimateFromHeight_toHeight_animations(KQCollapsableView* view, CGFloat from, CGFloat to,
                                                                  KQViewAnimations& animations) override;
    void collapsableView_finishedAnimations(KQCollapsableView* view, const KQViewAnimations& animations) override;

private:
    std::vector<KQCollapsableView*> visibleViews() const;

    std::vector<CFRef<KQCollapsableView*>> _collapsableViews;
    CFRef<CFStringRef> _autosaveName;
    KQCollapsableListViewDelegate* _delegate = nullptr;
    bool _blockSubviewLayout = false;
    NSNotificationCenter::Token _terminateObserver = 0;
};
