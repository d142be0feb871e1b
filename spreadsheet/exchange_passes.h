// The order in which passes of neighbour exchanges leave rows, found without running the passes.
// A pass exchanges each pair of neighbours whose lower row belongs above its upper one, passing
// over every pair with a fixed row; the passes end when one exchanges nothing, or on reaching a
// bound of exchanges, at once or at the end of the pass in progress. Rows that belong neither
// above nor below each other keep their order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

using RowOrder = std::vector<std::size_t>;

struct ExchangeBound {
    long long exchanges = 0;     // the passes end on reaching this many exchanges,
    bool finish_pass = false;    // at the end of the pass that reaches them when set
};

// The order of rows from `sorted`, the rows as a stable sort by the same order puts them.
RowOrder exchangeOrderOfSorted(const RowOrder& sorted, const std::vector<bool>& fixed, ExchangeBound bound);

// Rows 0..n-1 in the order the passes leave them. above(a, b) is true when row a belongs above
// row b (a strict weak order); `fixed` rows (none when empty) keep their places.
template <class Above>
RowOrder exchangeOrder(std::size_t n, Above above, const std::vector<bool>& fixed, ExchangeBound bound)
{
    RowOrder sorted(n);
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(), above);
    return exchangeOrderOfSorted(sorted, fixed, bound);
}
