#include <QTest>
class T final : public QObject {
    Q_OBJECT
};
QTEST_MAIN(T)
#include "test_no_internet_overlay.moc"
