#include "language/QtTranslation.h"

#include "language/LanguageKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <string_view>

namespace zor::app {

namespace {

// Qt's names of the ten languages, in the order of kLanguageNames. Qt ships
// only the Brazilian Portuguese, which is the one our file is written in.
constexpr std::array<std::string_view, 10> kQtLanguageCodes = {"ja", "zh_CN", "ko", "", "es",
                                                               "fr", "de",    "it", "pt_BR", "ru"};

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

std::filesystem::path QtTranslationFile(const QString& languageName) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        const std::string_view name = kLanguageNames[i];
        if (languageName.compare(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())),
                                 Qt::CaseInsensitive) != 0 ||
            kQtLanguageCodes[i].empty())
            continue;
        return std::filesystem::path(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()) /
               ("qtbase_" + std::string(kQtLanguageCodes[i]) + ".qm");
    }
    return {};
}

bool InstallQtTranslation(const QString& languageName) {
    std::unique_ptr<QTranslator>& installed = Installed();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const std::filesystem::path file = QtTranslationFile(languageName);
    auto translator = std::make_unique<QTranslator>();
    if (!file.empty() && translator->load(QString::fromStdString(file.string()))) {
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
    }
    // The windows open now hear of it at once, before the forms take their texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return installed != nullptr;
}

} // namespace zor::app
