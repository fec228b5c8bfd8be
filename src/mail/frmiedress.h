#pragma once
// FrmIedress, "网址书签收藏": the web bookmarks of 网址, filed under a main category (网大)
// and a sub-category (网细), with a name (the key), the address and a short description.
// Ordinary and personal bookmarks (标记 1) are shown apart: the personal ones only while
// 个人资料 is ticked, which takes the super-user password. Bookmarks without an address are
// purged before every listing, those whose address is no web address right after it.

#include "ui/functionwindow.h"
#include "ui/textrows.h"

#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui { class Grid; class KeyFlow; }

class FrmIedress : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmIedress(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override;

private:
    void buildKeyTable();

    // ---- the routines the program's windows share
    void Qpcls();
    bool CboZlAdd();
    bool CboXlAdd();
    bool MsfAdd();
    void SrnrJy();

    // ---- commands
    void save();
    void edit();
    void remove();
    void find();
    void rowClicked(int row);
    void personalClicked(bool ticked);
    void showOrdinary();
    void askRefresh();
    void showRows(ui::TextRows rows);
    bool addressEntered();

    // The six stored columns from the boxes, in stored order.
    QVariantList values() const;
    QString name() const;

    // ---- controls (named as the program names them)
    QComboBox *CboIezl, *CboIexl;
    QLineEdit *TxtIemc, *TxtIedz;
    QPlainTextEdit* TxtWznr;
    QCheckBox* ChkWzxz;
    QLabel* LabIesl;
    ui::Grid* MSFGrid;
    QPushButton *CmdSave, *CmdEdit, *CmdDele, *CmdFind, *CmdQcls, *CmdZlbj, *CmdXlbj, *CmdMail, *CmdExit;
    ui::KeyFlow* m_keys;

    qint16 jybl = 0; // last validation: 1 rejected, 0 accepted
};
