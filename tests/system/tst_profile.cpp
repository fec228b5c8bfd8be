// The user profile FrmYhzl and the settings FrmCssz, driven through their fields and buttons.

#include "support/testenv.h"

#include "db/database.h"
#include "system/frmcssz.h"
#include "system/frmyhzl.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using test::child;

namespace {

// Opens a new db::Db for each call and runs the statement with no bound values. The result of
// query is not checked, so callers compare only the rows it filled.
db::Rows tableRows(const QString& sql)
{
    db::Rows rows;
    db::Db database;
    database.query(sql, {}, rows);
    return rows;
}

using Fields = QHash<QString, QString>;

// The order matters: profileOpensEmpty pairs these names index by index with its list of maximum
// lengths. A box added here needs its length added at the same index there.
const QStringList kBoxes = {"TxtYhmc", "TxtSfhm", "TxtMail", "TxtPass", "TxtLxdz", "TxtYzbm"};

// A window shown and active, found by its boxes.
template <typename W>
struct Shown {
    // A QPointer becomes null once the window is deleted. QTRY_VERIFY(!w.window) waits on exactly
    // that after a save closes the window.
    QPointer<W> window = new W;
    Shown()
    {
        window->show();
        // A window that never becomes active only logs a warning. The test carries on, and a later
        // focus check is the one that fails.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window not active");
    }
    // If the window has already destroyed itself, the QPointer is null and deleting it does
    // nothing.
    ~Shown() { delete window; }
    QLineEdit* box(const QString& name) const { return child<QLineEdit>(window, name); }
    QComboBox* list(const QString& name) const { return child<QComboBox>(window, name); }
    // Takes a plain C string and converts it from UTF-8, so callers can pass button names as
    // literals.
    void click(const char* name) const
    {
        QTest::mouseClick(child<QPushButton>(window, QString::fromUtf8(name)), Qt::LeftButton);
    }
};

// A profile that passes every check, field by field.
QHash<QString, QString> goodProfile()
{
    // Each value passes its field's Enter-time check in profileKeys. For example, the identity
    // number has 18 characters where 15 is the least accepted, and the postcode has the required
    // 6. CboYhxb is left out, so the list keeps its default.
    return {{"TxtYhmc", "李明"},          {"TxtSfhm", "110101199001011234"}, {"TxtMail", "liming@example.cn"},
            {"TxtPass", "mailpw"},        {"TxtLxdz", "北京市东城区"},       {"TxtYzbm", "100010"}};
}

} // namespace

// Each slot builds its own test::TestEnv before it opens a window or touches the tables.
class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void profileOpensEmpty();
    void profileShowsStoredRow();
    void profileKeys_data();
    void profileKeys();
    void profileSaveRefused_data();
    void profileSaveRefused();
    void profileSaves();

    void settingsDefaults();
    void settingsShowsAndUpdatesRow();
    void settingsTypedText_data();
    void settingsTypedText();
    void unreadableDatabase();
};

// With no stored row, the form opens with every box empty, a two-entry list set to its first
// entry, and fixed maximum lengths.
void TestProfile::profileOpensEmpty()
{
    test::TestEnv env;
    Shown<FrmYhzl> w;
    QCOMPARE(w.window->objectName(), QStringLiteral("FrmYhzl"));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("用户资料编辑"));
    auto* sex = w.list(QStringLiteral("CboYhxb"));
    QCOMPARE(sex->count(), 2);
    QCOMPARE(sex->itemText(0), QStringLiteral("男"));
    QCOMPARE(sex->itemText(1), QStringLiteral("女"));
    QCOMPARE(sex->currentText(), QStringLiteral("男"));
    // Paired with kBoxes by index: TxtYhmc 10, TxtSfhm 20, TxtMail 40, TxtPass 20, TxtLxdz 30,
    // TxtYzbm 10.
    const QList<int> lengths = {10, 20, 40, 20, 30, 10};
    for (int i = 0; i < kBoxes.size(); ++i) {
        QVERIFY(w.box(kBoxes[i])->text().isEmpty());
        QCOMPARE(w.box(kBoxes[i])->maxLength(), lengths[i]);
    }
    QCOMPARE(w.box(QStringLiteral("TxtPass"))->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QPushButton>(w.window, QStringLiteral("Command1"))->text(), QStringLiteral("保存退出"));
    // env.messages holds the message boxes the code asked for; opening must ask for none.
    QVERIFY(env.messages.shown.isEmpty());
}

void TestProfile::profileShowsStoredRow()
{
    test::TestEnv env;
    {
        // The block ends this Db before the window opens and reads the table. The seven values
        // follow the column order that profileSaves also expects.
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 用户资料 VALUES ('王芳', '女', '110101199001011234', "
                                             "'上海', '200000', 'wf@example.cn', 'pw12')")));
    }
    Shown<FrmYhzl> w;
    QCOMPARE(w.box(QStringLiteral("TxtYhmc"))->text(), QStringLiteral("王芳"));
    // The stored 女 is chosen in the list by its text, not by its index.
    QCOMPARE(w.list(QStringLiteral("CboYhxb"))->currentText(), QStringLiteral("女"));
    QCOMPARE(w.box(QStringLiteral("TxtSfhm"))->text(), QStringLiteral("110101199001011234"));
    QCOMPARE(w.box(QStringLiteral("TxtLxdz"))->text(), QStringLiteral("上海"));
    QCOMPARE(w.box(QStringLiteral("TxtYzbm"))->text(), QStringLiteral("200000"));
    QCOMPARE(w.box(QStringLiteral("TxtMail"))->text(), QStringLiteral("wf@example.cn"));
    QCOMPARE(w.box(QStringLiteral("TxtPass"))->text(), QStringLiteral("pw12"));
}

// Each row types into one field and presses Enter. A refusal shows one warning with the given
// message and keeps focus in the field; an accepted entry moves focus to the named widget.
void TestProfile::profileKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");    // what the field then holds
    QTest::addColumn<QString>("next");    // where Enter goes; empty: refused
    QTest::addColumn<QString>("message");
    // The rows pin down each check. TxtYhmc needs at least 2 characters, drops typed blanks and
    // stops at 10. CboYhxb takes any text that is not empty, even one missing from its list.
    // TxtSfhm needs 15 characters and counts blanks. TxtMail needs both @ and a dot, in any order,
    // and drops blanks. TxtPass and TxtLxdz need 2 characters and TxtYzbm needs 6.
    QTest::newRow("姓名 one") << "TxtYhmc" << "李" << "李" << "" << "请输入完整姓名";
    QTest::newRow("姓名 two") << "TxtYhmc" << "李明" << "李明" << "CboYhxb" << "";
    QTest::newRow("姓名 no blanks") << "TxtYhmc" << "李 明" << "李明" << "CboYhxb" << "";
    QTest::newRow("姓名 eleven") << "TxtYhmc" << "abcdefghijk" << "abcdefghij" << "CboYhxb" << "";
    QTest::newRow("性别 empty") << "CboYhxb" << "" << "" << "" << "请选择输入会员性别";
    QTest::newRow("性别 typed") << "CboYhxb" << "保密" << "保密" << "TxtSfhm" << "";
    QTest::newRow("身份证号 14") << "TxtSfhm" << "12345678901234" << "12345678901234" << "" << "请输入您的身份证号码";
    QTest::newRow("身份证号 15") << "TxtSfhm" << "123456789012345" << "123456789012345" << "TxtMail" << "";
    QTest::newRow("身份证号 blanks count") << "TxtSfhm" << "1234567 1234567" << "1234567 1234567" << "TxtMail" << "";
    QTest::newRow("信箱 no dot") << "TxtMail" << "a@bcn" << "a@bcn" << "" << "你的电子信箱输入错误";
    QTest::newRow("信箱 no at") << "TxtMail" << "a.bcn" << "a.bcn" << "" << "你的电子信箱输入错误";
    QTest::newRow("信箱 both anywhere") << "TxtMail" << ".a@" << ".a@" << "TxtPass" << "";
    QTest::newRow("信箱 no blanks") << "TxtMail" << "a @b.c" << "a@b.c" << "TxtPass" << "";
    QTest::newRow("邮箱密码 one") << "TxtPass" << "a" << "a" << "" << "至少需要输入2位以上密码";
    QTest::newRow("邮箱密码 two") << "TxtPass" << "ab" << "ab" << "TxtLxdz" << "";
    QTest::newRow("地址 one") << "TxtLxdz" << "京" << "京" << "" << "至少需要输入2位以上内容";
    QTest::newRow("地址 two") << "TxtLxdz" << "北京" << "北京" << "TxtYzbm" << "";
    QTest::newRow("邮编 five") << "TxtYzbm" << "10001" << "10001" << "" << "邮政编码至少需要输入6位字符";
    QTest::newRow("邮编 six") << "TxtYzbm" << "100010" << "100010" << "Command1" << "";
}

void TestProfile::profileKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, next);
    QFETCH(QString, message);
    test::TestEnv env;
    Shown<FrmYhzl> w;
    QWidget* widget = child<QWidget>(w.window, field);
    widget->setFocus();
    auto* combo = qobject_cast<QComboBox*>(widget);
    // The list is typed into through its line edit. QComboBox::lineEdit returns null for a list
    // that is not editable, so this needs CboYhxb to be editable.
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
    // The list's line edit starts out holding 男. Without clearing it, the typed text would be
    // appended to it.
    edit->clear();
    test::type(edit, typed);
    QCOMPARE(edit->text(), text);
    test::pressEnter(edit);
    if (next.isEmpty()) {
        // Exactly one box is shown, with this text, a warning icon and an empty title.
        QCOMPARE(env.messages.texts(), QStringList{message});
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        QVERIFY(env.messages.last().title.isEmpty());
        QVERIFY(widget->hasFocus());
        // After a refusal the line box's whole text is selected, so retyping replaces it. The
        // list's edit is not checked for this.
        if (!combo)
            QCOMPARE(edit->selectedText(), text);
    } else {
        QVERIFY(env.messages.shown.isEmpty());
        QWidget* target = child<QWidget>(w.window, next);
        QVERIFY(target->hasFocus());
        // Moving on selects all of the next box's text. The Command1 target is a button, so this
        // check is skipped for it.
        if (auto* box = qobject_cast<QLineEdit*>(target))
            QCOMPARE(box->selectedText(), box->text());
        QCOMPARE(edit->text(), text); // Enter never reaches the field
    }
}

// Each row overrides some goodProfile values, clicks Command1, and expects the save-time message.
// That wording differs from the Enter-time one. The last column is the text left selected in the
// refused box.
void TestProfile::profileSaveRefused_data()
{
    QTest::addColumn<Fields>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    using H = Fields;
    // The box is set to " 李 ", but the selected text is just 李. Surrounding blanks are removed
    // before the save check counts characters, so one character remains and the save is refused.
    QTest::newRow("姓名 one") << H{{"TxtYhmc", " 李 "}} << "输入用户姓名" << "TxtYhmc" << "李";
    QTest::newRow("身份证号 14") << H{{"TxtSfhm", "12345678901234"}} << "输入用户身份证号码" << "TxtSfhm" << "12345678901234";
    // The box holds 18 characters with its blanks, but only 14 without the outer ones, so the save
    // is refused. A blank inside the number, as in profileKeys, still counts towards the 15.
    QTest::newRow("身份证号 14 within blanks")
        << H{{"TxtSfhm", "  12345678901234  "}} << "输入用户身份证号码" << "TxtSfhm" << "12345678901234";
    QTest::newRow("地址 one") << H{{"TxtLxdz", "京"}} << "输入用户详细地址" << "TxtLxdz" << "京";
    QTest::newRow("邮编 five") << H{{"TxtYzbm", "10001"}} << "输入用户邮政编码" << "TxtYzbm" << "10001";
    // An @ with no dot fails the mail check here as it does on Enter.
    QTest::newRow("信箱 no dot") << H{{"TxtMail", "liming@example"}} << "用户信箱输入错误" << "TxtMail" << "liming@example";
    QTest::newRow("邮箱密码 one") << H{{"TxtPass", "p"}} << "输入用户密码" << "TxtPass" << "p";
    // The checks run in their order: the first failure is the one reported.
    QTest::newRow("姓名 before 身份证号") << H{{"TxtYhmc", ""}, {"TxtSfhm", ""}} << "输入用户姓名" << "TxtYhmc" << "";
    // Both boxes fail here, yet only the TxtLxdz message appears, so its check runs before the
    // TxtMail one. An empty box leaves an empty selection.
    QTest::newRow("地址 before 信箱") << H{{"TxtLxdz", ""}, {"TxtMail", "x"}} << "输入用户详细地址" << "TxtLxdz" << "";
    QTest::newRow("邮编 before 信箱") << H{{"TxtYzbm", "1"}, {"TxtMail", "x"}} << "输入用户邮政编码" << "TxtYzbm" << "1";
}

// The window must stay open and 用户资料 must stay empty: a refused save writes nothing.
void TestProfile::profileSaveRefused()
{
    QFETCH(Fields, changes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    test::TestEnv env;
    Shown<FrmYhzl> w;
    QHash<QString, QString> values = goodProfile();
    // QHash::insert of another hash overwrites the keys both share, so only the changed boxes
    // differ from goodProfile.
    values.insert(changes);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        w.box(it.key())->setText(it.value());
    w.click("Command1");
    QCOMPARE(env.messages.texts(), QStringList{message});
    QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
    QVERIFY(w.box(focus)->hasFocus());
    QCOMPARE(w.box(focus)->selectedText(), selected);
    QVERIFY(w.window->isVisible());
    QVERIFY(tableRows(QStringLiteral("SELECT * FROM 用户资料")).isEmpty());
}

// A first save inserts the profile. A window opened afterwards loads that row, and its save
// replaces the row rather than adding a second one.
void TestProfile::profileSaves()
{
    test::TestEnv env;
    {
        Shown<FrmYhzl> w;
        QHash<QString, QString> values = goodProfile();
        // The stored row below shows the blanks trimmed and the apostrophe kept intact in the
        // saved text.
        values[QStringLiteral("TxtYhmc")] = QStringLiteral(" O'Neil ");
        // Fifteen characters is the shortest identity number the check accepts.
        values[QStringLiteral("TxtSfhm")] = QStringLiteral("123456789012345");
        // "@." is the shortest text holding both characters the mail check looks for.
        values[QStringLiteral("TxtMail")] = QStringLiteral("@.");
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            w.box(it.key())->setText(it.value());
        // The list is editable, so a text that is not among its two items can be set and saved as
        // it stands.
        w.list(QStringLiteral("CboYhxb"))->setCurrentText(QStringLiteral("保密"));
        w.click("Command1");
        QVERIFY(env.messages.shown.isEmpty());
        // Saving closes and deletes the window. QTRY_VERIFY keeps polling until the QPointer reads
        // null, and the block's end then deletes nothing.
        QTRY_VERIFY(!w.window);
    }
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 用户资料")),
             (db::Rows{{"O'Neil", "保密", "123456789012345", "北京市东城区", "100010", "@.", "mailpw"}}));

    // The second save edits the row.
    Shown<FrmYhzl> w;
    // The reopened window shows the stored, already trimmed name.
    QCOMPARE(w.box(QStringLiteral("TxtYhmc"))->text(), QStringLiteral("O'Neil"));
    w.box(QStringLiteral("TxtYhmc"))->setText(QStringLiteral("王芳"));
    // Index 1 is 女, the list's second item.
    w.list(QStringLiteral("CboYhxb"))->setCurrentIndex(1);
    w.click("Command1");
    QTRY_VERIFY(!w.window);
    // Still a single row: the second save updated the first one.
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 用户资料")),
             (db::Rows{{"王芳", "女", "123456789012345", "北京市东城区", "100010", "@.", "mailpw"}}));
}

// With no stored row, both lists offer 1 to 90 and show 3. Clicking OK stores the defaults as a
// new row.
void TestProfile::settingsDefaults()
{
    test::TestEnv env;
    {
        Shown<FrmCssz> w;
        QCOMPARE(w.window->objectName(), QStringLiteral("FrmCssz"));
        QCOMPARE(w.window->windowTitle(), QStringLiteral("系统参数设置"));
        for (const char* name : {"CboSrtx", "CboXctx"}) {
            QComboBox* list = w.list(QString::fromUtf8(name));
            // Each item's text is its index plus one, so index 89 holds "90".
            QCOMPARE(list->count(), 90);
            QCOMPARE(list->itemText(0), QStringLiteral("1"));
            QCOMPARE(list->itemText(89), QStringLiteral("90"));
            QCOMPARE(list->currentText(), QStringLiteral("3"));
        }
        // The & marks O as the button's Alt-key shortcut, as Qt button text does.
        QCOMPARE(child<QPushButton>(w.window, QStringLiteral("Command1"))->text(), QStringLiteral("确定(&O)"));
        w.click("Command1");
        QTRY_VERIFY(!w.window);
    }
    QVERIFY(env.messages.shown.isEmpty());
    // Clicking OK without any change still writes the defaults.
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 设置")), (db::Rows{{3, 3}}));
}

void TestProfile::settingsShowsAndUpdatesRow()
{
    test::TestEnv env;
    {
        db::Db database;
        // Seeded values that differ from the defaults, so the lists must be showing the stored
        // row.
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 设置 VALUES (7, 30)")));
    }
    Shown<FrmCssz> w;
    QCOMPARE(w.list(QStringLiteral("CboSrtx"))->currentText(), QStringLiteral("7"));
    QCOMPARE(w.list(QStringLiteral("CboXctx"))->currentText(), QStringLiteral("30"));
    // Index 89 is "90" and index 0 is "1", the two ends of the range.
    w.list(QStringLiteral("CboSrtx"))->setCurrentIndex(89);
    w.list(QStringLiteral("CboXctx"))->setCurrentIndex(0);
    w.click("Command1");
    QTRY_VERIFY(!w.window);
    // One row remains, holding the new values: the save updated the seeded row.
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 设置")), (db::Rows{{90, 1}}));

    // A first row without its birthday horizon is shown as the defaults and then put right,
    // not followed by another row that nothing would read.
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("UPDATE 设置 SET 生日 = NULL")));
    }
    Shown<FrmCssz> again;
    // Both lists fall back to 3, not only the list whose column is null.
    QCOMPARE(again.list(QStringLiteral("CboSrtx"))->currentText(), QStringLiteral("3"));
    QCOMPARE(again.list(QStringLiteral("CboXctx"))->currentText(), QStringLiteral("3"));
    again.click("Command1");
    QTRY_VERIFY(!again.window);
    // Still exactly one row, rewritten as 3 and 3.
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 设置")), (db::Rows{{3, 3}}));
}

// Only whole numbers from 1 to 90 are stored. A stored value of 0 marks a refusal, since 0 is
// outside the range.
void TestProfile::settingsTypedText_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // 0: refused
    QTest::newRow("letters") << "CboSrtx" << "abc" << 0;
    QTest::newRow("zero") << "CboSrtx" << "0" << 0;
    QTest::newRow("ninety-one") << "CboXctx" << "91" << 0;
    QTest::newRow("negative") << "CboXctx" << "-1" << 0;
    QTest::newRow("fraction") << "CboSrtx" << "3.5" << 0;
    QTest::newRow("empty") << "CboXctx" << "" << 0;
    QTest::newRow("ninety") << "CboSrtx" << "90" << 90;
    QTest::newRow("one") << "CboXctx" << "1" << 1;
    QTest::newRow("forty-five") << "CboSrtx" << "45" << 45;
}

// The seeded 7 and 30 show which column an accepted value changed, and that a refused value left
// both unchanged.
void TestProfile::settingsTypedText()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    test::TestEnv env;
    {
        db::Db database;
        QVERIFY(database.exec(QStringLiteral("INSERT INTO 设置 VALUES (7, 30)")));
    }
    Shown<FrmCssz> w;
    QComboBox* box = w.list(list);
    // Selecting first makes the typed text replace the seeded value instead of being appended to
    // it.
    box->lineEdit()->selectAll();
    box->setFocus();
    // An empty text cannot be typed, so one character is typed and then cleared. The box still
    // goes through an edit by key before it is emptied.
    test::type(box->lineEdit(), typed.isEmpty() ? QStringLiteral("x") : typed);
    if (typed.isEmpty())
        box->lineEdit()->clear();
    w.click("Command1");
    if (stored == 0) {
        QCOMPARE(env.messages.shown.size(), 1);
        // Error 13 with the two-line-break layout that tst_ui shows for ErrorLayout::B.
        QCOMPARE(env.messages.last().text, QStringLiteral("错误号码：13\r\n\r\n错误内容：类型不匹配"));
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        // w.window is tested first because the QPointer would be null had the window closed.
        QVERIFY(w.window && w.window->isVisible());
        QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 设置")), (db::Rows{{7, 30}}));
        return;
    }
    QVERIFY(env.messages.shown.isEmpty());
    QTRY_VERIFY(!w.window);
    // Only the typed list's column changes; the other keeps its seeded value.
    const db::Rows expected = list == QStringLiteral("CboSrtx") ? db::Rows{{stored, 30}} : db::Rows{{7, stored}};
    QCOMPARE(tableRows(QStringLiteral("SELECT * FROM 设置")), expected);
}

// After env.spoilWorkingDatabase, both windows report an error when they open and again when
// Command1 is clicked, and neither closes.
void TestProfile::unreadableDatabase()
{
    test::TestEnv env;
    env.spoilWorkingDatabase();
    // Accepts any error number starting with 3. It clears the record afterwards, so each call
    // counts only the boxes shown since the previous call.
    auto expectLayoutB = [&env] {
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.last().text.startsWith(QStringLiteral("错误号码：3")));
        QVERIFY(env.messages.last().text.contains(QStringLiteral("\r\n\r\n错误内容：")));
        QCOMPARE(env.messages.last().icon, ui::Icon::Warning);
        env.messages.clear();
    };
    {
        Shown<FrmYhzl> w;
        // The load failure is reported while the window is being built, before any field is
        // filled.
        expectLayoutB();
        const Fields values = goodProfile();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            w.box(it.key())->setText(it.value());
        w.click("Command1");
        expectLayoutB();
        QVERIFY(w.window && w.window->isVisible()); // the window stays open
    }
    // The profile window's block has ended, so only this window is open.
    Shown<FrmCssz> w;
    expectLayoutB();
    w.click("Command1");
    expectLayoutB();
    QVERIFY(w.window && w.window->isVisible());
}

QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
