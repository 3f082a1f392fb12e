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

    // The language of the texts shown before one is read from the database: the user's
    // language where it is English, German or Russian, else English.
    static QString SystemLanguage();
    // GetText for messages that may come before the data module has built the table: the
    // table is built first where there is none.
    static QString Message(const QString& LangCode, const QString& Key);

private:
    using TDict = QHash<QString, QHash<QString, QString>>;
    static std::unique_ptr<TDict> FDict;
};
