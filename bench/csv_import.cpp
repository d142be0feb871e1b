// A CSV event file of 100,000 lines (Mins, Secs, Frames and two text columns, some quoted) read as
// the CSV import reads it: the bytes decoded with the encoding detected, parsed into a table with
// headings, and every line's time taken from its time columns. The reference is Python's csv
// module reading the same file into lists in the same run (timed inside Python, without its start).
// Goal: at most 1.5 times the reference.
#include "importers/csv_file.h"
#include "importers/csv_import_options.h"
#include "importers/csv_time_getter.h"
#include "platform/cf/cf.h"
#include "platform/cf/text_detection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kLines = 100'000;

const std::string& csvPath()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "bench_csv_import.csv").string();
        std::ofstream out(made, std::ios::binary);
        out << "Mins,Secs,Frames,Player,Event\n";
        const char* players[] = {"Ana Silva", "\"Berg, Cai\"", "Dee", "\"O\"\"Neill\""};
        const char* events[] = {"Tackle", "Pass", "Shot at goal", "Foul"};
        for (int i = 0; i < kLines; ++i)
            out << i / 1500 << ',' << (i / 25) % 60 << ',' << i % 25 << ',' << players[i % 4] << ',' << events[(i / 3) % 4]
                << '\n';
        return made;
    }();
    return path;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_CSVImportRead(benchmark::State& state)
{
    const std::string bytes = fileText(csvPath());
    const CSVMultipleValueInstanceTimeGetter_XB getter = CSVImporterOptionsWindowController_XB().f_instanceTimeGetter();
    for (auto _ : state) {
        NSAutoreleasePool pool;
        const auto text = platform::text::decodeDetectingEncoding(bytes);
        auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(text->text.data()), static_cast<CFIndex>(text->text.size())));
        CSVFile_XB* file = CSVFile_XB::init();
        file->f_loadFromStringRepresentation_hasHeadings(string.get(), true);
        double sum = 0;
        for (CFIndex row = 0; row < file->f_rowCount(); ++row) {
            double start = 0;
            getter.f_getStartTime_endTime_forRow_ofCSVFile(&start, nullptr, row, *file);
            sum += start;
        }
        benchmark::DoNotOptimize(sum);
        file->release();
    }
}
BENCHMARK(BM_CSVImportRead)->Unit(benchmark::kMillisecond);

void BM_PythonCsvReference(benchmark::State& state)
{
    const std::string command = "python3 -c \"import csv,sys,time\n"
                                "t=time.perf_counter()\n"
                                "f=open(sys.argv[1],newline='',encoding='utf-8')\n"
                                "rows=list(csv.reader(f))\n"
                                "print(time.perf_counter()-t)\" '" + csvPath() + "'";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            state.SkipWithError("python3 did not run");
            if (pipe)
                ::pclose(pipe);
            return;
        }
        ::pclose(pipe);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonCsvReference)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
