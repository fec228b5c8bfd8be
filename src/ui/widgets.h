#pragma once
// Small builders that give every window the same controls: named as the windows name them,
// buttons that Enter presses when they have the focus, fixed-length text boxes, editable
// combo boxes that keep what is typed, notes boxes with a length limit, labelled fields on a
// form grid; and the few reads and writes every window does on its boxes.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption);
QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, int maxLength = 0,
                        bool password = false);
// An editable combo box without completion: what is typed stays as typed.
QComboBox* makeCombo(QWidget* parent, const char* objectName, int maxLength = 0);
QCheckBox* makeCheck(QWidget* parent, const char* objectName, const QString& caption);
// A tab widget with one empty page per caption; page i is tabs->widget(i).
QTabWidget* makeTabs(QWidget* parent, const char* objectName, const QStringList& captions);
// A multi-line box with a vertical scroll bar, Tab moving on, and at most maxLength
// characters (0: no limit); a longer paste is cut on a character boundary.
QPlainTextEdit* makeNotes(QWidget* parent, const char* objectName, int maxLength);

// Places a labelled box on a form grid: row, column pair (label column 2*pair, box column
// 2*pair + 1) and the number of pairs the box spans.
void addField(QGridLayout* grid, const QString& label, QWidget* box, int row, int pair, int span = 1);

// The text of a line box, a combo box's current text or a notes box's text.
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);
// Trims the blanks at both ends of a box's text.
void trimBox(QWidget* box);
// Trims a box; an empty one gets the blanks an empty optional text is stored as.
void trimToStored(QWidget* box, int blanks);
// A check box as the stored flag: 1 ticked, 0 not.
int flag(const QCheckBox* box);

// Places a window centred horizontally in an area of the given size, with its top at the
// given fraction of the free height (area height minus the window's height).
void placeIn(QWidget* window, const QSize& area, double topFraction);

} // namespace ui
