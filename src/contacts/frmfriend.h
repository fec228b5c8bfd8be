#pragma once
// FrmFriend, "通讯录资料登录": the address book of the user's friends and their families.
// Three pages:
//   亲友资料      a friend's record, the friends list (search, re-sort, export);
//   亲友家庭      the relatives of the friend chosen from the list;
//   个人性格参考  the personality text of a zodiac sign.
// Every command opens the database for its own duration; nothing is cached. Saving a friend
// also writes its personal bookmark (网大, 网细, 网址) and its mail-book row (电子信箱).

#include "ui/keyflow.h"

#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db { class Db; class Row; }
namespace ui { class Grid; }

class FrmFriend : public QWidget {
    Q_OBJECT
public:
    explicit FrmFriend(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // A list's statement without its ordering clause, with the values bound to it.
    struct ListQuery {
        QString sql;
        QVariantList params;
    };

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFriendPage(QWidget* page);
    void buildFamilyPage(QWidget* page);
    void buildSignPage(QWidget* page);
    void buildKeyTables();
    void connectCommands();

    // ---- reset, validation, lists (the names the program's windows share)
    void Qpcls();
    void Qpqy();
    void srqkjy();
    void srqyjy();
    void MsfGrid0Add();
    void MsfGrid1Add();
    void CboQygxAdd();
    void ReadColW();
    void WriteColW();

    // ---- friend commands
    void saveFriend();
    void editFriend();
    void deleteFriend();
    void searchFriends();
    void exportFriends();
    void loadFriend(int row);
    void sortFriends(int column);
    void hideFlagClicked(bool ticked);
    void refillOrdinaryList();
    void focusSave();
    void closeWindow();
    void openItinerary();

    // ---- relative commands
    void saveRelative();
    void editRelative();
    void deleteRelative();
    void loadRelative(int row);
    void sortRelatives(int column);

    // ---- zodiac page
    void showPersonality(QLineEdit* signBox);
    void leaveSignPage(int page);

    // ---- the web and mail boxes as links
    void openWebAddress();
    // True when the press was used up (a mail text that is no address, selected).
    bool openMailAddress();
    void showLinkStyle(QObject* box);
    void clearLinkStyle();

    // ---- helpers
    ListQuery ordinaryList() const;
    bool writeSideRows(db::Db& database, const QString& bookmarkNote);
    QVariantList friendValues() const;
    QString friendName() const;
    // Shows a failed database step in the error box; true when it failed.
    static bool failed(db::Db& database, bool ok);

    // ---- controls (named as the program names them)
    QTabWidget* SSTab1 = nullptr;

    QLineEdit *TxtName, *TxtHand, *TxtCall, *TxtZtel, *TxtPhon, *TxtDwmc, *TxtYzbm, *TxtZwmc,
        *TxtDwdz, *TxtDres, *TxtDate, *TxtXzqk, *TxtIeAd, *TxtMail;
    QComboBox* CboXb;
    QPlainTextEdit* TxtQksm;
    QCheckBox *ChkZltx, *ChkBmsz;
    QPushButton *CmdSave, *CmdEdit, *CmdSeek, *CmdDele, *CmdQcls, *CmdFixg, *Command1, *CmdLxdl,
        *CmdExit;
    ui::Grid* MSFGrid0;

    QLineEdit *TxtQyname, *TxtQywork, *TxtQyzw, *TxtQyhand, *TxtQycall, *TxtQyte, *TxtQysr,
        *TxtQyxz;
    QComboBox *CboQyxb, *CboQygxqk;
    QCheckBox* ChkQytx;
    QPushButton *CmdQybc, *CmdQyxg, *CmdQysc, *CmdQyqp, *CmdQygx, *CmdGxwh, *CmdQylx, *CmdQyba;
    ui::Grid* MSFGrid1;

    QPlainTextEdit* TxtXgqk;
    QPushButton *CmdBack, *CmdBase;

    ui::KeyFlow* m_keys;
    QVector<QWidget*> m_friendColumns;    // 亲友资料, in stored column order
    QVector<QWidget*> m_relativeColumns;  // 亲属资料, in stored column order

    // ---- window state
    ListQuery cxnr;    // the friends list
    QString Pxfs;      // its ordering clause
    ListQuery Qycxnr;  // the relatives list
    QString QyPxnr;    // its ordering clause
    qint16 jybl = 0;   // last validation: 1 rejected, 0 accepted
    bool m_placed = false;
};
