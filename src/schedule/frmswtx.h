#pragma once
// FrmSwtx, the itinerary reminder list ("事务提醒"): the snapshot 行程提醒 by date, rebuilt
// at every reset, and the date, title, place and content of a chosen entry.

#include "ui/functionwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class Grid;
}

class FrmSwtx : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmSwtx(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override; // WriteColW
    void place() override;

private:
    void Qpcls();
    void clearEntry();
    void openRow(int row);

    QLabel* LabSwsj;
    QLineEdit* TxtSwzt;
    QLineEdit* TxtSwdd;
    QLabel* LabSwsl;
    QTabWidget* SSTab1;
    QPlainTextEdit* TxtSwnr;
    ui::Grid* MSFGrid;
    QPushButton* CmdQcls;
    QPushButton* Command1;
};
