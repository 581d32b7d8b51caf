// Every hall picture the client names by a packaged path must be in the resources, big enough
// for the size it is shown at, and transparent where it is a shape laid over other content.

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

enum class Kind {
    Opaque, // covers its whole box: no pixel may let the page below show through
    Shape,  // drawn over other content: transparent around the shape, solid in the middle
    Frame,  // drawn over a picture: transparent around it and in the middle
};

struct Picture {
    const char* path;
    QSize shown; // the largest box the client shows it in, in a 1920 x 1080 window
    Kind kind;
};

// The packaged paths of the hall state's defaults and of the screens and dialogs that use them.
const Picture pictures[] = {
    {"landing_bg.png", {1280, 720}, Kind::Opaque},
    {"loading_bg.png", {1280, 720}, Kind::Opaque},
    {"hall_bg.png", {1280, 720}, Kind::Opaque},
    {"game_screen_bg.png", {1280, 720}, Kind::Opaque},
    {"bg.png", {1280, 720}, Kind::Opaque},
    {"center_logo.png", {1056, 300}, Kind::Shape},
    {"dialog_bg.png", {950, 620}, Kind::Shape},
    {"service_dialog_bg.png", {900, 560}, Kind::Shape},
    {"loading_bar_frame.png", {864, 50}, Kind::Shape},
    {"loading_bar_fill.png", {840, 30}, Kind::Shape},
    {"game_card_frame.png", {250, 550}, Kind::Frame},
    {"cloud_transition.png", {1280, 400}, Kind::Shape},
    {"chair.png", {145, 155}, Kind::Shape},
    {"back_button.png", {75, 75}, Kind::Shape},
    {"right_arrow.png", {80, 80}, Kind::Shape},
    {"service_btn.png", {70, 70}, Kind::Shape},
    {"withdraw_btn.png", {60, 60}, Kind::Shape},
    {"bind_btn.png", {80, 80}, Kind::Shape},
    {"vip_btn.png", {80, 80}, Kind::Shape},
    {"coin.png", {35, 35}, Kind::Shape},
    {"ingot.png", {26, 26}, Kind::Shape},
    {"top_coin.png", {26, 26}, Kind::Shape},
    {"top_ingot.png", {26, 26}, Kind::Shape},
};

constexpr int avatarCount = 12;
constexpr QSize avatarShown(120, 120);

// Pictures above three times their shown size only cost memory in the decoded-image cache.
constexpr int maxScale = 3;

int alphaAt(const QImage& image, qreal fx, qreal fy)
{
    const int x = std::min(image.width() - 1, static_cast<int>(fx * image.width()));
    const int y = std::min(image.height() - 1, static_cast<int>(fy * image.height()));
    return qAlpha(image.pixel(x, y));
}

// Shapes let what is below show around them: some pixel of their outer edge is clear.
bool clearSomewhereOnEdge(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, 0)) == 0 || qAlpha(image.pixel(x, image.height() - 1)) == 0)
            return true;
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(0, y)) == 0 || qAlpha(image.pixel(image.width() - 1, y)) == 0)
            return true;
    return false;
}

bool fullyOpaque(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

class TestPackagedPictures final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void picture_data();
    void picture();
};

void TestPackagedPictures::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("kind");
    for (const Picture& p : pictures)
        QTest::newRow(p.path) << QString::fromLatin1(p.path) << p.shown << static_cast<int>(p.kind);
    for (int i = 1; i <= avatarCount; ++i) {
        const QString path = QStringLiteral("avatars/avatar_%1.png").arg(i);
        QTest::newRow(qPrintable(path)) << path << avatarShown << static_cast<int>(Kind::Opaque);
    }
}

void TestPackagedPictures::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, shown);
    QFETCH(int, kind);
    const QString resource = QStringLiteral(":/assets/images/") + path;
    QVERIFY2(QFile::exists(resource), qPrintable(resource + " is not packaged"));
    const QImage image(resource);
    QVERIFY2(!image.isNull(), qPrintable(resource + " does not decode"));

    QVERIFY2(image.width() >= shown.width() && image.height() >= shown.height(),
             qPrintable(QStringLiteral("%1 is %2x%3, smaller than shown")
                            .arg(path)
                            .arg(image.width())
                            .arg(image.height())));
    QVERIFY2(image.width() <= maxScale * shown.width() && image.height() <= maxScale * shown.height(),
             qPrintable(QStringLiteral("%1 is %2x%3, far larger than shown")
                            .arg(path)
                            .arg(image.width())
                            .arg(image.height())));

    switch (static_cast<Kind>(kind)) {
    case Kind::Opaque:
        QVERIFY2(fullyOpaque(image), qPrintable(path + " lets the page below show through"));
        break;
    case Kind::Shape:
        QVERIFY2(clearSomewhereOnEdge(image), qPrintable(path + " has no transparent outline"));
        QCOMPARE(alphaAt(image, 0.5, 0.5), 255);
        break;
    case Kind::Frame:
        QVERIFY2(clearSomewhereOnEdge(image), qPrintable(path + " has no transparent outline"));
        QCOMPARE(alphaAt(image, 0.5, 0.5), 0);
        QCOMPARE(alphaAt(image, 0.5, 0.02), 255);
        break;
    }
}

QTEST_GUILESS_MAIN(TestPackagedPictures)
#include "test_packaged_pictures.moc"
