#pragma once
// FrmSrSeek, "生日查询": the friends and relatives whose birthdays fall between two days of
// one year, written into the work table 生日查询 and listed. Hidden friends and the relatives
// of hidden friends are listed instead of the ordinary ones once the super-user password has
// been given for the box "个人资料".

#include "ui/functionwindow.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
namespace ui { class Grid; }

class FrmSrSeek : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmSrSeek(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override; // WriteColW

private:
    void Qpcls();
    void privateClicked(); // 个人资料
    void find();           // 查询(&F)

    QDateEdit* TxtKssj;
    QDateEdit* TxtJzsj;
    QCheckBox* ChkBmsz;
    QLabel* LabSrtx;
    ui::Grid* MSFGrid;
    QPushButton* CmdFind;
    QPushButton* CmdQcls;
    QPushButton* CmdPint;
    QPushButton* CmdExit;
};
