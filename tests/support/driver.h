#pragma once
// Driving a window as a person does (typing with key events, Enter, clicks on buttons, grid
// lines and headings), reading the database behind it with SQL, and a stand-in main window.

#include "db/database.h"
#include "ui/shared.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace ui { class Grid; }

namespace test {

// ---------------------------------------------------------------- the database, with SQL

// The rows of a statement on the working database (a failure is reported and gives none).
db::Rows rows(const QString& sql, const QVariantList& params = {});
// The first value of the first row as a number; -1 when there is no row.
int count(const QString& sql, const QVariantList& params = {});
// The first value of the first row as a text; "<no row>" when there is none.
QString value(const QString& sql, const QVariantList& params = {});
// Runs a statement on the working database; a failure fails the test.
void exec(const QString& sql, const QVariantList& params = {});

// A visible top-level window of that name (a dialog), or nullptr.
QWidget* topLevel(const QString& name);

// ---------------------------------------------------------------- a window

// Drives the controls of a window, found by their names.
class Driver {
public:
    QPointer<QWidget> w;

    template <typename T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        if (!found)
            qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return found;
    }
    QLineEdit* e(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    ui::Grid* grid(const QString& name) const;
    // The name of the control with the focus (an editable combo box stands for its line edit).
    QString focused() const;

    // Clicks a button.
    void click(const QString& name) const;
    // Puts text into a box the quick way (set-up, not the thing under test).
    void set(const QString& name, const QString& text) const;
    // Types into a box with key events, replacing what it held.
    void type(const QString& name, const QString& text) const;
    // Presses Enter in a box.
    void enter(const QString& name) const;

    // A grid column's texts, data rows only.
    QStringList column(const QString& gridName, int col) const;
    // Clicks data row `row` (1 = the first data row) or a column heading.
    void clickRow(const QString& gridName, int row) const;
    void clickHeading(const QString& gridName, int col) const;
};

// ---------------------------------------------------------------- the main window

// Stands in for the main window while it lives: shows function windows on their own and
// records what their closing tells it.
struct FakeMainFrame : ui::MainFrame {
    QList<QList<bool>> calls; // every setCommandsEnabled(query, system, exit, toolbar)

    FakeMainFrame() { ui::setMainFrame(this); }
    ~FakeMainFrame() override { ui::setMainFrame(nullptr); }
    FakeMainFrame(const FakeMainFrame&) = delete;
    FakeMainFrame& operator=(const FakeMainFrame&) = delete;

    void setCommandsEnabled(bool query, bool system, bool exit, bool toolbar) override
    {
        calls << QList<bool>{query, system, exit, toolbar};
    }
    void showChild(QWidget* window) override { window->show(); }
    QWidget* frameWidget() override { return nullptr; }
};

} // namespace test
