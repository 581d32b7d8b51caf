#include <QTest>

class TestClock final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
