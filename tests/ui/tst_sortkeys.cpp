// Lists ordered in memory against the database's own ORDER BY: the rows of a table of
// awkward values, read unordered into ui::TextRows and ordered by ui::sortedOrder, come in
// exactly the order the same statement gives with ORDER BY ... COLLATE PINYIN.

#include "db/database.h"
#include "support/driver.h"
#include "support/testenv.h"
#include "ui/grid.h"
#include "ui/readrows.h"
#include "ui/sortkeys.h"

#include <QtTest>

namespace {

// Two columns of awkward values: mixed Latin and Chinese, case, digits, full-width forms,
// blanks and empty texts, equal values, characters beyond the basic plane, nulls and numbers.
const QVariantList kFirst = {
    "张三", "张三", "张三", "章", "张", "长", "zhang", "Zhang", "ZHANG", "a1", "a10", "a2", "A2",
    "", "", " ", "  ", "１２３", "123", "12", "Ａ", "A", "a", "阿", "啊", "安", "王五2", "王五10",
    "Ö", "o", "O", "😀", QString(QChar(0xFF5E)), QString(QChar(0xFFFD)), "ab c", "abc", "-", "_", "·",
    QVariant(), QVariant(), 5, 2.5, -1, "5", "重庆", "银行", "行长", "乐", "音乐", "e\u0301", "é",
};

// Tie-breakers: few distinct values, so the first column's equal rows meet different ones.
QVariant second(int i)
{
    static const QVariantList values = {"甲", "乙", "甲", "a", QVariant(), 7, "A", "乙"};
    return values.at(i % values.size());
}

ui::SortColumn pinyinAsc(int c) { return {c, true, false}; }
ui::SortColumn pinyinDesc(int c) { return {c, true, true}; }
ui::SortColumn bytesAsc(int c) { return {c, false, false}; }
ui::SortColumn bytesDesc(int c) { return {c, false, true}; }

} // namespace

Q_DECLARE_METATYPE(ui::SortOrder)

class TstSortKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameOrderAsTheDatabase_data();
    void sameOrderAsTheDatabase();
    void gridReordersWhatItHolds();
};

void TstSortKeys::sameOrderAsTheDatabase_data()
{
    QTest::addColumn<ui::SortOrder>("order");
    QTest::newRow("pinyin") << ui::SortOrder{pinyinAsc(0)};
    QTest::newRow("pinyin descending") << ui::SortOrder{pinyinDesc(0)};
    QTest::newRow("bytes") << ui::SortOrder{bytesAsc(0)};
    QTest::newRow("bytes descending") << ui::SortOrder{bytesDesc(0)};
    QTest::newRow("pinyin, then pinyin") << ui::SortOrder{pinyinAsc(0), pinyinAsc(1)};
    QTest::newRow("second by pinyin, first by bytes") << ui::SortOrder{pinyinAsc(1), bytesAsc(0)};
    QTest::newRow("mixed directions") << ui::SortOrder{pinyinDesc(1), pinyinAsc(0)};
    QTest::newRow("all descending") << ui::SortOrder{pinyinDesc(1), bytesDesc(0)};
    QTest::newRow("only ties") << ui::SortOrder{pinyinAsc(1)};
}

void TstSortKeys::sameOrderAsTheDatabase()
{
    QFETCH(ui::SortOrder, order);
    test::TestEnv env;
    test::exec(QStringLiteral("CREATE TABLE 排序 (甲 text, 乙 text, 号 integer)"));
    // Rows go in out of their numbered order, so the reading order is the table's own.
    for (int i = 0; i < kFirst.size(); ++i) {
        const int k = (i * 7) % int(kFirst.size());
        test::exec(QStringLiteral("INSERT INTO 排序 VALUES (?,?,?)"), {kFirst.at(k), second(k), k});
    }
    const QString select = QStringLiteral("SELECT 甲, 乙, 号 FROM 排序");
    QStringList expected;
    for (const QVariantList& r : test::rows(select + ui::orderByClause(order, {"甲", "乙"})))
        expected << r.at(2).toString();

    ui::TextRows held(3);
    QVERIFY(ui::readRows(select, {}, held));
    QStringList actual;
    for (std::uint32_t i : ui::sortedOrder(held, order))
        actual << held.cell(i, 2).toString();
    QCOMPARE(actual, expected);
}

// The grid shows what it holds in the order asked for; texts, nulls and numbers come back as
// the statement gave them.
void TstSortKeys::gridReordersWhatItHolds()
{
    test::TestEnv env;
    ui::Grid grid;
    grid.setFormatString(QStringLiteral("<名|>数"));
    ui::TextRows rows(2);
    {
        db::Db d;
        QVERIFY(d.forEach(QStringLiteral("SELECT '王', 3 UNION ALL SELECT '安', NULL UNION ALL SELECT '李', 1.5"), {},
                          [&rows](const db::Row& r) {
                              rows.append(r);
                              return true;
                          }));
    }
    grid.setRows(std::move(rows), {pinyinAsc(0)});
    const auto column = [&grid](int c) {
        QStringList t;
        for (int r = 1; r < grid.rows(); ++r)
            t << grid.text(r, c);
        return t;
    };
    QCOMPARE(column(0), (QStringList{"安", "李", "王"}));
    QCOMPARE(column(1), (QStringList{"", "1.5", "3"}));
    grid.sortRows({pinyinDesc(1)});
    QCOMPARE(column(0), (QStringList{"王", "李", "安"}));
    grid.setDisplay(0, [](QStringView s) { return s.toString() + QStringLiteral("!"); });
    QCOMPARE(grid.text(1, 0), QStringLiteral("王!"));
}

QTEST_MAIN(TstSortKeys)
#include "tst_sortkeys.moc"
