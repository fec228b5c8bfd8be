#include "ui/sheet.h"

#include "platform/seams.h"
#include "ui/busy.h"
#include "ui/grid.h"
#include "ui/userfiles.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QWidget>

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

// Re-enables the export button however the copy ends.
struct ButtonGuard {
    QWidget* button;
    explicit ButtonGuard(QWidget* b) : button(b) { if (button) button->setEnabled(false); }
    ~ButtonGuard() { if (button) button->setEnabled(true); }
};

} // namespace

QString ExportGridToSheet(const Grid& grid, int columnCount, const QString& title,
                          const QStringList& headings, const QVector<double>& widths,
                          QWidget* exportButton)
{
    const int lines = grid.dataRowCount();
    if (lines == 0 || columnCount <= 0)
        return QString();
    ButtonGuard guard(exportButton);
    BusyCursor busy;

    // The workbook is kept in the documents folder under the list's title and the day.
    const QString path = newUserFilePath(title, QStringLiteral("xlsx"));

    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book) {
        QFile::remove(path);
        return QString();
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const Formats f{textFormat(book, kBodySize, false, false),
                    textFormat(book, kTitleSize, true, true),
                    textFormat(book, kBodySize, true, true)};

    const lxw_col_t last = lxw_col_t(columnCount - 1);
    for (int j = 0; j < columnCount; ++j)
        worksheet_set_column(sheet, lxw_col_t(j), lxw_col_t(j), widths.value(j, LXW_DEF_COL_WIDTH), f.body);

    // The title spans the used columns; a single cell cannot be merged with itself.
    if (last > 0)
        worksheet_merge_range(sheet, 0, 0, 0, last, title.toUtf8().constData(), f.title);
    else
        worksheet_write_string(sheet, 0, 0, title.toUtf8().constData(), f.title);
    for (int j = 0; j < columnCount; ++j)
        worksheet_write_string(sheet, 1, lxw_col_t(j), headings.value(j).toUtf8().constData(), f.heading);

    for (int i = 1; i <= lines; ++i)
        for (int j = 0; j < columnCount; ++j)
            worksheet_write_string(sheet, lxw_row_t(i + 1), lxw_col_t(j),
                                   grid.text(i, j).toUtf8().constData(), f.body);

    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(path);
        return QString();
    }
    openUserFile(path);
    return path;
}

} // namespace ui
