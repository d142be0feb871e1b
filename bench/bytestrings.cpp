// The byte-string calls that timelines make millions of times: copying, joining, numbers to and
// from text, search and comparison.
#include "core/text/bytestrings.h"

#include <benchmark/benchmark.h>

namespace {

ConstStr255Param kLabel = PSTR("Attack - left wing - shot on target");
ConstStr255Param kHaystack = PSTR("Row 12: Corner kick taken short, cross cleared at the near post");

void BM_Copy(benchmark::State& state)
{
    Str255 d;
    for (auto _ : state) {
        Copy_(d, kLabel);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Copy);

void BM_ConcatStrings(benchmark::State& state)
{
    Str255 d;
    for (auto _ : state) {
        Copy_(d, kLabel);
        Concat_(d, PSTR(" / "));
        Concat_(d, kLabel);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ConcatStrings);

void BM_ConcatNumber(benchmark::State& state)
{
    Str255 d;
    SInt32 n = 0;
    for (auto _ : state) {
        Copy_(d, PSTR("Instance "));
        Concat_L(d, ++n);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ConcatNumber);

void BM_ConcatDouble(benchmark::State& state)
{
    Str255 d;
    double x = 0.0;
    for (auto _ : state) {
        Copy_(d, PSTR("Time "));
        Concat_(d, x += 0.04);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ConcatDouble);

void BM_NumToString(benchmark::State& state)
{
    Str255 d;
    SInt32 n = -1000000;
    for (auto _ : state) {
        NumToString_(n++, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_NumToString);

void BM_StringToNum(benchmark::State& state)
{
    SInt32 n = 0;
    for (auto _ : state) {
        StringToNum_(PSTR("  -1234567"), &n);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_StringToNum);

void BM_FindInString(benchmark::State& state)
{
    const SInt32 ignoreCase = static_cast<SInt32>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Find_pStr_in_pStr(PSTR("NEAR POST"), kHaystack, ignoreCase));
}
BENCHMARK(BM_FindInString)->ArgName("ignore_case")->Arg(0)->Arg(1);

void BM_EqualString(benchmark::State& state)
{
    const Boolean caseSensitive = static_cast<Boolean>(state.range(0));
    Str255 other;
    Copy_(other, kLabel);
    for (auto _ : state)
        benchmark::DoNotOptimize(EqualString_(kLabel, other, caseSensitive));
}
BENCHMARK(BM_EqualString)->ArgName("case_sensitive")->Arg(1)->Arg(0);

void BM_EqualStringMacRoman(benchmark::State& state)
{
    const Boolean caseSensitive = static_cast<Boolean>(state.range(0));
    ConstStr255Param accented = PSTR("Passe d\x8E\x63isive");
    for (auto _ : state)
        benchmark::DoNotOptimize(EqualString_(accented, PSTR("PASSE D\x83\x43ISIVE"), caseSensitive));
}
BENCHMARK(BM_EqualStringMacRoman)->ArgName("case_sensitive")->Arg(1)->Arg(0);

}  // namespace
