#include "analysis/matrix/matrix_view.h"

#include "core/main_thread.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/spreadsheet/xlsx_workbook.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string textUtf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

std::string translatedUtf8(const char* english)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return textUtf8(KQTranslate(text.get(), nullptr));
}

// The matrix as shown: a line of column names (after an empty field above the row names when
// there are rows; none without columns), then each row's name and counts.
struct SheetLayout {
    struct Row {
        std::string name;
        std::vector<SInt32> counts;
    };
    std::vector<std::string> names;
    std::vector<Row> rows;
};

SheetLayout sheetLayout(const MATRIX__View& matrix)
{
    const SInt32 columns = matrix.num_columns(), rows = matrix.num_rows();
    SheetLayout layout;
    if (columns > 0 && rows > 0)
        layout.names.emplace_back();
    for (SInt32 c = 0; c < columns; ++c)
        layout.names.push_back(textUtf8(matrix.get_Column_name(c)));
    for (SInt32 r = 0; r < rows; ++r) {
        SheetLayout::Row& row = layout.rows.emplace_back();
        row.name = textUtf8(matrix.get_Row_name(r));
        for (SInt32 c = 0; c < columns; ++c)
            row.counts.push_back(matrix.get_Value(c, r));
    }
    return layout;
}

CFDataRef createXlsxData(const MATRIX__View& matrix)
{
    const SheetLayout layout = sheetLayout(matrix);
    platform::WorkbookRows cells;
    if (!layout.names.empty())
        cells.emplace_back(layout.names.begin(), layout.names.end());
    for (const SheetLayout::Row& row : layout.rows) {
        std::vector<platform::WorkbookCell>& line = cells.emplace_back(1, row.name);
        for (SInt32 count : row.counts)
            line.emplace_back(double(count));
    }
    return platform::createXlsxWorkbookData(cells);
}

bool saveMatrix(const char* title, const char* extension, std::string proposed,
                const std::function<CFDataRef()>& createData)
{
    platform::SavePanelRequest request;
    request.title = translatedUtf8(title);
    request.proposedName = std::move(proposed);
    request.requiredExtension = extension;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return false;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(createData());
    if (data && platform::writeDataToFileAtomically(data.get(), answer.path))
        return true;
    platform::Alert alert;
    alert.messageText = translatedUtf8("Problem saving");
    platform::prompts().runAlert(alert);
    return false;
}

} // namespace

CFDataRef MATRIX__View::create_save_tab_data() const
{
    const SheetLayout layout = sheetLayout(*this);
    std::string text;
    for (std::size_t c = 0; c < layout.names.size(); ++c)
        text += (c > 0 ? "\t" : "") + layout.names[c];
    if (!layout.names.empty())
        text += '\n';
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        if (r > 0)
            text += '\n';
        text += layout.rows[r].name;
        for (SInt32 count : layout.rows[r].counts)
            text += '\t' + std::to_string(count);
    }
    CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
    const CFRange all = CFRangeMake(0, CFStringGetLength(string.get()));
    CFIndex length = 0;
    CFStringGetBytes(string.get(), all, kCFStringEncodingUTF16LE, '?', false, nullptr, 0, &length);
    std::vector<UInt8> bytes(std::size_t(length) + 2);
    bytes[0] = 0xFF;
    bytes[1] = 0xFE;
    CFStringGetBytes(string.get(), all, kCFStringEncodingUTF16LE, '?', false, bytes.data() + 2, length, nullptr);
    return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
}

bool MATRIX__View::save_as_text()
{
    if (!core::isMainThread())
        return false;
    return saveMatrix("Save Matrix As Text...", "txt", textUtf8(get_Title()), [this] { return create_save_tab_data(); });
}

bool MATRIX__View::save_as_excel()
{
    if (!core::isMainThread())
        return false;
    std::string proposed = textUtf8(get_Title()) + ".xlsx";
    if (file_url) {
        CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(file_url.get()));
        proposed = textUtf8(name.get());
    }
    return saveMatrix("Save Matrix As Excel...", "xlsx", std::move(proposed), [this] { return createXlsxData(*this); });
}
