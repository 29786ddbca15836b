#include "HistoryWindow.h"

#include "ChartScale.h"
#include "ConditionsSummary.h"
#include "ConditionsText.h"
#include "Descent.h"
#include "DescentPanel.h"
#include "EvolutionChart.h"
#include "Extinction.h"
#include "FilmWriter.h"
#include "WindowSettings.h"
#include "ui_HistoryWindow.h"
#include "widgets/FlowLayout.h"

#include <QHideEvent>
#include <QScreen>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// A seed: empty, or a whole number from 0 to 2^32 - 1; typing more is refused as it is typed.
class TSeedValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& Input, int&) const override {
        if (Input.isEmpty())
            return Acceptable;
        bool Number = false;
        const qulonglong Value = Input.toULongLong(&Number);
        const bool Digits = std::all_of(Input.cbegin(), Input.cend(),
                                        [](QChar C) { return C >= u'0' && C <= u'9'; });
        return Number && Digits && Value <= std::numeric_limits<std::uint32_t>::max() ? Acceptable
                                                                                      : Invalid;
    }
};

// Fills Row, a container of the window's definition, with a line that wraps: its children in
// the order the definition gives them, RightFrom and those after it on its line at the line's
// right end.
void FlowRow(QWidget* Row, const char* RightFrom) {
    auto* Flow = new TFlowLayout(Row, 12, 4);
    for (QWidget* Child : Row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Flow->AddWidget(Child, Child->objectName() == QLatin1String(RightFrom));
}

} // namespace

THistoryWindow::THistoryWindow(const wimmelfeld::TSession& Session, QWidget* Parent)
    : QWidget(Parent, Qt::Window), ui(std::make_unique<Ui::THistoryWindow>()), Session(Session),
      Run(Session.Run()) {
    ui->setupUi(this);
    // A tool window of the main window: it stays above it, so that a click on the field does
    // not bury it under the maximized main window.
    setWindowFlag(Qt::Tool);
    if (Parent != nullptr)
        setWindowIcon(Parent->windowIcon());
    FlowRow(ui->StateRow, "TurnViewGroup");
    FlowRow(ui->LineageRow, "SaveTreeButton");
    ui->HeatLegend->SetPart(TOverlayLegend::TPart::Heat);
    FlowRow(ui->OverlayRow, "FilmLabel");
    FlowRow(ui->SaveRow, "SaveHistoryButton");
    ui->SeedEdit->setValidator(new TSeedValidator(ui->SeedEdit));
    // The layout's own least size would squeeze the rows that wrap: UpdateLeastSize sets it.
    ui->MainLayout->setSizeConstraint(QLayout::SetNoConstraint);
    RefreshTimer.setInterval(RefreshInterval);

    connect(&RefreshTimer, &QTimer::timeout, this, &THistoryWindow::RefreshLive);
    connect(ui->TimeLapseBox, &QCheckBox::toggled, this, &THistoryWindow::TimeLapseToggled);
    connect(ui->SaveHistoryButton, &QPushButton::clicked, this, &THistoryWindow::SaveHistoryClick);
    connect(ui->SavePictureButton, &QPushButton::clicked, this, &THistoryWindow::SavePictureClick);
    connect(ui->SaveChartButton, &QPushButton::clicked, this, &THistoryWindow::SaveChartClick);
    connect(ui->SaveWorldButton, &QPushButton::clicked, this, &THistoryWindow::SaveWorldClick);
    connect(ui->SaveTreeButton, &QPushButton::clicked, this, &THistoryWindow::SaveTreeClick);
    connect(ui->LoadWorldButton, &QPushButton::clicked, this, &THistoryWindow::LoadWorldClick);
    connect(ui->FilmButton, &QPushButton::clicked, this, &THistoryWindow::FilmClick);
    // The pair of radio buttons toggles together: the second's signal is enough.
    connect(ui->SharesButton, &QRadioButton::toggled, this, &THistoryWindow::TurnViewClick);
    connect(ui->PooledBox, &QCheckBox::toggled, this, &THistoryWindow::TurnViewClick);
    // F3 to F7 here are the main window's keys: the shortcuts of a window stay active in its
    // tool windows, and a second set here would make each key ambiguous.
    connect(ui->ConditionsButton, &QPushButton::clicked, this,
            &THistoryWindow::ConditionsRequested);
    for (QCheckBox* Box : {ui->ColoursBox, ui->TrailsBox, ui->HeatBox})
        connect(Box, &QCheckBox::toggled, this, [this] { emit OverlaysToggled(OverlayBoxes()); });
}

THistoryWindow::~THistoryWindow() {
    if (isVisible())
        SaveGeometry();
}

QRect THistoryWindow::PlaceBeside(const QRect& Available, int FieldRight, int Top, QSize Wanted,
                                  QSize Least) {
    const QSize Size = Wanted.boundedTo(Available.size()).expandedTo(Least);
    // Beside the field where it fits there, else as far right as the screen allows.
    const int Left =
        std::max(Available.left(), std::min(FieldRight, Available.right() + 1 - Size.width()));
    const int Upper = std::clamp(Top, Available.top(),
                                 std::max(Available.top(), Available.bottom() + 1 - Size.height()));
    return {QPoint(Left, Upper), Size};
}

void THistoryWindow::setVisible(bool Visible) {
    const bool First = Visible && !Placed;
    QRect Available;
    int FieldRight = 0, Top = 0;
    if (First) {
        Placed = true;
        UpdateLeastSize();
        const QByteArray Saved = TSettings().value(GeometryKey).toByteArray();
        if (!Saved.isEmpty() && restoreGeometry(Saved)) {
            QWidget::setVisible(Visible);
            return;
        }
        QWidget* Main = parentWidget();
        QScreen* Screen = Main != nullptr ? Main->screen() : screen();
        const QPoint Origin = Main != nullptr ? Main->mapToGlobal(QPoint(0, 0)) : QPoint();
        Available = Screen->availableGeometry();
        FieldRight = Origin.x() + FieldContentRight + 8; // a few pixels of gap
        Top = Origin.y();
        setGeometry(PlaceBeside(Available, FieldRight, Top, size(), minimumSize()));
    }
    QWidget::setVisible(Visible);
    // The frame is known once the window is shown: the whole of it within the screen.
    const QRect Frame = frameGeometry();
    if (First && !Available.contains(Frame)) {
        const QMargins Margins(geometry().left() - Frame.left(), geometry().top() - Frame.top(),
                               Frame.right() - geometry().right(),
                               Frame.bottom() - geometry().bottom());
        setGeometry(PlaceBeside(Available.marginsRemoved(Margins), FieldRight + Margins.left(),
                                Top + Margins.top(), size(), minimumSize()));
    }
}

void THistoryWindow::UpdateLeastSize() {
    // A box layout gives a window the least height of rows that wrap as one line: the least
    // height here is what the rows take at the least width, wrapped, so that nothing in them
    // is squeezed. The chart and the line of descent stand side by side at that width.
    ensurePolished();
    FitTexts();
    QBoxLayout* Main = ui->MainLayout;
    const QMargins Margins = Main->contentsMargins();
    const int Inner = LeastWidth - Margins.left() - Margins.right();
    int Height = Margins.top() + Margins.bottom();
    int Items = 0;
    for (int I = 0; I < Main->count(); ++I) {
        QLayoutItem* Item = Main->itemAt(I);
        if (Item->isEmpty())
            continue;
        ++Items;
        if (Item->layout() == ui->ChartLayout) {
            // The descent panel's labels wrap in its least width.
            const int Panel =
                ui->DescentPanel->layout()->totalHeightForWidth(ui->DescentPanel->minimumWidth());
            Height += std::max({ui->Chart->minimumSizeHint().height(), Panel, LeastChartHeight});
        } else
            Height += Item->hasHeightForWidth() ? Item->heightForWidth(Inner)
                                                : Item->minimumSize().height();
    }
    Height += std::max(0, Items - 1) * Main->spacing();
    setMinimumSize(LeastWidth, Height);
}

void THistoryWindow::SaveGeometry() {
    TSettings().setValue(GeometryKey, saveGeometry());
}

void THistoryWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    ArrangeChart();
}

void THistoryWindow::ArrangeChart() {
    // Below the chart only in a window narrow and tall enough for the two above each other.
    const bool Beside = width() >= BesideWidth || height() < BelowHeight;
    ui->ChartLayout->setDirection(Beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Below, the panel takes the chart's width, and half the height the two share.
    ui->DescentPanel->setMaximumWidth(Beside ? 340 : QWIDGETSIZE_MAX);
    ui->ChartLayout->setStretch(0, 1);
    ui->ChartLayout->setStretch(1, Beside ? 0 : 1);
}

void THistoryWindow::FitTexts() {
    // In the fonts of the style sheet, which apply once the window is polished. The common
    // ancestor's label is as wide as its longest text, so that its row does not jump as the
    // text changes.
    ensurePolished();
    const QFontMetrics Metrics = ui->MrcaLabel->fontMetrics();
    const QString Largest = wimmelfeld::charts::GroupedNumber(~std::uint64_t(0));
    ui->MrcaLabel->setMinimumWidth(
        std::max(Metrics.horizontalAdvance(QStringLiteral("Gemeinsamer Vorfahr: Takt ") + Largest),
                 Metrics.horizontalAdvance(
                     QString::fromStdString(wimmelfeld::ExtinctionSentence(~std::uint64_t(0))))));
    ui->SeedEdit->setMinimumWidth(
        ui->SeedEdit->fontMetrics().horizontalAdvance(QStringLiteral("4294967295")) + 16);
}

void THistoryWindow::showEvent(QShowEvent* Event) {
    FitTexts();
    QWidget::showEvent(Event);
    Refresh();
    RefreshTimer.start();
}

void THistoryWindow::hideEvent(QHideEvent* Event) {
    // A hidden window costs the run nothing; reopening catches up at once.
    RefreshTimer.stop();
    if (!Event->spontaneous())
        SaveGeometry();
    QWidget::hideEvent(Event);
}

std::vector<wimmelfeld::TStatisticsRow> THistoryWindow::RowsUpToNow() const {
    return Session.Rows();
}

std::vector<std::uint64_t> THistoryWindow::ChangeTicks() const {
    return Session.ChangeTicks();
}

std::vector<std::uint64_t> THistoryWindow::CoalescenceTicks() const {
    return wimmelfeld::MrcaJumps(ChartRows());
}

std::vector<wimmelfeld::TStatisticsRow> THistoryWindow::ChartRows() const {
    return Session.ChartRows();
}

QStringList THistoryWindow::ChangeNames() const {
    QStringList Names;
    for (const std::string& Text : Session.ChangeTexts())
        Names << QString::fromStdString(Text);
    return Names;
}

std::optional<std::uint32_t> THistoryWindow::SeedForNew() const {
    const QString Text = ui->SeedEdit->text();
    if (Text.isEmpty())
        return std::nullopt;
    return std::uint32_t(Text.toULongLong()); // the validator lets only a uint32 through
}

void THistoryWindow::ShowDescent(int Slot) {
    const wimmelfeld::TLineage* Lineage = Run.Lineage();
    if (Lineage == nullptr) {
        ui->DescentPanel->ShowUnknown();
        return;
    }
    // A living beast's line is whole: the tree keeps every ancestor of the living. Only a table
    // written past the lineage (as tests place beasts) leaves a slot without one.
    std::optional<wimmelfeld::TDescent> Line = wimmelfeld::DescentOf(*Lineage, Lineage->IdAt(Slot));
    if (Line)
        ui->DescentPanel->ShowLine(std::move(*Line), Run.Ticks());
    else
        ui->DescentPanel->ShowUnknown();
    UpdateLeastSize();
}

void THistoryWindow::Refresh() {
    // A new world starts at tick 0 and a loaded one without lineage has none to show: the
    // line shown is of a world gone. The note that none is known goes once there is one.
    const bool Gone = ui->DescentPanel->ShowsLine()
                          ? Run.Ticks() < ui->DescentPanel->Tick() || Run.Lineage() == nullptr
                          : Run.Lineage() != nullptr;
    if (Gone)
        ui->DescentPanel->hide();
    ShownVersion = ~std::uint64_t(0);
    ShowLabels();
    ShowChart();
}

void THistoryWindow::RefreshLive() {
    ShowLabels();
    if (!SinceChart.isValid() || SinceChart.elapsed() >= ChartPause)
        ShowChart();
}

void THistoryWindow::ShowState() {
    ui->TickLabel->setText(QStringLiteral("Takt: ") +
                           wimmelfeld::charts::GroupedNumber(Run.Ticks()));
    ui->CountLabel->setText(QStringLiteral("Anzahl: ") +
                            QString::number(Run.World().CountBeasts()));
}

void THistoryWindow::ShowLabels() {
    ShowState();
    // A world that went on from an earlier world's draws is not made again by its seed alone.
    const int Worlds = Run.NewWorldsSinceSeed();
    ui->SeedLabel->setText(
        Worlds > 1 ? QStringLiteral("Startzahl: %1 (%2. Welt aus ihr)").arg(Run.Seed()).arg(Worlds)
                   : QStringLiteral("Startzahl: %1").arg(Run.Seed()));
    // The line keeps its place while every condition is at its default, so nothing jumps.
    const QString Conditions = ::ConditionsSummary(Run);
    ui->ConditionsLabel->setText(
        Conditions.isEmpty() ? QStringLiteral("Bedingungen: Grundeinstellung") : Conditions);
    // From the statistics of now, which are the last row's: what the population plot marks.
    const std::optional<std::uint64_t> Mrca = Run.Measure().MrcaTick;
    const std::optional<std::uint64_t> Extinct = Run.ExtinctAt();
    ui->MrcaLabel->setText(
        Extinct ? QString::fromStdString(wimmelfeld::ExtinctionSentence(*Extinct))
        : Mrca  ? QStringLiteral("Gemeinsamer Vorfahr: Takt ") +
                     wimmelfeld::charts::GroupedNumber(*Mrca)
        : Run.Lineage() == nullptr ? QStringLiteral("Gemeinsamer Vorfahr: unbekannt")
                                   : QStringLiteral("Gemeinsamer Vorfahr: noch keiner"));
    ui->SaveTreeButton->setEnabled(Run.Lineage() != nullptr);
    if (ui->HeatLegend->isVisible())
        ui->HeatLegend->update(); // the heat map's scale grows
}

void THistoryWindow::ShowChart() {
    if (Run.History().Version() == ShownVersion && Run.Ticks() == ShownTicks)
        return;
    ShownVersion = Run.History().Version();
    ShownTicks = Run.Ticks();
    QElapsedTimer Cost;
    Cost.start();
    const std::vector<wimmelfeld::TStatisticsRow> Rows = ChartRows();
    ui->Chart->SetRows(Rows);
    ui->Chart->SetMarkers(ChangeTicks(), ChangeNames());
    ui->Chart->SetCoalescences(wimmelfeld::MrcaJumps(Rows));
    // Painted at once, so that the cost measured is the whole of it.
    if (isVisible())
        ui->Chart->viewport()->repaint();
    ChartPause = Cost.elapsed() * ChartShare;
    SinceChart.start();
}

void THistoryWindow::ShowTimeLapse(bool On) {
    const QSignalBlocker Quiet(ui->TimeLapseBox);
    ui->TimeLapseBox->setChecked(On);
}

void THistoryWindow::ShowOverlays(wimmelfeld::TOverlayOptions On,
                                  const wimmelfeld::TFieldOverlays& Overlays) {
    for (const auto& [Box, Checked] :
         {std::pair{ui->ColoursBox, On.Colours}, std::pair{ui->TrailsBox, On.Trails},
          std::pair{ui->HeatBox, On.Heat}}) {
        const QSignalBlocker Quiet(Box);
        Box->setChecked(Checked);
    }
    for (TOverlayLegend* Legend : {ui->OverlayLegend, ui->HeatLegend})
        Legend->ShowOverlays(On, &Overlays);
}

wimmelfeld::TOverlayOptions THistoryWindow::OverlayBoxes() const {
    return {.Colours = ui->ColoursBox->isChecked(),
            .Trails = ui->TrailsBox->isChecked(),
            .Heat = ui->HeatBox->isChecked()};
}

void THistoryWindow::TurnViewClick() {
    using wimmelfeld::charts::TTurnMeasure;
    ui->Chart->SetTurnView(
        {ui->SharesButton->isChecked() ? TTurnMeasure::Shares : TTurnMeasure::Means,
         ui->PooledBox->isChecked()});
    Refresh();
}

void THistoryWindow::ShowFilm(bool Recording, std::uint64_t Frames) {
    FilmShown = Recording;
    ui->FilmButton->setText(Recording ? QStringLiteral("Aufnahme beenden")
                                      : QStringLiteral("Film aufnehmen …"));
    ui->FilmLabel->setVisible(Recording);
    const std::uint64_t Seconds = Frames / wimmelfeld::FilmFramesPerSecond;
    ui->FilmLabel->setText(
        QStringLiteral("Film: %1:%2").arg(Seconds / 60).arg(Seconds % 60, 2, 10, QLatin1Char('0')));
}
