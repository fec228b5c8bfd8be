// The category-list windows: one window per lookup table (关系, 法大, 法细, 网大, 网细), driven
// through save, delete (in use and free), clear and exit with a stand-in owner window.

#include "db/database.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "system/categorylist.h"
#include "ui/shared.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

Q_DECLARE_METATYPE(CategoryMember)

namespace {

QStringList tableValues(const QString& table)
{
    QStringList values;
    db::Db db;
    db.forEach(QStringLiteral("select * from ") + table, {}, [&values](const db::Row& row) {
        values << row.text(0);
        return true;
    });
    return values;
}

using test::exec;

QStringList listValues(QListWidget* list)
{
    QStringList values;
    for (int i = 0; i < list->count(); ++i)
        values << list->item(i)->text();
    return values;
}

// The window, its owner and how often the owner was asked to reload.
struct Opened {
    QWidget owner;
    int reloads = 0;
    QPointer<CategoryListWindow> window;
    QListWidget* list = nullptr;
    QLineEdit* entry = nullptr;

    explicit Opened(CategoryMember member)
    {
        owner.setObjectName(QStringLiteral("StandInOwner"));
        owner.show();
        window = CategoryListWindow::open(member, &owner, [this] { ++reloads; });
        list = test::child<QListWidget>(window, QStringLiteral("LisZjlx"));
        entry = test::child<QLineEdit>(window, QStringLiteral("TxtZjmc"));
    }
    ~Opened() { delete window.data(); }

    QPushButton* button(const char* name) const
    {
        return test::child<QPushButton>(window, QString::fromLatin1(name));
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void select(const QString& value) const
    {
        const auto items = list->findItems(value, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
    }
};

} // namespace

class TstCategoryList : public QObject {
    Q_OBJECT
private slots:
    void members_data();
    void members();
    void refusedEntries_data();
    void refusedEntries();
    void apostrophe();
    void deleteAnsweredNoOrEmpty();
    void relativesDoNotHoldARelationship();
    void emptyTable();
    void keys();
    void unreadableDatabase();
};

void TstCategoryList::members_data()
{
    QTest::addColumn<CategoryMember>("member");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("use");   // puts a record that uses the value (bound as ?)
    QTest::addColumn<QString>("unuse"); // takes that record away again
    QTest::addColumn<QString>("inUse"); // the warning for the value 一新类

    QTest::newRow("FrmLxgx") << CategoryMember::Relation << "FrmLxgx" << "亲友关系内容维护"
        << "关系名称" << "关系" << 20
        << "INSERT INTO 亲友 (姓名, 关系) VALUES ('张三', ?)"
        << "DELETE FROM 亲友 WHERE 姓名='张三'" << "关系：一新类 已经被使用不能删除";
    QTest::newRow("FrmFlzl") << CategoryMember::LawMain << "FrmFlzl" << "法律法规总类维护"
        << "法律总类名称" << "法大" << 30
        << "INSERT INTO 法律法规 (法规总类, 法规细类, 法规名称) VALUES (?, '法律', '测试法')"
        << "DELETE FROM 法律法规 WHERE 法规名称='测试法'" << "法大：一新类已经被使用不能删除";
    QTest::newRow("FrmFlxl") << CategoryMember::LawSub << "FrmFlxl" << "法律法规明细类别维护"
        << "法律明细类别名称" << "法细" << 30
        << "INSERT INTO 法律法规 (法规总类, 法规细类, 法规名称) VALUES ('宪法', ?, '测试法')"
        << "DELETE FROM 法律法规 WHERE 法规名称='测试法'" << "法细：一新类已经被使用不能删除";
    QTest::newRow("FrmIezl") << CategoryMember::WebMain << "FrmIezl" << "网址总类维护"
        << "网址总类别名称" << "网大" << 20
        << "INSERT INTO 网址 VALUES (?, '门户网站', '测试站', 'https://example.com', '  ', 0)"
        << "DELETE FROM 网址 WHERE 名称='测试站'" << "类别：一新类已经被使用不能删除";
    QTest::newRow("FrmIexl") << CategoryMember::WebSub << "FrmIexl" << "网址明细类别维护"
        << "网址总类别名称" << "网细" << 20
        << "INSERT INTO 网址 VALUES ('综合门户', ?, '测试站', 'https://example.com', '  ', 0)"
        << "DELETE FROM 网址 WHERE 名称='测试站'" << "类别：一新类已经被使用不能删除";
}

void TstCategoryList::members()
{
    QFETCH(CategoryMember, member);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, table);
    QFETCH(int, maxLength);
    QFETCH(QString, use);
    QFETCH(QString, unuse);
    QFETCH(QString, inUse);
    test::TestEnv env;
    const QStringList shipped = tableValues(table);
    QVERIFY(shipped.size() >= 2);

    Opened o(member);
    QVERIFY(o.window && o.list && o.entry);
    QCOMPARE(o.window->objectName(), window);
    QCOMPARE(o.window->windowTitle(), caption);
    QCOMPARE(test::child<QLabel>(o.window, QStringLiteral("LabZjmc"))->text(), label);
    QCOMPARE(o.entry->maxLength(), maxLength);
    QCOMPARE(o.button("CmdSave")->text(), QStringLiteral("保存修改"));
    QCOMPARE(o.button("CmdDele")->text(), QStringLiteral("删除"));
    QCOMPARE(o.button("CmdQcls")->text(), QStringLiteral("清屏重输"));
    QCOMPARE(o.button("CmdExit")->text(), QStringLiteral("退出返回"));
    QVERIFY(!o.owner.isEnabled());

    // The table's own order, the first value shown selected.
    QCOMPARE(listValues(o.list), shipped);
    QCOMPARE(o.entry->text(), shipped.first());
    QCOMPARE(o.entry->selectedText(), shipped.first());

    // Save through the keyboard: Enter goes to 保存修改, Enter there saves. 一 sorts before
    // every shipped value, so the list shows the order of the table, not a sorted one.
    const QString value = QStringLiteral("一新类");
    o.entry->clear();
    test::type(o.entry, value);
    test::pressEnter(o.entry);
    QCOMPARE(o.window->focusWidget(), o.button("CmdSave"));
    test::pressEnter(o.button("CmdSave"));
    QCOMPARE(tableValues(table), shipped + QStringList{value});
    QCOMPARE(listValues(o.list), shipped + QStringList{value});
    QCOMPARE(o.entry->text(), shipped.first());

    // In use: the warning, and the value stays.
    exec(use, {value});
    o.select(value);
    QCOMPARE(o.entry->text(), value);
    o.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList({QStringLiteral("确认删除吗？"), inUse}));
    QCOMPARE(env.messages.shown[0].icon, ui::Icon::Information);
    QCOMPARE(env.messages.shown[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(env.messages.shown[1].icon, ui::Icon::Warning);
    QVERIFY(env.messages.shown[1].title.isEmpty());
    QVERIFY(tableValues(table).contains(value));

    // Free again: deleted, the list reloaded with its first value shown.
    exec(unuse);
    env.messages.clear();
    o.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确认删除吗？")});
    QCOMPARE(tableValues(table), shipped);
    QCOMPARE(listValues(o.list), shipped);
    QCOMPARE(o.entry->text(), shipped.first());

    // Clear puts the starting state back.
    o.select(shipped.last());
    o.entry->setText(QStringLiteral("草稿"));
    o.click("CmdQcls");
    QCOMPARE(o.entry->text(), shipped.first());
    QCOMPARE(o.list->currentRow(), 0);
    QCOMPARE(o.window->focusWidget(), o.entry);

    // Exit hands control back to the owner and makes it reload.
    OpenedFrom = QStringLiteral("TeleLx");
    o.click("CmdExit");
    QVERIFY(o.owner.isEnabled());
    QCOMPARE(o.reloads, 1);
    QVERIFY(OpenedFrom.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!o.window);
    QCOMPARE(tableValues(table), shipped);
}

void TstCategoryList::refusedEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("    ");
    QTest::newRow("duplicate") << QStringLiteral("新闻资讯");
    QTest::newRow("duplicate with blanks") << QStringLiteral("  新闻资讯 ");
}

void TstCategoryList::refusedEntries()
{
    QFETCH(QString, entry);
    test::TestEnv env;
    const QStringList before = tableValues(QStringLiteral("网大"));
    QVERIFY(before.contains(QStringLiteral("新闻资讯")));
    Opened o(CategoryMember::WebMain);
    o.select(before.last());
    o.entry->setText(entry); // as pasted: typing swallows blanks
    o.click("CmdSave");
    QCOMPARE(tableValues(QStringLiteral("网大")), before);
    QCOMPARE(listValues(o.list), before);
    QVERIFY(env.messages.shown.isEmpty());
}

void TstCategoryList::apostrophe()
{
    test::TestEnv env;
    const QString table = QStringLiteral("网细");
    const QStringList before = tableValues(table);
    Opened o(CategoryMember::WebSub);
    for (const QString& value : {QStringLiteral("O'Brien"), QStringLiteral("O"), QStringLiteral("x' OR '1'='1")}) {
        o.entry->setText(value);
        o.click("CmdSave");
    }
    QCOMPARE(tableValues(table),
             before + QStringList({"O'Brien", "O", "x' OR '1'='1"}));

    // The usage test finds exactly the value with the apostrophe.
    exec(QStringLiteral("INSERT INTO 网址 VALUES ('综合门户', ?, '引号站', 'https://example.com', '  ', 0)"),
         {QStringLiteral("O'Brien")});
    o.select(QStringLiteral("O'Brien"));
    o.click("CmdDele");
    QCOMPARE(env.messages.last().text, QStringLiteral("类别：O'Brien已经被使用不能删除"));
    o.select(QStringLiteral("x' OR '1'='1"));
    o.click("CmdDele");
    QCOMPARE(tableValues(table), before + QStringList({"O'Brien", "O"}));
}

void TstCategoryList::deleteAnsweredNoOrEmpty()
{
    test::TestEnv env;
    const QStringList before = tableValues(QStringLiteral("法细"));
    Opened o(CategoryMember::LawSub);
    o.select(before.last());
    env.messages.answer(ui::Answer::No);
    o.click("CmdDele");
    QCOMPARE(tableValues(QStringLiteral("法细")), before);

    // Yes, but nothing in the entry box: nothing to delete, nothing said.
    o.entry->clear();
    env.messages.clear();
    o.click("CmdDele");
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确认删除吗？")});
    QCOMPARE(tableValues(QStringLiteral("法细")), before);
    QCOMPARE(listValues(o.list), before);
}

void TstCategoryList::relativesDoNotHoldARelationship()
{
    // Only the older table 亲友 counts as a use; a relative keeps the text of a deleted type.
    test::TestEnv env;
    exec(QStringLiteral("INSERT INTO 亲属资料 (亲友, 姓名, 关系) VALUES ('李四', '李小四', '儿子')"));
    Opened o(CategoryMember::Relation);
    o.select(QStringLiteral("儿子"));
    o.click("CmdDele");
    QVERIFY(!tableValues(QStringLiteral("关系")).contains(QStringLiteral("儿子")));
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确认删除吗？")});
}

void TstCategoryList::emptyTable()
{
    test::TestEnv env;
    exec(QStringLiteral("DELETE FROM 法大"));
    Opened o(CategoryMember::LawMain);
    QCOMPARE(o.list->count(), 0);
    QVERIFY(o.entry->text().isEmpty());

    // The first value saved into the empty table is listed and shown.
    test::type(o.entry, QStringLiteral("宪法"));
    o.click("CmdSave");
    QCOMPARE(listValues(o.list), QStringList{QStringLiteral("宪法")});
    QCOMPARE(o.entry->text(), QStringLiteral("宪法"));
}

void TstCategoryList::keys()
{
    test::TestEnv env;
    Opened o(CategoryMember::WebMain);
    o.entry->clear();
    o.entry->setFocus();
    // Enter on an empty box stays there.
    test::pressEnter(o.entry);
    QCOMPARE(o.window->focusWidget(), o.entry);
    // Blanks are swallowed; the box takes no more than its length.
    test::type(o.entry, QStringLiteral("a b"));
    QCOMPARE(o.entry->text(), QStringLiteral("ab"));
    test::type(o.entry, QString(30, QLatin1Char('x')));
    QCOMPARE(o.entry->text().size(), 20);
}

void TstCategoryList::unreadableDatabase()
{
    // A data file that cannot be opened changes nothing on screen and deletes nothing.
    test::TestEnv env;
    Opened o(CategoryMember::WebMain);
    const QStringList shown = listValues(o.list);
    QFile file(env.workingDb());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(QFile::rename(env.workingDb(), env.workingDb() + QStringLiteral(".away")));

    o.select(shown.last());
    o.click("CmdDele");
    o.entry->setText(QStringLiteral("新值"));
    o.click("CmdSave");
    QCOMPARE(listValues(o.list), shown);
    QCOMPARE(env.messages.texts(), QStringList{QStringLiteral("确认删除吗？")});

    QVERIFY(QFile::rename(env.workingDb() + QStringLiteral(".away"), env.workingDb()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

QTEST_MAIN(TstCategoryList)
#include "tst_categorylist.moc"
