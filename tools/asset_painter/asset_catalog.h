#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include <functional>

// Every packaged picture of the hall: its path under the output folder and how to paint it.
class AssetCatalog final {
public:
    AssetCatalog() = delete;

    struct Entry {
        QString path; // relative to the output folder, e.g. "coin.png"
        std::function<QImage()> paint;
        bool opaque = false; // full-screen pictures are written without an alpha channel
    };

    static QVector<Entry> entries();
};
