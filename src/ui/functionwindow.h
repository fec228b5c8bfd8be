#pragma once
// What every function window shares: its name and caption, its place in the main window's
// work area, and the way it closes through its own exit command.
//
// Closing: the window runs beforeClose() (grid widths and the like), closes its child frame
// and, when it was opened from the main window and is the last function window open, unlocks
// the main menus. A window opened from another function window (ui::openFrom) leaves the
// lock alone: the opener is enabled again and reloads what it shows.

#include <QWidget>

namespace ui {

class FunctionWindow : public QWidget {
    Q_OBJECT
public:
    FunctionWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);
    ~FunctionWindow() override;

    // The window's exit command.
    void closeWindow();
    // The code under which another function window opened this one ("TeleLx", "SendM",
    // "IEMail", "SrtxM"); empty when the main window opened it.
    QString openerCode() const;

    // Function windows open now (a closed one no longer counts).
    static int openCount();

protected:
    // Runs before the window closes through closeWindow() (store grid widths, purge, ...).
    virtual void beforeClose() {}
    // Places the window the first time it is shown: centred horizontally in the main
    // window's work area, at the top.
    virtual void place();
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
    bool m_closing = false;
};

} // namespace ui
