#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Ombrevalte"));
    window.setObjectName(QStringLiteral("qv.main"));
    window.resize(1280, 840);
    window.show();
    return app.exec();
}
