// A database that a run left open is validated before the program opens it; a damaged one is
// kept aside untouched, and the repair brings back every draw that can still be read.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "uDatabase.h"
#include "uDatabaseRecovery.h"
#include "uLotteryRepo.h"
#include "uMessages.h"
#include "uQuery.h"
#include "uRecoveryFlow.h"
#include "uTranslations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/file.h>

namespace {

const int Draws = 40;

QByteArray Digest(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

int CountDrawsIn(const QString& APath)
{
    const QString connection = QStringLiteral("recovery-count");
    TDatabase::Open(connection, APath, QString());
    int n = -1;
    {
        TQuery q(connection);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM draws"));
        q.Open();
        n = q.Rows().at(0).Int(QStringLiteral("n"));
    }
    TDatabase::Close(connection);
    return n;
}

void LeaveMarker(const QString& APath)
{
    QFile marker(TDatabaseRecovery::MarkerPath(APath));
    QVERIFY(marker.open(QIODevice::WriteOnly));
}

QStringList DamagedCopies(const QString& AFolder)
{
    return QDir(AFolder).entryList({QStringLiteral("DRAWSCOPE-damaged-*.FDB")}, QDir::Files);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void soundFileOpensWithoutQuestion();
    void damagedFileIsKeptAndRepaired_data();
    void damagedFileIsKeptAndRepaired();
    void declinedRepairLeavesTheFileUntouched();
    void markerLivesWhileTheDatabaseIsOpen();
    void staleTraceStorageIsRemovedAndALiveOneKept();

private:
    // A fresh database with Draws draws of Lotto 6aus49, closed; FPath names it.
    void MakeDatabase();
    // Writes garbage over the records of the first data page of the draws, as a page written
    // only in part would leave them, and returns how many record recordSlots the page held.
    int DamageDrawsPage();

    std::unique_ptr<TTestDatabase> FDb;
    QString FPath;
    int FDrawsRelation = 0;
    int FLottery = 0;
    QStringList FQuestions;
    QStringList FMessages;
    bool FAnswer = true;
};

void TestRecovery::init()
{
    FQuestions.clear();
    FMessages.clear();
    FAnswer = true;
    TTranslations::Init();
    TRecoveryFlow::SetAskHandler([this](const QString& AText) {
        FQuestions.append(AText);
        return FAnswer;
    });
    TMessages::SetHandler([this](const QString& AText) { FMessages.append(AText); });
}

void TestRecovery::cleanup()
{
    TRecoveryFlow::SetAskHandler({});
    TMessages::SetHandler({});
    FDb.reset();
}

void TestRecovery::MakeDatabase()
{
    FDb = std::make_unique<TTestDatabase>();
    FPath = FDb->Path();
    const QString connection = FDb->ConnectionName();
    TQuery lotteries(connection);
    int lottery = 0;
    for (const TLottery& l : FetchLotteries(lotteries))
        if (l.LotteryName() == QLatin1String("Lotto 6aus49"))
            lottery = l.ID();
    QVERIFY(lottery > 0);
    FLottery = lottery;
    for (int i = 0; i < Draws; ++i)
        AddDraw(connection, lottery, QDate(2020, 1, 4).addDays(7 * i),
                QStringLiteral("%1,%2,%3,%4,%5,%6")
                    .arg(1 + i % 40)
                    .arg(2 + i % 40)
                    .arg(3 + i % 40)
                    .arg(4 + i % 40)
                    .arg(5 + i % 40)
                    .arg(6 + i % 40),
                QString::number(i % 10));
    TQuery relation(connection);
    relation.SetSQL(QStringLiteral("SELECT rdb$relation_id AS id FROM rdb$relations "
                                   "WHERE rdb$relation_name = 'DRAWS'"));
    relation.Open();
    FDrawsRelation = relation.Rows().at(0).Int(QStringLiteral("id"));
    // The tools need the file to themselves: the embedded engine locks it per process.
    TDatabase::Close(connection);
}

int TestRecovery::DamageDrawsPage()
{
    QFile file(FPath);
    if (!file.open(QIODevice::ReadWrite))
        return -1;
    // The header page tells the page size; every page starts with its type, and a data page
    // (type 5) names its table at byte 20 and the number of its record recordSlots at byte 22.
    const QByteArray header = file.read(18);
    const int pageSize = qFromLittleEndian<quint16>(header.constData() + 16);
    for (qint64 page = 1; page * pageSize < file.size(); ++page) {
        file.seek(page * pageSize);
        const QByteArray head = file.read(24);
        if (head.at(0) != 5 || qFromLittleEndian<quint16>(head.constData() + 20) != FDrawsRelation)
            continue;
        const int recordSlots = qFromLittleEndian<quint16>(head.constData() + 22);
        // Records fill a page from its end: the second half holds them.
        file.seek(page * pageSize + pageSize / 2);
        file.write(QByteArray(pageSize / 2, char(0xA5)));
        return recordSlots;
    }
    return -1;
}

void TestRecovery::soundFileOpensWithoutQuestion()
{
    MakeDatabase();
    LeaveMarker(FPath);
    const QByteArray before = Digest(FPath);
    QVERIFY(TRecoveryFlow::Run(FPath, QStringLiteral("en")));
    QVERIFY(FQuestions.isEmpty());
    QVERIFY(FMessages.isEmpty());
    QVERIFY(DamagedCopies(FDb->Folder()).isEmpty());
    QCOMPARE(Digest(FPath), before);
}

void TestRecovery::damagedFileIsKeptAndRepaired_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("in English") << QStringLiteral("en");
    QTest::newRow("in German") << QStringLiteral("de");
    QTest::newRow("in Russian") << QStringLiteral("ru");
}

void TestRecovery::damagedFileIsKeptAndRepaired()
{
    QFETCH(QString, lang);
    MakeDatabase();
    const int recordSlots = DamageDrawsPage();
    QVERIFY(recordSlots > 0);
    const QByteArray damaged = Digest(FPath);
    LeaveMarker(FPath);

    QVERIFY2(TRecoveryFlow::Run(FPath, lang), qPrintable(FMessages.join(QLatin1Char('\n'))));

    QCOMPARE(FQuestions.size(), 1);
    const QStringList copies = DamagedCopies(FDb->Folder());
    QCOMPARE(copies.size(), 1);
    const QString copy = QDir(FDb->Folder()).filePath(copies.first());
    QCOMPARE(Digest(copy), damaged);
    QCOMPARE(FQuestions.first(),
             TTranslations::GetText(lang, QStringLiteral("DB_DAMAGED"))
                 .arg(QDir::toNativeSeparators(FPath), QDir::toNativeSeparators(copy)));
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(!QFile::exists(TDatabaseRecovery::MarkerPath(FPath)));

    // The repaired file is sound and holds every draw that was not on the damaged page.
    QCOMPARE(TDatabaseRecovery(FPath).Validate().State, TDatabaseRecovery::TState::Sound);
    const int after = CountDrawsIn(FPath);
    qInfo("Draws written %d, record slots on the damaged page %d, draws after the repair %d", Draws,
          recordSlots, after);
    QVERIFY(after <= Draws);
    QVERIFY2(after >= Draws - recordSlots, qPrintable(QString::number(after)));
    QVERIFY2(FMessages.first().contains(QString::number(after)), qPrintable(FMessages.first()));
    // The derived rows were built anew from the draws that came through: every statistic
    // agrees with a count over the texts.
    const QString connection = QStringLiteral("recovery-check");
    TDatabase::Open(connection, FPath, QString());
    CompareAllStatistics(connection, FLottery, QDate(2000, 1, 1), QDate(2100, 12, 31));
    TDatabase::Close(connection);
    QVERIFY2(FMessages.first().contains(QDir::toNativeSeparators(copy)),
             qPrintable(FMessages.first()));
}

void TestRecovery::declinedRepairLeavesTheFileUntouched()
{
    MakeDatabase();
    QVERIFY(DamageDrawsPage() > 0);
    const QByteArray damaged = Digest(FPath);
    LeaveMarker(FPath);
    FAnswer = false;

    QVERIFY(!TRecoveryFlow::Run(FPath, QStringLiteral("en")));

    QCOMPARE(FQuestions.size(), 1);
    QCOMPARE(Digest(FPath), damaged);
    QCOMPARE(DamagedCopies(FDb->Folder()).size(), 1);
    // The next start asks again.
    QVERIFY(TDatabaseRecovery(FPath).WasLeftOpen());
}

void TestRecovery::markerLivesWhileTheDatabaseIsOpen()
{
    MakeDatabase();
    {
        const TOpenMarker marker(FPath);
        QVERIFY(TDatabaseRecovery(FPath).WasLeftOpen());
    }
    QVERIFY(!TDatabaseRecovery(FPath).WasLeftOpen());
}

void TestRecovery::staleTraceStorageIsRemovedAndALiveOneKept()
{
    QTemporaryDir folder;
    const QString stale = folder.filePath(QStringLiteral("fb12_trace"));
    const QString live = folder.filePath(QStringLiteral("fb13_trace"));
    const QString other = folder.filePath(QStringLiteral("fb_init"));
    for (const QString& path : {stale, live, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A process that uses the storage holds a shared lock on it.
    QFile user(live);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(user.handle(), LOCK_SH | LOCK_NB), 0);

    TDatabaseRecovery::ClearStaleLockFiles(folder.path());

    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(live));
    QVERIFY(QFile::exists(other));
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
