#pragma once
// The five category-list windows (关系, 法大, 法细, 网大, 网细): one class configured by its
// member. The owner disables itself while the list is open; on exit the list clears
// OpenedFrom, closes, re-enables the owner and calls the owner's reload routine.

#include "ui/functionwindow.h"

#include <QPointer>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

enum class CategoryMember {
    Relation, // FrmLxgx, 关系, opened by the contact window's 关系维护(&G), reload CboQygxAdd
    LawMain,  // FrmFlzl, 法大, opened by the laws window's 总类维护, reload CboDlAdd
    LawSub,   // FrmFlxl, 法细, opened by the laws window's 细类维护, reload CboXlAdd
    WebMain,  // FrmIezl, 网大, opened by the bookmark window's 总类维护, reload CboZlAdd
    WebSub,   // FrmIexl, 网细, opened by the bookmark window's 细类维护, reload CboXlAdd
};

class CategoryListWindow : public ui::FunctionWindow {
    Q_OBJECT
public:
    // Disables owner and shows the list window for member as a child of the main window.
    static CategoryListWindow* open(CategoryMember member, QWidget* owner, std::function<void()> reload);

private:
    // What tells the five windows apart (defined with the members table).
    struct Config;
    static const Config& config(CategoryMember member);

    CategoryListWindow(CategoryMember member, QWidget* owner, std::function<void()> reload);

protected:
    // Centred in the main window, its top at a third of the free height.
    void place() override;

    // Empties the entry box, reloads the list and selects its first value.
    void Qpcls();
    // Shows the selected list value in the entry box, selected and focused.
    void listClick();
    void save();
    void remove();
    void exitToOwner();

    const Config& m_config;
    QPointer<QWidget> m_owner;
    std::function<void()> m_reload;
    QListWidget* m_list = nullptr;
    QLineEdit* m_entry = nullptr;
    QPushButton* m_save = nullptr;
};
