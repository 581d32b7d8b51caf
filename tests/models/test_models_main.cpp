#include <QCoreApplication>

int runGameModelTests(int argc, char** argv);
int runUserModelTests(int argc, char** argv);

// Two test classes in one executable; the exit code counts the failed functions of both.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runGameModelTests(argc, argv) + runUserModelTests(argc, argv);
}
