#include <QTest>
class TestDrawWriting : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestDrawWriting)
#include "tst_draw_writing.moc"
