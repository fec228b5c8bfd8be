#pragma once
// FrmSrtx, "生日提醒": the birthdays of the coming days. Every reset rebuilds 生日提醒 (with
// its count message) and lists it; the list can go to a spreadsheet, and the mail window opens
// from here to send greetings.

#include "ui/functionwindow.h"

class QLabel;
class QPushButton;
namespace ui { class Grid; }

class FrmSrtx : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmSrtx(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override; // WriteColW, and nobody is left marked as opened from here

private:
    void Qpcls();

    QLabel* LabSrtx;
    ui::Grid* MSFGrid;
    QPushButton* CmdPint;
    QPushButton* CmdSend;
    QPushButton* CmdExit;
};
