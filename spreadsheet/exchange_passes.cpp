// Rows compare by where the stable sort puts them: a row is higher than another that it stands
// after there. Rows that belong neither above nor below each other stand in their order, and
// the passes never exchange them, so exchanging by that standing is exchanging by the order.
//
// A pass moves every row that has a higher row before it in its run (the stretch between fixed
// rows) one slot up, so pass j exchanges once for each row with at least j higher rows before it.
// k passes run side by side carry the k highest rows met so far: each slot takes the lower of the
// row arriving in it and the lowest carried one, and the last k slots take the carried rows in order.
#include "exchange_passes.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace {

// Counts at the slots 0..n-1 of a run (a Fenwick tree).
class SlotCounts {
public:
    void reset(std::size_t n) { tree_.assign(n + 1, 0); }
    void add(std::size_t slot)
    {
        for (++slot; slot < tree_.size(); slot += slot & (0 - slot))
            ++tree_[slot];
    }
    // The total of the counts before slot.
    std::uint32_t before(std::size_t slot) const
    {
        std::uint32_t total = 0;
        for (; slot > 0; slot -= slot & (0 - slot))
            total += tree_[slot];
        return total;
    }

private:
    std::vector<std::uint32_t> tree_;
};

// Ranks 0..n-1 of one run held, and the lowest of them found from one held before.
class HeldRanks {
public:
    explicit HeldRanks(std::size_t n) : words_(n / 64 + 1) {}
    void hold(std::uint32_t rank) { words_[rank / 64] |= std::uint64_t{1} << (rank % 64); }
    void release(std::uint32_t rank) { words_[rank / 64] &= ~(std::uint64_t{1} << (rank % 64)); }
    // The lowest rank held from `from` (at most n) on; n when none.
    std::uint32_t lowestFrom(std::uint32_t from, std::uint32_t n) const
    {
        std::size_t word = from / 64;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word == words_.size())
                return n;
            bits = words_[word];
        }
        return static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }

private:
    std::vector<std::uint64_t> words_;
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

// Each row's rank within its run, from 0 for its lowest row.
std::vector<std::uint32_t> ranksInRuns(const RowOrder& in_runs, const Runs& runs)
{
    std::vector<std::uint32_t> rank(in_runs.size());
    for (const auto& [begin, end] : runs)
        for (std::size_t i = begin; i < end; ++i)
            rank[in_runs[i]] = static_cast<std::uint32_t>(i - begin);
    return rank;
}

// Each row's count of higher rows before it in its run: rows taken from the lowest up find every
// lower row taken.
std::vector<std::uint32_t> higherBefore(const RowOrder& in_runs, const Runs& runs)
{
    std::vector<std::uint32_t> higher(in_runs.size());
    SlotCounts taken;
    for (const auto& [begin, end] : runs) {
        taken.reset(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t slot = in_runs[i] - begin;
            higher[in_runs[i]] = static_cast<std::uint32_t>(slot) - taken.before(slot);
            taken.add(slot);
        }
    }
    return higher;
}

// The exchanges each pass makes, the first pass first, until one makes none.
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
RowOrder afterPasses(const RowOrder& in_runs, const Runs& runs, const std::vector<std::uint32_t>& rank,
                     std::size_t passes)
{
    RowOrder order(in_runs.size());
    for (const auto& [begin, end] : runs) {
        const auto n = static_cast<std::uint32_t>(end - begin);
        const std::size_t* by_rank = in_runs.data() + begin;
        std::size_t* slot = order.data() + begin;
        if (passes + 1 >= n) {   // n - 1 passes put any run in order
            std::copy(by_rank, by_rank + n, slot);
            continue;
        }
        HeldRanks carried(n);
        for (std::size_t row = begin; row < begin + passes; ++row)
            carried.hold(rank[row]);
        std::uint32_t lowest = carried.lowestFrom(0, n);
        for (std::size_t row = begin + passes; row < end; ++row) {
            const std::uint32_t arriving = rank[row];
            if (arriving < lowest) {
                *slot++ = by_rank[arriving];
                continue;
            }
            *slot++ = by_rank[lowest];
            carried.hold(arriving);
            carried.release(lowest);
            lowest = carried.lowestFrom(lowest, n);
        }
        for (; lowest < n; lowest = carried.lowestFrom(lowest + 1, n))
            *slot++ = by_rank[lowest];
    }
    return order;
}

// One pass over order from `exchanges` made, ending on reaching `bound` exchanges. Neighbours that
// are not fixed lie in one run, where they compare by rank.
void passUntil(RowOrder& order, const std::vector<std::uint32_t>& rank, const std::vector<bool>& fixed,
               long long exchanges, long long bound)
{
    for (std::size_t r = 0; r + 1 < order.size(); ++r) {
        if (isFixed(fixed, r) || isFixed(fixed, r + 1) || rank[order[r + 1]] > rank[order[r]])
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
    const std::vector<long long> by_pass = exchangesByPass(higherBefore(in_runs, runs));
    std::size_t passes = 0;
    long long exchanges = 0;
    while (passes < by_pass.size() && exchanges + by_pass[passes] < bound.exchanges)
        exchanges += by_pass[passes++];
    const bool cut_short = passes < by_pass.size() && !bound.finish_pass;
    if (passes < by_pass.size() && bound.finish_pass)
        ++passes;
    const std::vector<std::uint32_t> rank = ranksInRuns(in_runs, runs);
    RowOrder order = afterPasses(in_runs, runs, rank, passes);
    if (cut_short)
        passUntil(order, rank, fixed, exchanges, bound.exchanges);
    return order;
}
