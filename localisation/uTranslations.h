#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// A window whose captions depend on the language.
class ITranslatable
{
public:
    virtual ~ITranslatable() = default;
    // Sets every language-dependent caption from the table of texts.
    virtual void ApplyLanguage() = 0;
};

// The built-in table of texts: language code ("en", "de", "ru") -> key -> text.
class TTranslations
{
public:
    // (Re)builds the whole table.
    static void Init();
    // The text of AKey in ALangCode, or AKey itself where there is none (also without a table).
    static QString GetText(const QString& LangCode, const QString& Key);
    // Releases the table; safe without one.
    static void Clear();

    static bool IsInitialised();
    static QStringList Languages();
    static int KeyCount(const QString& LangCode);

private:
    using TDict = QHash<QString, QHash<QString, QString>>;
    static std::unique_ptr<TDict> FDict;
};
