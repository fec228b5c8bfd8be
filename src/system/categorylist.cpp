#include "system/categorylist.h"

#include "db/database.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/textutil.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

struct CategoryListWindow::Config {
    const char* window;      // objectName
    const char* caption;
    const char* label;       // of the entry box
    const char* table;       // the table and its only column share this name
    int maxLength;
    const char* usageSql;    // finds a record that still uses the value (one bound value)
    const char* inUsePrefix; // the in-use warning is prefix + value + suffix
    const char* inUseSuffix;
};

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The members, in the order of CategoryMember. The relationship test reads the older table
// 亲友: relatives in 亲属资料 keep their text even when the type itself is deleted.
const CategoryListWindow::Config& CategoryListWindow::config(CategoryMember member)
{
    static const Config members[] = {
        {"FrmLxgx", "亲友关系内容维护", "关系名称", "关系", 20,
         "select 关系 from 亲友 where 关系=?", "关系：", " 已经被使用不能删除"},
        {"FrmFlzl", "法律法规总类维护", "法律总类名称", "法大", 30,
         "select 法规总类 from 法律法规 where 法规总类=?", "法大：", "已经被使用不能删除"},
        {"FrmFlxl", "法律法规明细类别维护", "法律明细类别名称", "法细", 30,
         "select 法规细类 from 法律法规 where 法规细类=?", "法细：", "已经被使用不能删除"},
        {"FrmIezl", "网址总类维护", "网址总类别名称", "网大", 20,
         "select 总类 from 网址 where 总类=?", "类别：", "已经被使用不能删除"},
        {"FrmIexl", "网址明细类别维护", "网址总类别名称", "网细", 20,
         "select 细类 from 网址 where 细类=?", "类别：", "已经被使用不能删除"},
    };
    return members[int(member)];
}

CategoryListWindow* CategoryListWindow::open(CategoryMember member, QWidget* owner,
                                             std::function<void()> reload)
{
    if (owner)
        owner->setEnabled(false);
    auto* window = new CategoryListWindow(member, owner, std::move(reload));
    ui::showFunctionWindow(window);
    window->Qpcls();
    return window;
}

CategoryListWindow::CategoryListWindow(CategoryMember member, QWidget* owner,
                                       std::function<void()> reload)
    : ui::FunctionWindow(u(config(member).window), u(config(member).caption)), m_config(config(member)),
      m_owner(owner), m_reload(std::move(reload))
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LisZjlx"));
    auto* label = new QLabel(u(m_config.label), this);
    label->setObjectName(QStringLiteral("LabZjmc"));
    m_entry = ui::makeLineEdit(this, "TxtZjmc", m_config.maxLength);
    label->setBuddy(m_entry);
    m_save = ui::makeButton(this, "CmdSave", QStringLiteral("保存修改"));
    auto* dele = ui::makeButton(this, "CmdDele", QStringLiteral("删除"));
    auto* qcls = ui::makeButton(this, "CmdQcls", QStringLiteral("清屏重输"));
    auto* exit = ui::makeButton(this, "CmdExit", QStringLiteral("退出返回"));

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(label);
    entryRow->addWidget(m_entry, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_save, dele, qcls, exit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(entryRow);
    layout->addLayout(buttons);
    m_entry->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);

    // Values hold no blanks; Enter goes on to 保存修改 once something was typed.
    auto* keys = new ui::KeyFlow(this);
    keys->field(m_entry, m_save, true, [this] { return !m_entry->text().isEmpty(); });

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { listClick(); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { listClick(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(dele, &QPushButton::clicked, this, [this] { remove(); });
    connect(qcls, &QPushButton::clicked, this, [this] {
        Qpcls();
        m_entry->setFocus(Qt::OtherFocusReason);
    });
    connect(exit, &QPushButton::clicked, this, [this] { exitToOwner(); });
}

void CategoryListWindow::Qpcls()
{
    // A list that cannot be read stays as it is; the window reports no database failure.
    m_entry->clear();
    QStringList values;
    {
        db::Db db;
        const bool read = db.ok()
            && db.forEach(QStringLiteral("select * from ") + u(m_config.table), {},
                          [&values](const db::Row& row) {
                              values << row.text(0);
                              return true;
                          });
        if (!read)
            return;
    }
    m_list->clear();
    m_list->addItems(values);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CategoryListWindow::listClick()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const QString table = u(m_config.table);
    QString value;
    bool found = false;
    db::Db db;
    if (!db.ok())
        return;
    db.forEach(QStringLiteral("select * from %1 where %1=?").arg(table), {item->text()},
               [&](const db::Row& row) {
                   value = row.text(0);
                   found = true;
                   return false;
               });
    if (!found)
        return;
    m_entry->setText(value);
    ui::KeyFlow::focusSelect(m_entry);
}

void CategoryListWindow::save()
{
    const QString value = ui::trimBlanks(m_entry->text());
    if (value.isEmpty())
        return;
    {
        ui::BusyCursor busy;
        db::Db db;
        // The value is the table's key: a value already listed adds nothing.
        if (db.ok())
            db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES(?)").arg(u(m_config.table)),
                    {value});
    }
    Qpcls();
}

void CategoryListWindow::remove()
{
    if (ui::message(QStringLiteral("确认删除吗？"), ui::Icon::Information, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    const QString value = ui::trimBlanks(m_entry->text());
    if (value.isEmpty())
        return;
    bool inUse = false;
    {
        ui::BusyCursor busy;
        db::Db db;
        // When the usage test cannot run, nothing is deleted: a value in use must stay.
        if (!db.ok() || !db.exists(u(m_config.usageSql), {value}, inUse))
            return;
        if (!inUse) {
            const QString table = u(m_config.table);
            db.exec(QStringLiteral("DELETE FROM %1 where %1=?").arg(table), {value});
        }
    }
    if (inUse) {
        ui::warn(u(m_config.inUsePrefix) + value + u(m_config.inUseSuffix));
        return;
    }
    Qpcls();
}

void CategoryListWindow::exitToOwner()
{
    OpenedFrom.clear();
    const QPointer<QWidget> owner = m_owner;
    const std::function<void()> reload = m_reload;
    // The owner is a function window still open: the main window's lock stays.
    closeWindow();
    if (owner)
        owner->setEnabled(true);
    if (reload)
        reload();
}

void CategoryListWindow::place() { sys::placeNow(this, 1.0 / 3.0); }
