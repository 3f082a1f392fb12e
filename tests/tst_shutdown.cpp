// Ending from outside: SIGTERM, SIGINT and SIGHUP, as a session manager, kill or Ctrl+C send
// them, to the real program and the real importer, and to a running event loop with a dialog
// open in it.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fDrawEdit.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uCloseOnSignal.h"
#include "uDatabase.h"
#include "uErrorReportingApplication.h"
#include "uQuery.h"
#include "uShutdownSignals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// Whether the process APid has the file APath open: the database is attached.
bool HasFileOpen(qint64 APid, const QString& APath)
{
    const QString target = QFileInfo(APath).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(APid));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            return true;
    return false;
}

int CountDraws(const QString& APath)
{
    const QString connection = QStringLiteral("count");
    TDatabase::Open(connection, APath, QString());
    TQuery q(connection);
    q.SetSQL("SELECT COUNT(*) AS n FROM draws");
    q.Open();
    const int n = q.Rows().at(0).Int("n");
    TDatabase::Close(connection);
    return n;
}

int CountLotteries(const QString& APath)
{
    const QString connection = QStringLiteral("lotteries");
    TDatabase::Open(connection, APath, QString());
    TQuery q(connection);
    q.SetSQL("SELECT COUNT(*) AS n FROM lotteries");
    q.Open();
    const int n = q.Rows().at(0).Int("n");
    TDatabase::Close(connection);
    return n;
}

} // namespace

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programEndsAsClosingItsWindow_data();
    void programEndsAsClosingItsWindow();
    void programEndsWhenTheDisplayGoesAway();
    void importerStopsBetweenDraws_data();
    void importerStopsBetweenDraws();
    // Last: these end the test's own event loop with a real signal.
    void openWindowsAreCancelled_data();
    void openWindowsAreCancelled();

private:
    QProcessEnvironment Environment(const QString& ADataFolder) const;
    QTemporaryDir FLocks; // the children's own lock files, apart from this process's
};

void TestShutdown::initTestCase()
{
    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;
}

QProcessEnvironment TestShutdown::Environment(const QString& ADataFolder) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DRAWSCOPE_DATA_DIR", ADataFolder);
    env.insert("FIREBIRD_LOCK", FLocks.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

void TestShutdown::programEndsAsClosingItsWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("withDatabase");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QTest::addRow("%s, working", sigabbrev_np(signal)) << signal << true;
        QTest::addRow("%s, start-up message open", sigabbrev_np(signal)) << signal << false;
    }
}

void TestShutdown::programEndsAsClosingItsWindow()
{
    QFETCH(int, signal);
    QFETCH(bool, withDatabase);
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QTemporaryDir empty;
    QProcess program;
    program.setProcessEnvironment(Environment(withDatabase ? db.Folder() : empty.path()));
    program.start(QStringLiteral(DRAWSCOPE_PROGRAM));
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // Up and holding the database, or showing why it has none (a message box that waits).
    QVERIFY(QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError();
            return withDatabase ? HasFileOpen(program.processId(), db.Path())
                                : said.contains("Error: ");
        },
        20000));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(20000), "the program is still running");
    qInfo("ended %lld ms after the signal", clock.elapsed());
    said += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, said.constData());
    QVERIFY2(!said.contains("connection shutdown"), said.constData());
    // The next start finds the database whole and free.
    if (withDatabase)
        QCOMPARE(CountLotteries(db.Path()), 9);
}

// The X server ends under the running program: Qt ends the process through exit(), and the
// connection must be closed on that path without a crash and without holding the database.
void TestShutdown::programEndsWhenTheDisplayGoesAway()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("needs Xvfb");
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QProcess server;
    // -displayfd picks a free display and writes its number when the server is ready.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QVERIFY(server.waitForStarted());
    QByteArray number;
    QVERIFY(QTest::qWaitFor(
        [&] {
            number += server.readAllStandardOutput();
            return number.contains('\n');
        },
        20000));
    QProcessEnvironment env = Environment(db.Folder());
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed())));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DRAWSCOPE_PROGRAM));
    QVERIFY(program.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return HasFileOpen(program.processId(), db.Path()); }, 20000));
    server.terminate();
    QVERIFY(server.waitForFinished(20000));
    QVERIFY2(program.waitForFinished(20000), "the program is still running");
    const QByteArray said = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, said.constData()); // no crash
    QCOMPARE(CountLotteries(db.Path()), 9);
}

void TestShutdown::importerStopsBetweenDraws_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("SIGINT") << SIGINT << 130;
    QTest::newRow("SIGTERM") << SIGTERM << 143;
}

void TestShutdown::importerStopsBetweenDraws()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    // Enough draws that storing them takes far longer than a signal takes to arrive.
    const int total = 120;
    const QString csv = QDir(db.Folder()).filePath("draws.csv");
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < total; ++i) {
            const int n = 1 + i % 40;
            f.write(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                        .arg(QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate))
                        .arg(n)
                        .arg(n + 1)
                        .arg(n + 2)
                        .arg(n + 3)
                        .arg(n + 4)
                        .arg(n + 5)
                        .arg(i % 10)
                        .toUtf8());
        }
    }
    // The database is found as the program finds it: no --database.
    const QStringList arguments{"--lottery", "1", csv};
    QProcess importer;
    importer.setProcessEnvironment(Environment(db.Folder()));
    importer.start(QStringLiteral(DRAWSCOPE_IMPORTER), arguments);
    QVERIFY(importer.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return HasFileOpen(importer.processId(), db.Path()); }, 20000));
    QCOMPARE(::kill(pid_t(importer.processId()), signal), 0);
    QVERIFY2(importer.waitForFinished(30000), "the importer is still running");
    const QString said =
        QString::fromUtf8(importer.readAllStandardOutput() + importer.readAllStandardError());
    QCOMPARE(importer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(importer.exitCode() == exitCode, qPrintable(said));
    QVERIFY2(said.contains("Interrupted") && !said.contains("Line "), qPrintable(said));
    const QRegularExpressionMatch stored =
        QRegularExpression(QStringLiteral("(\\d+) draws stored")).match(said);
    QVERIFY2(stored.hasMatch(), qPrintable(said));
    // Exactly the whole draws it reports, and not all of them.
    const int first = stored.captured(1).toInt();
    QVERIFY(first < total);
    QCOMPARE(CountDraws(db.Path()), first);

    // A second run adds the rest.
    importer.start(QStringLiteral(DRAWSCOPE_IMPORTER), arguments);
    QVERIFY(importer.waitForFinished(300000));
    const QString again =
        QString::fromUtf8(importer.readAllStandardOutput() + importer.readAllStandardError());
    QVERIFY2(importer.exitCode() == 0, qPrintable(again));
    QVERIFY2(again.contains(QStringLiteral("%1 added, %2 skipped").arg(total - first).arg(first)),
             qPrintable(again));
    QCOMPARE(CountDraws(db.Path()), total);
}

void TestShutdown::openWindowsAreCancelled_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("the draw editor with typed numbers") << "editor";
    QTest::newRow("a frequency load") << "load";
}

// In this process: the real main window, a real signal, the handlers as the program installs
// them; the event loop must end with 0, nothing typed stored.
void TestShutdown::openWindowsAreCancelled()
{
    QFETCH(QString, open);
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    TCloseOnSignal::Connect(TShutdownSignals::Install());
    DM = new TDM(db.Folder(), {});
    auto* window = new TfmMain(nullptr, QDate(2025, 3, 15));
    window->show();
    QPointer<QWidget> seen;
    bool signalled = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (signalled)
            return;
        if (open == QLatin1String("editor")) {
            auto* editor = qobject_cast<TfmDrawEdit*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            seen = editor;
            for (int i = 0; i < editor->MainEdits.size(); ++i)
                editor->MainEdits[i]->setText(QString::number(i + 1));
            for (QLineEdit* edit : editor->ExtraEdits)
                edit->setText("7");
        }
        signalled = true;
        ::kill(::getpid(), SIGTERM);
    });
    QTimer::singleShot(0, window, [&] {
        if (open == QLatin1String("editor")) {
            auto* view = qobject_cast<TfrmDraws*>(window->CurrentFrame());
            QVERIFY(view);
            watch.start();
            QTest::mouseClick(view->btnAdd, Qt::LeftButton); // runs the editor's own loop
        } else {
            window->btnFrequency->click();
            auto* view = qobject_cast<TfrmFrequency*>(window->CurrentFrame());
            QVERIFY(view);
            view->btnTriplets->click();
            QVERIFY(view->IsLoading()); // its step waits in the event queue
            signalled = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    QTimer guard; // a loop that never ends fails the test instead of hanging it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    const int rc = QCoreApplication::exec();
    QCOMPARE(rc, 0);
    QVERIFY(signalled);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window->isVisible());
    if (open == QLatin1String("editor"))
        QVERIFY(seen.isNull() || !seen->isVisible());
    delete window;
    delete DM;
    DM = nullptr;
    QCOMPARE(CountDraws(db.Path()), 0);
}

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
