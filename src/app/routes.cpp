/*
 * Resolves command keys to window names, and window names to new window objects. createWindowNamed
 * looks in the real builders first and only then in the placeholders, so a name present in both
 * tables gets its real window. installWindowRoutes stores the background callback and registers
 * createWindowNamed as the ui window factory, which lets the shared ui code open any window by
 * name. The two open functions at the end hand freshly made windows straight to
 * ui::showFunctionWindow, without the name lookup.
 */
#include "app/routes.h"

#include "contacts/frmfriend.h"
#include "mail/frmgetmail.h"
#include "contacts/frmsrseek.h"
#include "contacts/frmsrtx.h"
#include "mail/frmmail.h"
#include "mail/frmiedress.h"
#include "mail/frmmailadess.h"
#include "schedule/frmdswz.h"
#include "schedule/frmflfg.h"
#include "schedule/frmsjjl.h"
#include "schedule/frmswseek.h"
#include "schedule/frmswtx.h"
#include "system/frmcopy.h"
#include "system/frmcssz.h"
#include "system/frmjczl.h"
#include "system/frmmmwh.h"
#include "system/frmyhzl.h"
#include "ui/placeholder.h"
#include "ui/shared.h"

#include <QHash>
#include <functional>

namespace {

using Builder = std::function<QWidget*()>;

// Where a picture stored by the background window goes (the main window's background).
std::function<void(const QImage&)>& backgroundChanged()
{
    // Empty until installWindowRoutes runs. An empty std::function tests false, so a picture
    // stored before then is dropped.
    static std::function<void(const QImage&)> sink;
    return sink;
}

QWidget* backgroundWindow()
{
    auto* window = new FrmJczl;
    // The window itself is the connection's context, so the connection ends when the window is
    // destroyed. The sink is read again on every change, so a later install is picked up.
    QObject::connect(window, &FrmJczl::pictureChanged, window, [](const QImage& picture) {
        if (backgroundChanged())
            backgroundChanged()(picture);
    });
    return window;
}

// Every window a command or another window opens, by its name.
const QHash<QString, Builder>& builders()
{
    // Built once on the first call. Each builder returns a new widget with no parent, and the
    // caller of createWindowNamed takes it over.
    static const QHash<QString, Builder> table = {
        {QStringLiteral("FrmFriend"), [] { return new FrmFriend; }},
        {QStringLiteral("Frmmmwh"), [] { return new Frmmmwh; }},
        {QStringLiteral("FrmCssz"), [] { return new FrmCssz; }},
        {QStringLiteral("FrmYhzl"), [] { return new FrmYhzl; }},
        {QStringLiteral("FrmJczl"), backgroundWindow},
        {QStringLiteral("Frmcopy"), [] { return new Frmcopy; }},
        {QStringLiteral("FrmGetMail"), [] { return new FrmGetMail; }},
        {QStringLiteral("FrmMail"), [] { return new FrmMail; }},
        {QStringLiteral("FrmDswz"), [] { return new FrmDswz; }},
        {QStringLiteral("FrmFlfg"), [] { return new FrmFlfg; }},
        {QStringLiteral("FrmMailAdess"), [] { return new FrmMailAdess; }},
        {QStringLiteral("FrmIedress"), [] { return new FrmIedress; }},
        {QStringLiteral("FrmSjjl"), [] { return new FrmSjjl; }},
        {QStringLiteral("FrmSwtx"), [] { return new FrmSwtx; }},
        {QStringLiteral("FrmSwSeek"), [] { return new FrmSwSeek; }},
        {QStringLiteral("FrmSrtx"), [] { return new FrmSrtx; }},
        {QStringLiteral("FrmSrSeek"), [] { return new FrmSrSeek; }},
    };
    return table;
}

// The functions still to come: a small window with the function's caption says so.
const QHash<QString, QString>& placeholderCaptions()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("FrmSjjl"), QStringLiteral("行程按排")},
        {QStringLiteral("FrmSwtx"), QStringLiteral("行程计划提醒")},
        {QStringLiteral("FrmSwSeek"), QStringLiteral("行程查询")},
    };
    return table;
}

// Toolbar keys and menu captions with the name of the window each one opens.
const QHash<QString, QString>& commandWindows()
{
    // Two keys can name the same window, such as 密码 and 系统启动密码维护. Because dispatch checks for an
    // open window by name, both keys raise the same single instance.
    static const QHash<QString, QString> table = {
        {QStringLiteral("通信"), QStringLiteral("FrmFriend")},
        {QStringLiteral("密码"), QStringLiteral("Frmmmwh")},
        {QStringLiteral("系统启动密码维护"), QStringLiteral("Frmmmwh")},
        {QStringLiteral("设定"), QStringLiteral("FrmCssz")},
        {QStringLiteral("用户资料登录"), QStringLiteral("FrmYhzl")},
        {QStringLiteral("更换系统背景画面"), QStringLiteral("FrmJczl")},
        {QStringLiteral("备份"), QStringLiteral("Frmcopy")},
        {QStringLiteral("系统数据备份/恢复"), QStringLiteral("Frmcopy")},
        {QStringLiteral("发信"), QStringLiteral("FrmMail")},
        {QStringLiteral("收信"), QStringLiteral("FrmGetMail")},
        {QStringLiteral("信址"), QStringLiteral("FrmMailAdess")},
        {QStringLiteral("网址"), QStringLiteral("FrmIedress")},
        {QStringLiteral("行程"), QStringLiteral("FrmSjjl")},
        {QStringLiteral("文摘"), QStringLiteral("FrmDswz")},
        {QStringLiteral("法律"), QStringLiteral("FrmFlfg")},
        {QStringLiteral("事务"), QStringLiteral("FrmSwtx")},
        {QStringLiteral("生日"), QStringLiteral("FrmSrtx")},
        {QStringLiteral("生日查询"), QStringLiteral("FrmSrSeek")},
        {QStringLiteral("行程查询"), QStringLiteral("FrmSwSeek")},
    };
    return table;
}

} // namespace

QWidget* createWindowNamed(const QString& name)
{
    // Each call builds a new window; this function keeps no record of windows already open.
    if (const auto it = builders().constFind(name); it != builders().constEnd())
        return it.value()();
    if (const auto it = placeholderCaptions().constFind(name); it != placeholderCaptions().constEnd())
        return new ui::PlaceholderWindow(name, it.value());
    return nullptr;
}

// QHash::value returns an empty QString for a key it does not hold.
QString windowForCommand(const QString& key) { return commandWindows().value(key); }

void installWindowRoutes(std::function<void(const QImage&)> changed)
{
    // Replaces any earlier sink, so only the most recently installed callback receives pictures.
    backgroundChanged() = std::move(changed);
    ui::setWindowFactory(createWindowNamed);
}

// Builds the window directly and shows it through the shared ui path, without checking for an open
// window of the same name.
void openPasswordWindow(bool superUserChosen) { ui::showFunctionWindow(new Frmmmwh(superUserChosen)); }

void openProfileWindow() { ui::showFunctionWindow(new FrmYhzl); }
