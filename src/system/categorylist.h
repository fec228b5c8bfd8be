#pragma once
// The five category-list windows (关系, 法大, 法细, 网大, 网细): one class configured by its
// member. The owner disables itself while the list is open; on exit the list clears
// OpenedFrom, closes, re-enables the owner and calls the owner's reload routine.

#include <QWidget>
#include <functional>

enum class CategoryMember {
    Relation, // FrmLxgx, 关系, opened by the contact window's 关系维护(&G), reload CboQygxAdd
    LawMain,  // FrmFlzl, 法大, opened by the laws window's 总类维护, reload CboDlAdd
    LawSub,   // FrmFlxl, 法细, opened by the laws window's 细类维护, reload CboXlAdd
    WebMain,  // FrmIezl, 网大, opened by the bookmark window's 总类维护, reload CboZlAdd
    WebSub,   // FrmIexl, 网细, opened by the bookmark window's 细类维护, reload CboXlAdd
};

class CategoryListWindow : public QWidget {
    Q_OBJECT
public:
    // Disables owner and shows the list window for member as a child of the main window.
    static CategoryListWindow* open(CategoryMember member, QWidget* owner, std::function<void()> reload);

private:
    CategoryListWindow(CategoryMember member, QWidget* owner, std::function<void()> reload);
};
