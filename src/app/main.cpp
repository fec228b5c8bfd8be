#include "app/startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velnori"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velnori"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velnori.svg")));
    StartupSession session;
    if (!RunStartup(session))
        return 0;
    return app.exec();
}
