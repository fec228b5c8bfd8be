// The helper library velnori-xlsx: a sheet written with libxlsxwriter as ui::SheetWriter.

#include "platform/helpers.h"
#include "ui/sheetwriter.h"

#include <QFile>

#include <xlsxwriter.h>

namespace ui {
namespace {

const char kFont[] = "宋体";
constexpr double kBodySize = 9;
constexpr double kTitleSize = 10;

// The cell formats of the sheet: body text, the title and the headings. All are text ("@").
struct Formats {
    lxw_format* body;
    lxw_format* title;
    lxw_format* heading;
};

lxw_format* textFormat(lxw_workbook* book, double size, bool bold, bool centred)
{
    lxw_format* f = workbook_add_format(book);
    format_set_num_format(f, "@");
    format_set_font_name(f, kFont);
    format_set_font_size(f, size);
    if (bold)
        format_set_bold(f);
    if (centred) {
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM);
    }
    return f;
}

bool write(const QString& path, const SheetContent& content)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const Formats f{textFormat(book, kBodySize, false, false),
                    textFormat(book, kTitleSize, true, true),
                    textFormat(book, kBodySize, true, true)};

    const lxw_col_t last = lxw_col_t(content.columns - 1);
    for (int j = 0; j < content.columns; ++j)
        worksheet_set_column(sheet, lxw_col_t(j), lxw_col_t(j), content.widths.value(j, LXW_DEF_COL_WIDTH), f.body);

    // The title spans the used columns; a single cell cannot be merged with itself.
    if (last > 0)
        worksheet_merge_range(sheet, 0, 0, 0, last, content.title.toUtf8().constData(), f.title);
    else
        worksheet_write_string(sheet, 0, 0, content.title.toUtf8().constData(), f.title);
    for (int j = 0; j < content.columns; ++j)
        worksheet_write_string(sheet, 1, lxw_col_t(j), content.headings.value(j).toUtf8().constData(), f.heading);

    for (int i = 0; i < content.lines; ++i)
        for (int j = 0; j < content.columns; ++j)
            worksheet_write_string(sheet, lxw_row_t(i + 2), lxw_col_t(j),
                                   content.cell(i, j).toUtf8().constData(), f.body);

    return workbook_close(book) == LXW_NO_ERROR;
}

const SheetWriter table{write};

} // namespace
} // namespace ui

VELNORI_HELPER_TABLE(ui::table)
