#include "app/startup.h"
#include "app/toolicons.h"
#include "ui/translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velnori"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velnori"));
    ui::installChineseTranslations();
    // Drawn by the program: no SVG reader is needed at run time.
    QApplication::setWindowIcon(appIcon());
    StartupSession session;
    if (!RunStartup(session))
        return 0;
    return app.exec();
}
