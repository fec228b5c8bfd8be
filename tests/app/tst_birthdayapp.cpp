// A successful login builds the itinerary reminders first, then the birthday reminders (with
// their count message), and only then unlocks the main window. The toolbar button 生日 and
// the menu item 生日查询 open the two birthday windows, which unlock the main window on exit.

#include "support/testenv.h"
#include "../contacts/birthdaydata.h"

#include "app/mainwindow.h"
#include "app/startup.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

bool tableExists(const QString& name)
{
    return !bdtest::rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
                .isEmpty();
}

} // namespace

class TstBirthdayApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginBuildsBirthdaysAfterItinerary();
    void commandsOpenBirthdayWindows_data();
    void commandsOpenBirthdayWindows();
};

void TstBirthdayApp::loginBuildsBirthdaysAfterItinerary()
{
    test::TestEnv env;
    env.clock = QDateTime(QDate(2027, 3, 5), QTime(8, 0));
    QVERIFY(bdtest::exec("INSERT INTO 密码 VALUES ('start1', 'super1')"));
    QVERIFY(bdtest::exec("INSERT INTO 用户资料 VALUES ('李明', '男', '110101199001011234', '北京', '100010', 'a@b.cn', 'pw')"));
    QVERIFY(bdtest::setHorizon(3));
    QVERIFY(bdtest::exec("UPDATE 设置 SET 行程 = 3"));
    QVERIFY(bdtest::exec("INSERT INTO 行程计划 VALUES ('2027-03-06', '开会', '公司', '季度会议', 0, 1)"));
    QVERIFY(bdtest::storeFriend("王芳", "1980-03-06", 1));

    StartupSession session;
    QVERIFY(RunStartup(session));
    MDIFzcyhtj& main = *session.mainWindow;
    auto* toolbar = test::child<QToolBar>(&main, QStringLiteral("ProgBar"));

    // What the world looked like when each box came up.
    struct Seen {
        QString text;
        bool unlocked;
        bool itineraryBuilt;
    };
    QVector<Seen> seen;
    ui::setMessageHandler([&](const ui::MessageRecord& r) {
        seen.append({r.text, toolbar->isEnabled(), tableExists(QStringLiteral("行程提醒"))});
        return ui::Answer::Ok;
    });

    QWidget* login = topLevel(QStringLiteral("FrmLongin"));
    QVERIFY(login);
    test::child<QLineEdit>(login, QStringLiteral("TxtPass"))->setText(QStringLiteral("start1"));
    QTest::mouseClick(test::child<QPushButton>(login, QStringLiteral("CmdEnter")), Qt::LeftButton);
    QTRY_VERIFY(!topLevel(QStringLiteral("FrmLongin")));

    // The birthday count is the last box, shown while the main window is still locked and
    // after the itinerary reminders were built (when that builder builds anything).
    QVERIFY(!seen.isEmpty());
    const Seen& birthdays = seen.constLast();
    QCOMPARE(birthdays.text, QStringLiteral("近3天内，你有1位亲友及其家属要过生日，\r\n\r\n"
                                            "      系统提醒你不要忘记，具体内容详见查询浏览中的生日提醒"));
    QVERIFY(!birthdays.unlocked);
    QCOMPARE(birthdays.itineraryBuilt, tableExists(QStringLiteral("行程提醒")));
    QCOMPARE(bdtest::column("生日提醒", "姓名"), QStringList{"王芳"});
    QVERIFY(toolbar->isEnabled());
    main.allowClose();
}

void TstBirthdayApp::commandsOpenBirthdayWindows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("toolbar 生日") << "生日" << "FrmSrtx" << "生日提醒";
    QTest::newRow("menu 生日查询") << "生日查询" << "FrmSrSeek" << "生日查询";
}

void TstBirthdayApp::commandsOpenBirthdayWindows()
{
    QFETCH(QString, key);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    test::TestEnv env;
    MDIFzcyhtj main;
    main.show();
    UnlockMainMenus();
    auto* toolbar = test::child<QToolBar>(&main, QStringLiteral("ProgBar"));
    QVERIFY(toolbar->isEnabled());

    main.dispatch(key);
    const auto subs = main.mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 1);
    QWidget* w = subs.first()->widget();
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(!w->inherits("ui::PlaceholderWindow"));
    QVERIFY(!toolbar->isEnabled());

    QTest::mouseClick(test::child<QPushButton>(w, QStringLiteral("CmdExit")), Qt::LeftButton);
    QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
    QVERIFY(toolbar->isEnabled());
    main.allowClose();
}

QTEST_MAIN(TstBirthdayApp)
#include "tst_birthdayapp.moc"
