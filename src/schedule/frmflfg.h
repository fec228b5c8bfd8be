#pragma once
// FrmFlfg, "法律法规编辑查询浏览": the library of laws and regulations. Each law has a main
// and a sub-category (from the lists 法大 and 法细, kept by their own list windows), a unique
// name, its promulgation and effective dates, its text and a supplement. The grid lists all
// laws or the last search, sorted by one of five keys in either direction; a law opens from
// the grid and prints through the word processor.

#include "ui/functionwindow.h"
#include "ui/sortkeys.h"

#include <QVariantList>
#include <QVector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui { class Grid; class KeyFlow; enum class ErrorLayout; }

class FrmFlfg : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmFlfg(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void beforeClose() override { WriteColW(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selection of the list on display, without its ordering clause, with its values.
    struct ListQuery {
        QString sql;
        QVariantList params;
    };

    QWidget* buildListPage();
    void buildKeyTable();

    // ---- reset, lists, validation (the names the program's windows share)
    void Qpcls();
    void CboDlAdd();
    void CboXlAdd();
    void MsfAdd();
    void Nrpl();
    void SrnrJy();
    void ReadColW();
    void WriteColW();

    // ---- commands
    void save();
    void edit();
    void remove();
    void search();
    void openLaw(int row);
    void print();

    // Fills the grid from a selection; false after the error box.
    bool fillGrid(const QString& sql, const QVariantList& params, const ui::SortOrder& order, ui::ErrorLayout layout,
                  int* count = nullptr);
    int sortKey() const;
    bool descending() const;
    // The name box's text as it names the row.
    QString lawName() const;
    QVariantList lawValues() const;

    // ---- controls (named as the program names them)
    QComboBox *CboFlzl, *CboFlxl;
    QLineEdit *TxtBbsj, *TxtFgmc, *TxtZxsj;
    QPushButton *CmdWhzl, *CmdWhxl;
    QTabWidget* SSTab1;
    QPlainTextEdit *TxtFlnr, *TxtNrbc;
    QRadioButton *OptPlzl, *OptPlxl, *OptPlmc, *OptPlbb, *OptPlzx, *OptPlss, *OptPljs;
    ui::Grid* MSFGrid;
    QPushButton *CmdSave, *CmdEdit, *CmdDele, *CmdFind, *CmdQcls, *CmdPrin, *CmdExit;

    ui::KeyFlow* m_keys;
    QVector<QWidget*> m_lawColumns; // 法律法规, in stored column order

    // ---- window state
    ListQuery m_list;  // the list on display
    qint16 srjybl = 0; // last validation: 1 rejected, 0 accepted
};
