#pragma once

#include <QString>

// The typefaces of every window and view: one for text, a heavier one for titles.
inline const QString UiFontFamily = QStringLiteral("Segoe UI");
inline const QString TitleFontFamily = QStringLiteral("Segoe UI Semibold");
