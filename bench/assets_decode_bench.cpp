// The assets document decoded into game models against its bare parse. The document is the
// development backend's demo hall as the client receives it (46 entries), and the hall grown by
// whole games, each with its own ids and media addresses, to 200 entries; each figure is the
// median of many rounds in this process, each ratio the median of the rounds' own ratios.
//   build/bench/assets_decode_bench [rounds]

#include "core/demo_catalog.h"
#include "platform/http_client.h"
#include "scaled_hall.h"
#include "services/api_client.h"
#include "services/game_service.h"
#include "utils/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRounds = 300;

QByteArray demoDocument(int entries)
{
    const DemoCatalog catalog;
    nlohmann::json data =
        catalog.assetsData(QStringLiteral("http://127.0.0.1:8787/media"), [](const QString&) { return false; }, true);
    data["games"] = gamesWithEntries(data["games"], entries);
    const nlohmann::json reply = {{"success", true}, {"data", data}};
    return QByteArray::fromStdString(reply.dump());
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(int entries, int rounds)
{
    platform::HttpResponse response;
    response.status = 200;
    response.body = demoDocument(entries);

    size_t listed = 0;
    qsizetype models = 0;
    // Both in turn in every round, so that each ratio compares figures taken side by side on a
    // machine whose speed drifts.
    std::vector<double> parse, decode, ratio;
    for (int i = 0; i < rounds; ++i) {
        // Results are dropped outside the timing: the client keeps both the document and the models.
        QElapsedTimer timer;
        timer.start();
        auto document = json_read::parse(std::string_view(response.body.constData(), response.body.size()));
        parse.push_back(msSince(timer));
        listed = document ? (*document)["data"]["games"].size() : 0;
        document.reset();

        timer.restart();
        GameService::AssetsReply reply = GameService::decodeAssetsReply(response);
        const auto cached = std::make_shared<const nlohmann::json>(std::move(reply.decoded.body));
        QList<GameModel> list = GameService::gameModelsOf(cached);
        decode.push_back(msSince(timer));
        models = list.size();
        list.clear();

        ratio.push_back(decode.back() / parse.back());
    }
    std::printf("assets document: %lld bytes, %zu entries, %lld models; median of %d rounds\n",
                static_cast<long long>(response.body.size()), listed, static_cast<long long>(models), rounds);
    std::printf("  %-26s median %7.3f ms  (min %7.3f, max %7.3f)\n", "bare parse", median(parse),
                *std::min_element(parse.begin(), parse.end()), *std::max_element(parse.begin(), parse.end()));
    std::printf("  %-26s median %7.3f ms  (min %7.3f, max %7.3f)  %5.2fx bare parse (min %.2fx, max %.2fx)\n",
                "decoded into models", median(decode), *std::min_element(decode.begin(), decode.end()),
                *std::max_element(decode.begin(), decode.end()), median(ratio),
                *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;
    for (const int entries : {46, 200})
        measure(entries, rounds);
    return 0;
}
