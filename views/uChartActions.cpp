#include "uChartActions.h"
#include "dmMain.h"
#include "uMessages.h"
#include "uTranslations.h"

#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace {

QString Text(const QString& AKey)
{
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"), AKey);
}

} // namespace

TChartActions* TChartActions::Install(QChartView* AChart, std::function<QString()> AFileName)
{
    return new TChartActions(AChart, std::move(AFileName));
}

TChartActions::TChartActions(QChartView* AChart, std::function<QString()> AFileName)
    : QObject(AChart), FChart(AChart), FFileName(std::move(AFileName))
{
    AChart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AChart, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        QMenu menu(FChart);
        menu.addAction(Text(QStringLiteral("CHART_SAVE_IMAGE")), this,
                       &TChartActions::SaveWithDialog);
        menu.exec(FChart->viewport()->mapToGlobal(APos));
    });
}

bool TChartActions::Save(QChartView* AChart, const QString& APath, QString& AError)
{
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    if (APath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(AChart->size());
        svg.setViewBox(QRect(QPoint(), AChart->size()));
        svg.setTitle(AChart->chart() ? AChart->chart()->title() : QString());
        QPainter painter(&svg);
        AChart->render(&painter);
    } else if (!AChart->grab().save(&file, "PNG")) {
        AError = Text(QStringLiteral("PRINT_NOT_WRITTEN"));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        AError = file.errorString();
        return false;
    }
    return true;
}

void TChartActions::SaveWithDialog()
{
    QString name = FFileName ? FFileName() : QStringLiteral("Drawscope");
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    const QString png = Text(QStringLiteral("CHART_PNG_FILTER"));
    const QString svg = Text(QStringLiteral("CHART_SVG_FILTER"));
    QString filter = png;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString path = QFileDialog::getSaveFileName(
        FChart->window(), Text(QStringLiteral("CHART_SAVE_IMAGE_TITLE")),
        QDir(folder).filePath(name + QStringLiteral(".png")), png + QStringLiteral(";;") + svg,
        &filter);
    if (path.isEmpty())
        return;
    // A name without the extension of the chosen kind gets it.
    const QString suffix = filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        path += suffix;
    TMessages::Guard(FChart->window(), [&] {
        QString error;
        if (!Save(FChart, path, error))
            TMessages::Show(FChart->window(), Text(QStringLiteral("GRID_EXPORT_FAILED"))
                                                  .arg(QDir::toNativeSeparators(path), error));
    });
}
