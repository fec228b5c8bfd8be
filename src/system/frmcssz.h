#pragma once
// FrmCssz, the settings ("系统参数设置"): how many days ahead the birthday and itinerary
// reminders look. One row of 设置.

#include "ui/functionwindow.h"

class QComboBox;
class QPushButton;

class FrmCssz : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmCssz(QWidget* parent = nullptr);

protected:
    // Centred, its top at a quarter of the free height.
    void place() override;

private:
    void Qpcls();
    void save(); // 确定(&O)

    QComboBox* m_birthday;  // CboSrtx
    QComboBox* m_itinerary; // CboXctx
    QPushButton* m_ok;      // Command1
};
