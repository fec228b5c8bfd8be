#pragma once
// FrmMailAdess, "信箱地址登录": the mail address book, pairs of a name and an address in
// 电子信箱, one row per name. It lists them sorted by name or address, adds, changes and
// deletes pairs, and purges malformed addresses (written by other windows) whenever it
// opens and closes. Opened from the main window, from the mail composer ("SendM") and from
// the bookmark window ("IEMail"); the opener gets control back when it closes.

#include "ui/functionwindow.h"
#include "ui/sortkeys.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class Grid; class KeyFlow; }

class FrmMailAdess : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmMailAdess(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override;

private:
    void buildKeyTable();

    // ---- the routines the program's windows share
    void Qpcls();
    void MsfAddkhqk(ui::TextRows rows);
    void SrnrJy();
    void ReadColW();
    void WriteColW();

    // ---- commands
    void save();
    void remove();
    void sendMail();
    void rowClicked(int row);
    void sortChanged();
    bool nameEntered();
    bool addressEntered();

    QString name() const;
    QString address() const;
    // The grid's order as the two sort boxes choose it.
    ui::SortOrder sortOrder() const;

    // ---- controls (named as the program names them)
    QComboBox* DBCbomc;
    QLineEdit* Txtkhma;
    QComboBox* CboPxlb;
    QComboBox* CboPxfs;
    ui::Grid* MSFGrid;
    QLabel* LabMasl;
    QPushButton *CmdSave, *CmdDele, *CmdQcls, *CmdExit, *Command1;
    ui::KeyFlow* m_keys;

    qint16 jybl = 0; // last validation: 1 rejected, 0 accepted
};
