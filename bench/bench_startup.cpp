// Start-up to the first paint: Velnori against an empty Qt MDI program built the same way.
//
// One source, three programs (see startup.cmake):
//  - bench_startup_velnori: the program's own start (RunVelnori, as main() runs it);
//  - bench_startup_empty:   a QMainWindow with a QMdiArea, and for the login case a dialog of
//                           the login window's size over it (given "text" as well, the dialog
//                           shows the login window's caption: the cost of drawing any text);
// both end the process right after the first paint of the window named on their command line
// (MDIFzcyhtj: the main window; FrmLongin: the login window), or at the top of main() when
// given "main";
//  - bench_startup: the harness. It starts the two alternately in one run, each time as a
//                   fresh process on a prepared data root, and reports the medians.
//
//   build/bin/bench_startup [--runs N]      (N ≥ 15; 21 by default)
//   build/bin/bench_startup --prepare FILE  (writes the second start's working database to
//                                            FILE and ends: for profiling one start by hand)

#if defined(BENCH_STARTUP_VELNORI) || defined(BENCH_STARTUP_EMPTY)

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#ifdef BENCH_STARTUP_VELNORI
#include "app/startup.h"
#else
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#endif

namespace {

// Ends the process once the named window has painted: the exit is queued behind the first
// paint of the window or any of its children, so the whole window is drawn and flushed
// first. Nothing is torn down.
class EndAtFirstPaint : public QObject {
public:
    explicit EndAtFirstPaint(const char* window) : m_window(QString::fromUtf8(window)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_ending && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->objectName() == m_window) {
            m_ending = true;
            QMetaObject::invokeMethod(qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_window;
    bool m_ending = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "main") == 0)
        return 0;
    QApplication app(argc, argv);
    EndAtFirstPaint end(argv[1]);
    app.installEventFilter(&end);
    // A window that never paints fails the run instead of hanging it.
    QTimer::singleShot(20000, [] { std::_Exit(3); });
#ifdef BENCH_STARTUP_VELNORI
    RunVelnori(app);
    return 4; // the program ended before its window painted
#else
    QMainWindow window;
    window.setObjectName(QStringLiteral("MDIFzcyhtj"));
    window.setCentralWidget(new QMdiArea);
    window.resize(1280, 800);
    window.showMaximized();
    if (std::strcmp(argv[1], "FrmLongin") == 0) {
        auto* login = new QDialog(&window);
        login->setObjectName(QStringLiteral("FrmLongin"));
        login->resize(360, 180);
        if (argc > 2 && std::strcmp(argv[2], "text") == 0)
            new QLabel(QStringLiteral("欢迎使用Velnori"), login);
        login->show();
    }
    return app.exec();
#endif
}

#else // the harness

#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Timing {
    double wall = -1; // milliseconds from the spawn to the end; -1 on a failure
    double cpu = 0;   // the process's user + system time
};

// Runs a program to its end and times it.
Timing timedRun(const QString& program, const char* window, const char* extra = nullptr)
{
    const QByteArray path = program.toLocal8Bit();
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(window),
                    const_cast<char*>(extra), nullptr};
    // The programs' own chatter (Qt's notes on the offscreen platform) is left out.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Timing t;
    t.wall = nowMs() - start;
    t.cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s ended with status %d\n", argv[0], window, status);
        t.wall = -1;
    }
    return t;
}

struct Case {
    const char* name;
    const char* window;          // the window whose first paint ends the run
    bool firstStart;             // no working database yet
    const char* reference = nullptr; // what the empty program adds ("text": a caption)
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 21;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(15, std::atoi(argv[2]));
    const bool prepareOnly = argc == 3 && std::strcmp(argv[1], "--prepare") == 0;

    const QString binDir = QFileInfo(QString::fromLocal8Bit("/proc/self/exe")).canonicalPath();
    const QString velnori = binDir + QStringLiteral("/bench_startup_velnori");
    const QString empty = binDir + QStringLiteral("/bench_startup_empty");

    // A data root of the runs' own, as a user's home would be.
    QTemporaryDir root;
    for (const char* dir : {"data", "home", "run", "config"})
        QDir(root.path()).mkpath(QString::fromLatin1(dir));
    QFile::setPermissions(root.path() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("HOME", (root.path() + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root.path() + QStringLiteral("/run")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dataDir = root.path() + QStringLiteral("/data/velk");
    const QString working = dataDir + QStringLiteral("/velkdb.mdb");
    const QString lock = root.path() + QStringLiteral("/run/velnori.lock");

    // A working database whose set-up is complete, so the start goes to the login window.
    const QString preparedDb = prepareOnly ? QString::fromLocal8Bit(argv[2])
                                           : root.path() + QStringLiteral("/prepared.mdb");
    QFile::remove(preparedDb);
    QFile::copy(binDir + QStringLiteral("/velkdb.mdb"), preparedDb);
    {
        db::Db database(preparedDb);
        const bool ok = database.ok()
            && database.exec(QStringLiteral("INSERT INTO 密码 VALUES ('2468', '1357')"))
            && database.exec(QStringLiteral("INSERT INTO 用户资料 VALUES "
                                            "('张三', '男', '110101199001011234', '北京', '100000', "
                                            "'zhang@example.com', 'x')"));
        if (!ok) {
            std::fprintf(stderr, "cannot prepare the working database\n");
            return 1;
        }
    }
    if (prepareOnly)
        return 0;
    auto prepare = [&](const Case& c) {
        QFile::remove(lock); // the runs end without tidying up
        QFile::remove(working);
        if (!c.firstStart) {
            QDir().mkpath(dataDir);
            QFile::copy(preparedDb, working);
        }
    };

    const Case cases[] = {
        {"process start to main()", "main", true},
        {"first start → main window", "MDIFzcyhtj", true},
        {"second start → login window", "FrmLongin", false},
        {"second start → login window; reference draws one Chinese caption", "FrmLongin", false, "text"},
    };
    std::printf("%d alternated runs of each; medians of the wall time (and of the CPU time)\n\n", runs);
    std::printf("| start | Velnori | empty Qt MDI program | ratio (wall) | ratio (CPU) |\n"
                "|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        std::vector<double> oursWall, oursCpu, refWall, refCpu;
        for (int i = -1; i < runs; ++i) { // the first pair warms the file cache
            prepare(c);
            const Timing a = timedRun(velnori, c.window);
            prepare(c);
            const Timing b = timedRun(empty, c.window, c.reference);
            if (a.wall < 0 || b.wall < 0)
                return 1;
            if (i >= 0) {
                oursWall.push_back(a.wall);
                oursCpu.push_back(a.cpu);
                refWall.push_back(b.wall);
                refCpu.push_back(b.cpu);
            }
        }
        const double ow = median(oursWall), oc = median(oursCpu);
        const double rw = median(refWall), rc = median(refCpu);
        std::printf("| %s | %.1f ms (CPU %.1f) | %.1f ms (CPU %.1f) | %.2f× | %.2f× |\n", c.name, ow,
                    oc, rw, rc, ow / rw, oc / rc);
        std::fflush(stdout);
    }
    return 0;
}

#endif
