// A group proxy over a list of objects, typically the selection: an operation sent through it is
// carried out by each member that supports it, in member order, and the caller receives the last
// member's result; interface lookup narrows the group to the members that support an interface.
// Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"

#include <optional>
#include <type_traits>

class SKETCHWORK_EXPORT ZBLayerObject : public ZBQueryableObject {
public:
    // A proxy over a copy of the list (objects of the library, as NSObject pointers).
    explicit ZBLayerObject(CFArrayRef objects);
    ~ZBLayerObject() override;

    // Over one member: that member's own answer. Otherwise a new proxy (autoreleased) over the
    // members' answers in order, or null when no member answers.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool didReturnDifferentValues() const override { return didReturnDifferentValues_; }
    bool isProxy() const { return true; }
    // Not owned by the caller.
    CFArrayRef array() const { return array_; }

    // Sends the operation of the interface class to each member that implements it. The result is
    // the last such member's, or none when no member implements it.
    template <typename Interface, typename Result, typename... Parameters, typename... Arguments>
    auto forward(Result (Interface::*operation)(Parameters...), Arguments&&... arguments)
    {
        return forwardTo<Interface, Result>([&](Interface* member) { return (member->*operation)(arguments...); });
    }
    template <typename Interface, typename Result, typename... Parameters, typename... Arguments>
    auto forward(Result (Interface::*operation)(Parameters...) const, Arguments&&... arguments) const
    {
        return const_cast<ZBLayerObject*>(this)->forwardTo<Interface, Result>(
            [&](Interface* member) { return (member->*operation)(arguments...); });
    }

    bool conformsToInterface(ZBInterfaceRef interface) const override;
    NSString* copyDescription() const override;
    CFTypeID typeID() const override;

private:
    NSObject* memberAt(CFIndex index) const;

    // Void operations answer whether a member carried them out.
    template <typename Interface, typename Result, typename Call>
    auto forwardTo(Call call)
    {
        using Answer = std::conditional_t<std::is_void_v<Result>, bool, std::optional<std::decay_t<Result>>>;
        Answer answer{};
        for (CFIndex i = 0; i < CFArrayGetCount(array_); ++i) {
            auto* member = dynamic_cast<Interface*>(memberAt(i));
            if (!member)
                continue;
            if constexpr (std::is_void_v<Result>) {
                call(member);
                answer = true;
            } else {
                answer = call(member);
            }
        }
        return answer;
    }

    CFArrayRef array_;
    bool didReturnDifferentValues_ = false;
};
