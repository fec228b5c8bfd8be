// What one command's database scope costs: the scope as commands run it (it takes the idle
// connection the process keeps), one keyed select, end of scope; against a scope that opens
// and closes the file as if no connection were kept, and against the same select on one
// connection open all along. 10 000 friends in the file.

#include "db/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_path;
constexpr int kFriends = 10000;

QString friendName(int i) { return QStringLiteral("亲友%1").arg(i, 5, 10, QLatin1Char('0')); }

void prepare()
{
    g_dir = new QTemporaryDir;
    g_path = g_dir->filePath(QStringLiteral("velkdb.mdb"));
    QFile::copy(QStringLiteral(VELNORI_SHIPPED_DB), g_path);
    QFile::setPermissions(g_path, QFile::ReadOwner | QFile::WriteOwner);
    db::Db d(g_path);
    d.begin();
    for (int i = 0; i < kFriends; ++i) {
        d.exec(QStringLiteral("INSERT INTO 亲友资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {friendName(i), QStringLiteral("男"), QStringLiteral("13900000000"), QStringLiteral("  "),
                QStringLiteral("010-66668888"), QStringLiteral("某某公司"), QStringLiteral("100000"),
                QStringLiteral("010-88886666"), QStringLiteral("经理"), QStringLiteral("北京市"),
                QStringLiteral("北京市海淀区"), QStringLiteral("1980-05-01"), QStringLiteral("金牛座"),
                QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("  "), 0, 1});
    }
    d.commit();
}

const QString kSelect = QStringLiteral("SELECT * FROM 亲友资料 WHERE 姓名 = ?");

void readRow(db::Db& d, int i)
{
    QString phone;
    d.forEach(kSelect, {friendName(i)}, [&](const db::Row& r) {
        phone = r.text(2);
        return false;
    });
    benchmark::DoNotOptimize(phone);
}

void BM_CommandScope(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        db::Db d(g_path);
        readRow(d, i++ % kFriends);
    }
}

void BM_OpenCloseScope(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        db::closeHeldConnection();
        db::Db d(g_path);
        readRow(d, i++ % kFriends);
    }
    db::closeHeldConnection();
}

void BM_HeldConnection(benchmark::State& state)
{
    db::Db d(g_path);
    int i = 0;
    for (auto _ : state)
        readRow(d, i++ % kFriends);
}

BENCHMARK(BM_OpenCloseScope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommandScope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeldConnection)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
