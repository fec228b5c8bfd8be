#pragma once
// FrmFriend, "通讯录资料登录": the address book of the user's friends and their families.
// Three pages:
//   亲友资料      a friend's record, the friends list (search, re-sort, export);
//   亲友家庭      the relatives of the friend chosen from the list;
//   个人性格参考  the personality text of a zodiac sign.
// Every command opens the database for its own duration; nothing is cached. Saving a friend
// also writes its personal bookmark (网大, 网细, 网址) and its mail-book row (电子信箱).

#include "ui/formmap.h"
#include "ui/functionwindow.h"
#include "ui/keyflow.h"
#include "ui/sortkeys.h"

#include <QVariantList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db { class Db; }
namespace ui { class Grid; class LinkBox; }

class FrmFriend : public ui::FunctionWindow {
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
    void beforeClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A stored record of an entry page (a friend, a relative) and how its commands treat it.
    struct RecordPage {
        ui::FormMap form;          // its boxes in stored column order
        int keyColumns = 1;        // the leading columns that name the record
        QString byKey, insert, update, remove;
        QLineEdit* nameBox = nullptr;  // where a refusal puts the focus
        QString alreadyStored;     // refusal of a save
        QString notStoredEdit;     // refusal of an edit
        QString notStoredDelete;   // refusal of a delete
        std::function<bool()> check;
        std::function<void()> reset;
        QCheckBox* lunarBox = nullptr; // its birthday's lunar mark, kept in 农历生日
    };
    enum class Action { Save, Edit, Delete };
    // The page's check, then in one transaction: the rows written before the record
    // (sideRows), the look-up of its key and the write the action asks for. A key that does
    // not fit the action is refused after the rest is committed.
    // The lunar mark follows the record it belongs to.
    void recordCommand(const RecordPage& page, Action action, const std::function<bool(db::Db&)>& sideRows = {});
    // Ticks box when the person's birthday is marked lunar.
    void showLunarMark(QCheckBox* box, const QString& friendName, const QString& relativeName);

    void buildFriendPage(QWidget* page);
    void buildFamilyPage(QWidget* page);
    void buildSignPage(QWidget* page);
    void buildRecordPages();
    void buildKeyTables();
    void buildLinks();
    void connectCommands();

    // ---- reset, validation, lists (the names the program's windows share)
    void Qpcls();
    void Qpqy();
    bool srqkjy();
    bool srqyjy();
    void MsfGrid0Add();
    void MsfGrid1Add();
    void CboQygxAdd();
    void ReadColW();
    void WriteColW();

    // ---- friend commands
    void deleteFriend();
    void searchFriends();
    void exportFriends();
    void loadFriend(int row);
    void sortFriends(int column);
    void hideFlagClicked(bool ticked);
    void refillOrdinaryList();
    void focusSave();
    void refillBeforeSave();
    void openItinerary();

    // ---- relative commands
    void loadRelative(int row);
    void sortRelatives(int column);

    // ---- zodiac page
    void showPersonality(QLineEdit* signBox);
    void leaveSignPage(int page);

    // True when the press was used up (a mail text that is no address, selected).
    bool openMailAddress();

    // ---- helpers
    ListQuery ordinaryList() const;
    // The friend's bookmark with its categories and its mail-book row; rows already there stay.
    bool writeSideRows(db::Db& database, const QString& bookmarkNote);
    // An edit also brings the friend's own bookmark and mail-book row up to date.
    bool updateSideRows(db::Db& database);
    QString friendName() const;

    // ---- controls (named as the program names them)
    QTabWidget* SSTab1 = nullptr;

    QLineEdit *TxtName, *TxtHand, *TxtCall, *TxtZtel, *TxtPhon, *TxtDwmc, *TxtYzbm, *TxtZwmc,
        *TxtDwdz, *TxtDres, *TxtDate, *TxtXzqk, *TxtIeAd, *TxtMail;
    QComboBox* CboXb;
    QPlainTextEdit* TxtQksm;
    QCheckBox *ChkZltx, *ChkBmsz;
    QCheckBox* ChkNl;  // the birthday is kept by the Chinese calendar (农历生日)
    QLabel* LblNl;     // the birthday's lunar date as it is typed
    QPushButton *CmdSave, *CmdEdit, *CmdSeek, *CmdDele, *CmdQcls, *CmdFixg, *Command1, *CmdLxdl,
        *CmdExit;
    ui::Grid* MSFGrid0;

    QLineEdit *TxtQyname, *TxtQywork, *TxtQyzw, *TxtQyhand, *TxtQycall, *TxtQyte, *TxtQysr,
        *TxtQyxz;
    QComboBox *CboQyxb, *CboQygxqk;
    QCheckBox* ChkQytx;
    QCheckBox* ChkQynl;
    QLabel* LblQynl;
    QPushButton *CmdQybc, *CmdQyxg, *CmdQysc, *CmdQyqp, *CmdQygx, *CmdGxwh, *CmdQylx, *CmdQyba;
    ui::Grid* MSFGrid1;

    QPlainTextEdit* TxtXgqk;
    QPushButton *CmdBack, *CmdBase;

    ui::KeyFlow* m_keys;
    RecordPage m_friend;    // 亲友资料
    RecordPage m_relative;  // 亲属资料

    // ---- window state
    ListQuery cxnr;    // the friends list
    ui::SortOrder Pxfs; // its order
    ListQuery Qycxnr;  // the relatives list
    ui::SortOrder QyPxnr; // its order
    bool m_refillBeforeSave = false; // a press gave 保存 the focus: its click refills first
};
