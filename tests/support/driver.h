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
// Every row of a statement as its values joined by '|'.
QStringList joinedRows(const QString& sql, const QVariantList& params = {});
// The first row so joined; "<no row>" when there is none.
QString joinedRow(const QString& sql, const QVariantList& params = {});
// Every data row of a grid as its shown texts joined by '|', to compare with joinedRows.
QStringList joinedRows(const ui::Grid& grid);

// A visible top-level window of that name (a dialog), or nullptr.
QWidget* topLevel(const QString& name);

// The super-user password the tests store in 密码.
inline const QString kSuperUser = QStringLiteral("5678");
// Answers the super-user dialog FrmJymm: types the password and confirms, or cancels.
void answerPassword(const QString& password, bool confirm = true);

// ---------------------------------------------------------------- a window

// Drives the controls of a window, found by their names.
class Driver {
public:
    QPointer<QWidget> w;

    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    // Deletes the window it opened.
    ~Driver();
    // Shows the window (sized to its hint, unless it is shown already) and makes it the
    // active one.
    void open(QWidget* window);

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
    // The text of a line edit, a combo box (its current text) or a multi-line box.
    QString text(const QString& name) const;
    // The selected part of that text.
    QString selected(const QString& name) const;
    // The entries of a combo box's list.
    QStringList items(const QString& name) const;

    // Clicks a button.
    void click(const QString& name) const;
    // Puts text into a box the quick way (set-up, not the thing under test).
    void set(const QString& name, const QString& text) const;
    // Types into a box with key events, replacing what it held.
    void type(const QString& name, const QString& text) const;
    // Presses Enter in a box.
    void enter(const QString& name) const;
    // Focuses a box, puts the caret after its text and presses a key.
    void pressAtEnd(const QString& name, int key) const;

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
    QWidget* area = nullptr;  // the work area windows place themselves in, when a test gives one

    FakeMainFrame() { ui::setMainFrame(this); }
    ~FakeMainFrame() override { ui::setMainFrame(nullptr); }
    FakeMainFrame(const FakeMainFrame&) = delete;
    FakeMainFrame& operator=(const FakeMainFrame&) = delete;

    void setCommandsEnabled(bool query, bool system, bool exit, bool toolbar) override
    {
        calls << QList<bool>{query, system, exit, toolbar};
    }
    void showChild(QWidget* window) override { window->show(); }
    QWidget* frameWidget() override { return area; }
    // The commands' state as the last call left it.
    QList<bool> commands() const { return calls.isEmpty() ? QList<bool>{} : calls.last(); }
};

} // namespace test
