/*
 * Builds the main window and turns every menu item and toolbar button into one call to dispatch
 * with a key string. The central area is a PictureArea, an MDI area that paints the background
 * picture under the child windows. dispatch handles the two exit keys first, then the
 * data-exchange commands, which run at once. For any other key it asks windowForCommand for a
 * window name, then either raises the open window of that name or locks the menus and shows a new
 * one. The constructor registers this window as the ui main frame and installs the window routes.
 * Geometry is saved in the destructor and restored by showAsLastTime, and closeEvent refuses every
 * close until allowClose has been called.
 */
#include "app/mainwindow.h"

#include "app/routes.h"
#include "app/toolicons.h"
#include "contacts/vcard.h"
#include "contacts/vcardimport.h"
#include "schedule/icalexport.h"
#include "sync/syncengine.h"
#include "platform/seams.h"
#include "system/frmpict.h"
#include "ui/busy.h"
#include "ui/message.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QToolBar>

namespace {

// The commands of the menu 数据交换: each asks for its file and runs at once, without a window.
const QList<QPair<QString, void (*)(QWidget*)>>& exchangeCommands()
{
    // Built once on the first call and shared by buildMenus and dispatch. buildMenus puts each
    // caption into the menu, and dispatch matches the caption to find the function to run, so each
    // caption is both the shown text and the key. The captureless lambda converts to the same
    // function-pointer type as the other entries.
    static const QList<QPair<QString, void (*)(QWidget*)>> commands = {
        {QStringLiteral("导出通讯录名片(vCard)…"), contacts::vcard::exportFriends},
        {QStringLiteral("导入通讯录名片(vCard)…"), contacts::vcard::importFriends},
        {QStringLiteral("导出行程日历(iCalendar)…"), schedule::ical::exportItinerary},
        {QStringLiteral("同步设置"), [](QWidget* parent) { davsync::editSettings(parent); }},
        {QStringLiteral("立即同步"), davsync::syncNow},
    };
    return commands;
}

// Plain UTF-8 C strings, turned into QString by buildToolbar. The key also names the action and
// selects the drawn icon.
struct ToolButton {
    const char* caption;
    const char* key;
    const char* tooltip;
};

// The toolbar, left to right: caption under the picture, dispatch key, tooltip.
const ToolButton kToolButtons[] = {
    {"通讯录", "通信", "亲友通讯录"}, {"发信", "发信", "发送邮件"},
    {"收信", "收信", "接收电子邮件"}, {"信址", "信址", "信箱地址编辑"},
    {"网址", "网址", "互联网址登录"}, {"行程", "行程", "行程按排"},
    {"文摘", "文摘", "精彩文摘采撷"}, {"法律", "法律", "法律法规登录"},
    {"事务", "事务", "行程计划提醒"}, {"生日", "生日", "生日提醒"},
    {"密码", "密码", "系统密码维护"}, {"备份", "备份", "系统数据备份"},
    {"设定", "设定", "系统资料设定"}, {"关闭", "退出", "退出关闭系统"},
};

// The client area: its usual background, then the picture once, unscaled, at the top-left
// corner; the child windows lie above both.
class PictureArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    // A null image draws nothing, so the area shows only its usual background until
    // setBackgroundPicture gives it one.
    QImage picture;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints the background first so that the picture lands on top of it. The
        // subwindows are child widgets, so they still cover both.
        QMdiArea::paintEvent(event);
        if (picture.isNull())
            return;
        // A QMdiArea is a scroll area, so its visible surface is the viewport, not the area
        // itself.
        QPainter painter(viewport());
        painter.drawImage(QPoint(0, 0), picture);
    }
};

} // namespace

// m_mdi must exist before setBackgroundPicture runs, because that method casts and repaints it.
MDIFzcyhtj::MDIFzcyhtj(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIFzcyhtj"));
    setWindowTitle(QStringLiteral("Velnori"));
    m_mdi = new PictureArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbar();
    resize(1280, 800);
    // Registers this window as the ui main frame, so shared ui code can call setCommandsEnabled
    // and showChild on it.
    ui::setMainFrame(this);
    // The callback is stored in routes and outlives this window. Once the window is destroyed the
    // QPointer reads null, so a picture arriving later is dropped instead of reaching a deleted
    // object.
    installWindowRoutes([self = QPointer<MDIFzcyhtj>(this)](const QImage& picture) {
        if (self)
            self->setBackgroundPicture(picture);
    });
    // The picture comes from the database, before the window is first shown.
    setBackgroundPicture(FrmPict::Picture1());
}

// Geometry is saved only while the window is visible, so a window that was never shown leaves the
// earlier saved values in place.
MDIFzcyhtj::~MDIFzcyhtj()
{
    // Kept for the next start: where the window was and whether it filled the screen.
    if (isVisible()) {
        QSettings settings(QStringLiteral("Velnori"), QStringLiteral("Velnori"));
        settings.setValue(QStringLiteral("mainWindow/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("mainWindow/maximized"), isMaximized());
    }
    // The registration is cleared only if it still points here, so a frame registered later keeps
    // its own.
    if (ui::mainFrame() == this)
        ui::setMainFrame(nullptr);
}

void MDIFzcyhtj::showAsLastTime()
{
    // At the first start the geometry key is missing and restoreGeometry gets an empty array and
    // fails. The 1280 x 800 from the constructor then stays, and the maximised flag defaults to
    // true.
    const QSettings settings(QStringLiteral("Velnori"), QStringLiteral("Velnori"));
    restoreGeometry(settings.value(QStringLiteral("mainWindow/geometry")).toByteArray());
    if (settings.value(QStringLiteral("mainWindow/maximized"), true).toBool())
        showMaximized();
    else
        showNormal();
}

void MDIFzcyhtj::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenuBar"));
    // The action's object name and its dispatch key are both the caption itself. A caption found
    // in neither commandWindows nor exchangeCommands does nothing when chosen, because
    // windowForCommand returns empty.
    auto add = [this](QMenu* menu, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, [this, caption] { dispatch(caption); });
        return a;
    };
    // The &F marks the keyboard accelerator. The object name is set without it, so lookups by name
    // need no ampersand.
    m_queryMenu = bar->addMenu(QStringLiteral("查询浏览&F"));
    m_queryMenu->setObjectName(QStringLiteral("查询浏览"));
    add(m_queryMenu, QStringLiteral("生日查询"));
    add(m_queryMenu, QStringLiteral("行程查询"));
    m_systemMenu = bar->addMenu(QStringLiteral("系统维护"));
    m_systemMenu->setObjectName(QStringLiteral("系统维护"));
    add(m_systemMenu, QStringLiteral("系统数据备份/恢复"));
    add(m_systemMenu, QStringLiteral("系统启动密码维护"));
    m_systemMenu->addSeparator();
    add(m_systemMenu, QStringLiteral("更换系统背景画面"));
    m_systemMenu->addSeparator();
    add(m_systemMenu, QStringLiteral("用户资料登录"));
    m_exchangeMenu = bar->addMenu(QStringLiteral("数据交换"));
    m_exchangeMenu->setObjectName(QStringLiteral("数据交换"));
    // run is not used here. dispatch looks the function up again by its caption.
    for (const auto& [caption, run] : exchangeCommands())
        add(m_exchangeMenu, caption);
    // An action placed straight on the menu bar, not inside a menu. Its key 退出系统 differs from the
    // toolbar's 退出, and dispatch asks a different question for each.
    m_exitAction = bar->addAction(QStringLiteral("退出系统&T"));
    m_exitAction->setObjectName(QStringLiteral("退出系统"));
    connect(m_exitAction, &QAction::triggered, this, [this] { dispatch(QStringLiteral("退出系统")); });
}

void MDIFzcyhtj::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("ProgBar"));
    m_toolbar->setObjectName(QStringLiteral("ProgBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    // dispatch receives the key, not the caption. For example the button shown as 通讯录 sends 通信,
    // and 关闭 sends 退出.
    for (const ToolButton& b : kToolButtons) {
        const QString key = QString::fromUtf8(b.key);
        QAction* a = m_toolbar->addAction(toolIcon(key), QString::fromUtf8(b.caption));
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tooltip));
        connect(a, &QAction::triggered, this, [this, key] { dispatch(key); });
    }
}

void MDIFzcyhtj::setCommandsEnabled(bool query, bool system, bool exit, bool toolbar)
{
    // Disabling a menu's menuAction greys out the whole menu title on the bar.
    m_queryMenu->menuAction()->setEnabled(query);
    m_systemMenu->menuAction()->setEnabled(system);
    // Data exchange needs the user's records, as the query menu does.
    m_exchangeMenu->menuAction()->setEnabled(query);
    m_exitAction->setEnabled(exit);
    m_toolbar->setEnabled(toolbar);
}

void MDIFzcyhtj::showChild(QWidget* window)
{
    // A window taller than the work area scrolls rather than lose its buttons below the edge.
    const int room = m_mdi->viewport()->height();
    // A viewport height of 0 means the area has not been laid out yet, so then no window counts as
    // too tall. Example: a room of 600 and a size hint of 750 wraps the window in a scroll area.
    const bool tooTall = room > 0 && window->sizeHint().height() > room;
    QWidget* content = window;
    if (tooTall) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("FunctionScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(window);
        content = scroll;
    }
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the default
    // minimise, maximise and close buttons.
    QMdiSubWindow* sub = m_mdi->addSubWindow(content, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing the subwindow deletes it together with its content, whether that is the window or
    // the scroll area around it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    if (tooTall) {
        const int bar = content->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // After adjustSize, the subwindow's width minus the content's width is the frame it adds
        // around the content.
        const int border = sub->width() - content->width();
        // Example: hint width 500, scroll bar 16, frame 10 and viewport 1200 give a width of 526
        // and a height of room. A wider result is cut down to the viewport's width.
        sub->resize(std::min(window->sizeHint().width() + bar + border, m_mdi->viewport()->width()), room);
    }
    sub->show();
    // Focus goes to the function window itself, not to the scroll area around it.
    window->setFocus();
}

void MDIFzcyhtj::setBackgroundPicture(const QImage& picture)
{
    // The cast holds because the constructor always creates m_mdi as a PictureArea. update() only
    // schedules a repaint.
    static_cast<PictureArea*>(m_mdi)->picture = picture;
    m_mdi->viewport()->update();
}

QImage MDIFzcyhtj::backgroundPicture() const { return static_cast<PictureArea*>(m_mdi)->picture; }

void MDIFzcyhtj::dispatch(const QString& key)
{
    if (key == QStringLiteral("退出系统")) {
        // Any answer other than No ends the program.
        if (ui::message(QStringLiteral("退出系统结束操作吗？"), ui::Icon::Information,
                        ui::Buttons::YesNo) != ui::Answer::No) {
            // allowClose must come first so that closeEvent accepts the close that ending the
            // program causes.
            allowClose();
            platform::endProgram(0);
        }
        return;
    }
    if (key == QStringLiteral("退出")) {
        if (ui::askYesNo(QStringLiteral("退出Velnori吗？"))) {
            allowClose();
            platform::endProgram(0);
        }
        return;
    }
    // Exchange commands run directly, with no menu lock, no busy cursor and no single-instance
    // check.
    for (const auto& [caption, run] : exchangeCommands())
        if (key == caption)
            return run(this);
    // Declining the online question stops here, before any window is looked up.
    if (key == QStringLiteral("发信")
        && !ui::askYesNo(QStringLiteral("发送信件前应首选登录互联网，你现在在线吗？")))
        return;
    if (key == QStringLiteral("收信")
        && !ui::askYesNo(QStringLiteral("接收信件前应首选登录互联网，你现在在线吗？")))
        return;
    const QString name = windowForCommand(key);
    // An unknown key, or one with no window, does nothing.
    if (name.isEmpty())
        return;
    // A function window is single-instance: an open one comes to the front.
    if (QWidget* open = ui::openWindowNamed(name)) {
        ui::bringToFront(open);
        return;
    }
    // Locked first, so that nothing else starts while the window loads.
    LockMainMenus();
    ui::BusyCursor busy;
    ui::showWindowNamed(name);
}

// m_closeAllowed is never reset, so once allowClose has run, every later close request is
// accepted.
void MDIFzcyhtj::closeEvent(QCloseEvent* event)
{
    // The program ends only through its exit commands.
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}
