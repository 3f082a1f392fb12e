#pragma once

#include "uLanguage.h"
#include "uQuery.h"

#include <QList>

#include <optional>

// The active languages, in the database's order.
QList<TLanguage> FetchLanguages(TQuery& Query);
// The language marked as default; the first one delivered when several are, none when none is.
std::optional<TLanguage> FetchCurrentLanguage(TQuery& Query);
// Marks the language as the default of the next start.
void EditDefaultLanguage(TQuery& Query, int LanguageId);
