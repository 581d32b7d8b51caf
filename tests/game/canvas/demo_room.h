#pragma once

#include "game_view_fixture.h"

#include "core/demo_catalog.h"

#include <QFile>

// The development backend's demo hall on the fakes: its games, and its generated pictures served
// from the media folder the backend's build draws.
namespace demo_room {

inline const QString kMediaBase = QStringLiteral("http://127.0.0.1:8787/media");

inline QByteArray demoGames()
{
    const DemoCatalog catalog;
    const nlohmann::json data = catalog.assetsData(kMediaBase, [](const QString&) { return false; }, false);
    return QByteArray::fromStdString(data.at("games").dump());
}

// Index in the demo games of the entry with id.
inline int indexOf(const QByteArray& games, const QString& id)
{
    const nlohmann::json list = nlohmann::json::parse(games.toStdString());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (QString::fromStdString(list[i].value("id", "")) == id)
            return int(i);
    }
    return 0;
}

inline void servePictures(FakeHttpClient& http)
{
    for (const char* ending : {".png", ".jpg", ".webp"}) {
        http.setHandler("GET", QString::fromLatin1(ending), [](const platform::HttpRequest& request) {
            const QString path = request.url.path().section(u'/', 2);
            QFile file(QStringLiteral(DEMO_MEDIA_DIR "/") + path);
            if (!file.open(QIODevice::ReadOnly))
                return FakeReply::json(404, "missing", 5);
            FakeReply reply;
            reply.body = file.readAll();
            reply.delayMs = 5;
            return reply;
        });
    }
}

} // namespace demo_room
