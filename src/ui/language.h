#pragma once

#include <QLocale>
#include <QStringList>

#include "platform/file.h"
#include "protocol/edition.h"
#include "ui/product.h"

// English is built in. A translation is a Qt catalogue beside the programs, named after the product and the number of
// its language: "PV949.qm" is the console in Korean.

namespace gk::ui {

/// The language in which the user wants to read.
QLocale UserLanguage();

/// The number of a language: its code page, except where several translations would share one.
int GetLanguageCodePage(const QLocale& language);

/// The catalogue files to try, the best first.
QStringList CatalogueNames(Product product, CEdition edition, int codePage);

/// Translates the application with the first of the catalogues that the folder holds. False when it holds none.
bool LoadLanguageCatalogue(const Path& folder, const QStringList& names);

}  // namespace gk::ui
