// The inbox's kept list with 100 000 kept messages: filling the list as the window opens and
// a search for one sender, each against the same SELECT on a held connection with every value
// read into a string, alternately in one run.
//
//   build/bin/bench_pop3_keptlist [rounds]

#include "benchsupport.h"

#include "db/database.h"
#include "mail/frmgetmail.h"
#include "mail/getmailsql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The number of rows fill() inserts; with 2 000 senders that gives 50 messages to each.
constexpr int kKept = 100000;
const QString kSurnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶");
const QString kGiven = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红文建国兰飞");

// 2 000 senders, 50 messages each.
QString sender(int i)
{
    // Rows i and i + 2000 share a sender; the appended number s keeps names apart when character
    // pairs repeat.
    const int s = i % 2000;
    return QString(kSurnames.at(s % kSurnames.size())) + kGiven.at((s / kSurnames.size()) % kGiven.size())
        + QString::number(s);
}

void fill(db::Db& d)
{
    const QString body = QStringLiteral("今天下午三点在第二会议室开会，请准时参加。").repeated(5);
    // Each row has address number i % 2000 to match the sender, a date of month 1 + i % 12 and day
    // 1 + i % 28 zero-padded (i = 13 gives 2026-02-14), and a subject numbered i.
    for (int i = 0; i < kKept; ++i)
        d.exec(mail::getmailsql::kKeep,
               {sender(i), QStringLiteral("s%1@example.com").arg(i % 2000),
                QStringLiteral("2026-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                QStringLiteral("会议通知%1").arg(i), body});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times the statement together with turning every value of every row into a string, the same work
// as bench::readStrings; the rows are dropped on return and only the milliseconds are kept.
double selectMs(db::Db& d, const QString& statement, const QVariantList& params)
{
    QElapsedTimer t;
    t.start();
    QVector<QStringList> rows;
    d.forEach(statement, params, [&rows](const db::Row& r) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values.append(r.text(i));
        rows.append(std::move(values));
        return true;
    });
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // With an empty cache name, fill() fills the database on each start of the benchmark, and no
    // day is fixed.
    const bench::Process process(argc, argv, fill, {});
    // A missing argument gives 5 rounds; zero, negative or non-numeric ones give 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    // Sender 7 owns rows 7, 2007, 4007 and so on: 50 of the 100 000.
    const QString wanted = sender(7);
    const QVariantList searchParams = {db::likeContains(wanted), db::likeContains(QString()),
                                       db::likeContains(QString()), db::likeContains(QString())};
    // From here on, fill names this vector, not the function handed to Process above.
    std::vector<double> fill, fillSelect, search, searchSelect;
    // One connection serves all rounds, so opening it is never inside a bare SELECT's time.
    db::Db held;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        auto* window = new FrmGetMail; // opening fills the kept list
        fill.push_back(t.nsecsElapsed() / 1e6);
        // The statement the list ran before it was ordered in the grid.
        fillSelect.push_back(selectMs(held, mail::getmailsql::kKeptList
                                          + ui::orderByClause(mail::getmailsql::kKeptOrder, {QStringLiteral("姓名")}),
                                      {}));

        window->findChild<QLineEdit*>(QStringLiteral("TxtName"))->setText(wanted);
        t.restart();
        // Times only what the click runs before it returns.
        window->findChild<QPushButton*>(QStringLiteral("CmdFind"))->click();
        search.push_back(t.nsecsElapsed() / 1e6);
        searchSelect.push_back(selectMs(held, mail::getmailsql::kSearch, searchParams));
        delete window;
    }

    std::printf("%d kept messages, median of %d rounds\n", kKept, rounds);
    // A ratio above 1 is the window's time over the bare query and string copying.
    std::printf("  open and fill the list %8.1f ms   bare SELECT %8.1f ms   ratio %.2f\n", median(fill),
                median(fillSelect), median(fill) / median(fillSelect));
    std::printf("  search one sender      %8.1f ms   bare SELECT %8.1f ms   ratio %.2f\n", median(search),
                median(searchSelect), median(search) / median(searchSelect));
    return 0;
}
