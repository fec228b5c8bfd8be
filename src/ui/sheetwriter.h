#pragma once
// Writing an .xlsx workbook with libxlsxwriter, kept in the helper library velnori-xlsx
// (platform/helpers.h) so that only an export loads it.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace ui {

// One sheet: the title merged across the used columns in the first row, the bold headings in
// the second, the data lines below; every cell text ("@") in 宋体.
struct SheetContent {
    QString title;
    QStringList headings;
    QVector<double> widths; // in the sheet's character units, per column
    int columns = 0;
    int lines = 0;
    std::function<QString(int line, int column)> cell; // line 0 .. lines-1
};

struct SheetWriter {
    // Writes the workbook to path; false when it could not be written whole.
    bool (*write)(const QString& path, const SheetContent& content);
};

} // namespace ui
