#pragma once
// FrmSwSeek, the itinerary query ("事务计划查询"): the entries of 行程计划 within a date range
// whose title, place and content contain the typed texts and whose two marks equal the check
// boxes; a chosen match fills the boxes. It only reads.

#include "ui/functionwindow.h"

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

class FrmSwSeek : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmSwSeek(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override; // WriteColW
    void place() override;

private:
    void buildKeyTable();
    void Qpcls();
    void find();
    void clearScreen();
    void openRow(int row);
    void hiddenClicked(bool ticked);
    // A valid date in box is rewritten as yyyy-m-d; otherwise the message, first 10 characters
    // selected, and false.
    bool checkDate(QLineEdit* box, const QString& message);

    QLineEdit* TxtKssj;
    QLineEdit* TxtJssj;
    QLineEdit* TxtSwzt;
    QLineEdit* TxtSjdd;
    QCheckBox* ChkSxtx;
    QCheckBox* ChkBmsz;
    QTabWidget* SSTab1;
    QPlainTextEdit* TxtSwnr;
    QLabel* LabCxsl;
    ui::Grid* MSFGrid;
    QPushButton* CmdFind;
    QPushButton* CmdQcls;
    QPushButton* CmdExit;
    ui::KeyFlow* m_keys;
};
