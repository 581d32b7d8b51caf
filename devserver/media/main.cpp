#include <QDir>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int out = args.indexOf(QStringLiteral("--out"));
    if (out < 0 || out + 1 >= args.size())
        return 2;
    QDir().mkpath(args[out + 1]);
    return 0;
}
