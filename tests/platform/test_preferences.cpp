/*
 * Checks that platform::SettingsPreferences rewrites its INI file only when a remove or setValue
 * really changes what the file holds. Each row seeds a temporary file and applies one call. It
 * then drains posted events and compares the file's stamp and the count of QSettings sync requests
 * from before the call. Last, it reopens the file to see what a fresh instance reads.
 */
#include "ini_file_probe.h"

#include "platform/preferences.h"

#include <QTemporaryDir>
#include <QTest>

// The preferences adapter over a real INI file.
class TestPreferences final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A call that changes nothing leaves the file alone: no write, and no sync asked of QSettings
    // for later (its own update request), which would read the file's state anew.
    void onlyAChangeTouchesTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<QVariant>("stored");

        // Both files keep other=1, so each row also shows that a key the call did not name
        // survives it.
        const QByteArray holding = "[General]\nvelmora_token=abc\nother=1\n";
        const QByteArray without = "[General]\nother=1\n";
        // Columns are the seeded file, remove or write, the value written, whether the stamp must
        // change, and what the key reads afterwards. Removing an absent key and writing the value
        // already held are the two rows that must leave the file alone.
        QTest::newRow("removing an absent key") << without << true << QVariant() << false << QVariant();
        QTest::newRow("removing a key the file holds") << holding << true << QVariant() << true << QVariant();
        QTest::newRow("writing the value the file holds")
            << holding << false << QVariant(QStringLiteral("abc")) << false << QVariant(QStringLiteral("abc"));
        QTest::newRow("writing another value")
            << holding << false << QVariant(QStringLiteral("xyz")) << true << QVariant(QStringLiteral("xyz"));
        QTest::newRow("writing an absent key")
            << without << false << QVariant(QStringLiteral("abc")) << true << QVariant(QStringLiteral("abc"));
    }
    void onlyAChangeTouchesTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, remove);
        QFETCH(QVariant, value);
        QFETCH(bool, rewritten);
        QFETCH(QVariant, stored);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        QVERIFY(writeFile(path, file));
        const FileStamp before = stampOf(path);
        const EventCounter syncRequests = settingsSyncRequests();
        {
            platform::SettingsPreferences prefs(path);
            const QString key = QStringLiteral("velmora_token");
            if (remove)
                prefs.remove(key);
            else
                prefs.setValue(key, value);
            // Delivers whatever the call posted, so an update request QSettings queued for later
            // is counted here instead of staying pending.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(prefs.value(key), stored);
            QCOMPARE(prefs.value(QStringLiteral("other")), QVariant(QStringLiteral("1")));
        }
        // The stamp is read after prefs is destroyed at the end of the block, so a write made only
        // on destruction still shows.
        QCOMPARE(stampOf(path) != before, rewritten);
        if (!rewritten)
            QCOMPARE(syncRequests.count(), 0);
        // What a later start reads.
        QCOMPARE(platform::SettingsPreferences(path).value(QStringLiteral("velmora_token")), stored);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
