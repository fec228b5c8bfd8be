#pragma once
// The main window: a multiple-document frame with the menu bar, the toolbar ProgBar and the
// background picture; it opens every function window as a child.

#include "ui/shared.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

class MDIFzcyhtj : public QMainWindow, public ui::MainFrame {
    Q_OBJECT
public:
    explicit MDIFzcyhtj(QWidget* parent = nullptr);
    ~MDIFzcyhtj() override;

    // ui::MainFrame
    void setCommandsEnabled(bool query, bool system, bool exit, bool toolbar) override;
    void showChild(QWidget* window) override;
    QWidget* frameWidget() override { return this; }

    QMdiArea* mdiArea() const { return m_mdi; }
    // Runs the command of a toolbar key (通信, 发信, ...) or a menu caption.
    void dispatch(const QString& key);
    // Shows the window as the user left it last time: maximised at the first start.
    void showAsLastTime();

    // Lets the next close request through (the exit commands and the login's 退出系统).
    void allowClose() { m_closeAllowed = true; }

    // The background picture, drawn unscaled at the top-left corner behind the child windows.
    void setBackgroundPicture(const QImage& picture);
    QImage backgroundPicture() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();

    QMdiArea* m_mdi = nullptr;
    QMenu* m_queryMenu = nullptr;
    QMenu* m_systemMenu = nullptr;
    QMenu* m_exchangeMenu = nullptr;
    QAction* m_exitAction = nullptr;
    QToolBar* m_toolbar = nullptr;
    bool m_closeAllowed = false;
};
