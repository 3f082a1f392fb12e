/*
 * Shows how often single numbers, pairs, triplets or extra numbers of one lottery came up in the
 * period, in a grid beside a bar chart, together with how likely such counts are under fair draws.
 * TFrequencyModel holds the counts and, for each row, the expected count and z score from TChance.
 * TFrequencyDelegate paints the cells through TGrids::DrawNumberCell in the z colour. Each mode
 * switch in TfrmFrequency empties the model and the chart, shows one wait window, disables the
 * owner window and posts a load step back to the GUI thread; only the step of the latest switch
 * loads anything. That step fills the model, sizes the grid, runs the uniformity tests and
 * rebuilds the chance lines and the chart, whose bars map back to model rows through FChartRows.
 */
#include "frFrequency.h"

#include "dmMain.h"
#include "fWait.h"
#include "uChartActions.h"
#include "uCharts.h"
#include "uDateUtils.h"
#include "uFonts.h"
#include "uGridActions.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uViewHead.h"

#include <QAreaSeries>
#include <QBarLegendMarker>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QThreadPool>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The share of fair counts that the band holds: 95 % lie within 1.96 standard deviations.
constexpr double BandZ = 1.96;

// The standard deviation of a count under fair draws, sqrt(sum of p(1 - p)) as z is measured.
double ChanceDeviation(const QList<TChanceEra>& AEras, TNumberKind AKind,
                       const QList<int>& ANumbers)
{
    // The variances of the eras add up because each era's draws count on their own. For example,
    // one era of 100 draws with p = 0.1 gives 100 * 0.1 * 0.9 = 9, which is a deviation of 3.
    double variance = 0;
    for (const TChanceEra& era : AEras) {
        const double p = TChance::P(era.Rules, AKind, ANumbers);
        variance += era.Draws * p * (1 - p);
    }
    return std::sqrt(variance);
}

// Joins the numbers with dashes, so {3, 17} becomes "3-17". The chart's categories and the bar
// tooltips both use this label.
QString NumbersLabel(const QList<int>& ANumbers)
{
    QStringList parts;
    for (int number : ANumbers)
        parts.append(QString::number(number));
    return parts.join(QStringLiteral("-"));
}

} // namespace

// Tells how many number columns a row of this mode has, which is also the index of the frequency
// column. Single and extra numbers fall through to 1.
int TFrequencyModel::NumberCount(TFrequencyMode AMode)
{
    switch (AMode) {
    case TFrequencyMode::frPairs:
        return 2;
    case TFrequencyMode::frTriplets:
        return 3;
    case TFrequencyMode::frSingle:
    case TFrequencyMode::frBonus:
        break;
    }
    return 1;
}

int TFrequencyModel::ColumnCount(TFrequencyMode AMode)
{
    // For pairs this gives 2 + 3 = 5 columns: two numbers, then frequency, expected and z.
    return NumberCount(AMode) + 3; // frequency, expected, z
}

TNumberKind TFrequencyModel::Kind(TFrequencyMode AMode)
{
    // Only the bonus mode counts extra numbers. Singles, pairs and triplets all count main
    // numbers.
    return AMode == TFrequencyMode::frBonus ? TNumberKind::Extra : TNumberKind::Main;
}

// An invalid colour means "no colour of its own". Callers test isValid(), or pass ±3 to get the
// two chart colours for counts above and below the band.
QColor TFrequencyModel::ZColor(const std::optional<double>& AZ)
{
    // Dark enough to read on the grid's white, and apart from the balls' black and red.
    if (!AZ || std::fabs(*AZ) < 2)
        return {};
    return *AZ > 0 ? QColor(176, 58, 0) : QColor(0, 84, 166);
}

void TFrequencyModel::SetMode(TFrequencyMode AMode)
{
    // Rows and figures are emptied inside the reset. Between a switch and the arrival of the rows,
    // the view therefore sees zero rows with the new mode's columns and never indexes the old
    // list.
    beginResetModel();
    FMode = AMode;
    FList.clear();
    FFigures.clear();
    endResetModel();
}

void TFrequencyModel::SetList(QList<TNumberFrequency> AList, const QList<TChanceEra>& AEras)
{
    beginResetModel();
    // FFigures is built in FList's order, so one row index reads both lists in data() and in the
    // chart.
    FList = std::move(AList);
    FFigures.clear();
    FFigures.reserve(FList.size());
    const TNumberKind kind = Kind(FMode);
    for (const TNumberFrequency& item : std::as_const(FList))
        FFigures.append(TChance::Figures(AEras, kind, item.Numbers, item.Frequency));
    endResetModel();
}

void TFrequencyModel::RetranslateHeader()
{
    // Only the texts change, not the columns, so the header is told to fetch them again instead of
    // resetting the model.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount(FMode) - 1);
}

int TFrequencyModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FList.size());
}

int TFrequencyModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : ColumnCount(FMode);
}

QVariant TFrequencyModel::data(const QModelIndex& AIndex, int ARole) const
{
    // Indexes from other models or from outside the range get an empty value before FList.at() is
    // reached.
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TNumberFrequency& item = FList.at(AIndex.row());
    const TChanceFigures& figures = FFigures.at(AIndex.row());
    // In pairs mode, for example, columns 0 and 1 hold the numbers, 2 the frequency, 3 the
    // expected count with two decimals and 4 the z score.
    const int frequency = NumberCount(FMode);
    const int column = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        if (column == frequency)
            return QString::number(item.Frequency);
        if (column == frequency + 1)
            return QString::number(figures.Expected, 'f', 2);
        if (column == frequency + 2)
            return figures.Z ? QString::number(*figures.Z, 'f', 2) : QString();
        // This guard keeps a short Numbers list from reading out of range; its missing columns
        // stay blank.
        return column < item.Numbers.size() ? QVariant(QString::number(item.Numbers.at(column)))
                                            : QVariant();
    case Qt::ForegroundRole:
        // Only the z column is coloured, and only where |z| is at least 2.
        if (column == frequency + 2) {
            const QColor colour = ZColor(figures.Z);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        return {};
    case KindRole:
        // Only number cells carry a kind, so the delegate draws the other columns as plain text.
        if (column >= frequency || column >= item.Numbers.size())
            return {};
        return FMode == TFrequencyMode::frBonus ? QStringLiteral("extra") : QStringLiteral("main");
    default:
        return {};
    }
}

QVariant TFrequencyModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    // The number columns stay blank.
    const int frequency = NumberCount(FMode);
    // The check keeps keys[ASection - frequency] within 0..2. Sections outside the columns get an
    // empty title as well.
    if (ASection < frequency || ASection >= ColumnCount(FMode))
        return QString();
    const QString keys[] = {QStringLiteral("FREQUENCY"), QStringLiteral("EXPECTED"),
                            QStringLiteral("Z_SCORE")};
    // Without the data module the titles fall back to English.
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                  keys[ASection - frequency]);
}

void TFrequencyDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex) const
{
    // The style paints the background, focus and selection with the text removed; the text is then
    // drawn below on top of it.
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    option.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);

    APainter->save();
    APainter->setFont(AOption.font);
    // A selected cell always takes the palette's highlighted text colour, so the z colour never
    // fights the selection.
    const bool selected = AOption.state & QStyle::State_Selected;
    const QVariant foreground = AIndex.data(Qt::ForegroundRole);
    APainter->setPen(
        !selected && foreground.canConvert<QColor>()
            ? foreground.value<QColor>()
            : AOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = AIndex.data(Qt::DisplayRole).toString();
    // The kind string is empty for non-number columns, and only number cells carry one.
    TGrids::DrawNumberCell(*APainter, AOption.rect, text,
                           AIndex.data(TFrequencyModel::KindRole).toString());
    APainter->restore();
}

TfrmFrequency::TfrmFrequency(QWidget* AParent) : TfrView(AParent)
{
    setObjectName(QStringLiteral("frmFrequency"));
    // The view's column layout, from top to bottom: the head, the mode buttons, the grid beside
    // the chart, then the chance lines.
    QVBoxLayout* layout = BuildHead(false);

    layout->addSpacing(5);
    auto* pnlModes = new QWidget(pnlContainer);
    pnlModes->setObjectName(QStringLiteral("pnlModes"));
    pnlModes->setFixedHeight(41);
    auto* modes = new QHBoxLayout(pnlModes);
    modes->setContentsMargins(0, 3, 3, 3);
    btnSingles = new QPushButton(pnlModes);
    btnPairs = new QPushButton(pnlModes);
    btnTriplets = new QPushButton(pnlModes);
    btnBonus = new QPushButton(pnlModes);
    // Each tuple holds the button, its object name and its fixed width in pixels. All buttons are
    // 35 pixels high.
    const std::tuple<QPushButton*, const char*, int> buttons[] = {{btnSingles, "btnSingles", 100},
                                                                  {btnPairs, "btnPairs", 125},
                                                                  {btnTriplets, "btnTriplets", 100},
                                                                  {btnBonus, "btnBonus", 125}};
    for (const auto& [button, name, width] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(width, 35);
        button->setFlat(false);
        modes->addWidget(button);
    }
    modes->addStretch(1);
    layout->addWidget(pnlModes);

    layout->addSpacing(10);
    FModel = new TFrequencyModel(this);
    grdData = new QTableView(pnlContainer);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(FModel);
    grdData->setItemDelegate(new TFrequencyDelegate(grdData));
    grdData->setFont(ViewFont(UiFontFamily, 12, true));
    TGrids::SetUpOwnerDrawnGrid(grdData);
    // The callback names the current mode in the words the grid actions expect. Anything unlisted
    // counts as singles.
    TGridActions::InstallForView(grdData, &FLottery, &FPeriodFrom, &FPeriodTo, [this] {
        switch (FFrequencyMode) {
        case TFrequencyMode::frPairs:
            return QStringLiteral("pairs");
        case TFrequencyMode::frTriplets:
            return QStringLiteral("triplets");
        case TFrequencyMode::frBonus:
            return QStringLiteral("extra");
        default:
            return QStringLiteral("singles");
        }
    });
    // The header row is the table's own header, so it stays in view while the rows scroll.
    grdData->horizontalHeader()->setFixedHeight(35);
    grdData->horizontalHeader()->setSectionsClickable(false);
    grdData->horizontalHeader()->setHighlightSections(false);
    auto* pnlData = new QWidget(pnlContainer);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    auto* row = new QHBoxLayout(pnlData);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(grdData);
    // The grid gets no stretch here, because LoadStep fixes its width. The chart, with stretch 1,
    // takes the rest of the row.
    ChartFrequency = NewChartView(pnlData, QStringLiteral("ChartFrequency"));
    TChartActions::Install(ChartFrequency, [this] {
        return QStringLiteral("%1 - %2").arg(
            FLottery ? FLottery->LotteryName() : QStringLiteral("Drawscope"), btnSingles->text());
    });
    row->addWidget(ChartFrequency, 1);
    layout->addWidget(pnlData, 1);
    // The grid is the widget over which the notice for a lottery without draws is shown.
    SetNoDrawsHost(grdData);

    lblChance = new QLabel(pnlContainer);
    lblChance->setObjectName(QStringLiteral("lblChance"));
    lblChance->setFont(ViewFont(UiFontFamily, 12, false));
    lblChance->setWordWrap(true);
    lblChance->setContentsMargins(0, 6, 0, 0);
    // The text can be selected with the mouse, so the test figures can be copied.
    lblChance->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblChance);

    // Each button goes through its own Set... method, which switches the mode and starts a fresh
    // load.
    connect(btnSingles, &QPushButton::clicked, this, [this] { SetSingle(); });
    connect(btnPairs, &QPushButton::clicked, this, [this] { SetPairs(); });
    connect(btnTriplets, &QPushButton::clicked, this, [this] { SetTriples(); });
    connect(btnBonus, &QPushButton::clicked, this, [this] { SetBonus(); });
}

TfrmFrequency::~TfrmFrequency()
{
    // A load still pending never runs (its step is bound to this view); the window that waited
    // for it is given back.
    FinishLoad();
}

void TfrmFrequency::SetData(TOptionalLottery ALottery)
{
    // The lottery is taken first, because switching the mode starts a load for it. The texts
    // follow once the mode's rows and chart are set up.
    TakeData(ALottery);
    SetSingle();
    ApplyLanguage();
}

void TfrmFrequency::ApplyLanguage()
{
    // Updates every translated text of the view: buttons, head, grid header, chance lines and
    // chart labels.
    const QString code = LanguageCode();
    btnSingles->setText(TTranslations::GetText(code, QStringLiteral("SINGLES")));
    btnPairs->setText(TTranslations::GetText(code, QStringLiteral("PAIRS")));
    btnTriplets->setText(TTranslations::GetText(code, QStringLiteral("TRIPLETS")));
    btnBonus->setText(TTranslations::GetText(code, QStringLiteral("BONUS")));
    ApplyHeadLanguage(TTranslations::GetText(code, QStringLiteral("FREQUENCY_ANALYSIS")));
    FModel->RetranslateHeader();
    ShowChance();
    RetranslateChart();
}

QWidget* TfrmFrequency::OwnerForm() const
{
    // The top-level window holding this view is the one disabled during a load. A view without a
    // parent has none.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void TfrmFrequency::SetMode(TFrequencyMode AMode)
{
    // All figures of the previous mode are dropped at once, so the chance lines and the chart
    // shown now are empty rather than stale.
    FFrequencyMode = AMode;
    FModel->SetMode(AMode); // the grid shows only its header until the rows arrive
    FTests.clear();
    FItems = 0;
    FEras.clear();
    ShowChance();
    BuildChart();
    // Each switch gets a new generation number. A step posted by an earlier switch then finds a
    // different number and does nothing, so quick clicks load only the last mode.
    const int generation = ++FGeneration;

    // One wait window per view, however many switches come before a load step runs.
    if (!FWaitForm) {
        FWaitForm = new TfmWait(this);
        FWaitForm->show();
        FWaitForm->repaint();
    }
    // The owner is remembered, so FinishLoad enables again exactly the window that was disabled,
    // and only once however many switches come first.
    if (QWidget* owner = OwnerForm(); owner && !FDisabledOwner) {
        owner->setEnabled(false);
        FDisabledOwner = owner;
    }

    // The pool task only posts the step, and never looks at the view: the view may be in the
    // middle of its destruction on the GUI thread. The step runs on the GUI thread, in the
    // application's context, and is dropped there if the view has gone.
    QPointer<TfrmFrequency> self(this);
    // The detour through the pool lets the wait window paint before the load blocks the GUI
    // thread. The load itself still runs on the GUI thread.
    QThreadPool::globalInstance()->start([self, generation] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation] {
                if (self)
                    self->LoadStep(generation);
            },
            Qt::QueuedConnection);
    });
}

void TfrmFrequency::LoadStep(int AGeneration)
{
    // For example, clicking Pairs and then Triplets posts two steps with generations n and n + 1.
    // Only the second one loads.
    if (AGeneration != FGeneration)
        return; // a later switch has taken over
    try {
        QList<TNumberFrequency> list;
        QList<TChanceEra> eras;
        // Without a lottery or data module the list and eras stay empty, so the grid and chart end
        // up empty too.
        if (FLottery && DM) {
            const int id = FLottery->ID();
            switch (FFrequencyMode) {
            case TFrequencyMode::frSingle:
                list = DM->GetSingleNumberFrequency(id);
                break;
            case TFrequencyMode::frPairs:
                list = DM->GetPairNumberFrequency(id);
                break;
            case TFrequencyMode::frTriplets:
                list = DM->GetTripletNumberFrequency(id);
                break;
            case TFrequencyMode::frBonus:
                list = DM->GetExtraNumberFrequency(id);
                break;
            }
            // The eras cover the data module's period and give the rules in force and the draw
            // count of each part of it.
            eras = DM->GetChanceEras(id, DM->PeriodFrom(), DM->PeriodTo());
            TestUniformity(id, eras, list);
        }
        const TNumberKind kind = TFrequencyModel::Kind(FFrequencyMode);
        const int numbers = TFrequencyModel::NumberCount(FFrequencyMode);
        // FItems feeds the note under the grid on how many z scores beyond 2 chance alone would
        // give.
        FItems = TChance::Choose(TChance::RangeSize(eras, kind), numbers);
        // SetList reads the eras before they are moved into FEras below.
        FModel->SetList(std::move(list), eras);
        // Example widths for pairs: 35 + 35 for the numbers, then 100, 100 and 80, which is 350
        // pixels before the frame, scroll bar and row header are added.
        for (int column = 0; column < numbers; ++column)
            grdData->setColumnWidth(column, 35);
        grdData->setColumnWidth(numbers, 100);
        grdData->setColumnWidth(numbers + 1, 100);
        grdData->setColumnWidth(numbers + 2, 80);
        // The grid keeps the width of its columns; the chart takes the rest.
        int width =
            2 * grdData->frameWidth() + grdData->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
            (grdData->verticalHeader()->isVisible() ? grdData->verticalHeader()->width() : 0);
        for (int column = 0; column < FModel->columnCount(); ++column)
            width += grdData->columnWidth(column);
        grdData->setFixedWidth(width);
        // ShowChance and BuildChart read FEras and the model's new list, so both must come after
        // SetList and this move.
        FEras = std::move(eras);
        ShowChance();
        BuildChart();
    } catch (const std::exception& e) {
        // The step runs from the event queue: nobody above it could show the failure.
        FinishLoad();
        // The wait window is closed and the owner enabled again before the failure is shown.
        TMessages::ShowFailure(this, e);
        return;
    }
    FinishLoad();
}

void TfrmFrequency::TestUniformity(int ALotteryId, const QList<TChanceEra>& AEras,
                                   const QList<TNumberFrequency>& ACounts)
{
    // Old results are dropped first, so modes without a test leave no lines behind.
    FTests.clear();
    // Pairs and triplets have no test of their own; their grid is not about single numbers.
    if (FFrequencyMode == TFrequencyMode::frPairs || FFrequencyMode == TFrequencyMode::frTriplets)
        return;
    const TNumberKind kind = TFrequencyModel::Kind(FFrequencyMode);
    // Eras without draws are neither counted nor tested.
    const auto withDraws = std::count_if(AEras.cbegin(), AEras.cend(),
                                         [](const TChanceEra& AEra) { return AEra.Draws > 0; });
    for (const TChanceEra& era : AEras) {
        if (era.Draws <= 0)
            continue;
        // Each rule set is tested on its own draws; with one, those are the period's.
        const QList<TNumberFrequency> counts =
            withDraws == 1 ? ACounts : DM->GetNumberFrequency(ALotteryId, kind, era.From, era.To);
        // An era for which TChance gives no test adds no line.
        if (const std::optional<TUniformityTest> test = TChance::Uniformity(era, kind, counts))
            FTests.append(*test);
    }
}

void TfrmFrequency::ShowChance()
{
    const QString code = LanguageCode();
    const QLocale locale(code);
    QStringList lines;
    // One line is added for each test.
    for (const TUniformityTest& test : std::as_const(FTests)) {
        // Below 0.01 the counts are more uneven than chance alone explains.
        const QString p = test.P < 0.001  ? QStringLiteral("< ") + locale.toString(0.001, 'f', 3)
                          : test.P < 0.01 ? QStringLiteral("= ") + locale.toString(test.P, 'f', 3)
                                          : QStringLiteral("= ") + locale.toString(test.P, 'f', 2);
        QString line = TTranslations::GetText(code, test.P < 0.01 ? QStringLiteral("CHANCE_UNEVEN")
                                                                  : QStringLiteral("CHANCE_EVEN"))
                           .arg(locale.toString(test.Draws), locale.toString(test.Chi2, 'f', 1),
                                locale.toString(test.DegreesOfFreedom), p);
        // A figure stays on the line of its sign when the sentence wraps.
        line.replace(QStringLiteral(" = "), QStringLiteral("\u00A0=\u00A0"))
            .replace(QStringLiteral(" < "), QStringLiteral("\u00A0<\u00A0"));
        // The era's start date is only added when there are several tests to tell apart.
        if (FTests.size() > 1)
            line = TTranslations::GetText(code, QStringLiteral("CHANCE_FROM"))
                       .arg(TDateUtils::FormatDate(test.EraFrom), line);
        lines.append(line);
    }
    // The expected count of |z| beyond 2 is given as the two whole numbers around it. For example,
    // 2.35 is shown as 2 and 3.
    if (FItems >= 1) {
        const double beyond = TChance::ExpectedBeyondTwo(FItems);
        lines.append(TTranslations::GetText(code, QStringLiteral("CHANCE_Z_NOTE"))
                         .arg(locale.toString(std::floor(beyond), 'f', 0),
                              locale.toString(std::floor(beyond) + 1, 'f', 0),
                              locale.toString(FItems, 'f', 0)));
    }
    lblChance->setText(lines.join(QLatin1Char('\n')));
    // With no tests and no note, the label takes no space.
    lblChance->setVisible(!lines.isEmpty());
}

void TfrmFrequency::FinishLoad()
{
    // This runs after a normal load, after a failed load and from the destructor.
    if (FWaitForm) {
        FWaitForm->close();
        delete FWaitForm.data();
    }
    // Resetting the pointer lets the next SetMode disable the owner again.
    if (FDisabledOwner) {
        FDisabledOwner->setEnabled(true);
        FDisabledOwner = nullptr;
    }
}

void TfrmFrequency::BuildChart()
{
    QChart* chart = ChartFrequency->chart();
    // The set pointers are cleared along with the chart, so RetranslateChart and the tooltips
    // never reach bars of an earlier build.
    ClearChart(chart);
    BarsBelow = BarsInBand = BarsAbove = nullptr;
    BandLow = BandHigh = ExpectedLine = nullptr;
    FChartRows.clear();

    // Single and extra numbers in number order; of pairs and triplets the most frequent.
    const QList<TNumberFrequency>& list = FModel->List();
    // FChartRows holds model row indexes in bar order, so bar i shows model row FChartRows[i].
    FChartRows.resize(list.size());
    std::iota(FChartRows.begin(), FChartRows.end(), 0);
    const bool top =
        FFrequencyMode == TFrequencyMode::frPairs || FFrequencyMode == TFrequencyMode::frTriplets;
    // The sort is stable, and equal counts are ordered by their numbers. In the other modes the
    // order follows the numbers compared as lists.
    std::stable_sort(FChartRows.begin(), FChartRows.end(), [&](int A, int B) {
        const TNumberFrequency& a = list.at(A);
        const TNumberFrequency& b = list.at(B);
        if (top && a.Frequency != b.Frequency)
            return a.Frequency > b.Frequency;
        return a.Numbers < b.Numbers;
    });
    // Only the ChartTopCount most frequent pairs or triplets are charted. Single and extra numbers
    // are all charted.
    if (top && FChartRows.size() > ChartTopCount)
        FChartRows.resize(ChartTopCount);
    // Without rows there are no sets, and only the title is updated.
    if (FChartRows.isEmpty()) {
        RetranslateChart();
        return;
    }

    const TNumberKind kind = TFrequencyModel::Kind(FFrequencyMode);
    BarsBelow = new QBarSet(QString());
    BarsInBand = new QBarSet(QString());
    BarsAbove = new QBarSet(QString());
    BandLow = new QLineSeries;
    BandHigh = new QLineSeries;
    ExpectedLine = new QLineSeries;
    QStringList categories;
    // Starting at 1 keeps the count axis from having a zero range when every count is zero.
    double highest = 1;
    for (int bar = 0; bar < FChartRows.size(); ++bar) {
        const TNumberFrequency& item = list.at(FChartRows.at(bar));
        const double expected = FModel->Figures(FChartRows.at(bar)).Expected;
        const double deviation = ChanceDeviation(FEras, kind, item.Numbers);
        // The lower edge of the band cannot go below zero. For example, an expected count of 20
        // with a deviation of 4 gives a band from 12.16 to 27.84.
        const double low = std::max(0.0, expected - BandZ * deviation);
        const double high = expected + BandZ * deviation;
        // Steps rather than slopes: each number has its own expectation where the ranges differ.
        for (const double x : {bar - 0.5, bar + 0.5}) {
            BandLow->append(x, low);
            BandHigh->append(x, high);
            ExpectedLine->append(x, expected);
        }
        // Each bar's count lands in exactly one of the three sets, and the other two get zero
        // there. A count of 30 in the band above, for example, fills only BarsAbove.
        const double count = item.Frequency;
        BarsBelow->append(count < low ? count : 0);
        BarsAbove->append(count > high ? count : 0);
        BarsInBand->append(count >= low && count <= high ? count : 0);
        categories.append(NumbersLabel(item.Numbers));
        highest = std::max({highest, count, high});
    }

    // The band first, so that it lies behind the bars.
    auto* band = new QAreaSeries(BandHigh, BandLow);
    // The lines are given to the area series, so they are deleted along with it.
    BandHigh->setParent(band);
    BandLow->setParent(band);
    band->setColor(QColor(200, 200, 200, 140));
    band->setBorderColor(QColor(200, 200, 200, 140));
    chart->addSeries(band);
    ExpectedLine->setPen(QPen(QColor(90, 90, 90), 1.5, Qt::DashLine));
    chart->addSeries(ExpectedLine);

    // Stacked, so that the one set holding the count draws the bar at its number's place.
    auto* bars = new QStackedBarSeries;
    bars->setBarWidth(0.7);
    BarsBelow->setColor(TFrequencyModel::ZColor(-3));
    BarsInBand->setColor(QColor(128, 140, 160, 210));
    BarsAbove->setColor(TFrequencyModel::ZColor(3));
    for (QBarSet* set : {BarsBelow, BarsInBand, BarsAbove}) {
        set->setBorderColor(set->color());
        bars->append(set);
        connect(set, &QBarSet::hovered, this,
                [this](bool AStatus, int AIndex) { ShowBarTip(AStatus, AIndex); });
    }
    chart->addSeries(bars);

    // Bar i spans i - 0.5 .. i + 0.5 of the axis. Of many numbers only every fifth is named,
    // so that the names stay readable beside the grid. The most frequent pairs or triplets are
    // named by rank, as the grid's rows stand (the first, the fifth, the tenth...): their own
    // names are too long to stand side by side, and a bar's tooltip gives them.
    auto* axisX = new QCategoryAxis(chart);
    // The range keeps half a bar of room at both ends.
    axisX->setRange(-0.5, FChartRows.size() - 0.5);
    axisX->setStartValue(-0.5);
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setGridLineVisible(false);
    QFont labels = axisX->labelsFont();
    labels.setPointSize(7);
    axisX->setLabelsFont(labels);
    for (int bar = 0; bar < FChartRows.size(); ++bar) {
        const QList<int>& numbers = list.at(FChartRows.at(bar)).Numbers;
        if (top) {
            // Bars are labelled by their rank: 1, 5, 10, 15 and so on.
            if (bar == 0 || (bar + 1) % 5 == 0)
                axisX->append(QString::number(bar + 1), bar);
        } else if (FChartRows.size() <= 20 || bar == 0 || numbers.first() % 5 == 0) {
            axisX->append(categories.at(bar), bar);
        }
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    auto* axisY = NewCountAxis(chart, highest);
    chart->addAxis(axisY, Qt::AlignLeft);
    // All three series share both axes, so the band, the expected line and the bars line up.
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{band, ExpectedLine, bars}) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    RetranslateChart();
}

void TfrmFrequency::RetranslateChart()
{
    const QString code = LanguageCode();
    QChart* chart = ChartFrequency->chart();
    const bool top =
        FFrequencyMode == TFrequencyMode::frPairs || FFrequencyMode == TFrequencyMode::frTriplets;
    // Only pairs and triplets get a title, which gives how many of the most frequent are shown.
    chart->setTitle(top && !FChartRows.isEmpty()
                        ? TTranslations::GetText(code, QStringLiteral("FREQUENCY_CHART_TOP"))
                              .arg(FChartRows.size())
                        : QString());
    // Without bars, which happens when there are no rows, there is nothing more to name.
    if (!BarsInBand)
        return;
    BarsBelow->setLabel(TTranslations::GetText(code, QStringLiteral("FREQUENCY_CHART_BELOW")));
    BarsInBand->setLabel(TTranslations::GetText(code, QStringLiteral("FREQUENCY_CHART_WITHIN")));
    // The plain bars need no word; the legend names what stands out, where something does.
    const auto empty = [](const QBarSet* ASet) {
        for (int bar = 0; bar < ASet->count(); ++bar)
            if (ASet->at(bar) > 0)
                return false;
        return true;
    };
    // The legend entry for in-band bars is always hidden. The entries for below and above are
    // shown only when at least one bar holds a count.
    for (QBarSet* set : {BarsBelow, BarsInBand, BarsAbove})
        for (QLegendMarker* marker : chart->legend()->markers())
            if (auto* barMarker = qobject_cast<QBarLegendMarker*>(marker);
                barMarker && barMarker->barset() == set)
                marker->setVisible(set != BarsInBand && !empty(set));
    BarsAbove->setLabel(TTranslations::GetText(code, QStringLiteral("FREQUENCY_CHART_ABOVE")));
    ExpectedLine->setName(TTranslations::GetText(code, QStringLiteral("EXPECTED")));
    // The band is found among the chart's series by its type, because no pointer to it is kept.
    for (QAbstractSeries* series : chart->series())
        if (auto* band = qobject_cast<QAreaSeries*>(series))
            band->setName(TTranslations::GetText(code, QStringLiteral("FREQUENCY_CHART_BAND")));
}

void TfrmFrequency::ShowBarTip(bool AStatus, int AIndex)
{
    // Leaving a bar, or an index outside the charted bars, hides the tooltip.
    if (!AStatus || AIndex < 0 || AIndex >= FChartRows.size()) {
        QToolTip::hideText();
        return;
    }
    // The bar index is turned into a model row through FChartRows, because the bars are sorted and
    // may be cut short.
    const int row = FChartRows.at(AIndex);
    const TNumberFrequency& item = FModel->List().at(row);
    const TChanceFigures& figures = FModel->Figures(row);
    const QString code = LanguageCode();
    const QLocale locale(code);
    // The tooltip shows the numbers, then the frequency, the expected count and the z score on
    // their own lines. A row without z shows "-".
    const QString tip =
        QStringLiteral("%1\n%2: %3\n%4: %5\n%6: %7")
            .arg(NumbersLabel(item.Numbers),
                 TTranslations::GetText(code, QStringLiteral("FREQUENCY")),
                 locale.toString(item.Frequency),
                 TTranslations::GetText(code, QStringLiteral("EXPECTED")),
                 locale.toString(figures.Expected, 'f', 2),
                 TTranslations::GetText(code, QStringLiteral("Z_SCORE")),
                 figures.Z ? locale.toString(*figures.Z, 'f', 2) : QStringLiteral("-"));
    QToolTip::showText(QCursor::pos(), tip, ChartFrequency);
}
