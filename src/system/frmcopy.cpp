#include "system/frmcopy.h"

#include "db/database.h"
#include "db/schema.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNothingChosen = QStringLiteral("选择要备份或恢复的文件");
const QString kDataLost = QStringLiteral("系统数据丢失，不能备份。");
const QString kDiskTooSmall = QStringLiteral("目标磁盘太小，不能备份数据。");
const QString kBackupFailed = QStringLiteral("数据备份失败，不能写入所选的文件，请换一个位置或名称：\n");
const QString kNotOurData = QStringLiteral("所选文件不是本系统的数据文件，不能用来恢复数据。\n原有数据没有改变。");
const QString kRestoreFailed = QStringLiteral("数据恢复失败，不能写入系统数据文件。\n原有数据没有改变。");
const QString kHelp = QStringLiteral(
    "备份数据：选中“备份数据”，按“选择备份数据”指定备份文件的位置和名称"
    "（默认在主目录的 vbdate 文件夹中），再按“数据备份”。\n"
    "恢复数据：选中“恢复数据”，按“选择恢复数据”选出以前备份的文件，再按“数据恢复”，"
    "系统中的全部数据将换成备份文件中的数据。\n"
    "只有本系统的数据文件才能用来恢复；其他文件会被拒绝，原有数据保持不变。\n"
    "复制完成后动画会持续几秒钟，其间请稍候。");

// Writes a copy of source to target through a temporary file in the target's folder, which
// replaces target only once every byte is written: a copy that fails leaves target as it was.
bool copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    // Backups and the restored working file are the user's alone (0600).
    if (!out.open(QIODevice::WriteOnly)
        || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                               | QFileDevice::WriteUser))
        return false;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
    }
    return out.commit();
}

// A file this program can work with: it opens with the program's key, is whole, and has
// every table the program keeps with every one of its columns. Anything less would replace
// the user's data with a file that has lost some of it.
bool isOurDatabase(const QString& path)
{
    db::Db db(path, db::Db::Mode::ReadOnly);
    if (!db.ok())
        return false;
    for (const db::TableDef& table : db::tables()) {
        QStringList columns;
        // The names are the program's own; PRAGMA takes no bound values.
        if (!db.forEach(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name), {},
                        [&columns](const db::Row& row) {
                            columns << row.text(1);
                            return true;
                        }))
            return false;
        for (const QString& column : table.columns)
            if (!columns.contains(column))
                return false;
    }
    QString check;
    db.forEach(QStringLiteral("PRAGMA quick_check"), {}, [&check](const db::Row& row) {
        check = row.text(0);
        return false;
    });
    return check == QStringLiteral("ok");
}

// Journals left beside the working file belong to the file that was replaced.
void removeStaleJournals(const QString& dbPath)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(dbPath + QString::fromLatin1(suffix));
}

} // namespace

Frmcopy::Frmcopy(QWidget* parent)
    : ui::FunctionWindow(QStringLiteral("Frmcopy"), QStringLiteral("数据备份及数据恢复"), parent)
{
    m_optSave = new QRadioButton(QStringLiteral("备份数据"), this);
    m_optSave->setObjectName(QStringLiteral("Optsave"));
    m_optSave->setChecked(true);
    m_optCove = new QRadioButton(QStringLiteral("恢复数据"), this);
    m_optCove->setObjectName(QStringLiteral("Optcove"));
    m_cmdPath = ui::makeButton(this, "Cmdpath", QStringLiteral("选择备份数据"));
    m_txtPath = ui::makeLineEdit(this, "Txtpath");
    m_txtPath->setToolTip(QStringLiteral("\"回车选择要保存或要恢复的路径及名称\""));
    m_txtPath->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    m_cmdCopy = ui::makeButton(this, "Cmdcopy", QStringLiteral("保存数据&B"));
    m_cmdExit = ui::makeButton(this, "CmdExit", QStringLiteral("退出&T"));
    m_cmdHelp = ui::makeButton(this, "CmdHelp", QStringLiteral("帮助&H"));
    m_aniplay = new QProgressBar(this);
    m_aniplay->setObjectName(QStringLiteral("Aniplay"));
    m_aniplay->setTextVisible(false);
    m_aniplay->hide();
    // The window keeps its shape while the animation comes and the buttons go.
    const QList<QWidget*> coming = {m_aniplay, m_cmdCopy, m_cmdExit, m_cmdHelp};
    for (QWidget* w : coming) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* options = new QHBoxLayout;
    options->addWidget(m_optSave);
    options->addWidget(m_optCove);
    options->addStretch(1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_txtPath, 1);
    pathRow->addWidget(m_cmdPath);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdCopy);
    buttons->addWidget(m_cmdExit);
    buttons->addWidget(m_cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(pathRow);
    layout->addWidget(m_aniplay);
    layout->addLayout(buttons);

    // Enter in the path box goes on to the copy button.
    auto* keys = new ui::KeyFlow(this);
    keys->field(m_txtPath, m_cmdCopy);

    connect(m_optSave, &QRadioButton::clicked, this, [this] { chooseMode(true); });
    connect(m_optCove, &QRadioButton::clicked, this, [this] { chooseMode(false); });
    connect(m_cmdPath, &QPushButton::clicked, this, [this] { choosePath(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { copyData(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(m_cmdExit, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void Frmcopy::place() { sys::placeNow(this, 1.0 / 3.0); }

bool Frmcopy::backupMode() const { return m_optSave->isChecked(); }

void Frmcopy::chooseMode(bool backup)
{
    m_txtPath->clear();
    m_cmdPath->setText(backup ? QStringLiteral("选择备份数据") : QStringLiteral("选择恢复数据"));
    m_cmdCopy->setText(backup ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"));
    m_cmdPath->setFocus(Qt::OtherFocusReason);
}

void Frmcopy::choosePath()
{
    // Backups live in ~/vbdate unless the user goes elsewhere.
    QDir().mkpath(platform::backupDir());
    platform::FileDialogRequest request;
    request.save = backupMode();
    request.caption = backupMode() ? QStringLiteral("选择备份数据") : QStringLiteral("选择恢复数据");
    request.directory = platform::backupDir();
    request.filter = QStringLiteral("mdb (*.mdb)");
    request.defaultSuffix = QStringLiteral("mdb");
    m_txtPath->setText(ui::trimBlanks(platform::fileDialog(this, request)));
    m_cmdCopy->setFocus(Qt::OtherFocusReason);
}

void Frmcopy::copyData()
{
    const QString path = ui::trimBlanks(m_txtPath->text());
    if (path.isEmpty()) {
        ui::plain(kNothingChosen);
        m_cmdPath->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QPointer<Frmcopy> self(this);
    m_cmdCopy->hide();
    m_cmdExit->hide();
    if (backupMode() ? backup(path) : restore(path)) {
        waitment(m_cmdCopy, m_cmdExit, m_cmdHelp);
        if (!self)
            return;
        m_txtPath->clear();
    }
    m_cmdCopy->show();
    m_cmdExit->show();
}

bool Frmcopy::backup(const QString& path)
{
    const QString working = platform::workingDbPath();
    if (!QFileInfo::exists(working)) {
        ui::info(kDataLost);
        return false;
    }
    if (!roomFor(path, QFileInfo(working).size()))
        return false;
    // A backup is a copy of the closed file.
    db::closeHeldConnection();
    return copyShowing(working, path, kBackupFailed + path);
}

bool Frmcopy::restore(const QString& path)
{
    const QString working = platform::workingDbPath();
    if (!roomFor(working, QFileInfo(path).size()))
        return false;
    // Only a file this program can open replaces the data; anything else leaves it alone.
    bool ours = false;
    {
        ui::BusyCursor busy;
        ours = isOurDatabase(path);
    }
    if (!ours) {
        ui::warn(kNotOurData);
        focusPath();
        return false;
    }
    // The data folder may have gone with the file. The file is replaced only while no
    // connection is open: the idle one is closed first.
    platform::makePrivateDir(platform::dataDir());
    db::closeHeldConnection();
    if (!copyShowing(path, working, kRestoreFailed))
        return false;
    removeStaleJournals(working);
    // A backup made before some tables were added gets them now, as a start would give them.
    {
        db::Db database;
        for (const QString& statement : db::addedTableStatements())
            database.exec(statement);
    }
    return true;
}

bool Frmcopy::roomFor(const QString& target, qint64 bytes)
{
    const std::optional<qint64> free = platform::freeSpace(target);
    if (!free || *free >= bytes)
        return true;
    ui::info(kDiskTooSmall);
    focusPath();
    return false;
}

bool Frmcopy::copyShowing(const QString& source, const QString& target, const QString& failure)
{
    setAnimation(true);
    bool ok = false;
    {
        ui::BusyCursor busy;
        ok = copyReplacing(source, target);
    }
    if (!ok) {
        setAnimation(false);
        ui::warn(failure);
        focusPath();
    }
    return ok;
}

void Frmcopy::waitment(QPushButton* cmd1, QPushButton* cmd2, QPushButton* cmd3)
{
    cmd1->hide();
    cmd2->hide();
    cmd3->hide();
    // Nothing else may start while the animation runs.
    const QList<QWidget*> held = {m_optSave, m_optCove, m_cmdPath, m_txtPath};
    for (QWidget* w : held)
        w->setEnabled(false);
    const QPointer<Frmcopy> self(this);
    QEventLoop loop;
    QTimer::singleShot(platform::timeoutMs(QStringLiteral("backup-animation"), 5000), &loop,
                       &QEventLoop::quit);
    loop.exec();
    if (!self)
        return;
    for (QWidget* w : held)
        w->setEnabled(true);
    setAnimation(false);
    cmd1->show();
    cmd2->show();
    cmd3->show();
}

void Frmcopy::setAnimation(bool running)
{
    // A busy bar moves on its own while its range is empty.
    m_aniplay->setRange(0, running ? 0 : 1);
    m_aniplay->setValue(0);
    m_aniplay->setVisible(running);
}

void Frmcopy::focusPath() { ui::KeyFlow::focusSelect(m_txtPath); }

void Frmcopy::showHelp() { ui::info(kHelp); }
