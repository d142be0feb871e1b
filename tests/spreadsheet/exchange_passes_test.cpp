// The order of rows after passes of neighbour exchanges, against the passes run one exchange at a
// time: random keys with many equal, fixed rows, and bounds that stop the passes anywhere.
#include "spreadsheet/exchange_passes.h"
#include "tests/spreadsheet/literal_exchange_passes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

struct Rows {
    std::vector<int> keys;
    std::vector<bool> fixed;   // empty: none
};

// The exchanges the passes make until one makes none: the pairs out of order within each stretch
// between fixed rows.
long long exchangesToTheEnd(const Rows& rows)
{
    const auto isFixed = [&rows](std::size_t i) { return !rows.fixed.empty() && rows.fixed[i]; };
    long long exchanges = 0;
    for (std::size_t i = 0; i < rows.keys.size(); ++i)
        for (std::size_t j = i + 1; j < rows.keys.size() && !isFixed(i) && !isFixed(j); ++j)
            exchanges += rows.keys[j] < rows.keys[i];
    return exchanges;
}

void expectLiteralOrder(const Rows& rows, ExchangeBound bound, const std::string& what)
{
    const auto above = [&rows](std::size_t a, std::size_t b) { return rows.keys[a] < rows.keys[b]; };
    std::vector<std::size_t> expected(rows.keys.size());
    std::iota(expected.begin(), expected.end(), std::size_t{0});
    literalPasses(expected, [&](std::size_t a, std::size_t b) {
        return (rows.fixed.empty() || (!rows.fixed[a] && !rows.fixed[b])) && above(a, b);
    }, bound.exchanges, bound.finish_pass);
    EXPECT_EQ(exchangeOrder(rows.keys.size(), above, rows.fixed, bound), expected)
        << what << ", bound " << bound.exchanges << (bound.finish_pass ? " after the pass" : " at once");
}

Rows randomRows(std::mt19937& random, std::size_t n, int distinct, int fixed_one_in)
{
    Rows rows;
    for (std::size_t i = 0; i < n; ++i)
        rows.keys.push_back(static_cast<int>(random() % static_cast<unsigned>(distinct)));
    if (fixed_one_in > 0)
        for (std::size_t i = 0; i < n; ++i)
            rows.fixed.push_back(random() % static_cast<unsigned>(fixed_one_in) == 0);
    return rows;
}

TEST(ExchangePasses, SmallRowsEndWhereTheLiteralPassesEndAtEveryBound)
{
    std::mt19937 random(77);
    for (int round = 0; round < 1'000; ++round) {
        const std::size_t n = random() % 24;
        const int distinct = 1 + static_cast<int>(random() % 12);
        const int fixed_one_in = static_cast<int>(random() % 6);   // 0: no fixed rows
        const Rows rows = randomRows(random, n, distinct, fixed_one_in);
        const long long total = exchangesToTheEnd(rows);
        const std::string what = "round " + std::to_string(round) + ", " + std::to_string(n) + " rows";
        for (long long bound = 0; bound <= total + 1; ++bound)
            for (const bool finish_pass : {false, true})
                expectLiteralOrder(rows, {bound, finish_pass}, what);
        if (HasFailure())
            return;
    }
}

TEST(ExchangePasses, LongRowsEndWhereTheLiteralPassesEnd)
{
    struct Case {
        const char* what;
        std::size_t rows;
        int distinct;
        int fixed_one_in;
    };
    const Case cases[] = {
        {"shuffled, distinct keys", 800, 1'000'000, 0},
        {"shuffled, few keys", 800, 7, 0},
        {"shuffled, fixed rows", 800, 300, 40},
        {"shuffled, many fixed rows", 800, 300, 3},
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        const Rows rows = randomRows(random, c.rows, c.distinct, c.fixed_one_in);
        const long long total = exchangesToTheEnd(rows);
        for (const long long bound : {0LL, 1LL, 799LL, total / 3, total / 2 + 1, total - 1, total, total + 1})
            for (const bool finish_pass : {false, true})
                expectLiteralOrder(rows, {bound, finish_pass}, c.what);
    }
}

TEST(ExchangePasses, RowsOfEqualKeysKeepTheirOrder)
{
    const std::vector<int> keys = {2, 1, 2, 0, 1, 2, 0};
    const auto above = [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
    EXPECT_EQ(exchangeOrder(keys.size(), above, {}, {1'000, false}), (RowOrder{3, 6, 1, 4, 0, 2, 5}));
    const std::vector<bool> fixed = {false, false, false, true, false, false, false};
    EXPECT_EQ(exchangeOrder(keys.size(), above, fixed, {1'000, false}), (RowOrder{1, 0, 2, 3, 6, 4, 5}));
}

}  // namespace
