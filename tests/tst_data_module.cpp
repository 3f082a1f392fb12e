// The records, their repositories and the data module against a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "uDatabase.h"
#include "uLanguageRepo.h"
#include "uLotteryRepo.h"
#include "uTranslations.h"

#include <QFile>
#include <QTest>

namespace {

// Reads the current language through the given connection, so a caller can see what a second
// connection sees after the module has written. When no language is default, it falls back to a
// default-constructed TLanguage instead of failing.
QString DefaultLanguageSeenBy(const QString& AConnection)
{
    TQuery q(AConnection);
    return FetchCurrentLanguage(q).value_or(TLanguage()).IsoCode();
}

} // namespace

// Each slot builds its own TTestDatabase. The counts it checks (nine lotteries, three languages)
// assume every new one starts from the same content, whatever an earlier slot changed.
class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void lotteriesOrderedByNameWithCountryCode();
    void lotteryWithoutCountryIsLeftOut();
    void noLotteriesGivesEmptyList();
    void toStringWithEmptyCountryCode();
    void activeLanguagesOnly();
    void currentLanguage_data();
    void currentLanguage();
    void defaultLanguageStoredForOtherConnections();
    void twoReadsInARowStayIndependent();
    void createOpensAndReadsTheDefaultLanguage();
    void createWithoutDatabaseReportsOnce_data();
    void createWithoutDatabaseReportsOnce();
    void createWithoutDefaultLanguageReportsNothing();
    void setPeriodStoresDatesUnchecked();
    void setCurrentLanguageKeepsACopy();
    void passwordComesFromTheSettingsFile();
};

// Each lottery shows as "name (prefix)", and the list comes back sorted by name. Latin names come
// before Cyrillic ones, and a name comes before a longer name that starts with it, so "Lotto (GB)"
// precedes "Lotto 6aus49 (DE)".
void TestDataModule::lotteriesOrderedByNameWithCountryCode()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    const QList<TLottery> lotteries = FetchLotteries(q);
    QStringList shown;
    for (const TLottery& l : lotteries)
        shown.append(l.ToString());
    QCOMPARE(shown,
             (QStringList{"Eurojackpot (EU)", "EuroMillions (EU)", "Lotto (GB)",
                          "Lotto 6aus49 (DE)", "Mega Millions (US)", "Powerball (US)",
                          "Гослото 5 из 36 (RU)", "Гослото 6 из 45 (RU)", "Гослото 7 из 49 (RU)"}));
    // The fourth entry in that order is the one whose fields are checked one by one, including its
    // single extra number drawn from 0 to 9.
    const TLottery& lotto = lotteries.at(3);
    QCOMPARE(lotto.LotteryName(), QStringLiteral("Lotto 6aus49"));
    QCOMPARE(lotto.MainCount(), 6);
    QCOMPARE(lotto.MainStart(), 1);
    QCOMPARE(lotto.MainFinish(), 49);
    QCOMPARE(lotto.ExtraCount(), 1);
    QCOMPARE(lotto.ExtraStart(), 0);
    QCOMPARE(lotto.ExtraFinish(), 9);
    QCOMPARE(lotto.CountryPrefix(), QStringLiteral("DE"));
    QVERIFY(lotto.ID() > 0);
    QVERIFY(lotto.CountryID() > 0);
    // The eighth entry draws no extra numbers, so its extra count reads as zero rather than being
    // left out.
    QCOMPARE(lotteries.at(7).ExtraCount(), 0);
}

// A lottery whose country row is missing is dropped from the list rather than shown without a
// prefix.
void TestDataModule::lotteryWithoutCountryIsLeftOut()
{
    TTestDatabase db;
    // The foreign key must go first; with it in place, the insert of an unknown country id would
    // fail before the read is reached.
    db.Exec("ALTER TABLE lotteries DROP CONSTRAINT fk_lotteries_country");
    // The name starts with "AAA" so that, if FetchLotteries returned the row, it would sort first
    // and break the check on the first entry below.
    db.Exec("INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish) "
            "VALUES (999, 'AAA Orphan', 5, 1, 50)");
    TQuery q(db.ConnectionName());
    const QList<TLottery> lotteries = FetchLotteries(q);
    QCOMPARE(lotteries.size(), 9);
    QCOMPARE(lotteries.first().LotteryName(), QStringLiteral("Eurojackpot"));
}

void TestDataModule::noLotteriesGivesEmptyList()
{
    TTestDatabase db;
    db.Exec("DELETE FROM lotteries");
    TQuery q(db.ConnectionName());
    // An empty table gives an empty list, not an exception.
    QVERIFY(FetchLotteries(q).isEmpty());
}

void TestDataModule::toStringWithEmptyCountryCode()
{
    // The first argument is the lottery id. An empty country code still produces the parentheses,
    // so callers always get the same "name (code)" shape.
    QCOMPARE(TLottery(1, 1, "Name", 6, 1, 49, 0, 0, 0, "").ToString(), QStringLiteral("Name ()"));
}

void TestDataModule::activeLanguagesOnly()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    // All three languages start out active.
    QCOMPARE(FetchLanguages(q).size(), 3);
    db.Exec("UPDATE languages SET is_active = FALSE WHERE iso_code = 'ru'");
    const QList<TLanguage> languages = FetchLanguages(q);
    QCOMPARE(languages.size(), 2);
    // The order is not by name: "English" comes before "Deutsch".
    QCOMPARE(languages.at(0).IsoCode(), QStringLiteral("en"));
    QCOMPARE(languages.at(0).LanguageName(), QStringLiteral("English"));
    QVERIFY(languages.at(0).IsDefault());
    QVERIFY(languages.at(0).IsActive());
    QCOMPARE(languages.at(1).LanguageName(), QStringLiteral("Deutsch"));
    db.Exec("UPDATE languages SET is_active = FALSE");
    // With every language inactive, the result is empty rather than an error.
    QVERIFY(FetchLanguages(q).isEmpty());
}

void TestDataModule::currentLanguage_data()
{
    // "defaults" is an SQL list fragment pasted into an IN clause; an empty string means no
    // language is made default.
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none is default") << ""
                                     << "";
    QTest::newRow("one is default") << "'ru'"
                                    << "ru";
    // When several rows are default, the first one the query delivers wins; here that is 'de', not
    // 'ru'.
    QTest::newRow("several: the first delivered") << "'de','ru'"
                                                  << "de";
    QTest::newRow("the default need not be active") << "'de'"
                                                    << "de";
}

void TestDataModule::currentLanguage()
{
    QFETCH(QString, defaults);
    QFETCH(QString, expected);
    TTestDatabase db;
    // Clear every default first, so that only the row's own list decides which languages are
    // default.
    db.Exec("UPDATE languages SET is_default = FALSE");
    if (!defaults.isEmpty())
        db.Exec(QStringLiteral("UPDATE languages SET is_default = TRUE WHERE iso_code IN (%1)")
                    .arg(defaults));
    // This step is keyed on the data tag text, so renaming that row in currentLanguage_data would
    // silently drop the deactivation it needs.
    if (QTest::currentDataTag() == QLatin1String("the default need not be active"))
        db.Exec("UPDATE languages SET is_active = FALSE WHERE iso_code = 'de'");
    TQuery q(db.ConnectionName());
    const std::optional<TLanguage> current = FetchCurrentLanguage(q);
    // A value must be present exactly when a language is expected, and absent for the "none is
    // default" row.
    QCOMPARE(current.has_value(), !expected.isEmpty());
    if (current)
        QCOMPARE(current->IsoCode(), expected);
}

void TestDataModule::defaultLanguageStoredForOtherConnections()
{
    TTestDatabase db;
    const QString other = db.OpenAnotherConnection();
    // An empty callback: the module is created with no message handler.
    TDM dm(db.Folder(), {});
    const QList<TLanguage> languages = dm.GetLanguages();
    // Index 2 is the third active language; the check below expects it to be "ru".
    dm.UpdateDefaultLanguage(languages.at(2).ID());
    // The change has been committed, since it is visible from a separate connection.
    QCOMPARE(DefaultLanguageSeenBy(other), QStringLiteral("ru"));
    TQuery q(other);
    q.SetSQL("SELECT COUNT(*) AS n FROM languages WHERE is_default");
    q.Open();
    // Setting a new default also clears the old one, leaving exactly one default row.
    QCOMPARE(q.Rows().at(0).Int("n"), 1);
    // An id with no language row throws, and the previous default stays as it was, so the update
    // is all or nothing.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dm.UpdateDefaultLanguage(4711));
    QCOMPARE(DefaultLanguageSeenBy(other), QStringLiteral("ru"));
}

// One module serves several reads in a row, and each read returns complete results regardless of
// what ran before it.
void TestDataModule::twoReadsInARowStayIndependent()
{
    TTestDatabase db;
    TDM dm(db.Folder(), {});
    const QList<TLottery> lotteries = dm.GetLotteries();
    const QList<TLanguage> languages = dm.GetLanguages();
    const QList<TLottery> again = dm.GetLotteries();
    QCOMPARE(lotteries.size(), 9);
    QCOMPARE(languages.size(), 3);
    QCOMPARE(lotteries.first().ToString(), QStringLiteral("Eurojackpot (EU)"));
    QCOMPARE(again.size(), 9);
}

void TestDataModule::createOpensAndReadsTheDefaultLanguage()
{
    TTestDatabase db;
    QStringList messages;
    {
        TDM dm(db.Folder(), [&](const QString& m) { messages.append(m); });
        QVERIFY(dm.IsConnected());
        QVERIFY(dm.CurrentLanguage().has_value());
        QCOMPARE(dm.CurrentLanguage()->IsoCode(), QStringLiteral("en"));
        // Creating the module also sets up the translations for the default language's code.
        QCOMPARE(TTranslations::GetText(dm.LanguageCode(), "PERIOD"), QStringLiteral("Period"));
        // No period is set until SetPeriod is called, so PeriodFrom starts as a null date.
        QCOMPARE(dm.PeriodFrom(), QDate());
    }
    QVERIFY(messages.isEmpty());
    QVERIFY(!TTranslations::IsInitialised()); // emptied when the module went
}

void TestDataModule::createWithoutDatabaseReportsOnce_data()
{
    QTest::addColumn<QByteArray>("content"); // of DRAWSCOPE.FDB; "-" for no file
    QTest::newRow("no database file") << QByteArray("-");
    QTest::newRow("an empty file") << QByteArray();
    QTest::newRow("a file of garbage") << QByteArray(40000, 'x');
}

void TestDataModule::createWithoutDatabaseReportsOnce()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    // For every row except "-", write the given bytes as the database file.
    if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList messages;
    // Whatever the cause, construction reports exactly one message, starting with "Error: ",
    // through the callback instead of throwing. The module is left unconnected, with no current
    // language, and LanguageCode falls back to "en".
    TDM dm(dir.path(), [&](const QString& m) { messages.append(m); });
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("Error: "), qPrintable(messages.first()));
    QVERIFY(!dm.IsConnected());
    QVERIFY(!dm.CurrentLanguage().has_value());
    QCOMPARE(dm.LanguageCode(), QStringLiteral("en"));
    // Later requests fail with a message of their own, not a crash.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dm.GetLotteries());
    // A file that could not be opened is not overwritten or truncated.
    if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // left as it was
    }
}

// A database with no default language is not an error: nothing is reported and the connection
// stays open.
void TestDataModule::createWithoutDefaultLanguageReportsNothing()
{
    TTestDatabase db;
    db.Exec("UPDATE languages SET is_default = FALSE");
    QStringList messages;
    TDM dm(db.Folder(), [&](const QString& m) { messages.append(m); });
    QVERIFY(messages.isEmpty());
    QVERIFY(dm.IsConnected());
    QVERIFY(!dm.CurrentLanguage().has_value());
}

void TestDataModule::setPeriodStoresDatesUnchecked()
{
    TTestDatabase db;
    TDM dm(db.Folder(), {});
    // SetPeriod stores the dates as given, even when the start lies after the end.
    dm.SetPeriod(QDate(2024, 5, 31), QDate(2024, 5, 1));
    QCOMPARE(dm.PeriodFrom(), QDate(2024, 5, 31));
    QCOMPARE(dm.PeriodTo(), QDate(2024, 5, 1));
}

void TestDataModule::setCurrentLanguageKeepsACopy()
{
    TTestDatabase db;
    TDM dm(db.Folder(), {});
    {
        const TLanguage german(2, "de", "Deutsch", false, true);
        dm.SetCurrentLanguage(german);
    }
    QCOMPARE(dm.CurrentLanguage()->IsoCode(), QStringLiteral("de"));
    // Setting the language also switches the translations to its code, here "de".
    QCOMPARE(TTranslations::GetText(dm.LanguageCode(), "PERIOD"), QStringLiteral("Zeitraum"));
}

void TestDataModule::passwordComesFromTheSettingsFile()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("drawscope.conf");
    // A missing settings file gives a null string, not an exception.
    QCOMPARE(TDatabase::ReadPassword(settings), QString()); // no file
    QFile f(settings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The value holds a semicolon, which must come back as part of the password and not cut it
    // short.
    f.write("[database]\npassword=s3cr3t;pw\n");
    // The file is closed so the text reaches the disk before ReadPassword opens it.
    f.close();
    QCOMPARE(TDatabase::ReadPassword(settings), QStringLiteral("s3cr3t;pw"));
}

// No widgets are used, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
