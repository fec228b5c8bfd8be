#include "system/frmcssz.h"

#include "db/database.h"
#include "system/profile.h"
#include "system/placement.h"
#include "ui/command.h"
#include "ui/keyflow.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <optional>

namespace {

// A horizon typed or chosen in a list: a whole number of days from 1 to 90.
std::optional<int> horizon(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int days = t.toInt();
    if (days < 1 || days > 90)
        return std::nullopt;
    return days;
}

QComboBox* makeDaysList(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(15);
    return box;
}

} // namespace

FrmCssz::FrmCssz(QWidget* parent) : ui::FunctionWindow(QStringLiteral("FrmCssz"), QStringLiteral("系统参数设置"), parent)
{
    m_birthday = makeDaysList(this, "CboSrtx");
    m_itinerary = makeDaysList(this, "CboXctx");
    m_ok = ui::makeButton(this, "Command1", QStringLiteral("确定(&O)"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("生日提醒天数"), m_birthday);
    fields->addRow(QStringLiteral("行程提醒天数"), m_itinerary);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    auto* keys = new ui::KeyFlow(this);
    keys->field(m_birthday, m_itinerary, true).field(m_itinerary, m_ok, true);
    connect(m_ok, &QPushButton::clicked, this, &FrmCssz::save);
    setFocusProxy(m_birthday); // the window opens in its first list

    Qpcls();
}

void FrmCssz::place() { sys::placeNow(this, 0.25); }

void FrmCssz::Qpcls()
{
    for (QComboBox* box : {m_birthday, m_itinerary}) {
        box->clear();
        for (int days = 1; days <= 90; ++days)
            box->addItem(QString::number(days));
        box->setCurrentText(QStringLiteral("3"));
    }
    sys::Settings stored;
    if (!ui::runCommand([&stored](db::Db& d) { return sys::readSettings(d, stored); }, ui::ErrorLayout::B))
        return;
    if (!stored.birthdayNull) {
        m_birthday->setCurrentText(stored.birthday);
        m_itinerary->setCurrentText(stored.itinerary);
    }
}

void FrmCssz::save()
{
    const std::optional<int> birthday = horizon(m_birthday->currentText());
    const std::optional<int> itinerary = horizon(m_itinerary->currentText());
    if (!birthday || !itinerary) {
        // What the engine answers to a text that is not a number of days.
        ui::ShowErrorBox({13, QStringLiteral("类型不匹配")}, ui::ErrorLayout::B);
        return;
    }
    // The first row is the one every reader takes, so it is the one that is kept up to date,
    // even when an earlier fault left its birthday horizon empty.
    if (ui::runCommand([&](db::Db& d) { return sys::writeSettings(d, *birthday, *itinerary); }, ui::ErrorLayout::B))
        closeWindow();
}
