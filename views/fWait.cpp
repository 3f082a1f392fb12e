/*
 * Builds a small borderless tool window that stands over a long task: a centred label above a bar
 * that runs without end. The label starts with the translated download text. The draw editor puts
 * its own text into lblInfo before showing the window.
 */
#include "fWait.h"

#include "dmMain.h"
#include "uTranslations.h"
#include "uFonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfmWait::TfmWait(QWidget* AOwner) : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmWait"));
    setFixedSize(300, 120);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont font(UiFontFamily);
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 35, 15, 0);
    lblInfo = new QLabel(TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                                QStringLiteral("DOWNLOADING")),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblInfo);
    layout->addSpacing(5);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0); // a bar that runs without end
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(17);
    layout->addWidget(ProgressBar1);
    layout->addStretch(1);

    // The window is centred on the primary screen's usable area, not on its owner. With no screen
    // it stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
