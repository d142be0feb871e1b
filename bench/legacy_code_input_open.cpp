// Reading a legacy code window text of 500 buttons and 1,000 links from memory into a new window
// (its closing not timed), against a bare parse of the same bytes into tab-separated fields with
// every field converted as a number.
#include "codewindow/legacy/code_input_file.h"
#include "codewindow/legacy/code_input_links.h"
#include "platform/cf/cf.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr SInt32 kButtons = 500;

const std::string& fileBytes()
{
    static const std::string bytes = [] {
        NSAutoreleasePool pool;
        Code_Input_class__ window;
        for (SInt32 i = 1; i <= kButtons; ++i) {
            Click_Object_class__* b = window.button(window.Add_New_Code_Object());
            b->c_rect = {SInt16(i % 40 * 20), SInt16(i / 40 * 60), SInt16(i % 40 * 20 + 18), SInt16(i / 40 * 60 + 50)};
            b->c_object_type = i % 5 == 0 ? kLabelButtonType : kCodeButtonType;
        }
        for (SInt32 i = 1; i <= kButtons; ++i) {
            Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window.button(i), i % kButtons + 1);
            Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window.button(i), (i + 7) % kButtons + 1);
        }
        return Code_Input_File_Bytes(window);
    }();
    return bytes;
}

void BM_ReadLegacyCodeWindow(benchmark::State& state)
{
    const std::string& bytes = fileBytes();
    for (auto _ : state) {
        NSAutoreleasePool pool;
        FSIORefNum file = 0;
        std::ignore = FS_Open_Memory_File(bytes, file);
        auto window = std::make_unique<Code_Input_class__>();
        Read_Code_Input_File_Data(*window, file);
        std::ignore = FS_Close_File(file);
        benchmark::DoNotOptimize(window->Nu_Objects());
        // Closing the window is not part of opening it.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLegacyCodeWindow);

void BM_BareTabSeparatedParse(benchmark::State& state)
{
    const std::string& bytes = fileBytes();
    for (auto _ : state) {
        double sum = 0;
        std::string field;
        for (char c : bytes) {
            if (c == '\t' || c == '\r' || c == '\n') {
                sum += std::strtod(field.c_str(), nullptr);
                field.clear();
            } else {
                field.push_back(c);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareTabSeparatedParse);

}  // namespace
