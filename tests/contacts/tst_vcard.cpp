// Friends out to a .vcf and back: the line folding and escaping, and the exported file read
// back by an independent reader (python3-vobject).

#include "contacts/vcard.h"
#include "support/driver.h"
#include "support/testenv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

using test::answerPassword;
using test::exec;
using test::kSuperUser;

// Inserts one row of 18 positional values into 亲友资料. As the expected cards show, the seventeenth
// value comes back as X-VELNORI-HIDDEN and the eighteenth as X-VELNORI-REMIND.
void addFriend(const QVariantList& values) { exec(QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), values); }

// Reads a .vcf with vobject: per card, each property (with its sorted TYPE parameters after a
// slash) and its values; N and ADR as their components.
QJsonArray readCards(const QString& path)
{
    // Prints a JSON array with one object per card. Each key is the property name, plus "/" and
    // its sorted upper-case TYPE values, as in "TEL/HOME,VOICE", and maps to a list of values.
    // VERSION is left out, N becomes just the family name, ADR becomes street|code, and ORG's
    // components are joined with "|".
    static const char script[] = R"PY(
import json, sys, vobject
out = []
for card in vobject.readComponents(open(sys.argv[1], encoding="utf-8").read()):
    d = {}
    for p in card.getChildren():
        if p.name == "VERSION":
            continue
        v = p.value
        if p.name == "N":
            v = v.family
        elif p.name == "ADR":
            v = v.street + "|" + v.code
        elif p.name == "ORG":
            v = "|".join(v)
        types = sorted(t.upper() for ts in p.params.get("TYPE", []) for t in ts.split(","))
        key = p.name + ("/" + ",".join(types) if types else "")
        d.setdefault(key, []).append(v)
    out.append(d)
print(json.dumps(out, ensure_ascii=False))
)PY";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A timeout of 30 seconds or a nonzero exit logs the script's stderr and returns an empty
    // array, which then fails the card-count comparisons.
    if (!py.waitForFinished(30000) || py.exitCode() != 0) {
        qWarning("vobject: %s", py.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

QJsonObject one(const QString& k, const QString& v) { return {{k, QJsonArray{v}}}; }

} // namespace

class TstVcard : public QObject {
    Q_OBJECT
private slots:
    void foldingKeepsCharactersWhole_data();
    void foldingKeepsCharactersWhole();
    void escaping_data();
    void escaping();
    void exportReadBack();
    void hiddenFriendsAfterThePassword();
};

// "NOTE:" plus 70 bytes is exactly 75 octets and must stay on one line; 71 must fold. U+5317 takes
// 3 bytes in UTF-8, so 5 + 3 × 23 = 74 and the next character must begin a new line. The extra "a"
// and "bc" shift those boundaries, and each emoji takes 4 bytes.
void TstVcard::foldingKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("short") << QStringLiteral("FN:张三");
    QTest::newRow("exactly 75") << QStringLiteral("NOTE:") + QString(70, u'x');
    QTest::newRow("76 ascii") << QStringLiteral("NOTE:") + QString(71, u'x');
    QTest::newRow("chinese") << QStringLiteral("NOTE:") + QString(100, QChar(0x5317));
    QTest::newRow("mixed offsets") << QStringLiteral("NOTE:a") + QString(60, QChar(0x4EAC)) + QStringLiteral("bc") +
                                          QString(40, QChar(0x4EAC));
    QTest::newRow("four-byte") << QStringLiteral("NOTE:") + QString::fromUcs4(U"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀");
}

// Splits the folded bytes on '\n'. Every line but the last must end in '\r', hold at most 75
// octets without its CRLF, and, after the first, begin with one space that is removed before the
// pieces are joined again.
void TstVcard::foldingKeepsCharactersWhole()
{
    QFETCH(QString, line);
    const QByteArray folded = contacts::vcard::foldLine(line.toUtf8());
    QVERIFY(folded.endsWith("\r\n"));
    const QList<QByteArray> lines = folded.chopped(2).split('\n');
    QByteArray unfolded;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (i + 1 < lines.size()) {
            QVERIFY(l.endsWith('\r'));
            l.chop(1);
        }
        QVERIFY2(l.size() <= 75, l.constData());
        if (i > 0) {
            QVERIFY(l.startsWith(' '));
            l.remove(0, 1);
        }
        // Every physical line decodes on its own: no character was cut in two.
        QCOMPARE(QString::fromUtf8(l).toUtf8(), l);
        QVERIFY(!QString::fromUtf8(l).contains(QChar::ReplacementCharacter));
        unfolded += l;
    }
    QCOMPARE(QString::fromUtf8(unfolded), line);
}

// Comma, semicolon and backslash each gain a backslash. CRLF, lone LF and lone CR all become the
// two characters \n. A colon is left unchanged.
void TstVcard::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("张三") << QStringLiteral("张三");
    QTest::newRow("separators") << QStringLiteral("a,b;c\\d") << QStringLiteral("a\\,b\\;c\\\\d");
    QTest::newRow("line breaks") << QStringLiteral("一\r\n二\n三\r四") << QStringLiteral("一\\n二\\n三\\n四");
    QTest::newRow("colon stays") << QStringLiteral("http://x") << QStringLiteral("http://x");
}

void TstVcard::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(contacts::vcard::escapeText(text), escaped);
}

// The queued path answers the file dialog, and the queued No answers the question about hidden
// friends. Two messages are therefore shown, that question and the result, and only two friends
// are exported because 王五 carries the hidden flag.
void TstVcard::exportReadBack()
{
    test::TestEnv env;
    const QString longStreet = QStringLiteral("北京市海淀区中关村大街") + QString(30, QChar(0x53F7));
    addFriend({"张三", "男", "13900000001", "95000", "010-1111", "示例公司,研发部", "100080", "010-2222",
               "工程师", longStreet, "上海市; 徐汇区", "1990-03-15", "双鱼座", "http://example.com",
               "zs@example.com", "第一行\n第二行, 有逗号; 分号\\", 0, 1});
    addFriend({"李四", "女", "", "", "", "", "", "", "", "", "", "1900-01-01", "", "", "", "", 0, 0});
    addFriend({"王五", "男", "13900000003", "", "", "", "", "", "", "", "", "1900-01-01", "", "", "", "", 1, 0});
    exec(QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
         {"张三", "张父", "男", "父亲", "某厂", "", "13800000000", "", "", "1960-01-02", "摩羯座", 0});
    exec(QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
         {"张三", "张母", "女", "母亲", "", "", "", "", "010-3333", "1900-01-01", "", 0});

    const QString path = env.root() + QStringLiteral("/friends.vcf");
    env.fileAnswers.enqueue(path);
    env.messages.answer(ui::Answer::No); // hidden friends stay out
    contacts::vcard::exportFriends(nullptr);
    QCOMPARE(env.messages.shown.size(), 2);
    QCOMPARE(env.messages.last().text, QStringLiteral("已导出 2 位亲友的名片到 %1。").arg(path));

    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    for (const QByteArray& l : bytes.split('\n'))
        QVERIFY2(l.size() <= 76, l.constData()); // 75 octets and the CR
    QVERIFY(!bytes.contains("王五"));

    const QJsonArray cards = readCards(path);
    QCOMPARE(cards.size(), 2);
    // Each relative adds a line to NOTE after the friend's own note, listing only its non-empty
    // fields. 张母's 1900-01-01 birthday is left out. The escaped comma and semicolon keep ORG as a
    // single component and "上海市; 徐汇区" within the street, with an empty code.
    QJsonObject zs{
        {"FN", QJsonArray{"张三"}},
        {"N", QJsonArray{"张三"}},
        {"X-GENDER", QJsonArray{"男"}},
        {"TEL/CELL", QJsonArray{"13900000001"}},
        {"TEL/PAGER", QJsonArray{"95000"}},
        {"TEL/HOME,VOICE", QJsonArray{"010-1111"}},
        {"TEL/VOICE,WORK", QJsonArray{"010-2222"}},
        {"ORG", QJsonArray{"示例公司,研发部"}},
        {"TITLE", QJsonArray{"工程师"}},
        {"ADR/WORK", QJsonArray{longStreet + "|100080"}},
        {"ADR/HOME", QJsonArray{"上海市; 徐汇区|"}},
        {"BDAY", QJsonArray{"1990-03-15"}},
        {"URL", QJsonArray{"http://example.com"}},
        {"EMAIL/INTERNET", QJsonArray{"zs@example.com"}},
        {"NOTE", QJsonArray{"第一行\n第二行, 有逗号; 分号\\\n"
                            "亲属：张父；关系：父亲；性别：男；手机：13800000000；单位：某厂；生日：1960-01-02\n"
                            "亲属：张母；关系：母亲；性别：女；电话：010-3333"}},
        {"X-VELNORI-REMIND", QJsonArray{"1"}},
    };
    QCOMPARE(cards[1].toObject(), zs); // pinyin order: li before zhang
    // No birthday (1900-1-1) and no empty properties.
    QJsonObject ls{{"FN", QJsonArray{"李四"}}, {"N", QJsonArray{"李四"}}, {"X-GENDER", QJsonArray{"女"}}};
    // 1900-01-01 gives no BDAY, and empty fields give no property at all.
    QCOMPARE(cards[0].toObject(), ls);
}

// With a superuser password stored, the Yes answer asks for that password before hidden friends
// are included. QTRY_VERIFY keeps the event loop running until the file appears, since the export
// finishes only after the password is given.
void TstVcard::hiddenFriendsAfterThePassword()
{
    test::TestEnv env;
    exec("INSERT INTO 密码 VALUES ('1234', ?)", {kSuperUser});
    addFriend({"王五", "男", "13900000003", "", "", "", "", "", "", "", "", "1900-01-01", "", "", "", "", 1, 0});
    addFriend({"李四", "女", "", "", "", "", "", "", "", "", "", "1900-01-01", "", "", "", "", 0, 0});
    const QString path = env.root() + QStringLiteral("/all.vcf");
    env.fileAnswers.enqueue(path);
    env.messages.answer(ui::Answer::Yes);
    QWidget opener;
    opener.show();
    contacts::vcard::exportFriends(&opener);
    answerPassword(kSuperUser);
    QTRY_VERIFY(QFile::exists(path));
    const QJsonArray cards = readCards(path);
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0].toObject().value("FN"), QJsonArray{"李四"});
    QCOMPARE(cards[1].toObject().value("FN"), QJsonArray{"王五"});
    // The hidden friend is exported and carries the X-VELNORI-HIDDEN property with the value 1.
    QCOMPARE(cards[1].toObject().value("X-VELNORI-HIDDEN"), QJsonArray{"1"});
}

QTEST_MAIN(TstVcard)
#include "tst_vcard.moc"
