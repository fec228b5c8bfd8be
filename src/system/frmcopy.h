#pragma once
// Frmcopy ("数据备份及数据恢复"): copies the working data file to a file the user chooses
// (backup) or a chosen backup back over it (restore). The idle connection the process keeps
// is closed first, so a copy of the closed file is a complete backup, and a restored file is
// what the very next command reads.

#include "ui/functionwindow.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class Frmcopy : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit Frmcopy(QWidget* parent = nullptr);

protected:
    // Centred across, its top at a third of the free height.
    void place() override;

private:
    bool backupMode() const;
    void chooseMode(bool backup);
    void choosePath();
    void copyData();
    // Backup and restore proper; true once the copy is done, false when the command stopped
    // (with its message said).
    bool backup(const QString& path);
    bool restore(const QString& path);
    // True when the volume of target has room for bytes or cannot tell; otherwise says so.
    bool roomFor(const QString& target, qint64 bytes);
    // Copies source over target with the animation playing; a copy that fails stops the
    // animation and shows failure.
    bool copyShowing(const QString& source, const QString& target, const QString& failure);
    // Keeps the animation running for its time with every button hidden, events flowing.
    void waitment(QPushButton* cmd1, QPushButton* cmd2, QPushButton* cmd3);
    void setAnimation(bool running);
    void focusPath();
    void showHelp();

    QRadioButton* m_optSave = nullptr;
    QRadioButton* m_optCove = nullptr;
    QPushButton* m_cmdPath = nullptr;
    QLineEdit* m_txtPath = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QProgressBar* m_aniplay = nullptr;
};
