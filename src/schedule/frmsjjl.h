#pragma once
// FrmSjjl, the itinerary plan and notebook ("行程计划事项"): dated entries with a title, a
// place, a free text, a private mark and a reminder mark, one row of 行程计划 each, known by
// the pair (时间, 标题). Opened from the toolbar and from the contact window ("TeleLx").

#include "ui/functionwindow.h"
#include "ui/textrows.h"

#include <QVariantList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class Grid;
class KeyFlow;
} // namespace ui

class FrmSjjl : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmSjjl(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override; // WriteColW
    void place() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's selection (without its order) and the values it binds.
    struct Selection {
        QString sql;
        QVariantList params;
    };

    void buildKeyTable();
    void activated();
    void Qpcls();
    void MsfGridAdd();
    bool SrnrJy();
    // The pair of the entry in the boxes, as stored.
    QVariantList pair() const;
    Selection privateList() const;

    void save();
    void edit();
    void remove();
    void search();
    void clearScreen();
    void print();
    void sortBy(int column);
    void openRow(int row);
    void privateClicked(bool ticked);
    void remindFocused();
    void showRows(ui::TextRows rows);

    QTabWidget* SSTab1;
    QLineEdit* TxtDate;
    QLineEdit* TxtSjzt;
    QLineEdit* TxtSjdd;
    QPlainTextEdit* TxtSjnr;
    QCheckBox* ChkBmsz;
    QCheckBox* ChkSxtx;
    QLabel* LabZlsl;
    ui::Grid* MSFGrid;
    QPushButton* CmdSave;
    QPushButton* CmdEdit;
    QPushButton* CmdSeek;
    QPushButton* CmdDele;
    QPushButton* CmdQcls;
    QPushButton* CmdPrin;
    QPushButton* CmdExit;
    ui::KeyFlow* m_keys;

    Selection Pxnr;
    int m_sortColumn = 0; // Pxfs: the grid column the list is sorted (and merged) by
    qint16 srjybl = 0;
};
