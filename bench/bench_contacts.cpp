// The contact window on a large address book: 100 000 friends and 200 000 relatives.
// Each window command is set against the same SELECT on a connection held open, with every
// value read into a string; the "ratio" counter is window time / SELECT time, measured in the
// same run. Also: exporting 10 000 friends to .xlsx, and the peak memory with the list shown
// (the counter peak_rss_MB, or alone with --peak-memory).
//
//   bench_contacts [--peak-memory] [Google Benchmark flags]

#include "contacts/frmfriend.h"
#include "contacts/friendsql.h"
#include "db/database.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "ui/grid.h"
#include "ui/message.h"
#include "ui/sheet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>

namespace {

namespace sql = contacts::sql;

constexpr int kFriends = 100000;
constexpr int kRelativesPerFriend = 2;
constexpr int kExported = 10000;

QTemporaryDir* g_root = nullptr;

// Chinese names that sort by pinyin, all different: surname + two given characters.
const QString kSurnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁");
const QString kGiven = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红文建国兰飞云鹏辉鑫宇晨欣怡浩然子涵梓轩雨博思");

QString friendName(int i)
{
    const int n = int(kSurnames.size()), g = int(kGiven.size());
    return QString(kSurnames.at(i % n)) + kGiven.at((i / n) % g) + kGiven.at((i / n / g) % g)
        + QString::number(i / n / g / g);
}

QString digits(int i, int width) { return QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')); }

void prepare()
{
    g_root = new QTemporaryDir;
    qputenv("XDG_DATA_HOME", g_root->path().toUtf8());
    QDir().mkpath(platform::dataDir());
    QFile::copy(QStringLiteral(VELNORI_SHIPPED_DB), platform::workingDbPath());
    QFile::setPermissions(platform::workingDbPath(), QFile::ReadOwner | QFile::WriteOwner);

    db::Db d;
    d.begin();
    const QString employers[] = {QStringLiteral("北京大学"), QStringLiteral("清华大学"), QStringLiteral("中国银行"),
                                 QStringLiteral("某某科技有限公司"), QStringLiteral("  ")};
    const QString positions[] = {QStringLiteral("经理"), QStringLiteral("教授"), QStringLiteral("工程师"),
                                 QStringLiteral("  ")};
    for (int i = 0; i < kFriends; ++i) {
        const QString name = friendName(i);
        d.exec(sql::kInsertFriend,
               {name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"), QStringLiteral("139") + digits(i * 7, 8),
                QStringLiteral("  "), QStringLiteral("010-") + digits(i * 13 % 100000000, 8),
                employers[i % 5], digits(100000 + i % 900000, 6), QStringLiteral("010-") + digits(i, 8),
                positions[i % 4], QStringLiteral("北京市海淀区"), QStringLiteral("北京市朝阳区某街道"),
                QStringLiteral("1980-05-01"), QStringLiteral("金牛座"), QStringLiteral("  "), QStringLiteral("  "),
                QStringLiteral("  "), 0, i % 3 == 0 ? 1 : 0});
        for (int k = 0; k < kRelativesPerFriend; ++k)
            d.exec(sql::kInsertRelative,
                   {name, (k ? QStringLiteral("子") : QStringLiteral("妻")) + name.left(2), QStringLiteral("女"),
                    k ? QStringLiteral("女儿") : QStringLiteral("妻子"), QStringLiteral(" "), QStringLiteral(" "),
                    QStringLiteral("138") + digits(i, 8), QStringLiteral(" "), QStringLiteral(" "),
                    QStringLiteral("1982-03-01"), QStringLiteral("双鱼座"), 0});
    }
    d.commit();

    // No box may wait for a person; the desktop opens nothing.
    ui::setMessageHandler([](const ui::MessageRecord&) { return ui::Answer::Ok; });
    platform::setOpenUrl([](const QUrl&) { return true; });
}

// The same SELECT as the window runs, on a held connection, every value read into a string.
double selectSeconds(db::Db& d, const QString& statement, const QVariantList& params)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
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
        benchmark::DoNotOptimize(rows);
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Runs fn once per iteration, timed, and sets the counters against the held-connection SELECT.
template <typename Fn>
void againstSelect(benchmark::State& state, const QString& statement, const QVariantList& params, Fn fn)
{
    double selectTime;
    {
        db::Db d;
        selectTime = selectSeconds(d, statement, params);
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        fn();
        total += t.nsecsElapsed() / 1e9;
    }
    const double perIteration = total / double(state.iterations());
    state.counters["select_ms"] = selectTime * 1000;
    state.counters["window_ms"] = perIteration * 1000;
    state.counters["ratio"] = perIteration / selectTime;
}

ui::Grid* friendsGrid(FrmFriend& w) { return w.findChild<ui::Grid*>(QStringLiteral("MSFGrid0")); }

// ---------------------------------------------------------------- benchmarks

// Opening the window: reading the widths, the reset, the friends list filled and shown.
void BM_OpenWindow(benchmark::State& state)
{
    againstSelect(state, sql::kFriendList + sql::kFriendOrder.at(0), {0}, [] {
        FrmFriend w;
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(friendsGrid(w)->dataRowCount());
    });
    state.counters["peak_rss_MB"] = peakRssMB();
}

// A click on the 手机 heading: the list read again in that order.
void BM_HeadingResort(benchmark::State& state)
{
    FrmFriend w;
    w.show();
    QApplication::processEvents();
    ui::Grid* grid = friendsGrid(w);
    againstSelect(state, sql::kFriendList + sql::kFriendOrder.at(2), {0}, [grid] {
        Q_EMIT grid->headingClicked(2);
        QApplication::processEvents();
    });
}

// A search on one field (the mobile number), the sex box at its reset value.
void BM_SearchOneField(benchmark::State& state)
{
    FrmFriend w;
    w.show();
    QApplication::processEvents();
    const QString typed = QStringLiteral("13900");
    QVariantList params;
    params << db::likeContains(QString()) << db::likeContains(QStringLiteral("女")) << db::likeContains(typed);
    for (int k = 0; k < 8; ++k)
        params << db::likeContains(QString());
    params << 0 << 0;
    auto* mobile = w.findChild<QLineEdit*>(QStringLiteral("TxtHand"));
    auto* seek = w.findChild<QPushButton*>(QStringLiteral("CmdSeek"));
    againstSelect(state, sql::kFriendSearch + sql::kFriendOrder.at(0), params, [&] {
        mobile->setText(typed);
        seek->click();
        QApplication::processEvents();
    });
    state.counters["rows"] = friendsGrid(w)->dataRowCount();
}

// Exporting 10 000 friends of the list to a workbook.
void BM_Export10000(benchmark::State& state)
{
    ui::Grid grid;
    grid.setFormatString(QStringLiteral("<姓名|<性别|<手机号码|<传 呼|<单位电话|<单位|<邮政编码|>职务"));
    QVector<QStringList> rows;
    {
        db::Db d;
        d.forEach(sql::kFriendList + QStringLiteral(" LIMIT ?"), {0, kExported}, [&rows](const db::Row& r) {
            QStringList values;
            for (int i = 0; i < 8; ++i)
                values << r.text(i);
            rows.append(values);
            return true;
        });
    }
    grid.setRows(rows);
    for (auto _ : state) {
        const QString path = ui::ExportGridToSheet(grid, 8, QStringLiteral("通讯录"),
                                                   {"姓名", "性别", "手机", "传呼", "电话", "单位", "邮编", "职务"},
                                                   {9, 6, 12, 12, 12, 20, 6, 10});
        state.PauseTiming();
        state.counters["xlsx_kB"] = QFileInfo(path).size() / 1024.0;
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["rows"] = grid.dataRowCount();
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadingResort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchOneField)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool peakOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peak-memory") == 0) {
            peakOnly = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    QApplication app(argc, argv);
    prepare();
    if (peakOnly) {
        // The peak of a process that opened the window and shows the whole list.
        FrmFriend w;
        w.show();
        QApplication::processEvents();
        std::printf("friends listed: %d, peak RSS: %.1f MB\n", friendsGrid(w)->dataRowCount(), peakRssMB());
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    delete g_root;
    return 0;
}
