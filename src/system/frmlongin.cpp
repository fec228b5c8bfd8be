/*
 * Runs the login window shown before the main window is usable. The constructor builds the fields,
 * wires Enter and the two buttons, reads the user's name through Qpcls and starts the timer; each
 * tick moves the caption one step through Chc's colour cycle. enter compares the trimmed text with
 * the stored start-up password and, when it is right, closes the window and emits loggedIn. 退出系统
 * closes the window, emits exitChosen and ends the program. closeWindow sets m_closing, and that
 * flag is the only thing that lets closeEvent accept a close.
 */
#include "system/frmlongin.h"

#include "db/database.h"
#include "platform/seams.h"
#include "system/passwords.h"
#include "system/placement.h"
#include "system/profile.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/errorbox.h"
#include "ui/keyflow.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kShortPassword = QStringLiteral("为保证您的资料安全，请使用4位以上密码");

// Shown in the password box when the window opens, fully selected so that typing replaces it.
// Blanks only: trimmed, it can never be a password.
const QString kPlaceholder = QStringLiteral("    ");

} // namespace

FrmLongin::FrmLongin(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmLongin"));
    setWindowTitle(QStringLiteral("系统登录身份校验"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_caption = new QLabel(QStringLiteral("欢迎使用Velnori"), this);
    m_caption->setObjectName(QStringLiteral("LabCaption"));
    QFont big = m_caption->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    m_caption->setFont(big);
    m_caption->setAlignment(Qt::AlignCenter);
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("LabUser"));
    m_pass = ui::makeLineEdit(this, "TxtPass", 30, true);
    m_enter = ui::makeButton(this, "CmdEnter", QStringLiteral("进入系统(&G)"));
    m_exit = ui::makeButton(this, "Cmd", QStringLiteral("退出系统(&C)"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(487);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("用户"), this), 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("密码"), this), 1, 0);
    fields->addWidget(m_pass, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_enter);
    buttons->addWidget(m_exit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    auto* keys = new ui::KeyFlow(this);
    keys->field(m_pass, m_enter, true, [this] {
        if (m_pass->text().trimmed().size() >= 4)
            return true;
        ui::plain(kShortPassword);
        // On Enter, a text shorter than four characters once trimmed is refused, and the box's
        // first four characters are selected.
        ui::KeyFlow::focusSelectFirst(m_pass, 4);
        return false;
    });
    connect(m_enter, &QPushButton::clicked, this, &FrmLongin::enter);
    setFocusProxy(m_pass); // the window opens in the password box
    // closeWindow comes first: it sets m_closing so closeEvent accepts. A widget deleted on close
    // goes only later through the event loop, so exitChosen is still emitted before the program
    // ends with code 0.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        closeWindow();
        emit exitChosen();
        platform::endProgram(0);
    });
    connect(m_timer, &QTimer::timeout, this, [this] { Chc(m_caption, 9, 12, 14); });

    sys::placeWhenShown(this, 1.0 / 6.0);
    Qpcls();
    m_timer->start();
}

void FrmLongin::Qpcls()
{
    m_pass->setText(kPlaceholder);
    m_pass->selectAll();
    m_user->clear();
    sys::Profile profile;
    if (ui::runCommand([&profile](db::Db& d) { return sys::readProfile(d, profile); }))
        m_user->setText(profile.name.trimmed());
}

void FrmLongin::enter()
{
    const QString typed = m_pass->text().trimmed();
    if (typed.size() < 4) {
        ui::info(kShortPassword);
        ui::KeyFlow::focusSelectFirst(m_pass, 4);
        return;
    }
    sys::Passwords stored;
    if (!ui::runCommand([&stored](db::Db& d) { return sys::readPasswords(d, stored); }))
        return;
    // A missing 密码 row or a null start-up password ends the program with code 1.
    if (!stored.exists || stored.startUpNull) {
        ui::warn(QStringLiteral("系统运行故障"));
        platform::endProgram(1);
        return;
    }
    // Only the typed text is trimmed; stored.startUp is compared as it was read.
    if (typed != stored.startUp) {
        ui::info(QStringLiteral("密码输入错误"));
        ui::KeyFlow::focusSelect(m_pass);
        return;
    }
    closeWindow();
    emit loggedIn();
}

void FrmLongin::closeWindow()
{
    // The timer stops first, so no colour step fires on a window that is closing.
    m_timer->stop();
    m_closing = true;
    close();
}

void FrmLongin::closeEvent(QCloseEvent* event)
{
    // Closed any other way, the login would leave the main window locked for good.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

void FrmLongin::Chc(QLabel* Cont, int Color1, int Color2, int Color3)
{
    // Traced for the login caption, which is called with 9, 12 and 14: an empty Tag reads 0, which
    // matches none, so the next value is 9. Then 9 gives 12, 12 gives 14, and 14 gives 9 again.
    const int current = Cont->property("Tag").toInt(); // an empty Tag counts as 0
    int next = Color1;
    if (current == Color1)
        next = Color2;
    else if (current == Color2)
        next = Color3;
    Cont->setProperty("Tag", next);
    QPalette palette = Cont->palette();
    palette.setColor(QPalette::WindowText, QBColor(next));
    Cont->setPalette(palette);
}

QColor FrmLongin::QBColor(int number)
{
    static const QRgb kPalette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Masking with 15 keeps the index inside the table: 16 picks entry 0 and -1 picks entry 15.
    return QColor::fromRgb(kPalette[number & 15]);
}
