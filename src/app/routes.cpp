#include "app/routes.h"

#include "system/frmcopy.h"
#include "ui/placeholder.h"
#include "ui/shared.h"

#include <QHash>

namespace {

struct Destination {
    const char* window;
    const char* caption;
};

// Toolbar keys and menu captions with the window each one opens.
const QHash<QString, Destination>& destinations()
{
    static const QHash<QString, Destination> table = {
        {QStringLiteral("通信"), {"FrmFriend", "亲友通讯录"}},
        {QStringLiteral("发信"), {"FrmMail", "发送邮件"}},
        {QStringLiteral("收信"), {"FrmGetMail", "接收电子邮件"}},
        {QStringLiteral("信址"), {"FrmMailAdess", "信箱地址编辑"}},
        {QStringLiteral("网址"), {"FrmIedress", "网址书签收藏"}},
        {QStringLiteral("行程"), {"FrmSjjl", "行程按排"}},
        {QStringLiteral("文摘"), {"FrmDswz", "精彩文摘采撷"}},
        {QStringLiteral("法律"), {"FrmFlfg", "法律法规登录"}},
        {QStringLiteral("事务"), {"FrmSwtx", "行程计划提醒"}},
        {QStringLiteral("生日"), {"FrmSrtx", "生日提醒"}},
        {QStringLiteral("密码"), {"Frmmmwh", "系统密码维护"}},
        {QStringLiteral("备份"), {"Frmcopy", "数据备份及数据恢复"}},
        {QStringLiteral("设定"), {"FrmCssz", "系统参数设置"}},
        {QStringLiteral("生日查询"), {"FrmSrSeek", "生日查询"}},
        {QStringLiteral("行程查询"), {"FrmSwSeek", "行程查询"}},
        {QStringLiteral("系统数据备份/恢复"), {"Frmcopy", "数据备份及数据恢复"}},
        {QStringLiteral("系统启动密码维护"), {"Frmmmwh", "系统密码维护"}},
        {QStringLiteral("更换系统背景画面"), {"FrmJczl", "系统资料登录"}},
        {QStringLiteral("用户资料登录"), {"FrmYhzl", "用户资料编辑"}},
    };
    return table;
}

QWidget* placeholder(const Destination& d)
{
    return new ui::PlaceholderWindow(QString::fromUtf8(d.window), QString::fromUtf8(d.caption));
}

} // namespace

QWidget* createFunctionWindow(const QString& key)
{
    const auto it = destinations().constFind(key);
    if (it == destinations().constEnd())
        return nullptr;
    if (qstrcmp(it->window, "Frmcopy") == 0)
        return new Frmcopy;
    return placeholder(it.value());
}

void openPasswordWindow(bool superUserChosen)
{
    Q_UNUSED(superUserChosen);
    ui::showFunctionWindow(placeholder({"Frmmmwh", "系统密码维护"}));
}

void openProfileWindow() { ui::showFunctionWindow(placeholder({"FrmYhzl", "用户资料编辑"})); }

void openLoginWindow() { ui::showFunctionWindow(placeholder({"FrmLongin", "系统登录身份校验"})); }
