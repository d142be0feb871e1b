// Rows compare by where the stable sort puts them: a row is higher than another that it stands
// after there. Rows that belong neither above nor below each other stand in their order, and
// the passes never exchange them, so exchanging by that standing is exchanging by the order.
//
// A pass moves every row that has a higher row before it in its run (the stretch between fixed
// rows) one slot up, and so lowers by one each row's count of higher rows before it. The counts
// after k passes are those before less k (none below 0), and they place every row: taken from the
// lowest up, a row goes to the free slot of its run that has as many free slots before it as its
// count, since the rows still to be placed there are the higher ones.
#include "exchange_passes.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace {

// Counts at the slots 0..n-1 of a run (a Fenwick tree over a power of two of slots, so that a
// search takes the same steps whatever it finds).
class SlotCounts {
public:
    // Each slot counting `each`.
    void reset(std::size_t n, std::uint32_t each)
    {
        tree_.resize(std::bit_ceil(n) + 1);
        for (std::size_t i = 1; i < tree_.size(); ++i)
            tree_[i] = each * static_cast<std::uint32_t>(i & (0 - i));
    }
    void add(std::size_t slot)
    {
        for (++slot; slot < tree_.size(); slot += slot & (0 - slot))
            ++tree_[slot];
    }
    void remove(std::size_t slot)
    {
        for (++slot; slot < tree_.size(); slot += slot & (0 - slot))
            --tree_[slot];
    }
    // The total of the counts before slot.
    std::uint32_t before(std::size_t slot) const
    {
        std::uint32_t total = 0;
        for (; slot > 0; slot -= slot & (0 - slot))
            total += tree_[slot];
        return total;
    }
    // The first slot at which the total of the counts up to it exceeds `total`.
    std::size_t whereTotalExceeds(std::uint32_t total) const
    {
        std::size_t slot = 0;
        for (std::size_t step = (tree_.size() - 1) / 2; step > 0; step /= 2) {
            const std::uint32_t count = tree_[slot + step];
            const std::uint32_t within = 0 - static_cast<std::uint32_t>(count <= total);   // all ones or none
            slot += step & within;
            total -= count & within;
        }
        return slot;
    }

private:
    std::vector<std::uint32_t> tree_;
};

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

bool isFixed(const std::vector<bool>& fixed, std::size_t row) { return !fixed.empty() && fixed[row]; }

// The runs of rows between fixed rows (a fixed row a run of its own) as [begin, end) pairs.
Runs runsOf(std::size_t n, const std::vector<bool>& fixed)
{
    Runs runs;
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && !isFixed(fixed, begin) && !isFixed(fixed, end))
            ++end;
        runs.emplace_back(begin, end);
        begin = end;
    }
    return runs;
}

// The rows of each run in its slots, in the order of `sorted`.
RowOrder sortedInRuns(const RowOrder& sorted, const Runs& runs)
{
    std::vector<std::size_t> run_of(sorted.size());   // by row: where its run begins
    for (const auto& [begin, end] : runs)
        std::fill(run_of.begin() + static_cast<std::ptrdiff_t>(begin), run_of.begin() + static_cast<std::ptrdiff_t>(end),
                  begin);
    std::vector<std::size_t> next(sorted.size());   // by run: where its next row goes
    std::iota(next.begin(), next.end(), std::size_t{0});
    RowOrder in_runs(sorted.size());
    for (const std::size_t row : sorted)
        in_runs[next[run_of[row]]++] = row;
    return in_runs;
}

// Each row's count of higher rows before it in its run: rows taken from the lowest up find every
// lower row taken.
std::vector<std::uint32_t> higherBefore(const RowOrder& in_runs, const Runs& runs)
{
    std::vector<std::uint32_t> higher(in_runs.size());
    SlotCounts taken;
    for (const auto& [begin, end] : runs) {
        taken.reset(end - begin, 0);
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t slot = in_runs[i] - begin;
            higher[in_runs[i]] = static_cast<std::uint32_t>(slot) - taken.before(slot);
            taken.add(slot);
        }
    }
    return higher;
}

// The exchanges each pass makes, the first pass first, until one makes none: pass j exchanges
// once for each row with at least j higher rows before it.
std::vector<long long> exchangesByPass(const std::vector<std::uint32_t>& higher)
{
    std::vector<long long> by_pass(higher.empty() ? 0 : *std::ranges::max_element(higher));
    for (const std::uint32_t count : higher)
        if (count > 0)
            ++by_pass[count - 1];
    for (std::size_t j = by_pass.size(); j > 1; --j)
        by_pass[j - 2] += by_pass[j - 1];
    return by_pass;
}

// The order after `passes` whole passes.
RowOrder afterPasses(const RowOrder& in_runs, const Runs& runs, const std::vector<std::uint32_t>& higher,
                     std::uint32_t passes)
{
    RowOrder order(in_runs.size());
    SlotCounts free;
    for (const auto& [begin, end] : runs) {
        const auto first = in_runs.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = in_runs.begin() + static_cast<std::ptrdiff_t>(end);
        if (std::all_of(first, last, [&](std::size_t row) { return higher[row] <= passes; })) {
            std::copy(first, last, order.begin() + static_cast<std::ptrdiff_t>(begin));
            continue;
        }
        free.reset(end - begin, 1);
        for (auto row = first; row != last; ++row) {
            const std::size_t slot = free.whereTotalExceeds(higher[*row] - std::min(higher[*row], passes));
            order[begin + slot] = *row;
            free.remove(slot);
        }
    }
    return order;
}

// One pass over order from `exchanges` made, ending on reaching `bound` exchanges.
void passUntil(RowOrder& order, const RowOrder& sorted, const std::vector<bool>& fixed, long long exchanges,
               long long bound)
{
    std::vector<std::size_t> standing(sorted.size());   // by row: where it stands in sorted
    for (std::size_t i = 0; i < sorted.size(); ++i)
        standing[sorted[i]] = i;
    for (std::size_t r = 0; r + 1 < order.size(); ++r) {
        if (isFixed(fixed, r) || isFixed(fixed, r + 1) || standing[order[r + 1]] > standing[order[r]])
            continue;
        std::swap(order[r], order[r + 1]);
        if (++exchanges >= bound)
            return;
    }
}

}  // namespace

RowOrder exchangeOrderOfSorted(const RowOrder& sorted, const std::vector<bool>& fixed, ExchangeBound bound)
{
    const Runs runs = runsOf(sorted.size(), fixed);
    const RowOrder in_runs = sortedInRuns(sorted, runs);
    const std::vector<std::uint32_t> higher = higherBefore(in_runs, runs);
    const std::vector<long long> by_pass = exchangesByPass(higher);
    std::size_t passes = 0;
    long long exchanges = 0;
    while (passes < by_pass.size() && exchanges + by_pass[passes] < bound.exchanges)
        exchanges += by_pass[passes++];
    const bool cut_short = passes < by_pass.size() && !bound.finish_pass;
    if (passes < by_pass.size() && bound.finish_pass)
        ++passes;
    RowOrder order = afterPasses(in_runs, runs, higher, static_cast<std::uint32_t>(passes));
    if (cut_short)
        passUntil(order, sorted, fixed, exchanges, bound.exchanges);
    return order;
}
