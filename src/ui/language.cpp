#include "ui/language.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QTranslator>

#include "ui/text.h"

namespace gk::ui {
namespace {

constexpr int kWesternCodePage = 1252;

struct LanguageNumber {
    int number;
    QStringList locales;  ///< "fr_CA" for one country, "ja" for all.
};

const std::vector<LanguageNumber>& LanguageNumbers() {
    static const std::vector<LanguageNumber> numbers = {
        // The languages with a number of their own.
        {1251, {"es_ES"}},
        {12522, {"fr_FR", "fr_BE", "fr_CA", "fr_CH", "fr_LU", "fr_MC"}},
        {932, {"ja"}},
        {949, {"ko"}},
        {2070, {"pt_BR", "pt_PT"}},
        // The others go by the code page of their script.
        {874, {"th"}},
        {950, {"zh_TW", "zh_HK", "zh_MO"}},
        {936, {"zh"}},
        {1250, {"bs", "cs", "hr", "hu", "pl", "ro", "sk", "sl", "sq"}},
        {1251, {"be", "bg", "kk", "mk", "mn", "ru", "sr", "uk"}},
        {1253, {"el"}},
        {1254, {"az", "tr"}},
        {1255, {"he"}},
        {1256, {"ar", "fa", "ur"}},
        {1257, {"et", "lt", "lv"}},
        {1258, {"vi"}},
    };
    return numbers;
}

}  // namespace

QLocale UserLanguage() {
    return QLocale(QLocale::system().uiLanguages().value(0));
}

int GetLanguageCodePage(const QLocale& language) {
    const QString name = language.name();
    const auto found = std::ranges::find_if(LanguageNumbers(), [&](const LanguageNumber& entry) {
        return entry.locales.contains(name) || entry.locales.contains(name.section('_', 0, 0));
    });
    return found == LanguageNumbers().end() ? kWesternCodePage : found->number;
}

QStringList CatalogueNames(Product product, CEdition edition, int codePage) {
    const QString chosen = QString(edition.UsesQmCatalogues() ? "_QM%1.qm" : "%1.qm").arg(codePage);
    const QString western = QString("%1.qm").arg(kWesternCodePage);
    switch (product) {
        case Product::Server: return {"GKS" + chosen};
        case Product::Watchdog: return {QString("GKSvrChk%1.qm").arg(codePage)};
        case Product::Console: return {"PV" + chosen, "PV" + western};
        case Product::Monitor: return {"PVT" + chosen, "PVT" + western};
    }
    return {};
}

bool LoadLanguageCatalogue(const Path& folder, const QStringList& names) {
    auto translator = std::make_unique<QTranslator>();
    for (const QString& name : names) {
        // Given a name that does not exist, the translator would try ever shorter ones.
        const Path file = folder / name.toStdString();
        if (!std::filesystem::exists(file) || !translator->load(ToQString(file.native()))) continue;
        translator->setParent(qApp);
        return QCoreApplication::installTranslator(translator.release());
    }
    return false;
}

}  // namespace gk::ui
