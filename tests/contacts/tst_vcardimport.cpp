// Friends in from .vcf files: a corpus in the styles phones and address books write, faulty
// and foreign files, and the round trip export -> import into an empty data file.

#include "contacts/vcard.h"
#include "contacts/vcardimport.h"
#include "contacts/zodiac.h"
#include "support/driver.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using test::count;
using test::exec;
using test::joinedRows;
using test::value;

QString corpus(const QString& file) { return QStringLiteral(VELNORI_SOURCE_DIR "/tests/contacts/vcards/") + file; }

// Queues the path as the answer to the file question, then runs the import with no parent window.
// The path goes in before the call so the question the import raises during the call finds it
// waiting.
void importFile(test::TestEnv& env, const QString& path)
{
    env.fileAnswers.enqueue(path);
    contacts::vcard::importFriends(nullptr);
}

// Gives the friend's whole row with its columns joined by '|'. When no friend has that name it
// gives an empty string, because QStringList::value(0) on an empty list returns a default QString.
QString friendRow(const QString& name)
{
    return joinedRows(QStringLiteral("SELECT * FROM 亲友资料 WHERE 姓名 = ?"), {name}).value(0);
}

} // namespace

class TstVcardImport : public QObject {
    Q_OBJECT
private slots:
    void corpusCounts_data();
    void corpusCounts();
    void storedValues();
    void noVcardChangesNothing();
    void largePhotoIsLeftOut();
    void lunarMarksStayWithTheirPerson();
    void roundTrip();
};

// Each row pairs a sample file with the one report the import must show. The faulty file's report
// names the skipped card, then gives each rejected card as its name (or （无姓名）) with its reason.
void TstVcardImport::corpusCounts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    QTest::newRow("iphone 3.0") << "iphone.vcf" << "导入 2 张名片，跳过 0 张（姓名已存在），拒绝 0 张。";
    QTest::newRow("android 2.1 quoted-printable") << "android21.vcf" << "导入 2 张名片，跳过 0 张（姓名已存在），拒绝 0 张。";
    QTest::newRow("gb18030") << "gb18030.vcf" << "导入 2 张名片，跳过 0 张（姓名已存在），拒绝 0 张。";
    QTest::newRow("4.0") << "v4.vcf" << "导入 1 张名片，跳过 0 张（姓名已存在），拒绝 0 张。";
    QTest::newRow("faulty") << "faulty.vcf"
                            << "导入 1 张名片，跳过 1 张（姓名已存在），拒绝 6 张。\n\n跳过：冯三\n\n拒绝：\n"
                               "（无姓名）：没有姓名\n"
                               "一个名字长得超过了十个字的人：姓名超过10个字\n"
                               "周星星：信箱输入错误\n"
                               "吴一：生日输入错误\n"
                               "郑二：名片格式错误（无法识别的行：without the leading space）\n"
                               "卫四：名片不完整（缺少END:VCARD）";
}

// The comparison is against a one-element list, so any second message, such as an extra warning,
// fails the row.
void TstVcardImport::corpusCounts()
{
    QFETCH(QString, file);
    QFETCH(QString, report);
    test::TestEnv env;
    importFile(env, corpus(file));
    QCOMPARE(env.messages.texts(), QStringList{report});
}

void TstVcardImport::storedValues()
{
    test::TestEnv env;
    // All four files go into one environment, so the seven names read back below must not collide
    // across files. Each import still shows its own report.
    for (const char* file : {"iphone.vcf", "android21.vcf", "gb18030.vcf", "v4.vcf"})
        importFile(env, corpus(QString::fromLatin1(file)));
    // A missing birthday is stored as 1900-01-01 plus the sign zodiacSign gives for that date. The
    // '|' joins the two because they fill the 生日 and 星座 columns.
    const QString no = QStringLiteral("1900-01-01|") + contacts::zodiacSign(QDate(1900, 1, 1));
    // Fields follow 亲友资料's column order. An empty field holds two spaces, and the last two
    // columns, 标志 and 提醒, come out 0. A note reaches 补充, here "电话：010-1234".
    QCOMPARE(friendRow("陈小明"), QStringLiteral("陈小明|  |139 0000 1111|  |  |星河科技 市场部|100080|010-6666 8888|经理|"
                                                 "北京市海淀区中关村大街1号|  |1988-08-08|狮子座|  |xiaoming@example.cn|"
                                                 "电话：010-1234|0|0"));
    QCOMPARE(friendRow("John Smith"), QStringLiteral("John Smith|  |+1 555 0100|  |  |  |  |  |  |  |  |%1|"
                                                     "https://john.example.com|  |  |0|0").arg(no));
    QCOMPARE(friendRow("王丽丽"), QStringLiteral("王丽丽|  |13800138000|  |021-5555|  |  |  |  |  |  |1985-03-15|双鱼座|"
                                                 "  |  |老同学，大学室友|0|0"));
    QCOMPARE(friendRow("赵强"), QStringLiteral("赵强|  |  |  |  |  |  |0755-8888|  |  |  |%1|  |  |  |0|0").arg(no));
    QCOMPARE(friendRow("刘德华"), QStringLiteral("刘德华|  |13511112222|  |  |  |  |  |  |  |香港铜锣湾道88号|%1|  |  |  |0|0").arg(no));
    QCOMPARE(friendRow("黄蓉"), QStringLiteral("黄蓉|  |  |  |  |  |  |  |帮主|  |  |%1|  |  |  |0|0").arg(no));
    // A birthday without a year is not stored in 生日, which gets the no-birthday value. It survives
    // as the text "生日：01-01" in 补充.
    QCOMPARE(friendRow("孙悟空"), QStringLiteral("孙悟空|男|+8613900002222|  |  |花果山|  |  |  |  |  |%1|  |"
                                                 "wukong@example.org|生日：01-01|0|0").arg(no));
    // Side rows as a typed friend gets them: the mail book and the personal bookmark.
    QCOMPARE(joinedRows("SELECT * FROM 电子信箱 ORDER BY 信箱"),
             (QStringList{"孙悟空|wukong@example.org", "陈小明|xiaoming@example.cn"}));
    // A card's URL becomes a bookmark under 个人网页, with 细类 formed as the name followed by 网页.
    QCOMPARE(joinedRows("SELECT 总类,细类,名称,网址 FROM 网址 WHERE 细类 = 'John Smith网页'"),
             QStringList{"个人网页|John Smith网页|John Smith|https://john.example.com"});
}

void TstVcardImport::noVcardChangesNothing()
{
    test::TestEnv env;
    const int before = count("SELECT COUNT(*) FROM 亲友资料");
    importFile(env, corpus("binary.vcf"));
    // The message carries the full path given to the import, and the friend count afterwards must
    // equal the count taken before.
    QCOMPARE(env.messages.texts(),
             QStringList{QStringLiteral("%1 不是vCard名片文件，没有导入任何内容。").arg(corpus("binary.vcf"))});
    QCOMPARE(count("SELECT COUNT(*) FROM 亲友资料"), before);
}

void TstVcardImport::largePhotoIsLeftOut()
{
    test::TestEnv env;
    // 1 MiB of 'x' encodes to 1,398,104 base64 characters, which split into 18,894 chunks of 74.
    // The card must still import with its phone number.
    QByteArray photo = QByteArray(1024 * 1024, 'x').toBase64();
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xE6\x9D\x8E\xE9\x9B\xB7\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
    for (qsizetype i = 0; i < photo.size(); i += 74)
        card += (i ? "\r\n " : "") + photo.mid(i, 74);
    card += "\r\nTEL;TYPE=CELL:13900000000\r\nEND:VCARD\r\n";
    const QString path = env.root() + QStringLiteral("/photo.vcf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(card);
    f.close();
    importFile(env, path);
    QCOMPARE(env.messages.texts(), QStringList{"导入 1 张名片，跳过 0 张（姓名已存在），拒绝 0 张。"});
    QCOMPARE(value("SELECT 手机 FROM 亲友资料 WHERE 姓名 = '李雷'"), QStringLiteral("13900000000"));
}

// A card under a stored name is skipped and leaves the friend's lunar mark alone; a new friend
// gets its solar birthday even where a mark was left under its name.
void TstVcardImport::lunarMarksStayWithTheirPerson()
{
    test::TestEnv env;
    // 中秋 already exists, with 标志 0 and 提醒 1, so the card under that name is skipped.
    exec("INSERT INTO 亲友资料 VALUES ('中秋','男','  ','  ','  ','  ','  ','  ','  ','  ','  ','2020-10-01','天秤座',"
         "'  ','  ','  ',0,1)");
    // 农历生日 marks: one for 中秋 itself and three under 孤月, which is not yet a friend. After the
    // import, 孤月's own mark and the mark for 小月, the relative its note brings, are gone. The marks
    // for 中秋 and for 别人 remain.
    exec("INSERT INTO 农历生日 (亲友,姓名) VALUES ('中秋',''), ('孤月',''), ('孤月','小月'), ('孤月','别人')");
    const QString before = friendRow("中秋");
    const QString path = env.root() + QStringLiteral("/marks.vcf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:中秋\r\nBDAY:1999-01-01\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:孤月\r\nBDAY:2020-10-01\r\n"
            "NOTE:亲属：小月；关系：女儿；生日：2021-02-11\r\nEND:VCARD\r\n");
    f.close();
    importFile(env, path);
    QCOMPARE(env.messages.texts(),
             QStringList{"导入 1 张名片，跳过 1 张（姓名已存在），拒绝 0 张。\n\n跳过：中秋"});
    QCOMPARE(friendRow("中秋"), before);
    // The note's 亲属/关系/生日 fields become a 亲属资料 row for 小月 under 孤月.
    QCOMPARE(joinedRows("SELECT 亲友, 姓名 FROM 亲属资料"), QStringList{"孤月|小月"});
    QCOMPARE(joinedRows("SELECT 亲友, 姓名 FROM 农历生日 ORDER BY 亲友, 姓名"), (QStringList{"中秋|", "孤月|别人"}));
}

void TstVcardImport::roundTrip()
{
    // The exported file lives outside both environments, so it outlasts the first one, which ends
    // at the closing brace.
    QTemporaryDir outside;
    const QString path = outside.path() + QStringLiteral("/all.vcf");
    QStringList friends, relatives, mails, bookmarks;
    const QString friendsSql = QStringLiteral("SELECT * FROM 亲友资料 ORDER BY 姓名");
    const QString relativesSql = QStringLiteral("SELECT * FROM 亲属资料 ORDER BY 亲友, 姓名");
    const QString mailsSql = QStringLiteral("SELECT * FROM 电子信箱 ORDER BY 名称");
    const QString bookmarksSql = QStringLiteral("SELECT * FROM 网址 WHERE 总类 = '个人网页' ORDER BY 细类");
    {
        test::TestEnv env;
        exec("INSERT INTO 密码 VALUES ('1234', '5678')");
        const QString none = contacts::zodiacSign(QDate(1900, 1, 1));
        // Eighteen placeholders, one per 亲友资料 column.
        auto add = [](const QVariantList& v) { exec("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", v); };
        add({"张三", "男", "13900000001", "95000", "010-1111", "示例公司,研发部", "100080", "010-2222", "工程师",
             "北京市海淀区中关村大街1号", "上海市; 徐汇区", "1990-03-15", "双鱼座", "http://example.com",
             "zs@example.com", "第一行\n第二行, 有逗号; 分号\\", 0, 1});
        add({"李四", "女", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "1900-01-01", none, "  ", "  ", "  ", 0, 0});
        // 王五 has 标志 1. The import count of 3 depends on the Yes answer that puts such friends into
        // the export.
        add({"王五", "男", "13900000003", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "2000-02-29", "双鱼座", "  ",
             "  ", "  ", 1, 0});
        auto rel = [](const QVariantList& v) { exec("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", v); };
        rel({"张三", "张父", "男", "父亲", "某厂", " ", "13800000000", " ", " ", "1960-01-02",
             contacts::zodiacSign(QDate(1960, 1, 2)), 1});
        rel({"张三", "张母", "女", "母亲", " ", " ", " ", " ", "010-3333", "1900-01-01", none, 0});
        exec("INSERT INTO 电子信箱 VALUES ('张三', 'zs@example.com')");
        exec("INSERT OR IGNORE INTO 网大 VALUES ('个人网页')");
        exec("INSERT INTO 网细 VALUES ('张三网页')");
        exec("INSERT INTO 网址 VALUES ('个人网页', '张三网页', '张三', 'http://example.com', ' ', 0)");
        // The expected rows are read before the export, from the data as typed in.
        friends = joinedRows(friendsSql);
        relatives = joinedRows(relativesSql);
        mails = joinedRows(mailsSql);
        bookmarks = joinedRows(bookmarksSql);

        env.messages.answer(ui::Answer::Yes); // hidden friends too
        env.fileAnswers.enqueue(path);
        QWidget opener;
        opener.show();
        contacts::vcard::exportFriends(&opener);
        // The export waits on a password. QTRY_VERIFY polls until the file appears.
        test::answerPassword(test::kSuperUser);
        QTRY_VERIFY(QFile::exists(path));
    }
    test::TestEnv env;
    // The tables are emptied so every imported row is new. In 网址, only personal bookmarks are
    // deleted, so the shipped ones stay.
    exec("DELETE FROM 亲友资料");
    exec("DELETE FROM 亲属资料");
    exec("DELETE FROM 电子信箱");
    exec("DELETE FROM 网址 WHERE 总类 = '个人网页'");
    importFile(env, path);
    QCOMPARE(env.messages.texts(), QStringList{"导入 3 张名片，跳过 0 张（姓名已存在），拒绝 0 张。"});
    QCOMPARE(joinedRows(friendsSql), friends);
    QCOMPARE(joinedRows(relativesSql), relatives);
    QCOMPARE(joinedRows(mailsSql), mails);
    QCOMPARE(joinedRows(bookmarksSql), bookmarks);

    // The same file again: every name is there already, nothing changes.
    env.messages.clear();
    importFile(env, path);
    QCOMPARE(env.messages.texts(),
             QStringList{"导入 0 张名片，跳过 3 张（姓名已存在），拒绝 0 张。\n\n跳过：李四、王五、张三"});
    QCOMPARE(joinedRows(friendsSql), friends);
}

// QTEST_MAIN builds main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TstVcardImport)
#include "tst_vcardimport.moc"
