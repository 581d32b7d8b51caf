// Every hall picture the client names by a packaged path must be in the resources, big enough
// for the size it is shown at, and transparent where it is a shape laid over other content. Texts
// on the pictures must be readable and whole at the size they are shown.

#include "asset_catalog.h"
#include "paint_kit.h"

#include <QFile>
#include <QImage>
#include <QPainter>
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

// Each packaged picture that carries text, at the smallest width the client shows it: the hall
// buttons at their fixed sizes in the hall and the room list, the logo on the landing screen
// (0.55 of the window, at most 450 px), the loading screen showing it wider.
const std::pair<const char*, int> textPictures[] = {
    {"service_btn.png", 70}, {"withdraw_btn.png", 60}, {"bind_btn.png", 80},
    {"vip_btn.png", 80},     {"center_logo.png", 450},
};

// The hall's own smallest label, the drawn service icon's two lines, is 9 px.
constexpr qreal smallestText = 9;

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

std::optional<AssetCatalog::Entry> catalogEntry(const QString& path)
{
    for (const AssetCatalog::Entry& entry : AssetCatalog::entries())
        if (entry.path == path)
            return entry;
    return std::nullopt;
}

// Qt picks its blending code by processor, which may round a channel differently; a repainted
// picture moves channels by far more.
bool channelsDiffer(QRgb a, QRgb b)
{
    constexpr int tolerance = 8;
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
           std::abs(qBlue(a) - qBlue(b)) > tolerance || std::abs(qAlpha(a) - qAlpha(b)) > tolerance;
}

// The text a row of the text checks names.
PictureText textOfRow()
{
    QFETCH(QString, path);
    QFETCH(int, index);
    return catalogEntry(path)->texts().at(index);
}

// Coverage of `path` drawn at `scale` into a picture of `size`, one byte a pixel.
QImage coverage(const QPainterPath& path, qreal scale, QSize size)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.fillPath(path, Qt::black);
    return mask;
}

} // namespace

class TestPackagedPictures final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void picture_data();
    void picture();
    void everyPictureWithTextIsSwept();
    void packagedIsPainted_data();
    void packagedIsPainted();
    void textIsReadable_data() { textRows(); }
    void textIsReadable();
    void textStaysOnItsPlate_data() { textRows(); }
    void textStaysOnItsPlate();

private:
    static void textRows();
};

void TestPackagedPictures::initTestCase()
{
    QCOMPARE(PaintKit::loadFaces(), QStringList());
}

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

void TestPackagedPictures::everyPictureWithTextIsSwept()
{
    QStringList painted;
    for (const AssetCatalog::Entry& entry : AssetCatalog::entries())
        if (entry.texts)
            painted.append(entry.path);
    QStringList swept;
    for (const auto& [path, width] : textPictures)
        swept.append(QString::fromLatin1(path));
    painted.sort();
    swept.sort();
    QCOMPARE(painted, swept);
}

void TestPackagedPictures::packagedIsPainted_data()
{
    QTest::addColumn<QString>("path");
    for (const auto& [path, width] : textPictures)
        QTest::newRow(path) << QString::fromLatin1(path);
}

// The text checks take each text from the painter; this holds the packaged picture to what the
// painter draws now.
void TestPackagedPictures::packagedIsPainted()
{
    QFETCH(QString, path);
    const std::optional<AssetCatalog::Entry> entry = catalogEntry(path);
    QVERIFY(entry);
    const QImage packaged =
        QImage(QStringLiteral(":/assets/images/") + path).convertToFormat(QImage::Format_ARGB32);
    const QImage painted = entry->picture().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(packaged.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < packaged.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(packaged.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        for (int x = 0; x < packaged.width(); ++x)
            differing += channelsDiffer(a[x], b[x]) ? 1 : 0;
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1: %2 pixels differ from what the painter draws now; "
                                       "repaint it with scripts/paint-assets")
                            .arg(path)
                            .arg(differing)));
}

// One row a text of each picture that carries text, with the scale and size the picture is shown at.
void TestPackagedPictures::textRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QSize>("shown");
    for (const auto& [path, width] : textPictures) {
        const QImage packaged(QStringLiteral(":/assets/images/") + QLatin1String(path));
        QVERIFY(!packaged.isNull());
        const qreal scale = qreal(width) / packaged.width();
        const std::optional<AssetCatalog::Entry> entry = catalogEntry(QString::fromLatin1(path));
        QVERIFY(entry && entry->texts);
        const QVector<PictureText> texts = entry->texts();
        QVERIFY(!texts.isEmpty());
        for (int i = 0; i < texts.size(); ++i)
            QTest::addRow("%s %s", path, qPrintable(texts.at(i).text))
                << QString::fromLatin1(path) << i << scale << (QSizeF(packaged.size()) * scale).toSize();
    }
}

void TestPackagedPictures::textIsReadable()
{
    QFETCH(qreal, scale);
    QFETCH(QSize, shown);
    const PictureText text = textOfRow();
    const qreal size = text.font.pixelSize() * scale;
    QVERIFY2(
        size >= smallestText,
        qPrintable(QStringLiteral("\"%1\" is %2 px at %3 px").arg(text.text).arg(size).arg(shown.width())));
}

// Every pixel the ink touches at the size shown lies wholly on the plate's face, clear of its rim.
void TestPackagedPictures::textStaysOnItsPlate()
{
    QFETCH(qreal, scale);
    QFETCH(QSize, shown);
    const PictureText text = textOfRow();
    const QImage ink = coverage(text.ink(), scale, shown);
    const QImage plate = coverage(text.plate, scale, shown);
    int inked = 0;
    QList<QPoint> outside;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (ink.constScanLine(y)[x] == 0)
                continue;
            ++inked;
            if (plate.constScanLine(y)[x] != 255)
                outside.append(QPoint(x, y));
        }
    QVERIFY(inked > 0);
    QVERIFY2(outside.isEmpty(),
             qPrintable(QStringLiteral("\"%1\" at %2 px: %3 of its %4 inked pixels leave its "
                                       "plate, the first at %5,%6")
                            .arg(text.text)
                            .arg(shown.width())
                            .arg(outside.size())
                            .arg(inked)
                            .arg(outside.isEmpty() ? 0 : outside.first().x())
                            .arg(outside.isEmpty() ? 0 : outside.first().y())));
}

QTEST_MAIN(TestPackagedPictures)
#include "test_packaged_pictures.moc"
