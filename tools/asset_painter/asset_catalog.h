#pragma once

#include "picture_text.h"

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
        std::function<QVector<PictureText>()> texts = {}; // for pictures that carry text

        // The picture as it is written out.
        QImage picture() const;
    };

    static QVector<Entry> entries();
};
