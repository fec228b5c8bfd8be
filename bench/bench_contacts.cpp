// The contact window on address books of 1 000 to 1 000 000 friends, set against the physical
// limit measured in the same process and the same run, taking turns:
//   scan        the list's SELECT, unordered, every value read into a string, on a held
//               connection;
//   scan+keys   the same, then one ICU sort key per row (QCollator, pinyin) and std::sort:
//               the least any window can do to show the list in pinyin order;
//   open        FrmFriend opened until its list is shown (its own database scope, the rows
//               read once and ordered in the grid);
//   re-query    the list's SELECT with ORDER BY 手机 COLLATE PINYIN on the held connection,
//               what a heading click used to run;
//   re-sort     a click on the 手机 heading of the open window.
// Peak memory is measured in a process of its own per size that only opens the window.
//
//   bench_contacts [--sizes 1000,10000,100000,1000000] [--runs N]
//
// Every size runs in child processes of this program (--child time|memory N). The address
// books are built once and kept in the temporary folder (velnori-bench-friends-N-*.mdb).

#include "benchsupport.h"

#include "contacts/frmfriend.h"
#include "contacts/friendsql.h"
#include "ui/grid.h"
#include "ui/sheet.h"
#include "ui/sortkeys.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QProcess>

#include <cstring>
#include <memory>
#include <numeric>

namespace {

namespace sql = contacts::sql;

constexpr int kResortColumn = 2; // 手机

ui::Grid* friendsGrid(QWidget& w) { return w.findChild<ui::Grid*>(QStringLiteral("MSFGrid0")); }

// A child's process on an address book of `friends` friends, built once and kept.
bench::Process addressBook(int& argc, char** argv, int friends)
{
    return {argc, argv, [friends](db::Db& d) { bench::writeFriends(d, friends, 0); },
            QStringLiteral("friends-%1").arg(friends)};
}

// scan + ICU sort keys + std::sort on the name column.
std::vector<int> scanAndSort(db::Db& held)
{
    const QVector<QStringList> rows = bench::readStrings(held, sql::kFriendList, {0});
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(rows.size()));
    for (const QStringList& r : rows)
        keys.push_back(collator.sortKey(r.at(0)));
    std::vector<int> order(std::size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    return order;
}

int childTime(int& argc, char** argv, int friends, int runs)
{
    const bench::Process process = addressBook(argc, argv, friends);

    db::Db held;
    bench::readStrings(held, sql::kFriendList, {0}); // the file into the system's cache
    const QString requery = sql::kFriendList + ui::orderByClause({{kResortColumn}}, sql::kFriendListColumns);

    FrmFriend open; // the window whose heading is clicked
    open.show();
    QApplication::processEvents();
    ui::Grid* grid = friendsGrid(open);

    bench::Times scan, keys, window, query, resort, closing;
    // The window's destruction is no part of its opening: it is a step of its own.
    std::unique_ptr<FrmFriend> last;
    bench::alternate(runs, {
        {&scan, [&] { bench::readStrings(held, sql::kFriendList, {0}); }},
        {&keys, [&] { scanAndSort(held); }},
        {&window, [&] {
             last = std::make_unique<FrmFriend>();
             last->show();
             QApplication::processEvents();
         }},
        {&closing, [&] { last.reset(); }},
        {&query, [&] { bench::readStrings(held, requery, {0}); }},
        {&resort, [&] {
             Q_EMIT grid->headingClicked(kResortColumn);
             QApplication::processEvents();
         }},
    });
    // The order shown after a click on 性别 (two values, so nearly every row ties) against
    // the database's own ORDER BY, row by row.
    Q_EMIT grid->headingClicked(1);
    QApplication::processEvents();
    const QVector<QStringList> bySex =
        bench::readStrings(held, sql::kFriendList + ui::orderByClause({{1}}, sql::kFriendListColumns), {0});
    bool same = bySex.size() == grid->dataRowCount();
    for (int r = 0; same && r < bySex.size(); ++r)
        same = grid->text(r + 1, 0) == bySex.at(r).at(0);

    double exportMs = 0;
    if (friends == 10000) {
        bench::Times sheet;
        sheet.measure([&] {
            QFile::remove(ui::ExportGridToSheet(*grid, 8, QStringLiteral("通讯录"),
                                                {"姓名", "性别", "手机", "传呼", "电话", "单位", "邮编", "职务"},
                                                {9, 6, 12, 12, 12, 20, 6, 10}));
        });
        exportMs = sheet.median() * 1000;
    }
    std::printf("RESULT rows=%d scan=%.2f keys=%.2f open=%.2f requery=%.2f resort=%.2f "
                "scan_cpu=%.2f keys_cpu=%.2f open_cpu=%.2f requery_cpu=%.2f resort_cpu=%.2f export=%.1f same_order=%d\n",
                grid->dataRowCount(), scan.median() * 1000, keys.median() * 1000, window.median() * 1000,
                query.median() * 1000, resort.median() * 1000, scan.medianCpu() * 1000, keys.medianCpu() * 1000,
                window.medianCpu() * 1000, query.medianCpu() * 1000, resort.medianCpu() * 1000, exportMs, int(same));
    return 0;
}

int childMemory(int& argc, char** argv, int friends)
{
    const bench::Process process = addressBook(argc, argv, friends);
    QWidget empty; // Qt and its first paint, without the list
    empty.show();
    QApplication::processEvents();
    const double before = bench::peakRssMB();
    FrmFriend w;
    w.show();
    QApplication::processEvents();
    Q_EMIT friendsGrid(w)->headingClicked(kResortColumn);
    QApplication::processEvents();
    const ui::Grid* grid = friendsGrid(w);
    std::printf("RESULT peak=%.1f before=%.1f row_bytes=%.1f\n", bench::peakRssMB(), before,
                double(grid->gridModel()->heapBytes()) / std::max(1, grid->dataRowCount()));
    return 0;
}

// ---------------------------------------------------------------- the parent

using Result = QMap<QString, double>;

Result runChild(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    Result r;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT "))
            continue;
        for (const QByteArray& field : line.mid(7).split(' ')) {
            const qsizetype eq = field.indexOf('=');
            if (eq > 0)
                r[QString::fromLatin1(field.left(eq))] = field.mid(eq + 1).toDouble();
        }
    }
    if (r.isEmpty())
        std::fprintf(stderr, "child %s gave no result\n", qPrintable(args.join(u' ')));
    return r;
}

QString ms(double v) { return v >= 100 ? QString::number(v, 'f', 0) : QString::number(v, 'f', 1); }

int parent(const QList<int>& sizes, int runsOverride)
{
    QMap<int, Result> results;
    for (int n : sizes) {
        const int runs = runsOverride > 0 ? runsOverride : n >= 1000000 ? 3 : n >= 100000 ? 5 : 9;
        Result r = runChild({"--child", "time", QString::number(n), QString::number(runs)});
        const Result m = runChild({"--child", "memory", QString::number(n)});
        for (auto it = m.begin(); it != m.end(); ++it)
            r[it.key()] = it.value();
        r["runs"] = runs;
        results[n] = r;
        std::printf("%d friends done; the order by 性别 %s the database's\n", n,
                    r["same_order"] > 0 ? "equals" : "DIFFERS FROM");
        std::fflush(stdout);
    }

    std::printf("\nmedians, wall clock (processor time of the thread in brackets), ms\n\n");
    std::printf("| friends | scan | scan+keys | open | open / scan+keys | re-query | re-sort | re-sort / re-query |"
                " peak memory | list bytes/row |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (auto it = results.begin(); it != results.end(); ++it) {
        const Result& r = it.value();
        std::printf("| %d | %s (%s) | %s (%s) | %s (%s) | %.2f× | %s (%s) | %s (%s) | %.2f× | %.0f MB | %.0f |\n",
                    it.key(), qPrintable(ms(r["scan"])), qPrintable(ms(r["scan_cpu"])), qPrintable(ms(r["keys"])),
                    qPrintable(ms(r["keys_cpu"])), qPrintable(ms(r["open"])), qPrintable(ms(r["open_cpu"])),
                    r["open"] / r["keys"], qPrintable(ms(r["requery"])), qPrintable(ms(r["requery_cpu"])),
                    qPrintable(ms(r["resort"])), qPrintable(ms(r["resort_cpu"])), r["resort"] / r["requery"],
                    r["peak"], r["row_bytes"]);
    }
    std::printf("\ngrowth per tenfold step (wall)\n\n| step | scan | scan+keys | open | re-query | re-sort | peak memory |\n"
                "|---|---|---|---|---|---|---|\n");
    for (auto it = results.begin(); it != results.end(); ++it) {
        const auto prev = results.find(it.key() / 10);
        if (prev == results.end())
            continue;
        const Result &a = prev.value(), &r = it.value();
        std::printf("| %d → %d | ×%.1f | ×%.1f | ×%.1f | ×%.1f | ×%.1f | ×%.1f |\n", prev.key(), it.key(),
                    r["scan"] / a["scan"], r["keys"] / a["keys"], r["open"] / a["open"], r["requery"] / a["requery"],
                    r["resort"] / a["resort"], r["peak"] / a["peak"]);
    }
    if (results.contains(10000) && results[10000]["export"] > 0)
        std::printf("\nexport of 10 000 friends to .xlsx: %.0f ms\n", results[10000]["export"]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int n = std::atoi(argv[3]);
        if (std::strcmp(argv[2], "time") == 0)
            return childTime(argc, argv, n, argc >= 5 ? std::atoi(argv[4]) : 5);
        return childMemory(argc, argv, n);
    }
    QList<int> sizes = {1000, 10000, 100000, 1000000};
    int runs = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const QByteArray& s : QByteArray(argv[i + 1]).split(','))
                sizes << s.toInt();
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::atoi(argv[i + 1]);
        }
    }
    QCoreApplication app(argc, argv);
    return parent(sizes, runs);
}
