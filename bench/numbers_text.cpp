// Number and time formatting on the paths that time displays, spreadsheets and importers call most.
#include "core/text/numbers_text.h"

#include <benchmark/benchmark.h>

namespace {

void DoubleToPStringStripped(benchmark::State& state)
{
    Str255 d;
    double x = 1234.5;
    for (auto _ : state) {
        Double_to_pString_G(x, 3, d, 1);
        benchmark::DoNotOptimize(d);
        x += 0.25;
    }
}
BENCHMARK(DoubleToPStringStripped);

void TimeText(benchmark::State& state)
{
    Str255 d;
    double seconds = 3723.456;
    for (auto _ : state) {
        Get_Time_pString_from_seconds(seconds, d, 0);
        benchmark::DoNotOptimize(d);
        seconds += 0.04;
    }
}
BENCHMARK(TimeText);

void LongToCFString(benchmark::State& state)
{
    long n = 123456;
    for (auto _ : state) {
        CFStringRef s = Long_to_CFString(n++);
        benchmark::DoNotOptimize(s);
        CFRelease(s);
    }
}
BENCHMARK(LongToCFString);

void PStringToDouble(benchmark::State& state)
{
    const ConstStr255Param s = PSTR("  -12345.678 kg");
    for (auto _ : state)
        benchmark::DoNotOptimize(pString_to_Double(s));
}
BENCHMARK(PStringToDouble);

}  // namespace
