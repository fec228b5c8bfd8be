#pragma once
// FrmDswz, "学海采撷": the reading digest. Excerpts with a main category, a sub-category, a
// unique title, a source, a page and the excerpt text; the drop-downs offer the values
// already used and the title list opens an excerpt. Excerpts marked hidden are listed only
// while the box 隐藏 is ticked, which needs the super-user password.

#include "ui/functionwindow.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace ui { class KeyFlow; }

class FrmDswz : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmDswz(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildKeyTable();

    // ---- reset, lists, validation
    void Qpcls();
    // The value lists of the drop-downs (WzzlAdd, WzxlAdd, WzlyAdd) and the title list
    // (WzbtAdd), read in one database step.
    void fillLists(bool dropDowns);
    void WzbtAdd() { fillLists(false); }
    void SrnrJy();

    // ---- commands
    void save();
    void edit();
    void remove();
    void search();
    void openTitle(QListWidgetItem* item);
    void hideBoxClicked(bool ticked);
    void print();

    void clearEditBoxes();
    void showTitles(const QStringList& titles);
    // The excerpt's values in stored column order.
    QVariantList excerptValues() const;

    // ---- controls (named as the program names them)
    QComboBox *CboWzzl, *CboWzxl, *CboWgly;
    QLineEdit *TxtWzbt, *TxtPage;
    QCheckBox* ChkBmsz;
    QPlainTextEdit* TxtWznr;
    QListWidget* ListBtml;
    QLabel* LabWzsl;
    QPushButton *CmdSave, *CmdEdit, *CmdDele, *CmdSeek, *CmdQcls, *CmdPrin, *CmdExit;

    ui::KeyFlow* m_keys;
    QVector<QWidget*> m_excerptColumns; // 文摘, in stored column order
    qint16 srjybl = 0; // last validation: 1 rejected, 0 accepted
};
