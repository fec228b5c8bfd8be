// The birthday reminders on a large address book: 100 000 friends and 200 000 relatives, a
// tenth of them with the reminder flag, birthdays spread over the year, a horizon of 90 days
// from 20 November (so it crosses the year end).
//
// BM_Build runs the builder as the login does (its own database scope, one transaction, the
// table dropped and created, four passes, the count); BM_BareInsertSelect runs the same four
// INSERT ... SELECT statements into an existing table on a connection held open. The "ratio"
// counter of BM_Build is builder / bare, measured in the same run. BM_OpenList opens the
// reminder list (its reset builds and lists 7 398 rows); its ratio is against the bare
// statements plus the list's SELECT on the held connection, every value read into a string.
//
//   bench_birthdays [Google Benchmark flags]

#include "benchsupport.h"

#include "contacts/birthdayreminders.h"
#include "contacts/birthdaysql.h"
#include "contacts/frmsrtx.h"
#include "db/database.h"
#include "db/dates.h"
#include "ui/grid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

namespace sql = birthdays::sql;

constexpr int kFriends = 100000;
constexpr int kRelativesPerFriend = 2;
const QDate kToday(2026, 11, 20);
constexpr int kHorizon = 90;

double g_bareSeconds = 0;
double g_bareListSeconds = 0;

void fill(db::Db& d)
{
    bench::writeFriends(d, kFriends, kRelativesPerFriend);
    d.exec(QStringLiteral("INSERT INTO 设置 VALUES (?, 3)"), {kHorizon});
}

// The bounds of the two passes across the year end (2027 is not a leap year).
const QVariantList kThisYear = {QStringLiteral("11-20"), QStringLiteral("12-31"), QStringLiteral("02-28")};
const QVariantList kNextYear = {QStringLiteral("01-01"), QStringLiteral("02-18"), QStringLiteral("02-28")};

int reminderCount(db::Db& d)
{
    int n = 0;
    d.forEach(sql::kCountReminders, {}, [&n](const db::Row& r) {
        n = int(r.integer(0));
        return false;
    });
    return n;
}

void BM_BareInsertSelect(benchmark::State& state)
{
    db::Db d;
    d.exec(sql::kDropReminders);
    d.exec(sql::kCreateReminders);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.exec(QStringLiteral("DELETE FROM 生日提醒"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (const QVariantList& bounds : {kThisYear, kNextYear})
            for (const QString& pass : {sql::kRemindFriends, sql::kRemindRelatives})
                d.exec(pass, bounds);
        total += t.nsecsElapsed() / 1e9;
    }
    g_bareSeconds = total / double(state.iterations());
    state.counters["rows"] = reminderCount(d);

    // The list's SELECT ordered by the database, as the list was read before it ordered its rows
    // itself, every value read into a string.
    QElapsedTimer t;
    t.start();
    const QString ordered = sql::kReminderList + ui::orderByClause(sql::kReminderOrder, {"生日", "姓名"});
    QVector<QStringList> lines;
    d.forEach(ordered, {}, [&lines](const db::Row& r) {
        QStringList line;
        for (int i = 0; i < 6; ++i)
            line << r.text(i).trimmed();
        lines.append(std::move(line));
        return true;
    });
    benchmark::DoNotOptimize(lines);
    g_bareListSeconds = t.nsecsElapsed() / 1e9;
    state.counters["list_select_ms"] = g_bareListSeconds * 1000;
}

void BM_Build(benchmark::State& state)
{
    const double seconds = bench::meanSeconds(state, [] { BuildBirthdayReminders(); });
    db::Db d;
    state.counters["rows"] = reminderCount(d);
    if (g_bareSeconds > 0)
        state.counters["ratio"] = seconds / g_bareSeconds;
}

// Opening the reminder list: widths read, builder run, list read and shown.
void BM_OpenList(benchmark::State& state)
{
    int shown = 0;
    const double seconds = bench::meanSeconds(state, [&shown] {
        FrmSrtx w;
        w.show();
        QApplication::processEvents();
        shown = w.findChild<ui::Grid*>(QStringLiteral("MSFGrid"))->dataRowCount();
    });
    state.counters["rows"] = shown;
    if (g_bareSeconds > 0)
        state.counters["ratio"] = seconds / (g_bareSeconds + g_bareListSeconds);
}

BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, fill, QStringLiteral("birthdays-%1").arg(kFriends), kToday);
}
