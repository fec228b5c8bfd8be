#include "ui/sheet.h"

#include "platform/helpers.h"
#include "ui/busy.h"
#include "ui/grid.h"
#include "ui/sheetwriter.h"
#include "ui/userfiles.h"

#include <QFile>
#include <QWidget>

namespace ui {
namespace {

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

    SheetContent content{title, headings, widths, columnCount, lines,
                         [&grid](int line, int column) { return grid.text(line + 1, column); }};
    if (!platform::helper<SheetWriter>("xlsx").write(path, content)) {
        QFile::remove(path);
        return QString();
    }
    openUserFile(path);
    return path;
}

} // namespace ui
