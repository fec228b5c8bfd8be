#include "app/routes.h"

#include "app/mainwindow.h"
#include "app/reminders.h"
#include "contacts/frmfriend.h"
#include "system/frmcopy.h"
#include "system/frmcssz.h"
#include "system/frmjczl.h"
#include "system/frmlongin.h"
#include "system/frmmmwh.h"
#include "system/frmyhzl.h"
#include "ui/placeholder.h"
#include "ui/shared.h"

#include <QHash>
#include <functional>

namespace {

using Builder = std::function<QWidget*()>;

MDIFzcyhtj* mainWindow()
{
    return ui::mainFrame() ? qobject_cast<MDIFzcyhtj*>(ui::mainFrame()->frameWidget()) : nullptr;
}

QWidget* backgroundWindow()
{
    auto* window = new FrmJczl;
    if (MDIFzcyhtj* main = mainWindow())
        QObject::connect(window, &FrmJczl::pictureChanged, main, &MDIFzcyhtj::setBackgroundPicture);
    return window;
}

// Toolbar keys and menu captions with the window each one opens. A key found here is opened
// by its builder; the placeholders below stand only for keys not listed here.
const QHash<QString, Builder>& builders()
{
    static const QHash<QString, Builder> table = {
        {QStringLiteral("通信"), [] { return new FrmFriend; }},
        {QStringLiteral("密码"), [] { return new Frmmmwh; }},
        {QStringLiteral("系统启动密码维护"), [] { return new Frmmmwh; }},
        {QStringLiteral("设定"), [] { return new FrmCssz; }},
        {QStringLiteral("用户资料登录"), [] { return new FrmYhzl; }},
        {QStringLiteral("更换系统背景画面"), backgroundWindow},
        {QStringLiteral("备份"), [] { return new Frmcopy; }},
        {QStringLiteral("系统数据备份/恢复"), [] { return new Frmcopy; }},
    };
    return table;
}

struct Destination {
    const char* window;
    const char* caption;
};

// The functions still to come: a small window says so.
const QHash<QString, Destination>& placeholders()
{
    static const QHash<QString, Destination> table = {
        {QStringLiteral("发信"), {"FrmMail", "发送邮件"}},
        {QStringLiteral("收信"), {"FrmGetMail", "接收电子邮件"}},
        {QStringLiteral("信址"), {"FrmMailAdess", "信箱地址编辑"}},
        {QStringLiteral("网址"), {"FrmIedress", "网址书签收藏"}},
        {QStringLiteral("行程"), {"FrmSjjl", "行程按排"}},
        {QStringLiteral("文摘"), {"FrmDswz", "精彩文摘采撷"}},
        {QStringLiteral("法律"), {"FrmFlfg", "法律法规登录"}},
        {QStringLiteral("事务"), {"FrmSwtx", "行程计划提醒"}},
        {QStringLiteral("生日"), {"FrmSrtx", "生日提醒"}},
        {QStringLiteral("生日查询"), {"FrmSrSeek", "生日查询"}},
        {QStringLiteral("行程查询"), {"FrmSwSeek", "行程查询"}},
    };
    return table;
}

} // namespace

QWidget* createFunctionWindow(const QString& key)
{
    if (const auto it = builders().constFind(key); it != builders().constEnd())
        return it.value()();
    if (const auto it = placeholders().constFind(key); it != placeholders().constEnd())
        return new ui::PlaceholderWindow(QString::fromUtf8(it->window), QString::fromUtf8(it->caption));
    return nullptr;
}

void openPasswordWindow(bool superUserChosen) { ui::showFunctionWindow(new Frmmmwh(superUserChosen)); }

void openProfileWindow() { ui::showFunctionWindow(new FrmYhzl); }

void openLoginWindow()
{
    MDIFzcyhtj* main = mainWindow();
    auto* login = new FrmLongin(main);
    QObject::connect(login, &FrmLongin::loggedIn, [] {
        BuildItineraryReminders();
        BuildBirthdayReminders();
        UnlockMainMenus();
    });
    if (main)
        QObject::connect(login, &FrmLongin::exitChosen, main, [main] {
            main->allowClose();
            main->close();
        });
    login->show();
    login->activateWindow();
}
