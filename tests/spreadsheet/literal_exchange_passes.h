// Passes of neighbour exchanges run one exchange at a time, the order the sorts are checked against.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Exchanges neighbours of order while above(lower, upper), pass after pass, until a pass exchanges
// nothing or `cap` exchanges are made (at the end of that pass when finish_pass).
template <class Above>
void literalPasses(std::vector<std::size_t>& order, Above above, long long cap, bool finish_pass)
{
    long long exchanges = 0;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t r = 0; r + 1 < order.size(); ++r) {
            if (!above(order[r + 1], order[r]))
                continue;
            std::swap(order[r], order[r + 1]);
            exchanged = true;
            if (++exchanges >= cap && !finish_pass)
                return;
        }
        if (exchanges >= cap)
            return;
    }
}
