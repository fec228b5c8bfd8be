#pragma once
// What every benchmark of the program needs, in one place:
//  - Bench: a temporary data root with a working database (the shipped one, filled by the
//    benchmark or copied from a cached file), message boxes answered at once, a desktop that
//    opens nothing, Qt offscreen;
//  - Process and run: a benchmark process set up on such a data root, with its application,
//    its database and, where the benchmark needs one, a fixed day; run also runs the Google
//    Benchmark cases of the program;
//  - writeFriends: N friends with relatives, the same rows for every benchmark;
//  - Times: the fastest and median run of a piece of work, by the wall clock and by the
//    processor time of the thread (which other jobs on a busy machine do not inflate);
//  - readStrings: a statement's rows read into strings on a held connection, the reference
//    every window is set against;
//  - peakRssMB: the peak memory of the process.

#include "db/database.h"
#include "db/dates.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "ui/message.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace bench {

// ---------------------------------------------------------------- the data root

class Bench {
public:
    Bench()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform's notes about window hints would bury the figures.
        qputenv("QT_LOGGING_RULES", "default.warning=false");
        qputenv("XDG_DATA_HOME", m_root.path().toUtf8());
        QDir().mkpath(platform::dataDir());
    }
    // Installs the seams; call once the QApplication exists.
    static void quietSeams()
    {
        ui::setMessageHandler([](const ui::MessageRecord&) { return ui::Answer::Ok; });
        platform::setOpenUrl([](const QUrl&) { return true; });
    }

    // A working database filled by fill(). With a cache name the filled file is kept in the
    // system's temporary folder and copied from there by later runs, as long as the shipped
    // database it started from is the same; building a million friends takes minutes.
    void database(const std::function<void(db::Db&)>& fill, const QString& cacheName = {})
    {
        const QString working = platform::workingDbPath();
        const QString cached = cacheName.isEmpty() ? QString() : cachePath(cacheName);
        if (!cached.isEmpty() && QFile::exists(cached)) {
            QFile::copy(cached, working);
        } else {
            QFile::copy(QStringLiteral(VELNORI_SHIPPED_DB), working);
            QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
            {
                db::Db d;
                d.begin();
                fill(d);
                d.commit();
            }
            if (!cached.isEmpty()) {
                // Copies made from an earlier shipped database are of no more use.
                for (const QString& old : QDir::temp().entryList({QStringLiteral("velnori-bench-%1-*.mdb").arg(cacheName)}))
                    QFile::remove(QDir::temp().filePath(old));
                QFile::copy(working, cached + QStringLiteral(".part"));
                QFile::rename(cached + QStringLiteral(".part"), cached);
            }
        }
        QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
    }

    static QString cachePath(const QString& name)
    {
        const QFileInfo shipped(QStringLiteral(VELNORI_SHIPPED_DB));
        const QByteArray stamp = QByteArray::number(shipped.size()) + '-'
            + QByteArray::number(shipped.lastModified().toMSecsSinceEpoch());
        return QDir::temp().filePath(QStringLiteral("velnori-bench-%1-%2.mdb")
                                         .arg(name, QString::fromLatin1(QCryptographicHash::hash(stamp, QCryptographicHash::Md5).toHex().left(10))));
    }

private:
    QTemporaryDir m_root;
};

// A benchmark process: the data root, the application, the working database filled by fill()
// (or copied from the cache kept under cacheName), message boxes answered at once and, when
// today is given, the clock fixed at 8:00 on that day.
class Process {
public:
    Process(int& argc, char** argv, const std::function<void(db::Db&)>& fill, const QString& cacheName,
            const QDate& today = {})
        : m_app(argc, argv)
    {
        QElapsedTimer ready;
        ready.start();
        m_bench.database(fill, cacheName);
        m_readySeconds = ready.nsecsElapsed() / 1e9;
        Bench::quietSeams();
        if (today.isValid())
            platform::setNow([today] { return QDateTime(today, QTime(8, 0)); });
    }
    // How long the database took to fill or to copy from the cache.
    double readySeconds() const { return m_readySeconds; }

private:
    Bench m_bench; // first: the data root must be set before the application starts
    QApplication m_app;
    double m_readySeconds = 0;
};

// The Google Benchmark cases of this program, with the flags left after Qt's.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// main() of a Google Benchmark program: its cases run in a Process.
inline int run(int& argc, char** argv, const std::function<void(db::Db&)>& fill, const QString& cacheName,
               const QDate& today = {})
{
    const Process process(argc, argv, fill, cacheName, today);
    return runBenchmarks(argc, argv);
}

// ---------------------------------------------------------------- friends and relatives

inline QString digits(qint64 i, int width) { return QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')); }

// Chinese names that sort by pinyin, all different: surname, two given characters, a number
// once the combinations run out (after 44 * 48 * 48 = 101 376 names).
inline QString friendName(int i)
{
    static const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁");
    static const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红文建国兰飞云鹏辉鑫宇晨欣怡浩然子涵梓轩雨博思");
    const int n = int(surnames.size()), g = int(given.size());
    const int rest = i / n / g / g;
    return QString(surnames.at(i % n)) + given.at((i / n) % g) + given.at((i / n / g) % g)
        + (rest ? QString::number(rest) : QString());
}

// A birthday for person i: every day of the year in turn, years 1950-1999.
inline QString birthday(int i) { return db::toSqlDate(QDate(1950 + i % 50, 1, 1).addDays(i * 7 % 365)); }

// `friends` friends in 亲友资料, the rows of a working address book: mixed employers and
// positions, blanks where nothing was typed, a tenth with the reminder flag; none hidden.
// Each has `relativesPerFriend` relatives in 亲属资料, a tenth of them with the flag.
inline void writeFriends(db::Db& d, int friends, int relativesPerFriend)
{
    const QString friendInsert = QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QString relativeInsert = QStringLiteral("INSERT INTO 亲属资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    const QString employers[] = {QStringLiteral("北京大学"), QStringLiteral("清华大学"), QStringLiteral("中国银行"),
                                 QStringLiteral("某某科技有限公司"), QStringLiteral("  ")};
    const QString positions[] = {QStringLiteral("经理"), QStringLiteral("教授"), QStringLiteral("工程师"),
                                 QStringLiteral("  ")};
    const QString blank2 = QStringLiteral("  "), blank1 = QStringLiteral(" ");
    for (int i = 0; i < friends; ++i) {
        const QString name = friendName(i);
        d.exec(friendInsert,
               {name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"), QStringLiteral("139") + digits(i * 7LL % 100000000, 8),
                blank2, QStringLiteral("010-") + digits(i * 13LL % 100000000, 8), employers[i % 5],
                digits(100000 + i % 900000, 6), QStringLiteral("010-") + digits(i, 8), positions[i % 4],
                QStringLiteral("北京市海淀区"), QStringLiteral("北京市朝阳区某街道"), birthday(i),
                QStringLiteral("金牛座"), blank2, blank2, blank2, 0, i % 10 == 0 ? 1 : 0});
        for (int k = 0; k < relativesPerFriend; ++k) {
            const int j = friends + i * relativesPerFriend + k;
            d.exec(relativeInsert,
                   {name, (k ? QStringLiteral("子") : QStringLiteral("妻")) + name, QStringLiteral("女"),
                    k ? QStringLiteral("女儿") : QStringLiteral("妻子"), blank1, blank1,
                    QStringLiteral("138") + digits(j, 8), blank1, QStringLiteral("021-") + digits(j, 8), birthday(j),
                    blank1, j % 10 == 3 ? 1 : 0});
        }
    }
}

// ---------------------------------------------------------------- timing

// The processor time of this thread (user and system).
inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Every run of a piece of work, by the wall clock and by processor time.
struct Times {
    std::vector<double> wall, cpu;

    template <typename Fn>
    void measure(Fn fn)
    {
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        fn();
        wall.push_back(t.nsecsElapsed() / 1e9);
        cpu.push_back(cpuSeconds() - cpu0);
    }
    static double medianOf(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    static double bestOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double median() const { return medianOf(wall); }
    double best() const { return bestOf(wall); }
    double medianCpu() const { return medianOf(cpu); }
    double bestCpu() const { return bestOf(cpu); }
};

// Google Benchmark's loop with the wall clock of each iteration: the mean seconds.
template <typename State, typename Fn>
double meanSeconds(State& state, Fn fn)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        fn();
        total += t.nsecsElapsed() / 1e9;
    }
    return state.iterations() ? total / double(state.iterations()) : 0;
}

// Runs each piece of work `runs` times, taking turns, so all of them meet the same load of
// the machine.
inline void alternate(int runs, const std::vector<std::pair<Times*, std::function<void()>>>& work)
{
    for (int r = 0; r < runs; ++r)
        for (const auto& [times, fn] : work)
            times->measure(fn);
}

// ---------------------------------------------------------------- references

// A statement's rows on a held connection, every value read into a string.
inline QVector<QStringList> readStrings(db::Db& d, const QString& statement, const QVariantList& params = {})
{
    QVector<QStringList> rows;
    d.forEach(statement, params, [&rows](const db::Row& r) {
        QStringList values;
        const int n = r.count();
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(r.text(i));
        rows.append(std::move(values));
        return true;
    });
    return rows;
}

inline double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace bench
