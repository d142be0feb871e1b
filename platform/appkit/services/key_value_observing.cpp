// Key-value observing. Each observation keeps the objects along its key path; every object on the
// way carries a watch on its key. A change of a watched key re-links the path below that object
// and tells the observer. Dependent keys are followed by an internal observation per object and
// key that announces the dependent key's change. Observers are called with the registry unlocked.
#include "platform/appkit/services/key_value_observing.h"

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <vector>

const CFStringRef NSKeyValueChangeKindKey = CFSTR("kind");
const CFStringRef NSKeyValueChangeNewKey = CFSTR("new");
const CFStringRef NSKeyValueChangeOldKey = CFSTR("old");
const CFStringRef NSKeyValueChangeNotificationIsPriorKey = CFSTR("notificationIsPrior");

namespace {

struct Observation : std::enable_shared_from_this<Observation> {
    Observation(NSKeyValueObserver* observer, NSObject* root, CFStringRef keyPath, NSKeyValueObservingOptions options,
                void* context)
        : observer(observer), root(root),
          keyPath(CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, keyPath))), options(options),
          context(context)
    {
        if (keyPath->characters().find(u'.') == std::u16string::npos)
            return;
        std::vector<std::u16string> keys = platform::kvc::splitKeyPath(keyPath);
        const std::size_t after = keys.size() - 1;
        longPath = std::make_unique<LongPath>(LongPath{std::move(keys), std::vector<PathNode>(after)});
    }

    std::size_t length() const { return longPath ? longPath->keys.size() : 1; }
    const std::u16string& key(std::size_t depth) const
    {
        return longPath ? longPath->keys[depth] : keyPath->characters();
    }

    NSKeyValueObserver* observer;
    NSObject* root;
    CFRef<CFStringRef> keyPath;
    NSKeyValueObservingOptions options;
    void* context;
    struct PathNode {
        const NSObject* node = nullptr;
        CFRef<CFTypeRef> held;
    };
    // A path of several keys: its keys and the nodes after the root, nodes[i - 1].node carrying
    // the watch of key(i) (null past a break), held (retained) while on the path. The root carries
    // the watch of key(0). None for a path of one key, which is its key path itself: such an
    // observation is one small allocation.
    struct LongPath {
        std::vector<std::u16string> keys;
        std::vector<PathNode> nodes;
    };
    std::unique_ptr<LongPath> longPath;
    bool removed = false;
    // The observer's other observations, in the order they were made.
    Observation* previousOfObserver = nullptr;
    Observation* nextOfObserver = nullptr;
};
using ObservationPtr = std::shared_ptr<Observation>;

// The object carrying the watch of key(depth).
const NSObject* nodeAt(const Observation& o, std::size_t depth)
{
    return depth == 0 ? o.root : o.longPath->nodes[depth - 1].node;
}

struct Watch {
    ObservationPtr observation;
    std::size_t depth;
    const std::u16string& key() const { return observation->key(depth); }
};

// The object as one of key-value coding, or null. A cross-cast that fails walks the object's
// whole class tree, so the last class found not to be one is remembered: objects of one class
// tend to be observed in a run.
NSKeyValueCoding* keyValueCodingOf(NSObject* object)
{
    thread_local const std::type_info* lastOther = nullptr;
    const std::type_info* objectClass = &typeid(*object);
    if (objectClass == lastOther)
        return nullptr;
    auto* coding = dynamic_cast<NSKeyValueCoding*>(object);
    if (!coding)
        lastOther = objectClass;
    return coding;
}

// The change of the object's key has begun on this thread and not finished.
bool isPendingChange(const NSObject* object, const std::u16string& key);

// Announces a dependent key of an object whenever a key path it depends on changes.
class DependencyForwarder final : public NSKeyValueObserver {
public:
    DependencyForwarder(NSObject* object, const std::u16string& key)
        : object_(object), key_(CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
                               kCFAllocatorDefault, key.data(), static_cast<CFIndex>(key.size()))))
    {
    }
    void start(const std::vector<std::u16string>& keyPaths)
    {
        for (const std::u16string& path : keyPaths) {
            const auto keyPath = CFRef<CFStringRef>::adopt(
                CFStringCreateWithCharacters(kCFAllocatorDefault, path.data(), static_cast<CFIndex>(path.size())));
            addObserver_forKeyPath_options_context(object_, this, keyPath, NSKeyValueObservingOptionPrior, nullptr);
        }
    }
    // A key already being announced on this thread (keys that depend on each other) is not
    // announced again, so its change ends with the change that began it.
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change,
                                                        void*) override
    {
        std::vector<bool>& begun = forwarding_[keyPath->characters()];
        if (CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey)) {
            const bool forward = !isPendingChange(object_, key_->characters());
            begun.push_back(forward);
            if (forward)
                willChangeValueForKey(object_, key_);
            return;
        }
        const bool forward = begun.empty() || begun.back();
        if (!begun.empty())
            begun.pop_back();
        if (forward)
            didChangeValueForKey(object_, key_);
    }

private:
    NSObject* object_;
    CFRef<CFStringRef> key_;
    // Per key path, per change begun and not yet finished: whether this key was announced.
    std::map<std::u16string, std::vector<bool>> forwarding_;
};

using ObjectKey = std::pair<const NSObject*, std::u16string>;

// The keys that a call watches first, gathered in a list whose memory the thread keeps from call
// to call; a call made inside another (by an observer told) gathers into a new one.
class FirstObserved {
public:
    FirstObserved() : keys_(std::move(spare())) { keys_.clear(); }
    ~FirstObserved()
    {
        keys_.clear();
        if (keys_.capacity() > spare().capacity())
            spare() = std::move(keys_);
    }
    FirstObserved(const FirstObserved&) = delete;
    FirstObserved& operator=(const FirstObserved&) = delete;
    std::vector<ObjectKey>& keys() { return keys_; }

private:
    static std::vector<ObjectKey>& spare()
    {
        thread_local std::vector<ObjectKey> kept;
        return kept;
    }
    std::vector<ObjectKey> keys_;
};

// Changes announced and not yet finished on this thread, innermost last.
struct PendingChange {
    NSObject* object;
    std::u16string key;
    int depth;
    std::vector<std::pair<Watch, CFRef<CFTypeRef>>> watches;   // with the old values
};
thread_local std::vector<PendingChange> tPending;

bool isPendingChange(const NSObject* object, const std::u16string& key)
{
    return std::any_of(tPending.begin(), tPending.end(),
                       [&](const PendingChange& pending) { return pending.object == object && pending.key == key; });
}

class Registry {
public:
    static Registry& shared()
    {
        // Never destroyed: objects freed during static destruction still find it.
        static Registry* const registry = new Registry;
        return *registry;
    }

    void add(const ObservationPtr& observation)
    {
        FirstObserved firstObserved;
        Leftovers leftovers;
        {
            const std::lock_guard lock(mutex_);
            ObserverList& list = byObserver_[observation->observer];
            observation->previousOfObserver = list.last;
            (list.last ? list.last->nextOfObserver : list.first) = observation.get();
            list.last = observation.get();
            link(observation, 0, firstObserved.keys());
            leftovers = takeLeftovers();
        }
        if (announceFirstObserved(firstObserved.keys()))
            tidyUp();
    }

    void remove(NSObject* root, NSKeyValueObserver* observer, CFStringRef keyPath, const void* context, bool anyContext)
    {
        ObservationPtr found;
        Leftovers leftovers;
        {
            // Each observation watches the first key of its path at its root.
            const std::lock_guard lock(mutex_);
            if (const std::vector<Watch>* watches = watchesOn(root)) {
                const auto match = std::find_if(watches->rbegin(), watches->rend(), [&](const Watch& w) {
                    const Observation& o = *w.observation;
                    return w.depth == 0 && o.observer == observer && CFEqual(o.keyPath.get(), keyPath) &&
                           (anyContext || o.context == context);
                });
                if (match != watches->rend())
                    found = match->observation;
            }
            if (found)
                drop(found);
            leftovers = takeLeftovers();
        }
        if (!found)
            platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_observing",
                                   "cannot remove an observer of \"%s\": it is not registered",
                                   CFStringToUTF8(keyPath).c_str());
    }

    void removeObserver(NSKeyValueObserver* observer)
    {
        Leftovers leftovers;
        {
            const std::lock_guard lock(mutex_);
            const auto mine = byObserver_.find(observer);
            if (mine != byObserver_.end()) {
                std::vector<ObservationPtr> ending;
                for (Observation* o = mine->second.first; o; o = o->nextOfObserver)
                    ending.push_back(o->shared_from_this());
                for (const ObservationPtr& o : ending)
                    drop(o);
            }
            leftovers = takeLeftovers();
        }
    }

    void objectFreed(const NSObject* object)
    {
        std::vector<std::pair<NSKeyValueObserver*, ObservationPtr>> told;
        {
            const std::lock_guard lock(mutex_);
            const auto found = watches_.find(object);
            if (found != watches_.end()) {
                const std::vector<Watch> watches = found->second;
                for (const Watch& watch : watches) {
                    Observation& o = *watch.observation;
                    if (o.removed)
                        continue;
                    if (watch.depth == 0) {
                        told.emplace_back(o.observer, watch.observation);
                        drop(watch.observation);
                    } else {
                        unlink(o, watch.depth);
                        Observation::PathNode& freed = o.longPath->nodes[watch.depth - 1];
                        freed.node = nullptr;
                        freed.held.release();   // its memory is going: never released here
                    }
                }
                watches_.erase(object);
            }
            const auto first = forwarders_.lower_bound(ObjectKey{object, std::u16string()});
            auto last = first;
            for (; last != forwarders_.end() && last->first.first == object; ++last)
                retired_.push_back(std::move(last->second));
            forwarders_.erase(first, last);
        }
        for (const auto& [observer, observation] : told)
            if (!isObserverGone(observer))
                observer->observedObjectWasFreed(object);
        tidyUp();
    }

    void willChange(NSObject* object, const std::u16string& key)
    {
        for (PendingChange& pending : tPending)
            if (pending.object == object && pending.key == key) {
                ++pending.depth;
                return;
            }
        PendingChange pending{object, key, 1, {}};
        {
            const std::lock_guard lock(mutex_);
            if (const std::vector<Watch>* watches = watchesOn(object))
                for (const Watch& watch : *watches)
                    if (watch.key() == key)
                        pending.watches.emplace_back(watch, CFRef<CFTypeRef>());
        }
        for (auto& [watch, old] : pending.watches) {
            const Observation& o = *watch.observation;
            if (o.options & NSKeyValueObservingOptionOld)
                old = valueOf(o);
        }
        tPending.push_back(std::move(pending));
        // Copied: observers told here may announce changes of their own.
        const auto watches = tPending.back().watches;
        for (const auto& [watch, old] : watches) {
            const Observation& o = *watch.observation;
            if (!o.removed && (o.options & NSKeyValueObservingOptionPrior))
                tell(watch.observation, true, &old, nullptr);
        }
    }

    void didChange(NSObject* object, const std::u16string& key)
    {
        auto found = std::find_if(tPending.rbegin(), tPending.rend(), [&](const PendingChange& pending) {
            return pending.object == object && pending.key == key;
        });
        if (found == tPending.rend()) {
            platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_observing",
                                   "a change was finished that was never begun");
            return;
        }
        if (--found->depth > 0)
            return;
        const PendingChange pending = std::move(*found);
        tPending.erase(std::next(found).base());
        FirstObserved firstObserved;
        {
            const std::lock_guard lock(mutex_);
            for (const auto& [watch, old] : pending.watches) {
                Observation& o = *watch.observation;
                if (!o.removed && nodeAt(o, watch.depth) == object)
                    relinkBelow(watch.observation, watch.depth, firstObserved.keys());
            }
        }
        announceFirstObserved(firstObserved.keys());
        tidyUp();
        for (const auto& [watch, old] : pending.watches) {
            if (watch.observation->removed)
                continue;
            CFRef<CFTypeRef> now;
            if (watch.observation->options & NSKeyValueObservingOptionNew)
                now = valueOf(*watch.observation);
            tell(watch.observation, false, &old, &now);
        }
    }

    // The initial notice of a new observation.
    void tellInitial(const ObservationPtr& observation)
    {
        CFRef<CFTypeRef> now;
        if (observation->options & NSKeyValueObservingOptionNew)
            now = valueOf(*observation);
        tell(observation, false, nullptr, &now);
    }

    bool isObserverGone(NSKeyValueObserver* observer)
    {
        const std::lock_guard lock(mutex_);
        return goneObservers_.count(observer) > 0;
    }

    void observerEnding(NSKeyValueObserver* observer)
    {
        {
            const std::lock_guard lock(mutex_);
            goneObservers_.insert(observer);
        }
        removeObserver(observer);
        const std::lock_guard lock(mutex_);
        goneObservers_.erase(observer);
    }

private:
    // Watches the keys from depth from on along the path, starting at the node at that depth.
    void link(const ObservationPtr& observation, std::size_t from, std::vector<ObjectKey>& firstObserved)
    {
        Observation& o = *observation;
        for (std::size_t i = from; i < o.length(); ++i) {
            if (i > from)
                setNode(o, i, platform::kvc::lookUp(nodeAt(o, i - 1), o.key(i - 1)));
            const NSObject* node = nodeAt(o, i);
            if (!node)
                return;
            addWatch(node, Watch{observation, i}, firstObserved);
        }
    }

    // Puts the value of the key before it as the node at depth i > 0 (retained); the former node
    // is released once the registry is unlocked.
    void setNode(Observation& o, std::size_t i, std::optional<CFRef<CFTypeRef>> value)
    {
        CFRef<CFTypeRef> next = value ? std::move(*value) : CFRef<CFTypeRef>();
        Observation::PathNode& node = o.longPath->nodes[i - 1];
        node.node = static_cast<const NSObject*>(next.get());
        releasing_.push_back(std::move(node.held));
        node.held = std::move(next);
    }

    // The value of key(depth) changed: the path below it follows the new value.
    void relinkBelow(const ObservationPtr& observation, std::size_t depth, std::vector<ObjectKey>& firstObserved)
    {
        Observation& o = *observation;
        const std::size_t below = depth + 1;
        if (below >= o.length())
            return;
        unlink(o, below);
        setNode(o, below, platform::kvc::lookUp(nodeAt(o, depth), o.key(depth)));
        link(observation, below, firstObserved);
    }

    // Ends the watches of the keys from depth from on; the node at from stays, the nodes after it
    // are forgotten.
    void unlink(Observation& o, std::size_t from)
    {
        for (std::size_t i = from; i < o.length(); ++i) {
            if (const NSObject* node = nodeAt(o, i))
                removeWatch(node, &o, i);
            if (i > from)
                setNode(o, i, std::nullopt);
        }
    }

    void drop(const ObservationPtr& observation)
    {
        Observation& o = *observation;
        o.removed = true;
        unlink(o, 0);
        const auto mine = byObserver_.find(o.observer);
        if (mine == byObserver_.end())
            return;
        ObserverList& list = mine->second;
        (o.previousOfObserver ? o.previousOfObserver->nextOfObserver : list.first) = o.nextOfObserver;
        (o.nextOfObserver ? o.nextOfObserver->previousOfObserver : list.last) = o.previousOfObserver;
        o.previousOfObserver = o.nextOfObserver = nullptr;
        if (!list.first)
            byObserver_.erase(mine);
    }

    const std::vector<Watch>* watchesOn(const NSObject* object) const
    {
        const auto found = watches_.find(object);
        return found == watches_.end() ? nullptr : &found->second;
    }

    void addWatch(const NSObject* node, Watch watch, std::vector<ObjectKey>& firstObserved)
    {
        node->markWatched();
        const std::u16string& key = watch.key();
        std::vector<Watch>& onNode = watches_[node];
        if (std::none_of(onNode.begin(), onNode.end(), [&](const Watch& w) { return w.key() == key; }))
            firstObserved.emplace_back(node, key);
        onNode.push_back(std::move(watch));
    }

    // A key that loses a watch may be left to its forwarder alone: tidyUp looks at it.
    void removeWatch(const NSObject* node, const Observation* o, std::size_t depth)
    {
        const auto onNode = watches_.find(node);
        if (onNode == watches_.end())
            return;
        auto& list = onNode->second;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Watch& w) { return w.observation.get() == o && w.depth == depth; });
        if (found == list.end())
            return;
        list.erase(found);
        const std::u16string& key = o->key(depth);
        if (!forwarders_.empty() && forwarders_.count(ObjectKey{node, key}))
            unwatchedCandidates_.emplace_back(node, key);
        if (list.empty())
            watches_.erase(onNode);
    }

    bool isWatched(const ObjectKey& objectKey)
    {
        const std::vector<Watch>* watches = watchesOn(objectKey.first);
        return watches && std::any_of(watches->begin(), watches->end(), [&](const Watch& w) {
                   return w.key() == objectKey.second && w.observation->observer != forwarderOf(objectKey);
               });
    }

    NSKeyValueObserver* forwarderOf(const ObjectKey& objectKey)
    {
        const auto found = forwarders_.find(objectKey);
        return found == forwarders_.end() ? nullptr : found->second.get();
    }

    // Tells the objects of their newly observed keys and starts the dependency forwarders; true
    // when it started any, which leaves keys for tidyUp to look at.
    bool announceFirstObserved(const std::vector<ObjectKey>& firstObserved)
    {
        bool started = false;
        for (const auto& [object, key] : firstObserved) {
            auto* node = const_cast<NSObject*>(object);
            // Only objects of key-value coding are told, and only they declare dependent keys.
            auto* coding = keyValueCodingOf(node);
            if (!coding)
                continue;
            const auto keyString = CFRef<CFStringRef>::adopt(
                CFStringCreateWithCharacters(kCFAllocatorDefault, key.data(), static_cast<CFIndex>(key.size())));
            coding->keyWillBeObserved(keyString);
            const std::vector<std::u16string>& paths = platform::kvc::keyPathsAffecting(node, key);
            if (paths.empty())
                continue;
            DependencyForwarder* forwarder = nullptr;
            {
                const std::lock_guard lock(mutex_);
                auto& slot = forwarders_[{object, key}];
                if (slot)
                    continue;
                slot = std::make_unique<DependencyForwarder>(node, key);
                forwarder = slot.get();
                // Its key may have lost its watches meanwhile.
                unwatchedCandidates_.emplace_back(object, key);
            }
            forwarder->start(paths);
            started = true;
        }
        return started;
    }

    // The forwarders to end and the nodes to release once the registry is unlocked, as the
    // leftovers go (the forwarders first: each ends its own observations).
    struct Leftovers {
        std::vector<CFRef<CFTypeRef>> released;
        std::vector<std::unique_ptr<DependencyForwarder>> ending;
    };

    // With the registry locked: the forwarders of keys that nobody observes any more (only keys
    // that lost a watch are looked at) and the nodes left behind.
    Leftovers takeLeftovers()
    {
        Leftovers leftovers;
        leftovers.released.swap(releasing_);
        leftovers.ending.swap(retired_);
        std::vector<ObjectKey> candidates;
        candidates.swap(unwatchedCandidates_);
        for (const ObjectKey& candidate : candidates) {
            const auto found = forwarders_.find(candidate);
            if (found != forwarders_.end() && !isWatched(candidate)) {
                leftovers.ending.push_back(std::move(found->second));
                forwarders_.erase(found);
            }
        }
        return leftovers;
    }

    void tidyUp()
    {
        Leftovers leftovers;
        const std::lock_guard lock(mutex_);
        leftovers = takeLeftovers();
    }

    static CFRef<CFTypeRef> valueOf(const Observation& o)
    {
        auto value = o.longPath ? platform::kvc::lookUpPath(o.root, o.longPath->keys)
                                : platform::kvc::lookUp(o.root, o.key(0));
        return value ? *value : CFRef<CFTypeRef>();
    }

    static void tell(const ObservationPtr& observation, bool prior, const CFRef<CFTypeRef>* old,
                     const CFRef<CFTypeRef>* now)
    {
        const Observation& o = *observation;
        const auto change = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const auto kind = platform::kvc::boxInteger(NSKeyValueChangeSetting);
        CFDictionarySetValue(change, NSKeyValueChangeKindKey, kind.get());
        auto valueOrNull = [](const CFRef<CFTypeRef>& value) {
            return value ? value.get() : static_cast<CFTypeRef>(NSNull::null());
        };
        if (old && (o.options & NSKeyValueObservingOptionOld))
            CFDictionarySetValue(change, NSKeyValueChangeOldKey, valueOrNull(*old));
        if (now && (o.options & NSKeyValueObservingOptionNew))
            CFDictionarySetValue(change, NSKeyValueChangeNewKey, valueOrNull(*now));
        if (prior)
            CFDictionarySetValue(change, NSKeyValueChangeNotificationIsPriorKey, kCFBooleanTrue);
        o.observer->observeValueForKeyPath_ofObject_change_context(o.keyPath.get(), o.root, change, o.context);
    }

    std::recursive_mutex mutex_;
    // Each observer's observations, linked through them (the watches own them), so that making
    // and ending one allocates nothing here.
    struct ObserverList {
        Observation* first = nullptr;
        Observation* last = nullptr;
    };
    std::unordered_map<NSKeyValueObserver*, ObserverList> byObserver_;
    // Each object's watches, of all its keys, in the order they were made: an object has few.
    std::unordered_map<const NSObject*, std::vector<Watch>> watches_;
    std::map<ObjectKey, std::unique_ptr<DependencyForwarder>> forwarders_;   // an object's lie together
    std::vector<ObjectKey> unwatchedCandidates_;   // keys with a forwarder that lost a watch
    std::vector<std::unique_ptr<DependencyForwarder>> retired_;
    std::vector<CFRef<CFTypeRef>> releasing_;   // nodes left by paths, released with the registry unlocked
    std::set<NSKeyValueObserver*> goneObservers_;
};

void objectFreed(const NSObject* object) { Registry::shared().objectFreed(object); }

void installFreedHook()
{
    static const bool installed = (NSObject::setFreedHook(&objectFreed), true);
    (void)installed;
}

}  // namespace

NSKeyValueObserver::~NSKeyValueObserver() { Registry::shared().observerEnding(this); }

void addObserver_forKeyPath_options_context(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath,
                                            NSKeyValueObservingOptions options, void* context)
{
    if (!self || !observer || !keyPath || CFStringGetLength(keyPath) == 0) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_observing",
                               "an observer was added without an object, observer or key path");
        return;
    }
    installFreedHook();
    const auto observation = std::make_shared<Observation>(observer, self, keyPath, options, context);
    Registry::shared().add(observation);
    if (options & NSKeyValueObservingOptionInitial)
        Registry::shared().tellInitial(observation);
}

void removeObserver_forKeyPath(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath)
{
    if (self && observer && keyPath)
        Registry::shared().remove(self, observer, keyPath, nullptr, true);
}

void removeObserver_forKeyPath_context(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath,
                                       void* context)
{
    if (self && observer && keyPath)
        Registry::shared().remove(self, observer, keyPath, context, false);
}

void willChangeValueForKey(NSObject* self, CFStringRef key)
{
    if (self && key)
        Registry::shared().willChange(self, key->characters());
}

void didChangeValueForKey(NSObject* self, CFStringRef key)
{
    if (self && key)
        Registry::shared().didChange(self, key->characters());
}
