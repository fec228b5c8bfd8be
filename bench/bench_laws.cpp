// The laws window on a large library: 5 000 laws of 20 000 characters each (about 300 MB of
// UTF-8 text in the encrypted file). Each window command is set against the same SELECT on a
// connection held open, with every value read into a string; the "ratio" counter is window
// time / SELECT time, measured in the same run.
//
//   BM_ListLoad     清屏: the categories and the full list (by 法规总类), dates as 年月日
//   BM_Resort       a click on 法规名称: the list on display read again in that order
//   BM_TextSearch   查询 with one word of the law texts (found in 50 laws)
//
// BM_ListLoad also reports select_star_ms: the same list read with SELECT *, that is with
// every law text, which the window never reads for its list.
//
//   bench_laws [Google Benchmark flags]

#include "benchsupport.h"

#include "db/database.h"
#include "schedule/frmflfg.h"
#include "schedule/lawsql.h"
#include "ui/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <time.h>

namespace {

namespace sql = schedule::lawsql;

constexpr int kLaws = 5000;
constexpr int kLawLength = 20000;
constexpr int kWordEvery = 100; // the searched word stands in one law of a hundred
const QString kWord = QStringLiteral("海域使用权");

const QStringList kMain = {"宪法", "宪法相关法", "民法商法", "行政法", "经济法", "社会法", "刑法", "诉讼法"};
const QStringList kSub = {"法律", "行政法规", "地方性法规", "部门规章", "司法解释", "其他"};

// The text of law i: numbered articles of ordinary wording, exactly kLawLength characters.
QString lawText(int i)
{
    static const QString sentence =
        QStringLiteral("条 为了规范行政管理，保护公民、法人和其他组织的合法权益，维护社会公共利益，根据宪法，制定本法。\n");
    QString text;
    text.reserve(kLawLength + 100);
    for (int article = 1; text.size() < kLawLength; ++article) {
        text += QStringLiteral("第") + QString::number(article) + sentence;
        if (article == 40 && i % kWordEvery == 0)
            text += kWord;
    }
    text.truncate(kLawLength);
    return text;
}

void fill(db::Db& d)
{
    for (int i = 0; i < kLaws; ++i) {
        const QDate promulgated = QDate(1980, 1, 1).addDays(i * 37 % 16000);
        d.exec(sql::kInsert, {kMain.at(i % kMain.size()), kSub.at(i / kMain.size() % kSub.size()),
                              QStringLiteral("中华人民共和国某某管理条例第") + QString::number(i) + QStringLiteral("号"),
                              promulgated.toString(Qt::ISODate), promulgated.addDays(180).toString(Qt::ISODate),
                              lawText(i), QStringLiteral(" ")});
    }
}

// Keeps the fastest run of each clock.
struct Fastest {
    bench::Times times;
    template <typename Fn>
    void measure(Fn fn) { times.measure(fn); }
    double wall() const { return times.best(); }
    double cpu() const { return times.bestCpu(); }
};

void runSelect(db::Db& d, const QString& statement, const QVariantList& params)
{
    const QVector<QStringList> rows = bench::readStrings(d, statement, params);
    benchmark::DoNotOptimize(rows);
}

// Each iteration runs the bare SELECT on the held connection and then the window command, so
// both meet the same load of the machine. The counters keep the fastest run of each, by the
// wall clock and by processor time, and their ratios.
template <typename Fn>
void againstSelect(benchmark::State& state, const QString& statement, const QVariantList& params, Fn fn)
{
    db::Db held;
    Fastest select, fresh, window;
    for (auto _ : state) {
        state.PauseTiming();
        select.measure([&] { runSelect(held, statement, params); });
        fresh.measure([&] {
            db::Db own;
            runSelect(own, statement, params);
        });
        state.ResumeTiming();
        window.measure(fn);
    }
    // The same SELECT on a connection of its own, opened and closed as every command does.
    state.counters["own_scope_cpu_ms"] = fresh.cpu() * 1000;
    state.counters["select_ms"] = select.wall() * 1000;
    state.counters["window_ms"] = window.wall() * 1000;
    state.counters["ratio"] = window.wall() / select.wall();
    state.counters["select_cpu_ms"] = select.cpu() * 1000;
    state.counters["window_cpu_ms"] = window.cpu() * 1000;
    state.counters["cpu_ratio"] = window.cpu() / select.cpu();
}

template <typename T>
T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromUtf8(name));
}

const QString kAscending = sql::orderClause(0, sql::Direction::Ascending, sql::Clause::FullList);

// ---------------------------------------------------------------- benchmarks

void BM_ListLoad(benchmark::State& state)
{
    FrmFlfg w;
    w.show();
    QApplication::processEvents();
    auto* clear = child<QPushButton>(w, "CmdQcls");
    againstSelect(state, sql::kList + kAscending, {}, [&] {
        clear->click();
        QApplication::processEvents();
    });
    state.counters["rows"] = child<ui::Grid>(w, "MSFGrid")->dataRowCount();
    db::Db d;
    Fastest star;
    for (int run = 0; run < 3; ++run)
        star.measure([&] { runSelect(d, QStringLiteral("SELECT * FROM 法律法规") + kAscending, {}); });
    state.counters["select_star_ms"] = star.wall() * 1000;
}

void BM_Resort(benchmark::State& state)
{
    FrmFlfg w;
    w.show();
    QApplication::processEvents();
    auto* byName = child<QRadioButton>(w, "OptPlmc");
    againstSelect(state, sql::kList + sql::orderClause(2, sql::Direction::Ascending, sql::Clause::FullList), {},
                  [&] {
                      byName->click();
                      QApplication::processEvents();
                  });
    state.counters["rows"] = child<ui::Grid>(w, "MSFGrid")->dataRowCount();
}

void BM_TextSearch(benchmark::State& state)
{
    FrmFlfg w;
    w.show();
    QApplication::processEvents();
    // Every box but the law text empty: the drop-downs hold a category after a reset.
    for (const char* box : {"CboFlzl", "CboFlxl"})
        child<QComboBox>(w, box)->setEditText(QString());
    child<QLineEdit>(w, "TxtFgmc")->clear();
    auto* text = child<QPlainTextEdit>(w, "TxtFlnr");
    auto* find = child<QPushButton>(w, "CmdFind");
    const QVariantList params = {db::likeContains(QString()), db::likeContains(QString()), db::likeContains(QString()),
                                 kWord, QString()};
    againstSelect(state, sql::kSearch + sql::orderClause(0, sql::Direction::Ascending, sql::Clause::Search), params,
                  [&] {
                      text->setPlainText(kWord);
                      find->click();
                      QApplication::processEvents();
                  });
    state.counters["rows"] = child<ui::Grid>(w, "MSFGrid")->dataRowCount();
}

BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Resort)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TextSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    const bench::Process process(argc, argv, fill, QStringLiteral("laws-%1").arg(kLaws));
    std::printf("%d laws of %d characters ready in %.1f s\n", kLaws, kLawLength, process.readySeconds());
    return bench::runBenchmarks(argc, argv);
}
