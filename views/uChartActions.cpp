/*
 * Adds a "save image" entry to a picture widget's context menu and writes the widget out as PNG or
 * SVG. Install creates a TChartActions that is a QObject child of the widget, so the widget
 * deletes it. Its constructor opens a one-entry menu on each right click, and that entry calls
 * SaveWithDialog. SaveWithDialog builds a suggested name from the file-name callback, asks for a
 * path and passes it to Save. Save picks SVG or PNG by the path's extension and writes through a
 * QSaveFile, so the target changes only when the file is committed.
 */
#include "uChartActions.h"
#include "dmMain.h"
#include "uMessages.h"
#include "uTranslations.h"

#include <QAbstractScrollArea>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>

namespace {

// Looks up a translated text in the language DM reports, and uses "en" while DM is null.
QString Text(const QString& AKey)
{
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"), AKey);
}

} // namespace

TChartActions* TChartActions::Install(QWidget* APicture, std::function<QString()> AFileName)
{
    return new TChartActions(APicture, std::move(AFileName));
}

TChartActions::TChartActions(QWidget* APicture, std::function<QString()> AFileName)
    : QObject(APicture), FPicture(APicture), FFileName(std::move(AFileName))
{
    // Without CustomContextMenu the widget would not emit customContextMenuRequested, and the
    // lambda below would never run.
    APicture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(APicture, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        QMenu menu(FPicture);
        menu.addAction(Text(QStringLiteral("CHART_SAVE_IMAGE")), this,
                       &TChartActions::SaveWithDialog);
        // A scroll area (a chart view) gives the position in its viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(FPicture);
        menu.exec(area ? area->viewport()->mapToGlobal(APos) : FPicture->mapToGlobal(APos));
    });
}

bool TChartActions::Save(QWidget* APicture, const QString& APath, QString& AError)
{
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    // The extension test ignores case, so "chart.SVG" is written as SVG, and any other name, with
    // or without an extension, is written as PNG.
    if (APath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(APicture->size());
        // A view box equal to the widget size makes one SVG unit one widget pixel.
        svg.setViewBox(QRect(QPoint(), APicture->size()));
        const auto* chart = qobject_cast<QChartView*>(APicture);
        svg.setTitle(chart && chart->chart() ? chart->chart()->title()
                                             : APicture->accessibleName());
        // The painter lives only in this block, so it finishes its SVG output before commit runs
        // below.
        QPainter painter(&svg);
        APicture->render(&painter);
    } else if (!APicture->grab().save(&file, "PNG")) {
        AError = Text(QStringLiteral("PRINT_NOT_WRITTEN"));
        // Drops the partial output, so a file already at APath stays as it was.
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
    // Separator characters become '-', so "Lotto 1/2" suggests "Lotto 1-2" and stays one file name
    // in the chosen folder.
    QString name = FFileName ? FFileName() : QStringLiteral("Drawscope");
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    const QString png = Text(QStringLiteral("CHART_PNG_FILTER"));
    const QString svg = Text(QStringLiteral("CHART_SVG_FILTER"));
    // filter starts as the PNG filter so the dialog preselects it, and on return it holds the
    // filter the user picked.
    QString filter = png;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString path = QFileDialog::getSaveFileName(
        FPicture->window(), Text(QStringLiteral("CHART_SAVE_IMAGE_TITLE")),
        QDir(folder).filePath(name + QStringLiteral(".png")), png + QStringLiteral(";;") + svg,
        &filter);
    if (path.isEmpty())
        return;
    // A name without the extension of the chosen kind gets it.
    const QString suffix = filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        path += suffix;
    TMessages::Guard(FPicture->window(), [&] {
        QString error;
        if (!Save(FPicture, path, error))
            TMessages::Show(FPicture->window(), Text(QStringLiteral("GRID_EXPORT_FAILED"))
                                                    .arg(QDir::toNativeSeparators(path), error));
    });
}
