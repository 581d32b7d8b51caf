/*
 * Finds and loads the media library on the first pipeline asked for, then builds each pipeline
 * through its one exported function. The outcome of that single load, the create function or the
 * error text, is kept for the life of the process, so a library missing at the first call stays
 * missing for every later call.
 */
#include "platform/media_pipeline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

namespace {

constexpr char kModuleFile[] = "libvelmora_media.so";

struct LoadedModule {
    // Never unloaded: players made from it may live until the program ends.
    QLibrary* library = nullptr;
    media_module::CreateFunction create = nullptr;
    QString error;
};

// Beside the program first, then where the build put it (tests run from folders of their own).
QStringList moduleCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kModuleFile);
#ifdef VELMORA_MEDIA_MODULE_PATH
    candidates << QStringLiteral(VELMORA_MEDIA_MODULE_PATH);
#endif
    return candidates;
}

LoadedModule loadModule()
{
    LoadedModule loaded;
    for (const QString& path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        auto library = std::make_unique<QLibrary>(path);
        // A file that fails to load or lacks the symbol records its error, and the next candidate
        // is tried; only the last such error is kept.
        loaded.create = reinterpret_cast<media_module::CreateFunction>(library->resolve(media_module::kCreateSymbol));
        if (loaded.create) {
            loaded.library = library.release();
            return loaded;
        }
        loaded.error = library->errorString();
    }
    if (loaded.error.isEmpty())
        loaded.error = QStringLiteral("media library %1 not found").arg(QLatin1String(kModuleFile));
    return loaded;
}

} // namespace

std::unique_ptr<MediaPipeline> createMediaPipeline(MediaPipeline::Events events, QString* errorText)
{
    // A function-local static, so the load runs once even when first calls race.
    static const LoadedModule module = loadModule();
    if (!module.create) {
        if (errorText)
            *errorText = module.error;
        return nullptr;
    }
    return std::unique_ptr<MediaPipeline>(module.create(std::move(events)));
}

} // namespace platform
