// The itinerary on a large notebook: 100 000 entries, 100 a day over 1 000 days around today,
// one in twenty marked for the reminder, one in fifty private; a horizon of 90 days.
//
// Each window command is timed against its bare statements on a connection held open, in the
// same run; the "ratio" counter is command / bare:
//  - BM_Build: BuildItineraryReminders as the login runs it (own scope, one transaction, the
//    snapshot dropped and created, filled, counted) against BM_BareBuild, the INSERT ... SELECT
//    into an emptied snapshot;
//  - BM_ListReset: opening the reminder list (build, then the list read into the grid) against
//    BM_BareListReset, the INSERT ... SELECT and the list's SELECT read into strings;
//  - BM_Query: the query window's search over the whole range (every ordinary entry without
//    the mark, sorted by date and title) against BM_BareQuery, its SELECT read into strings.
//
//   bench_itinerary [Google Benchmark flags]

#include "benchsupport.h"

#include "db/database.h"
#include "db/dates.h"
#include "schedule/frmswseek.h"
#include "schedule/frmswtx.h"
#include "schedule/itineraryreminders.h"
#include "schedule/itinerarysql.h"
#include "ui/grid.h"

#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

namespace sql = schedule::sql;

constexpr int kEntries = 100000;
constexpr int kPerDay = 100;
const QDate kToday(2026, 12, 12);
const QDate kFirst = kToday.addDays(-500);
const QDate kLast = kFirst.addDays(kEntries / kPerDay - 1);
constexpr int kHorizon = 90;

QHash<QString, double> g_bare; // seconds per iteration of each bare benchmark

void fill(db::Db& d)
{
    for (int i = 0; i < kEntries; ++i)
        d.exec(sql::kInsertEntry,
               {db::toSqlDate(kFirst.addDays(i / kPerDay)), QStringLiteral("事项%1").arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("会议室%1").arg(i % 30), QStringLiteral("第%1项内容，带上材料。").arg(i),
                i % 50 == 7 ? 1 : 0, i % 20 == 0 ? 1 : 0});
    d.exec(QStringLiteral("INSERT INTO 设置 VALUES (3, ?)"), {kHorizon});
}

const QVariantList kBuildRange = {db::toSqlDate(kToday), db::toSqlDate(kToday.addDays(kHorizon))};
const QVariantList kQueryParams = {db::toSqlDate(kFirst), db::toSqlDate(kLast), QStringLiteral("%%"),
                                   QStringLiteral("%%"), QStringLiteral("%%"), 0, 0};

// The reminder list as the database ordered it before the grid ordered it.
const QString kOrderedSnapshot = QStringLiteral("SELECT 时间,标题 FROM 行程提醒 ORDER BY 时间, rowid");

int readAll(db::Db& d, const QString& select, const QVariantList& params)
{
    QVector<QStringList> rows;
    d.forEach(select, params, [&](const db::Row& r) {
        rows.append({r.text(0), r.text(1)});
        return true;
    });
    return int(rows.size());
}

void ratio(benchmark::State& state, const char* bare, double seconds)
{
    if (g_bare.value(QString::fromLatin1(bare)) > 0)
        state.counters["ratio"] = seconds / g_bare.value(QString::fromLatin1(bare));
}

void BM_BareBuild(benchmark::State& state)
{
    db::Db d;
    d.exec(sql::kDropSnapshot);
    d.exec(sql::kCreateSnapshot);
    g_bare["build"] = bench::meanSeconds(state, [&] {
        d.exec(QStringLiteral("DELETE FROM 行程提醒"));
        d.exec(sql::kFillSnapshot, kBuildRange);
    });
    state.counters["rows"] = readAll(d, kOrderedSnapshot, {});
}

void BM_Build(benchmark::State& state)
{
    ratio(state, "build", bench::meanSeconds(state, [] { BuildItineraryReminders(); }));
}

void BM_BareListReset(benchmark::State& state)
{
    db::Db d;
    int rows = 0;
    g_bare["list"] = bench::meanSeconds(state, [&] {
        d.exec(QStringLiteral("DELETE FROM 行程提醒"));
        d.exec(sql::kFillSnapshot, kBuildRange);
        rows = readAll(d, kOrderedSnapshot, {});
    });
    state.counters["rows"] = rows;
}

void BM_ListReset(benchmark::State& state)
{
    int rows = 0;
    ratio(state, "list", bench::meanSeconds(state, [&] {
        FrmSwtx window;
        rows = window.findChild<ui::Grid*>(QStringLiteral("MSFGrid"))->dataRowCount();
    }));
    state.counters["rows"] = rows;
}

void BM_BareQuery(benchmark::State& state)
{
    db::Db d;
    int rows = 0;
    g_bare["query"] = bench::meanSeconds(state, [&] { rows = readAll(d, sql::kQuery + ui::orderByClause(sql::kQueryOrder, {"时间", "标题"}), kQueryParams); });
    state.counters["rows"] = rows;
}

void BM_Query(benchmark::State& state)
{
    FrmSwSeek window;
    window.findChild<QLineEdit*>(QStringLiteral("TxtKssj"))->setText(db::toUiDate(kFirst));
    window.findChild<QLineEdit*>(QStringLiteral("TxtJssj"))->setText(db::toUiDate(kLast));
    auto* find = window.findChild<QPushButton*>(QStringLiteral("CmdFind"));
    ratio(state, "query", bench::meanSeconds(state, [&] { find->click(); }));
    state.counters["rows"] = window.findChild<ui::Grid*>(QStringLiteral("MSFGrid"))->dataRowCount();
}

BENCHMARK(BM_BareBuild)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BareListReset)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ListReset)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The day is fixed, so the notebook is the same every day and is kept between runs.
    return bench::run(argc, argv, fill, QStringLiteral("itinerary-%1").arg(kEntries), kToday);
}
