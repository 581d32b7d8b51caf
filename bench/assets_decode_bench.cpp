// The assets document decoded into game models against its bare parse. The document is the
// development backend's demo hall, as the client receives it; each figure is the median of many
// rounds in this process, each ratio the median of the rounds' own ratios.
//   build/bench/assets_decode_bench [rounds]

#include "core/demo_catalog.h"
#include "platform/http_client.h"
#include "services/api_client.h"
#include "services/game_service.h"
#include "utils/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRounds = 300;

QByteArray demoDocument()
{
    const DemoCatalog catalog;
    const nlohmann::json data =
        catalog.assetsData(QStringLiteral("http://127.0.0.1:8787/media"), [](const QString&) { return false; }, true);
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

nlohmann::json& gamesOf(nlohmann::json& body)
{
    return body["data"]["games"];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;
    platform::HttpResponse response;
    response.status = 200;
    response.body = demoDocument();

    size_t entries = 0;
    qsizetype models = 0;
    const nlohmann::json parsed = ApiClient::decode(response).body;
    nlohmann::json work;
    // The three in turn in every round, so that each ratio compares figures taken side by side on
    // a machine whose speed drifts.
    std::vector<double> parse, decode, merge, decodeRatio, mergeRatio;
    for (int i = 0; i < rounds; ++i) {
        // Results are dropped outside the timing: the client keeps both the document and the models.
        QElapsedTimer timer;
        timer.start();
        auto document = json_read::parse(std::string_view(response.body.constData(), response.body.size()));
        parse.push_back(msSince(timer));
        entries = document ? (*document)["data"]["games"].size() : 0;
        document.reset();

        timer.restart();
        GameService::AssetsReply reply = GameService::decodeAssetsReply(response);
        QList<GameModel> list = GameService::gameModelsOf(gamesOf(reply.decoded.body));
        decode.push_back(msSince(timer));
        models = list.size();
        list.clear();
        reply = {};

        // The merges alone, on a parsed copy made outside the timing.
        work = parsed;
        timer.restart();
        GameService::reconstructGamesList(gamesOf(work));
        merge.push_back(msSince(timer));

        decodeRatio.push_back(decode.back() / parse.back());
        mergeRatio.push_back(merge.back() / parse.back());
    }

    std::printf("assets document: %lld bytes, %zu entries, %lld models; median of %d rounds\n",
                static_cast<long long>(response.body.size()), entries, static_cast<long long>(models), rounds);
    std::printf("%-28s median %7.3f ms\n", "bare parse", median(parse));
    std::printf("%-28s median %7.3f ms  %5.2fx bare parse\n", "decoded into models", median(decode),
                median(decodeRatio));
    std::printf("%-28s median %7.3f ms  %5.2fx bare parse\n", "  of which the room merge", median(merge),
                median(mergeRatio));
    return 0;
}
