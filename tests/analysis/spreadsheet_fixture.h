// Sheets made in hidden windows on a fixed screen, closed after each test; a temporary folder.
#pragma once

#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

class SheetTest : public testing::Test {
protected:
    SheetTest()
    {
        platform::setScreenService(&screens_);
        testsupport::scriptedPrompts().reset();
        folder_ = std::filesystem::temp_directory_path() / ("sheet_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~SheetTest() override
    {
        for (WindowRef window = GetWindowList(); window;) {
            WindowRef next = GetNextWindow(window);
            if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
                delete sheet;
            window = next;
        }
        std::filesystem::remove_all(folder_);
        platform::setScreenService(nullptr);
    }

    SPREAD_SHEET_class__& make(SInt32 variation, SInt32 columns = 0, SInt32 rows = 0, SInt32 no_defaults = 0)
    {
        WindowRef window = Create_New_MULTICELL_Window(columns, rows, Rect{0, 0, 0, 0}, 1, 0, variation, no_defaults);
        EXPECT_NE(window, nullptr);
        return *SPREAD_SHEET_class__::of(window);
    }
    // The sheets of the window list, front first.
    static std::vector<SPREAD_SHEET_class__*> sheets()
    {
        std::vector<SPREAD_SHEET_class__*> found;
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
                found.push_back(sheet);
        return found;
    }
    static CFRef<CFStringRef> text(const char* utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }
    static std::string cell(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
    {
        const auto value = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
        return CFStringToUTF8(value.get());
    }
    static std::string title(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 level = 0)
    {
        const auto value = CFRef<CFStringRef>::adopt(sheet.Get_Column_Title(column, level));
        return CFStringToUTF8(value.get());
    }

    // The colour of a pixel of the window's backing image.
    static RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        SetPort(saved);
        return colour;
    }

    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::filesystem::path folder_;
};
