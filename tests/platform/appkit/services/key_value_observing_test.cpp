#include "platform/appkit/services/key_value_observing.h"

#include "tests/platform/appkit/key_value_models.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>

using kvotest::Button;
using kvotest::makeButton;
using kvotest::Holder;
using kvotest::Recorder;
using kvotest::text;

namespace {

CFRef<CFTypeRef> number(long long value) { return platform::kvc::boxInteger(value); }

}  // namespace

TEST(KeyValueCoding, ReadsAndWritesByKeyAndKeyPath)
{
    const auto button = makeButton(80);
    const auto holder = CFRef<Holder*>::adopt(new Holder);
    holder->setFromButton(button);

    EXPECT_EQ(text(valueForKey(button, CFSTR("p_width"))), "80");
    EXPECT_EQ(text(valueForKeyPath(holder, CFSTR("fromButton.title"))), "OK");
    EXPECT_EQ(valueForKeyPath(holder, CFSTR("self.fromButton.self")).get(), button.get());
    EXPECT_EQ(text(valueForKeyPath(holder, CFSTR("fromButton.label"))), "OK 80");

    EXPECT_TRUE(setValue_forKeyPath(holder, number(120), CFSTR("fromButton.p_width")));
    EXPECT_EQ(button->width(), 120);
    EXPECT_TRUE(setValue_forKey(button, kCFBooleanTrue, CFSTR("enabled")));
    EXPECT_TRUE(button->enabled());

    // Refusals: undefined and read-only keys, a value of the wrong class, a broken path.
    EXPECT_EQ(valueForKey(button, CFSTR("colour")).get(), nullptr);
    EXPECT_FALSE(setValue_forKey(button, number(1), CFSTR("colour")));
    EXPECT_FALSE(setValue_forKey(button, CFSTR("x"), CFSTR("label")));
    EXPECT_FALSE(setValue_forKey(button, CFSTR("wide"), CFSTR("p_width")));
    EXPECT_EQ(button->width(), 120);
    holder->setFromButton(nullptr);
    EXPECT_FALSE(setValue_forKeyPath(holder, number(5), CFSTR("fromButton.p_width")));
    EXPECT_EQ(valueForKeyPath(holder, CFSTR("fromButton.p_width")).get(), nullptr);
}

TEST(KeyValueCoding, DictionariesAndArrays)
{
    const auto pane = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto group = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(group, CFSTR("Matrix"), pane.get());

    EXPECT_TRUE(setValue_forKeyPath(group, number(7), CFSTR("Matrix.total_labels")));
    EXPECT_EQ(text(valueForKeyPath(group, CFSTR("Matrix.total_labels"))), "7");
    EXPECT_TRUE(setValue_forKeyPath(group, nullptr, CFSTR("Matrix.total_labels")));
    EXPECT_FALSE(CFDictionaryContainsKey(pane, CFSTR("total_labels")));

    const auto a = makeButton(1, CFSTR("A"));
    const auto b = makeButton(2, nullptr);
    const void* buttons[] = {a.get(), b.get()};
    const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, buttons, 2, &kCFTypeArrayCallBacks));
    const auto titles = valueForKey(array, CFSTR("title"));
    const auto* list = static_cast<CFArrayRef>(titles.get());
    ASSERT_EQ(CFArrayGetCount(list), 2);
    EXPECT_EQ(text(CFArrayGetValueAtIndex(list, 0)), "A");
    EXPECT_EQ(text(CFArrayGetValueAtIndex(list, 1)), "null");
}

TEST(KeyValueObserving, OptionsShapeTheNotices)
{
    struct Case {
        NSKeyValueObservingOptions options;
        std::vector<std::string> expected;
    };
    const NSKeyValueObservingOptions all = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld
                                           | NSKeyValueObservingOptionPrior | NSKeyValueObservingOptionInitial;
    const Case cases[] = {
        {0, {"p_width"}},
        {NSKeyValueObservingOptionNew, {"p_width new=20"}},
        {NSKeyValueObservingOptionOld, {"p_width old=10"}},
        {NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld, {"p_width old=10 new=20"}},
        {NSKeyValueObservingOptionInitial, {"p_width", "p_width"}},
        {NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew, {"p_width new=10", "p_width new=20"}},
        {NSKeyValueObservingOptionPrior, {"p_width prior", "p_width"}},
        {NSKeyValueObservingOptionPrior | NSKeyValueObservingOptionOld, {"p_width prior old=10", "p_width old=10"}},
        {all, {"p_width new=10", "p_width prior old=10", "p_width old=10 new=20"}},
    };
    for (const Case& c : cases) {
        const auto button = makeButton(10);
        Recorder recorder;
        int context = 0;
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"), c.options, &context);
        button->setWidth(20);
        EXPECT_EQ(recorder.notices, c.expected) << "options " << c.options;
        for (void* passed : recorder.contexts)
            EXPECT_EQ(passed, &context);
        removeObserver_forKeyPath(button, &recorder, CFSTR("p_width"));
        button->setWidth(30);
        EXPECT_EQ(recorder.notices.size(), c.expected.size()) << "after removal, options " << c.options;
    }
}

TEST(KeyValueObserving, KeyPathsThroughRelationships)
{
    const auto first = makeButton(10);
    const auto second = makeButton(50);
    const auto holder = CFRef<Holder*>::adopt(new Holder);
    holder->setFromButton(first);
    Recorder recorder;
    addObserver_forKeyPath_options_context(holder, &recorder, CFSTR("fromButton.p_width"),
                                           NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld, nullptr);

    struct Step {
        std::function<void()> change;
        const char* expected;   // null: no notice
    };
    const Step steps[] = {
        {[&] { first->setWidth(11); }, "fromButton.p_width old=10 new=11"},
        {[&] { holder->setFromButton(second); }, "fromButton.p_width old=11 new=50"},
        {[&] { first->setWidth(12); }, nullptr},   // no longer on the path
        {[&] { second->setWidth(51); }, "fromButton.p_width old=50 new=51"},
        {[&] { holder->setFromButton(nullptr); }, "fromButton.p_width old=51 new=null"},
        {[&] { second->setWidth(52); }, nullptr},
        {[&] { setValue_forKey(holder, first, CFSTR("fromButton")); }, "fromButton.p_width old=null new=12"},
        {[&] { setValue_forKeyPath(holder, number(13), CFSTR("fromButton.p_width")); }, "fromButton.p_width old=12 new=13"},
        {[&] { first->setTitle(CFSTR("Go")); }, nullptr},   // another key of the button
    };
    for (const Step& step : steps) {
        recorder.notices.clear();
        step.change();
        EXPECT_EQ(recorder.notices, step.expected ? std::vector<std::string>{step.expected} : std::vector<std::string>{});
    }
    removeObserver_forKeyPath(holder, &recorder, CFSTR("fromButton.p_width"));
}

TEST(KeyValueObserving, DependentKeysFollowTheirKeyPaths)
{
    const auto button = makeButton(10, CFSTR("OK"));
    const auto holder = CFRef<Holder*>::adopt(new Holder);
    holder->setFromButton(button);
    Recorder recorder;
    addObserver_forKeyPath_options_context(button, &recorder, CFSTR("label"), NSKeyValueObservingOptionNew, nullptr);
    addObserver_forKeyPath_options_context(holder, &recorder, CFSTR("buttonWidth"), NSKeyValueObservingOptionNew, nullptr);

    button->setTitle(CFSTR("Go"));
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"label new=Go 10"}));
    recorder.notices.clear();
    button->setWidth(20);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"label new=Go 20", "buttonWidth new=20"}));
    recorder.notices.clear();
    holder->setFromButton(nullptr);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"buttonWidth new=-1"}));

    removeObserver_forKeyPath(button, &recorder, CFSTR("label"));
    recorder.notices.clear();
    button->setTitle(CFSTR("Stop"));
    EXPECT_TRUE(recorder.notices.empty());
    removeObserver_forKeyPath(holder, &recorder, CFSTR("buttonWidth"));
}

// Three choices of which one is on; each depends on the other two.
class Choice : public NSObject, public NSKeyValueCoding {
public:
    CFTypeID typeID() const override { return 0x4B43484F; }   // 'KCHO'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys()
                                               .property("first", &Choice::first, &Choice::setFirst)
                                               .property("second", &Choice::second, &Choice::setSecond)
                                               .property("third", &Choice::third, &Choice::setThird)
                                               .affectedBy("first", {"second", "third"})
                                               .affectedBy("second", {"first", "third"})
                                               .affectedBy("third", {"first", "second"});
        return keys;
    }
    bool first() const { return on_ == 1; }
    bool second() const { return on_ == 2; }
    bool third() const { return on_ == 3; }
    void setFirst(bool on) { choose(1, on); }
    void setSecond(bool on) { choose(2, on); }
    void setThird(bool on) { choose(3, on); }

private:
    void choose(int choice, bool on)
    {
        if (on)
            on_ = choice;
    }
    int on_ = 0;
};

TEST(KeyValueObserving, KeysDependingOnEachOtherAreToldOncePerChange)
{
    const auto choice = CFRef<Choice*>::adopt(new Choice);
    Recorder recorder;
    addObserver_forKeyPath_options_context(choice, &recorder, CFSTR("second"),
                                           NSKeyValueObservingOptionPrior | NSKeyValueObservingOptionNew, nullptr);
    addObserver_forKeyPath_options_context(choice, &recorder, CFSTR("third"), NSKeyValueObservingOptionNew, nullptr);
    for (CFStringRef key : {CFSTR("first"), CFSTR("second"), CFSTR("first")}) {
        recorder.notices.clear();
        ASSERT_TRUE(setValue_forKey(choice, kCFBooleanTrue, key));
        const std::string second = CFEqual(key, CFSTR("second")) ? "YES" : "NO";
        EXPECT_EQ(recorder.notices, (std::vector<std::string>{"second prior", "second new=" + second, "third new=NO"}))
            << CFStringToUTF8(key);
    }
    removeObserver_forKeyPath(choice, &recorder, CFSTR("second"));
    removeObserver_forKeyPath(choice, &recorder, CFSTR("third"));
}

TEST(KeyValueObserving, NestedAnnouncementsOfOneKeyCountOnce)
{
    const auto button = makeButton(10);
    Recorder recorder;
    addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"),
                                           NSKeyValueObservingOptionPrior | NSKeyValueObservingOptionNew, nullptr);
    {
        const NSKeyValueChangeScope outer(button.get(), CFSTR("p_width"));
        button->setWidth(15);   // announces p_width again inside
        button->setWidth(16);
    }
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"p_width prior", "p_width new=16"}));
    // A finish without a beginning is refused, not delivered.
    didChangeValueForKey(button, CFSTR("p_width"));
    EXPECT_EQ(recorder.notices.size(), 2u);
    removeObserver_forKeyPath(button, &recorder, CFSTR("p_width"));
}

TEST(KeyValueObserving, DictionaryValuesSetByKeyPathAreObserved)
{
    const auto pane = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto group = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(group, CFSTR("Matrix"), pane.get());
    Recorder recorder;
    addObserver_forKeyPath_options_context(group, &recorder, CFSTR("self.Matrix.total_labels"),
                                           NSKeyValueObservingOptionNew, nullptr);
    setValue_forKeyPath(group, kCFBooleanTrue, CFSTR("self.Matrix.total_labels"));
    setValue_forKeyPath(group, kCFBooleanTrue, CFSTR("Matrix.other"));
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"self.Matrix.total_labels new=YES"}));
    removeObserver_forKeyPath(group, &recorder, CFSTR("self.Matrix.total_labels"));
}

TEST(KeyValueObserving, ObserverFreedFirstIsNeverCalled)
{
    const auto button = makeButton(10);
    const auto holder = CFRef<Holder*>::adopt(new Holder);
    holder->setFromButton(button);
    auto recorder = std::make_unique<Recorder>();
    addObserver_forKeyPath_options_context(holder, recorder.get(), CFSTR("fromButton.p_width"), 0, nullptr);
    addObserver_forKeyPath_options_context(button, recorder.get(), CFSTR("label"), 0, nullptr);
    recorder.reset();
    // A freed observer would be called through a dead object here.
    button->setWidth(30);
    holder->setFromButton(nullptr);
    button->setTitle(CFSTR("Later"));
}

TEST(KeyValueObserving, ObservedObjectFreedFirstEndsItsObservations)
{
    Recorder recorder;
    {
        auto* button = new Button;
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"), 0, nullptr);
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("label"), 0, nullptr);
        button->release();
    }
    EXPECT_EQ(recorder.freedNotices, 2);
    // New objects, possibly at the freed address, are not observed.
    for (int i = 0; i < 4; ++i) {
        const auto fresh = makeButton(i);
        fresh->setWidth(i + 1);
    }
    EXPECT_TRUE(recorder.notices.empty());
}

TEST(KeyValueObserving, ObjectsInTheMiddleOfAPathStayUntilThePathMoves)
{
    const auto holder = CFRef<Holder*>::adopt(new Holder(false));   // does not retain its button
    Recorder recorder;
    auto* kept = new Button;
    holder->setFromButton(kept);
    addObserver_forKeyPath_options_context(holder, &recorder, CFSTR("fromButton.p_width"), NSKeyValueObservingOptionNew,
                                           nullptr);
    kept->release();   // the path still holds it
    kept->setWidth(5);
    const auto next = makeButton(70);
    holder->setFromButton(next);   // lets the first button go
    next->setWidth(71);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"fromButton.p_width new=5", "fromButton.p_width new=70",
                                                          "fromButton.p_width new=71"}));
    EXPECT_EQ(recorder.freedNotices, 0);

    // One destroyed without its references (a stack object here) breaks the path until replaced.
    {
        Button local;
        holder->setFromButton(&local);
        local.setWidth(3);
    }
    recorder.notices.clear();
    holder->setFromButton(next);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"fromButton.p_width new=71"}));
    removeObserver_forKeyPath(holder, &recorder, CFSTR("fromButton.p_width"));
}

TEST(KeyValueObserving, ObserversMayChangeObservationsWhileCalled)
{
    const auto button = makeButton(10);
    struct SelfRemoving : NSKeyValueObserver {
        NSObject* observed = nullptr;
        Recorder* other = nullptr;
        int calls = 0;
        void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef, void*) override
        {
            ++calls;
            removeObserver_forKeyPath(observed, this, keyPath);
            addObserver_forKeyPath_options_context(observed, other, CFSTR("title"), 0, nullptr);
        }
    } remover;
    Recorder other;
    remover.observed = button.get();
    remover.other = &other;
    addObserver_forKeyPath_options_context(button, &remover, CFSTR("p_width"), 0, nullptr);
    button->setWidth(11);
    button->setWidth(12);
    button->setTitle(CFSTR("Now"));
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(other.notices, (std::vector<std::string>{"title"}));
    removeObserver_forKeyPath(button, &other, CFSTR("title"));
}

TEST(KeyValueObserving, UserDefaultsKeysAreObservable)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    Recorder recorder;
    addObserver_forKeyPath_options_context(defaults, &recorder, CFSTR("KQExportFastPlaceInPackageKey"),
                                           NSKeyValueObservingOptionNew, nullptr);
    defaults->setBool_forKey(true, CFSTR("KQExportFastPlaceInPackageKey"));
    setValue_forKey(defaults, kCFBooleanFalse, CFSTR("KQExportFastPlaceInPackageKey"));
    defaults->removeObjectForKey(CFSTR("KQExportFastPlaceInPackageKey"));
    defaults->setBool_forKey(true, CFSTR("another key"));
    defaults->removeObjectForKey(CFSTR("another key"));
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"KQExportFastPlaceInPackageKey new=YES",
                                                          "KQExportFastPlaceInPackageKey new=NO",
                                                          "KQExportFastPlaceInPackageKey new=null"}));
    removeObserver_forKeyPath(defaults, &recorder, CFSTR("KQExportFastPlaceInPackageKey"));
}

// A button that counts how often each key comes to be observed.
class CountingButton : public Button {
public:
    void keyWillBeObserved(CFStringRef key) override { ++firstObserved[CFStringToUTF8(key)]; }
    std::map<std::string, int> firstObserved;
};

TEST(KeyValueObserving, DependentKeysStopFollowingWithTheirLastObserver)
{
    const auto button = CFRef<CountingButton*>::adopt(new CountingButton);
    Recorder first, second, plain;
    addObserver_forKeyPath_options_context(button, &first, CFSTR("label"), 0, nullptr);
    addObserver_forKeyPath_options_context(button, &second, CFSTR("label"), 0, nullptr);
    EXPECT_EQ(button->firstObserved["title"], 1);   // followed for "label"

    // While "label" keeps an observer, its title stays followed.
    removeObserver_forKeyPath(button, &first, CFSTR("label"));
    addObserver_forKeyPath_options_context(button, &plain, CFSTR("title"), 0, nullptr);
    removeObserver_forKeyPath(button, &plain, CFSTR("title"));
    EXPECT_EQ(button->firstObserved["title"], 1);
    button->setTitle(CFSTR("Go"));
    EXPECT_EQ(second.notices, (std::vector<std::string>{"label"}));

    // Once "label" has none, nothing follows its title.
    removeObserver_forKeyPath(button, &second, CFSTR("label"));
    addObserver_forKeyPath_options_context(button, &plain, CFSTR("title"), 0, nullptr);
    EXPECT_EQ(button->firstObserved["title"], 2);
    removeObserver_forKeyPath(button, &plain, CFSTR("title"));
    EXPECT_EQ(button->firstObserved["label"], 1);
}

// A removal ends the latest observation of the object by the observer with that key path (and
// context, when given), and no other; an observer's end ends all of its own, on every object.
TEST(KeyValueObserving, ARemovalEndsTheLatestMatchingObservationOnly)
{
    int one = 1, two = 2;
    struct Case {
        const char* what;
        std::function<void(Button* button, Holder* holder, Recorder& recorder, Recorder& other)> remove;
        std::vector<std::string> recorded;   // after the width and the held button's width change
        std::vector<void*> contexts;
        std::size_t others;                  // notices of the other observer
    };
    const Case cases[] = {
        {"nothing removed", [](Button*, Holder*, Recorder&, Recorder&) {},
         {"p_width", "p_width", "p_width", "fromButton.p_width"}, {&one, &two, nullptr, nullptr}, 2},
        {"the latest of the key path",
         [](Button* b, Holder*, Recorder& r, Recorder&) { removeObserver_forKeyPath(b, &r, CFSTR("p_width")); },
         {"p_width", "p_width", "fromButton.p_width"}, {&one, &two, nullptr}, 2},
        {"by its context",
         [&](Button* b, Holder*, Recorder& r, Recorder&) { removeObserver_forKeyPath_context(b, &r, CFSTR("p_width"), &one); },
         {"p_width", "p_width", "fromButton.p_width"}, {&two, nullptr, nullptr}, 2},
        {"a context nobody gave",
         [](Button* b, Holder*, Recorder& r, Recorder&) {
             static int none = 0;
             removeObserver_forKeyPath_context(b, &r, CFSTR("p_width"), &none);
         },
         {"p_width", "p_width", "p_width", "fromButton.p_width"}, {&one, &two, nullptr, nullptr}, 2},
        {"on an object it does not observe",
         [](Button*, Holder* h, Recorder& r, Recorder&) { removeObserver_forKeyPath(h, &r, CFSTR("p_width")); },
         {"p_width", "p_width", "p_width", "fromButton.p_width"}, {&one, &two, nullptr, nullptr}, 2},
        {"a path through the object, from its start",
         [](Button*, Holder* h, Recorder& r, Recorder&) { removeObserver_forKeyPath(h, &r, CFSTR("fromButton.p_width")); },
         {"p_width", "p_width", "p_width"}, {&one, &two, nullptr}, 2},
        {"another observer's",
         [](Button* b, Holder*, Recorder&, Recorder& o) { removeObserver_forKeyPath(b, &o, CFSTR("p_width")); },
         {"p_width", "p_width", "p_width", "fromButton.p_width"}, {&one, &two, nullptr, nullptr}, 1},
    };
    for (const Case& c : cases) {
        const auto button = makeButton(10);
        const auto holder = CFRef<Holder*>::adopt(new Holder);
        holder->setFromButton(button);
        Recorder recorder;
        Recorder other;
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"), 0, &one);
        addObserver_forKeyPath_options_context(button, &other, CFSTR("p_width"), 0, nullptr);
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"), 0, &two);
        addObserver_forKeyPath_options_context(holder, &other, CFSTR("fromButton.p_width"), 0, nullptr);
        addObserver_forKeyPath_options_context(button, &recorder, CFSTR("p_width"), 0, nullptr);
        addObserver_forKeyPath_options_context(holder, &recorder, CFSTR("fromButton.p_width"), 0, nullptr);
        c.remove(button.get(), holder.get(), recorder, other);
        button->setWidth(20);
        EXPECT_EQ(recorder.notices, c.recorded) << c.what;
        EXPECT_EQ(recorder.contexts, c.contexts) << c.what;
        EXPECT_EQ(other.notices.size(), c.others) << c.what;
    }

    // An observer that ends while observing several objects, its observations made and ended in
    // any order, is never told again; the others' go on.
    const auto first = makeButton(1);
    const auto second = makeButton(2);
    Recorder staying;
    {
        Recorder leaving;
        for (Button* b : {first.get(), second.get(), first.get()})
            addObserver_forKeyPath_options_context(b, &leaving, CFSTR("p_width"), 0, nullptr);
        addObserver_forKeyPath_options_context(second, &staying, CFSTR("p_width"), 0, nullptr);
        removeObserver_forKeyPath(first, &leaving, CFSTR("p_width"));
        first->setWidth(3);
        EXPECT_EQ(leaving.notices.size(), 1u);
    }
    first->setWidth(4);
    second->setWidth(5);
    EXPECT_EQ(staying.notices, std::vector<std::string>{"p_width"});
    removeObserver_forKeyPath(second, &staying, CFSTR("p_width"));
}

namespace {

// An observer that logs its name for each notice (and for its object's end), then does its part.
struct Named : NSKeyValueObserver {
    Named(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change,
                                                       void*) override
    {
        const bool prior = CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey);
        log.push_back(name + " " + CFStringToUTF8(keyPath) + (prior ? " prior" : ""));
        if (onNotice)
            onNotice();
    }
    void observedObjectWasFreed(const NSObject*) override { log.push_back(name + " freed"); }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onNotice;
};

}  // namespace

// Three observers of one key, told in the order they came; what one of them removes while it is
// told is not told again, in this change or the next.
TEST(KeyValueObserving, RemovalsWhileToldTakeEffectAtOnce)
{
    struct Case {
        const char* what;
        int remover;                      // the observer that removes, the first time it is told
        std::vector<int> removed;         // whose observations it ends
        NSKeyValueObservingOptions options;
        std::vector<std::string> firstChange, nextChange;
    };
    const Case cases[] = {
        {"itself", 0, {0}, 0, {"a p_width", "b p_width", "c p_width"}, {"b p_width", "c p_width"}},
        {"one not yet told", 0, {2}, 0, {"a p_width", "b p_width"}, {"a p_width", "b p_width"}},
        {"one already told", 2, {0}, 0, {"a p_width", "b p_width", "c p_width"}, {"b p_width", "c p_width"}},
        {"itself and the next", 1, {1, 2}, 0, {"a p_width", "b p_width"}, {"a p_width"}},
        {"itself before the change", 1, {1}, NSKeyValueObservingOptionPrior,
         {"a p_width prior", "b p_width prior", "c p_width prior", "a p_width", "c p_width"},
         {"a p_width prior", "c p_width prior", "a p_width", "c p_width"}},
    };
    for (const Case& c : cases) {
        const auto button = makeButton(10);
        std::vector<std::string> log;
        Named observers[] = {{"a", log}, {"b", log}, {"c", log}};
        for (Named& observer : observers)
            addObserver_forKeyPath_options_context(button, &observer, CFSTR("p_width"), c.options, nullptr);
        bool done = false;
        observers[c.remover].onNotice = [&] {
            if (std::exchange(done, true))
                return;
            for (int removed : c.removed)
                removeObserver_forKeyPath(button, &observers[removed], CFSTR("p_width"));
        };
        button->setWidth(20);
        EXPECT_EQ(log, c.firstChange) << c.what;
        log.clear();
        button->setWidth(30);
        EXPECT_EQ(log, c.nextChange) << c.what;
    }
}

// One observer of several keys and paths of one object: each change tells the observations that
// follow it, in the order they were made; ending one leaves the others; the object's end tells
// every observation of its own keys, in the order they were made.
TEST(KeyValueObserving, OneObserverOfSeveralPathsOfOneObject)
{
    std::vector<std::string> log;
    Named first("first", log), second("second", log);
    auto* button = new Button;
    const auto holder = CFRef<Holder*>::adopt(new Holder);
    holder->setFromButton(button);
    addObserver_forKeyPath_options_context(button, &first, CFSTR("label"), 0, nullptr);
    addObserver_forKeyPath_options_context(button, &second, CFSTR("p_width"), 0, nullptr);
    addObserver_forKeyPath_options_context(button, &first, CFSTR("p_width"), 0, nullptr);
    addObserver_forKeyPath_options_context(button, &first, CFSTR("title"), 0, nullptr);
    addObserver_forKeyPath_options_context(holder, &first, CFSTR("fromButton.p_width"), 0, nullptr);

    button->setWidth(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first label", "second p_width", "first p_width",
                                             "first fromButton.p_width"}));
    log.clear();
    removeObserver_forKeyPath(button, &first, CFSTR("p_width"));
    button->setWidth(21);
    button->setTitle(CFSTR("Go"));
    EXPECT_EQ(log, (std::vector<std::string>{"first label", "second p_width", "first fromButton.p_width",
                                             "first label", "first title"}));
    log.clear();
    removeObserver_forKeyPath(button, &first, CFSTR("label"));
    button->setWidth(22);   // nothing follows the label any more
    EXPECT_EQ(log, (std::vector<std::string>{"second p_width", "first fromButton.p_width"}));
    log.clear();

    addObserver_forKeyPath_options_context(button, &second, CFSTR("title"), 0, nullptr);
    holder->setFromButton(nullptr);   // the holder's path lets the button go
    log.clear();
    button->release();
    EXPECT_EQ(log, (std::vector<std::string>{"second freed", "first freed", "second freed"}));
}

// A path of many keys, some longer than a short text holds, observes as a short one.
TEST(KeyValueObserving, KeyPathsOfManyKeysObserveAsShortOnes)
{
    for (const CFStringRef keyPath :
         {CFSTR("fromButton.p_width"), CFSTR("self.self.self.self.self.fromButton.p_width")}) {
        const auto first = makeButton(10);
        const auto second = makeButton(50);
        const auto holder = CFRef<Holder*>::adopt(new Holder);
        holder->setFromButton(first);
        Recorder recorder;
        addObserver_forKeyPath_options_context(holder, &recorder, keyPath, NSKeyValueObservingOptionNew, nullptr);
        first->setWidth(11);
        holder->setFromButton(second);
        first->setWidth(12);
        second->setWidth(51);
        removeObserver_forKeyPath(holder, &recorder, keyPath);
        second->setWidth(52);
        const std::string path = CFStringToUTF8(keyPath);
        EXPECT_EQ(recorder.notices, (std::vector<std::string>{path + " new=11", path + " new=50", path + " new=51"}))
            << path;
    }
}
