// A legacy code window as one picture and printed: its buttons at their content places whatever the
// scrolling, selections cleared, and one page from the print command.
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_printing.h"
#include "codewindow/legacy/code_input_window.h"
#include "spreadsheet/printing.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "platform/appkit/printing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Pixels {
    std::size_t width = 0, height = 0;
    std::vector<unsigned char> rgb;   // 3 bytes a pixel, rows from the top
    bool redAt(std::size_t x, std::size_t y) const
    {
        const unsigned char* p = &rgb[(y * width + x) * 3];
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
};

Pixels pixelsOf(CGImageRef image)
{
    Pixels out{CGImageGetWidth(image), CGImageGetHeight(image), {}};
    const auto data = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    const UInt8* bytes = CFDataGetBytePtr(data.get());
    for (std::size_t i = 0; i < out.width * out.height; ++i)
        out.rgb.insert(out.rgb.end(), bytes + i * 4, bytes + i * 4 + 3);
    return out;
}

// The first page of a PDF at 72 dots an inch, read from the binary PPM that pdftoppm writes.
Pixels firstPageOf(const std::filesystem::path& pdf)
{
    Pixels out;
    const std::string command = "pdftoppm -r 72 -f 1 -l 1 '" + pdf.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::string data;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        data.append(buffer, n);
    ::pclose(pipe);
    unsigned maxValue = 0;
    int used = 0;
    if (std::sscanf(data.c_str(), "P6 %zu %zu %u%n", &out.width, &out.height, &maxValue, &used) != 3)
        return out;
    out.rgb.assign(data.begin() + used + 1, data.end());
    if (out.rgb.size() < out.width * out.height * 3)
        out = {};
    return out;
}

class LegacyPrinting : public testing::Test {
protected:
    LegacyPrinting()
    {
        window = Create_New_Code_Input_Window(false);
        for (const Rect& r : {Rect{10, 10, 40, 110}, Rect{60, 150, 90, 250}}) {
            Click_Object_class__* b = window->button(window->Add_New_Code_Object());
            b->c_rect = r;
            b->c_overlay_colour = {65535, 0, 0};
            b->c_name_visible = 0;
        }
    }
    ~LegacyPrinting() override
    {
        window->c_window_modified = 0;
        if (NSWindow* w = NSWindow::fromWindowRef(window->c_window))
            w->close();
        std::filesystem::remove_all(folder_);
    }
    NSAutoreleasePool pool_;
    Code_Input_class__* window = nullptr;
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("legacy-print-" + std::to_string(::getpid()));
};

TEST_F(LegacyPrinting, ThePictureHoldsTheButtonsAtTheirContentPlacesWhateverTheScrolling)
{
    CGImageRef picture = Get_Picture_of_Content(*window);
    ASSERT_NE(picture, nullptr);
    const Pixels plain = pixelsOf(picture);
    CGImageRelease(picture);
    EXPECT_EQ(plain.width, std::size_t(250 + 10 + 5));
    EXPECT_EQ(plain.height, std::size_t(90 + 10 + 5));
    EXPECT_TRUE(plain.redAt(60, 25));
    EXPECT_TRUE(plain.redAt(200, 75));
    EXPECT_FALSE(plain.redAt(130, 25));

    window->c_vertical_offset = -40;
    window->c_horizontal_offset = -30;
    CGImageRef scrolled = Get_Picture_of_Content(*window);
    EXPECT_EQ(pixelsOf(scrolled).rgb, plain.rgb);
    CGImageRelease(scrolled);
    EXPECT_EQ(window->c_vertical_offset, -40) << "the scrolling is given back";
    EXPECT_EQ(window->c_ribbon_height, kCodeInputRibbonHeight);
}

TEST_F(LegacyPrinting, PrintPutsThePictureAtTheTopLeftOfOnePageWithNoButtonSelected)
{
    window->button(1)->c_selection_State = 1;
    std::filesystem::create_directories(folder_);
    const auto pdf = folder_ / "code.pdf";
    platform::setPrintDialog([pdf](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    DoMenu_Do_Print();
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
    EXPECT_EQ(window->button(1)->c_selection_State, 0);
    const Pixels page = firstPageOf(pdf);
    ASSERT_GT(page.width, 0u);
    std::size_t red = 0, left = page.width, top = page.height;
    for (std::size_t y = 0; y < page.height; ++y)
        for (std::size_t x = 0; x < page.width; ++x)
            if (page.redAt(x, y)) {
                ++red;
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GT(red, 2u * 90 * 20) << "both buttons";
    EXPECT_LT(left, page.width / 3);
    EXPECT_LT(top, page.height / 4);
}

}  // namespace
