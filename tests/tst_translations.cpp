// The built-in table of texts.
#include "ExpectedTexts.h"
#include "uTranslations.h"

#include <QTest>

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so each starts without a table;
    // withoutTableEveryLookupGivesItsKey relies on this for its first lookup.
    void cleanup() { TTranslations::Clear(); }
    void everyText_data();
    void everyText();
    void russianOkIsCyrillic();
    void fallsBackToTheKey_data();
    void fallsBackToTheKey();
    void withoutTableEveryLookupGivesItsKey();
    void initTwiceKeepsThreeLanguagesOf50Keys();
    void clearTwiceDoesNothingTheSecondTime();
    void textOutlivesClear();
};

void TestTranslations::everyText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Three rows per expected entry, one per language; the expected texts are held as UTF-8 bytes,
    // hence fromUtf8.
    for (const TExpectedText& e : kExpectedTexts) {
        QTest::addRow("en %s", e.Key) << "en" << e.Key << QString::fromUtf8(e.En);
        QTest::addRow("de %s", e.Key) << "de" << e.Key << QString::fromUtf8(e.De);
        QTest::addRow("ru %s", e.Key) << "ru" << e.Key << QString::fromUtf8(e.Ru);
    }
}

void TestTranslations::everyText()
{
    QFETCH(QString, lang);
    QFETCH(QString, key);
    QFETCH(QString, text);
    TTranslations::Init();
    QCOMPARE(TTranslations::GetText(lang, key), text);
}

void TestTranslations::russianOkIsCyrillic()
{
    TTranslations::Init();
    // The expected text is built from two code points of the Cyrillic block, so the check does not
    // depend on how this file's bytes are read.
    QCOMPARE(TTranslations::GetText("ru", "BTN_OK"), QString(QChar(0x041E)) + QChar(0x041A));
    QCOMPARE(TTranslations::GetText("en", "BTN_OK"), QStringLiteral("OK"));
    QCOMPARE(TTranslations::GetText("de", "BTN_OK"), QStringLiteral("OK"));
}

void TestTranslations::fallsBackToTheKey_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Lookups are exact and case-sensitive; a miss on either the language or the key returns the
    // key itself, the empty key included.
    QTest::newRow("a language the table lacks") << "fr"
                                                << "PERIOD"
                                                << "PERIOD";
    QTest::newRow("a code in other letters") << "EN"
                                             << "PERIOD"
                                             << "PERIOD";
    QTest::newRow("a key the table lacks") << "en"
                                           << "NO_SUCH_KEY"
                                           << "NO_SUCH_KEY";
    QTest::newRow("a key in other letters") << "en"
                                            << "period"
                                            << "period";
    QTest::newRow("the empty key") << "en"
                                   << ""
                                   << "";
    QTest::newRow("the empty language") << ""
                                        << "PERIOD"
                                        << "PERIOD";
}

void TestTranslations::fallsBackToTheKey()
{
    QFETCH(QString, lang);
    QFETCH(QString, key);
    QFETCH(QString, text);
    TTranslations::Init();
    QCOMPARE(TTranslations::GetText(lang, key), text);
}

void TestTranslations::withoutTableEveryLookupGivesItsKey()
{
    // Before Init the lookup returns its key; after Clear it does so again.
    QCOMPARE(TTranslations::GetText("en", "PERIOD"), QStringLiteral("PERIOD"));
    TTranslations::Init();
    QCOMPARE(TTranslations::GetText("en", "PERIOD"), QStringLiteral("Period"));
    TTranslations::Clear();
    QCOMPARE(TTranslations::GetText("en", "PERIOD"), QStringLiteral("PERIOD"));
    QVERIFY(!TTranslations::IsInitialised());
}

void TestTranslations::initTwiceKeepsThreeLanguagesOf50Keys()
{
    // A second Init adds nothing: three languages with 50 keys each remain.
    TTranslations::Init();
    TTranslations::Init();
    QStringList languages = TTranslations::Languages();
    languages.sort();
    QCOMPARE(languages, (QStringList{"de", "en", "ru"}));
    for (const QString& lang : languages)
        QCOMPARE(TTranslations::KeyCount(lang), 50);
    QCOMPARE(TTranslations::GetText("de", "GAPS"), QStringLiteral("Aussetzer"));
}

void TestTranslations::clearTwiceDoesNothingTheSecondTime()
{
    TTranslations::Init();
    TTranslations::Clear();
    TTranslations::Clear();
    QVERIFY(!TTranslations::IsInitialised());
    // After Clear no language has any key.
    QCOMPARE(TTranslations::KeyCount("en"), 0);
}

void TestTranslations::textOutlivesClear()
{
    TTranslations::Init();
    // GetText returns a QString by value, so the text stays intact after the table is cleared.
    const QString text = TTranslations::GetText("de", "UNIFORMITY");
    TTranslations::Clear();
    QCOMPARE(text, QStringLiteral("Regelmäßigkeit"));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
