// The undo manager: groups as trees of actions; the open groups as a stack whose bottom is, while
// undoing or redoing, the group collecting the opposite stack's actions.
#include "platform/appkit/services/undo_manager.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <string>
#include <vector>

const CFStringRef NSUndoManagerCheckpointNotification = CFSTR("NSUndoManagerCheckpointNotification");
const CFStringRef NSUndoManagerDidOpenUndoGroupNotification = CFSTR("NSUndoManagerDidOpenUndoGroupNotification");
const CFStringRef NSUndoManagerDidCloseUndoGroupNotification = CFSTR("NSUndoManagerDidCloseUndoGroupNotification");
const CFStringRef NSUndoManagerWillUndoChangeNotification = CFSTR("NSUndoManagerWillUndoChangeNotification");
const CFStringRef NSUndoManagerDidUndoChangeNotification = CFSTR("NSUndoManagerDidUndoChangeNotification");
const CFStringRef NSUndoManagerWillRedoChangeNotification = CFSTR("NSUndoManagerWillRedoChangeNotification");
const CFStringRef NSUndoManagerDidRedoChangeNotification = CFSTR("NSUndoManagerDidRedoChangeNotification");

namespace {

constexpr CFTypeID kUndoManagerTypeID = 0x554E444F;   // 'UNDO'

const char kWindowUndoManagerKey = 0;

struct Group;

// One registered action, or a nested group.
struct Item {
    const void* target = nullptr;
    std::function<void()> action;
    std::shared_ptr<Group> group;
};

struct Group {
    std::vector<Item> items;
    CFRef<CFStringRef> name;

    bool empty() const { return items.empty(); }
    // Last registered first.
    void run() const
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->group)
                it->group->run();
            else
                it->action();
        }
    }
    // Drops the target's actions; false when nothing is left.
    bool removeTarget(const void* target)
    {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [target](Item& item) {
                                       return item.group ? !item.group->removeTarget(target) : item.target == target;
                                   }),
                    items.end());
        return !items.empty();
    }
};

CFStringRef nameOrEmpty(const CFRef<CFStringRef>& name) { return name ? name.get() : CFSTR(""); }

CFStringRef titleWithName(const char* verb, CFStringRef name)
{
    std::string title = verb;
    if (name && CFStringGetLength(name) > 0)
        title += " " + CFStringToUTF8(name);
    return CFStringCreateWithUTF8(title);
}

}  // namespace

struct NSUndoManager::State {
    std::vector<Group> undoStack;
    std::vector<Group> redoStack;
    std::vector<Group> open;         // innermost last
    std::size_t openBase = 0;        // groups of open below this belong to a running undo or redo
    bool openedByEvent = false;      // open[0] was opened by a registration and closes with the event
    unsigned eventGroups = 0;        // groups opened by registrations so far
    bool undoing = false;
    bool redoing = false;
    bool groupsByEvent = true;
    int disabled = 0;
    NSUInteger levels = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

NSUndoManager::NSUndoManager() : state_(std::make_unique<State>()) {}

NSUndoManager::~NSUndoManager() = default;

CFTypeID NSUndoManager::typeID() const { return kUndoManagerTypeID; }

namespace {

void post(NSUndoManager* manager, CFStringRef name)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, manager);
}

void keepLevels(std::vector<Group>& stack, NSUInteger levels)
{
    if (levels > 0 && stack.size() > levels)
        stack.erase(stack.begin(), stack.begin() + static_cast<long>(stack.size() - levels));
}

}  // namespace

void NSUndoManager::registerUndoWithTarget_handler(const void* target, std::function<void()> action)
{
    State& s = *state_;
    if (!action || s.disabled > 0)
        return;
    if (!s.undoing && !s.redoing)
        s.redoStack.clear();
    if (s.open.empty()) {
        if (!s.groupsByEvent) {
            platform::developerLog(platform::LogLevel::Warning, "appkit/undo_manager",
                                   "undo registered outside a group while groups by event are off");
            return;
        }
        beginUndoGrouping();
        s.openedByEvent = true;
        const unsigned group = ++s.eventGroups;
        std::weak_ptr<bool> alive = s.alive;
        dispatch_async_main([this, alive, group] {
            if (alive.lock() && state_->openedByEvent && state_->eventGroups == group && state_->open.size() == 1)
                endUndoGrouping();
        });
    }
    s.open.back().items.push_back(Item{target, std::move(action), nullptr});
    post(this, NSUndoManagerCheckpointNotification);
}

bool NSUndoManager::groupsByEvent() const { return state_->groupsByEvent; }

void NSUndoManager::setGroupsByEvent(bool groupsByEvent) { state_->groupsByEvent = groupsByEvent; }

NSInteger NSUndoManager::groupingLevel() const
{
    return static_cast<NSInteger>(state_->open.size() - state_->openBase);
}

void NSUndoManager::beginUndoGrouping()
{
    state_->open.emplace_back();
    post(this, NSUndoManagerDidOpenUndoGroupNotification);
    post(this, NSUndoManagerCheckpointNotification);
}

void NSUndoManager::endUndoGrouping()
{
    State& s = *state_;
    if (s.open.size() == s.openBase) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/undo_manager",
                               "endUndoGrouping without a group open");
        return;
    }
    Group closed = std::move(s.open.back());
    s.open.pop_back();
    if (s.open.size() > s.openBase) {
        if (!closed.empty())
            s.open.back().items.push_back(Item{nullptr, {}, std::make_shared<Group>(std::move(closed))});
    } else {
        s.openedByEvent = false;
        if (s.open.empty() && !closed.empty()) {
            s.undoStack.push_back(std::move(closed));
            keepLevels(s.undoStack, s.levels);
        } else if (!closed.empty()) {   // a group opened by hand inside a running undo or redo
            s.open.back().items.push_back(Item{nullptr, {}, std::make_shared<Group>(std::move(closed))});
        }
    }
    post(this, NSUndoManagerCheckpointNotification);
    post(this, NSUndoManagerDidCloseUndoGroupNotification);
}

namespace {

// Runs the group with a collecting group open below everything; returns what was collected.
template <typename Run>
Group collectWhile(std::vector<Group>& open, std::size_t& openBase, CFRef<CFStringRef> name, Run run)
{
    const std::size_t savedBase = openBase;
    open.push_back(Group{{}, std::move(name)});
    openBase = open.size();
    run();
    // Groups left open by the actions are closed into the collection.
    while (open.size() > openBase) {
        Group inner = std::move(open.back());
        open.pop_back();
        if (!inner.empty())
            open.back().items.push_back(Item{nullptr, {}, std::make_shared<Group>(std::move(inner))});
    }
    Group collected = std::move(open.back());
    open.pop_back();
    openBase = savedBase;
    return collected;
}

}  // namespace

void NSUndoManager::undo() { replay(true); }

void NSUndoManager::redo() { replay(false); }

void NSUndoManager::replay(bool undoing)
{
    State& s = *state_;
    if (s.openedByEvent && s.open.size() == 1)
        endUndoGrouping();
    if (!s.open.empty()) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/undo_manager",
                               "%s refused while an undo group is open", undoing ? "undo" : "redo");
        return;
    }
    std::vector<Group>& from = undoing ? s.undoStack : s.redoStack;
    std::vector<Group>& to = undoing ? s.redoStack : s.undoStack;
    if (from.empty())
        return;
    const CFRef<NSUndoManager*> keep = CFRef<NSUndoManager*>::retain(this);
    post(this, NSUndoManagerCheckpointNotification);
    post(this, undoing ? NSUndoManagerWillUndoChangeNotification : NSUndoManagerWillRedoChangeNotification);
    Group group = std::move(from.back());
    from.pop_back();
    (undoing ? s.undoing : s.redoing) = true;
    Group opposite = collectWhile(s.open, s.openBase, group.name, [&] { group.run(); });
    (undoing ? s.undoing : s.redoing) = false;
    if (!opposite.empty()) {
        to.push_back(std::move(opposite));
        keepLevels(to, s.levels);
    }
    post(this, undoing ? NSUndoManagerDidUndoChangeNotification : NSUndoManagerDidRedoChangeNotification);
}

bool NSUndoManager::canUndo() const
{
    const State& s = *state_;
    return !s.undoStack.empty() || (s.openedByEvent && s.open.size() == 1 && !s.open[0].empty());
}

bool NSUndoManager::canRedo() const { return !state_->redoStack.empty(); }

bool NSUndoManager::isUndoing() const { return state_->undoing; }

bool NSUndoManager::isRedoing() const { return state_->redoing; }

void NSUndoManager::disableUndoRegistration() { ++state_->disabled; }

void NSUndoManager::enableUndoRegistration()
{
    if (state_->disabled == 0)
        platform::developerLog(platform::LogLevel::Warning, "appkit/undo_manager",
                               "enableUndoRegistration without a matching disable");
    else
        --state_->disabled;
}

bool NSUndoManager::isUndoRegistrationEnabled() const { return state_->disabled == 0; }

NSUInteger NSUndoManager::levelsOfUndo() const { return state_->levels; }

void NSUndoManager::setLevelsOfUndo(NSUInteger levels)
{
    state_->levels = levels;
    keepLevels(state_->undoStack, levels);
    keepLevels(state_->redoStack, levels);
}

void NSUndoManager::removeAllActions()
{
    State& s = *state_;
    s.undoStack.clear();
    s.redoStack.clear();
    for (std::size_t i = s.openBase; i < s.open.size(); ++i)
        s.open[i].items.clear();
}

void NSUndoManager::removeAllActionsWithTarget(const void* target)
{
    State& s = *state_;
    for (std::vector<Group>* stack : {&s.undoStack, &s.redoStack})
        stack->erase(std::remove_if(stack->begin(), stack->end(), [target](Group& g) { return !g.removeTarget(target); }),
                     stack->end());
    for (Group& g : s.open)
        g.removeTarget(target);
}

void NSUndoManager::setActionName(CFStringRef name)
{
    State& s = *state_;
    const CFRef<CFStringRef> copy =
        name ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, name)) : CFRef<CFStringRef>();
    if (!s.open.empty())
        s.open[s.undoing || s.redoing ? s.openBase - 1 : 0].name = copy;
    else if (!s.undoStack.empty())
        s.undoStack.back().name = copy;
}

CFStringRef NSUndoManager::undoActionName() const
{
    const State& s = *state_;
    if (!s.undoing && !s.redoing && s.openedByEvent && s.open.size() == 1 && !s.open[0].empty())
        return nameOrEmpty(s.open[0].name);
    return s.undoStack.empty() ? CFSTR("") : nameOrEmpty(s.undoStack.back().name);
}

CFStringRef NSUndoManager::redoActionName() const
{
    return state_->redoStack.empty() ? CFSTR("") : nameOrEmpty(state_->redoStack.back().name);
}

CFStringRef NSUndoManager::undoMenuItemTitle() const { return undoMenuTitleForUndoActionName(undoActionName()); }

CFStringRef NSUndoManager::redoMenuItemTitle() const { return redoMenuTitleForUndoActionName(redoActionName()); }

CFStringRef NSUndoManager::undoMenuTitleForUndoActionName(CFStringRef name) const { return titleWithName("Undo", name); }

CFStringRef NSUndoManager::redoMenuTitleForUndoActionName(CFStringRef name) const { return titleWithName("Redo", name); }

NSUndoManager* NSWindow_undoManager(NSWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* delegate = dynamic_cast<NSWindowUndoManagerDelegate*>(window->delegate()))
        if (NSUndoManager* shared = delegate->windowWillReturnUndoManager(window))
            return shared;
    auto* own = static_cast<NSUndoManager*>(const_cast<void*>(window->associatedObject(&kWindowUndoManagerKey)));
    if (!own) {
        const auto made = CFRef<NSUndoManager*>::adopt(new NSUndoManager);
        window->setAssociatedObject(&kWindowUndoManagerKey, made.get());
        own = made.get();
    }
    return own;
}
