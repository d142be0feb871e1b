#include "script_run_order.h"

#include <algorithm>
#include <utility>

KQScriptRunOrder::KQScriptRunOrder(const std::vector<std::vector<std::size_t>>& inputs)
    : dependents_(inputs.size()), waitingFor_(inputs.size()), left_(inputs.size())
{
    // A depth-first walk along the inputs keeps every input except those leading back to a record
    // still being walked: what is kept holds no cycle.
    enum class Walk { unseen, walking, done };
    std::vector<Walk> walk(inputs.size(), Walk::unseen);
    std::vector<std::pair<std::size_t, std::size_t>> stack;   // record, index of its next input
    for (std::size_t root = 0; root < inputs.size(); ++root) {
        if (walk[root] != Walk::unseen)
            continue;
        walk[root] = Walk::walking;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [place, index] = stack.back();
            if (index == inputs[place].size()) {
                walk[place] = Walk::done;
                stack.pop_back();
                continue;
            }
            const std::size_t input = inputs[place][index++];
            if (input >= inputs.size() || walk[input] == Walk::walking)
                continue;
            std::vector<std::size_t>& waiting = dependents_[input];
            if (std::find(waiting.begin(), waiting.end(), place) == waiting.end()) {
                waiting.push_back(place);
                ++waitingFor_[place];
            }
            if (walk[input] == Walk::unseen) {
                walk[input] = Walk::walking;
                stack.emplace_back(input, 0);
            }
        }
    }
    for (std::size_t place = 0; place < inputs.size(); ++place)
        if (waitingFor_[place] == 0)
            ready_.insert(place);
}

std::optional<std::size_t> KQScriptRunOrder::next()
{
    std::unique_lock lock(lock_);
    readyChanged_.wait(lock, [this] { return left_ == 0 || !ready_.empty(); });
    if (ready_.empty())
        return std::nullopt;
    const std::size_t place = *ready_.begin();
    ready_.erase(ready_.begin());
    if (--left_ == 0)
        readyChanged_.notify_all();
    return place;
}

void KQScriptRunOrder::finished(std::size_t place)
{
    std::size_t madeReady = 0;
    {
        std::lock_guard lock(lock_);
        if (place >= dependents_.size())
            return;
        for (const std::size_t dependent : std::exchange(dependents_[place], {}))
            if (--waitingFor_[dependent] == 0) {
                ready_.insert(dependent);
                ++madeReady;
            }
    }
    // The finishing worker takes one of them itself: only the others need another worker.
    for (std::size_t k = 1; k < madeReady; ++k)
        readyChanged_.notify_one();
}
