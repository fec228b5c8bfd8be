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

#include "contacts/birthdayreminders.h"
#include "contacts/birthdaysql.h"
#include "contacts/frmsrtx.h"
#include "db/database.h"
#include "db/dates.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "ui/grid.h"
#include "ui/message.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

namespace sql = birthdays::sql;

constexpr int kFriends = 100000;
constexpr int kRelativesPerFriend = 2;
const QDate kToday(2026, 11, 20);
constexpr int kHorizon = 90;

QTemporaryDir* g_root = nullptr;
double g_bareSeconds = 0;
double g_bareListSeconds = 0;

QString digits(int i, int width) { return QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')); }

// A birthday for person i: every day of the year in turn, years 1950-1999.
QString birthday(int i)
{
    return db::toSqlDate(QDate(1950 + i % 50, 1, 1).addDays(i * 7 % 365));
}

void prepare()
{
    g_root = new QTemporaryDir;
    qputenv("XDG_DATA_HOME", g_root->path().toUtf8());
    QDir().mkpath(platform::dataDir());
    QFile::copy(QStringLiteral(VELNORI_SHIPPED_DB), platform::workingDbPath());
    QFile::setPermissions(platform::workingDbPath(), QFile::ReadOwner | QFile::WriteOwner);

    db::Db d;
    d.begin();
    const QString blank2 = QStringLiteral("  "), blank1 = QStringLiteral(" ");
    for (int i = 0; i < kFriends; ++i) {
        const QString name = QStringLiteral("朋友") + digits(i, 6);
        d.exec(QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"), QStringLiteral("139") + digits(i, 8),
                blank2, QStringLiteral("010-") + digits(i, 8), blank2, blank2, blank2, blank2, blank2, blank2,
                birthday(i), blank2, blank2, blank2, blank2, i % 20 == 0 ? 1 : 0, i % 10 == 0 ? 1 : 0});
        for (int k = 0; k < kRelativesPerFriend; ++k) {
            const int j = kFriends + i * kRelativesPerFriend + k;
            d.exec(QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {name, (k ? QStringLiteral("子") : QStringLiteral("妻")) + digits(i, 6), QStringLiteral("女"),
                    k ? QStringLiteral("女儿") : QStringLiteral("妻子"), blank1, blank1,
                    QStringLiteral("138") + digits(j, 8), blank1, QStringLiteral("021-") + digits(j, 8),
                    birthday(j), blank1, j % 10 == 3 ? 1 : 0});
        }
    }
    d.exec(QStringLiteral("INSERT INTO 设置 VALUES (?, 3)"), {kHorizon});
    d.commit();

    // No box may wait for a person.
    ui::setMessageHandler([](const ui::MessageRecord&) { return ui::Answer::Ok; });
    platform::setNow([] { return QDateTime(kToday, QTime(8, 0)); });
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

    // The list's SELECT, every value read into a string.
    QElapsedTimer t;
    t.start();
    QVector<QStringList> lines;
    d.forEach(sql::kReminderList, {}, [&lines](const db::Row& r) {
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
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        BuildBirthdayReminders();
        total += t.nsecsElapsed() / 1e9;
    }
    db::Db d;
    state.counters["rows"] = reminderCount(d);
    if (g_bareSeconds > 0)
        state.counters["ratio"] = total / double(state.iterations()) / g_bareSeconds;
}

// Opening the reminder list: widths read, builder run, list read and shown.
void BM_OpenList(benchmark::State& state)
{
    double total = 0;
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        FrmSrtx w;
        w.show();
        QApplication::processEvents();
        shown = w.findChild<ui::Grid*>(QStringLiteral("MSFGrid"))->dataRowCount();
        total += t.nsecsElapsed() / 1e9;
    }
    state.counters["rows"] = shown;
    if (g_bareSeconds > 0)
        state.counters["ratio"] = total / double(state.iterations()) / (g_bareSeconds + g_bareListSeconds);
}

BENCHMARK(BM_BareInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_root;
    return 0;
}
