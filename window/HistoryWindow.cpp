#include "HistoryWindow.h"

#include "AtomicFile.h"
#include "ChartFile.h"
#include "ChartScale.h"
#include "ConditionsText.h"
#include "Descent.h"
#include "DescentPanel.h"
#include "EvolutionChart.h"
#include "FilmWriter.h"
#include "HistoryRows.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "Quote.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"
#include "WorldFileRefusal.h"
#include "ui_HistoryWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>

#include <cerrno>
#include <cstring>

#include <exception>
#include <sys/stat.h>

namespace {

QString CannotWrite(const wimmelfeld::TFileError& Fault) {
    return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
        .arg(QString::fromStdString(wimmelfeld::Shortened(Fault.Path)),
             QString::fromStdString(wimmelfeld::SystemErrorReason(Fault.Errno)) + QLatin1Char('.'));
}

// A named pipe that no program reads is refused at once rather than waited on: the window
// would stand still until a reader came.
std::optional<QString> Write(const QString& Path, const std::string& Bytes) {
    if (const auto Fault = wimmelfeld::WriteFileAtomically(Path.toStdString(), Bytes,
                                                           wimmelfeld::TPipeReader::Required)) {
        struct stat Status;
        if (Fault->Errno == ENXIO && stat(Fault->Path.c_str(), &Status) == 0 &&
            S_ISFIFO(Status.st_mode))
            return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: sie ist eine "
                                  "benannte Pipe, aus der kein Programm liest.")
                .arg(QString::fromStdString(wimmelfeld::Shortened(Fault->Path)));
        return CannotWrite(*Fault);
    }
    return std::nullopt;
}

// What "Welt speichern" and "Welt laden" offer in the file dialog: a world file is a PNG that
// any image viewer shows.
const QString WorldFilter = QStringLiteral("Gespeicherte Welten (*.png);;Alle Dateien (*)");

} // namespace

QString ShownPath(const QString& Path) {
    return QString::fromStdString(wimmelfeld::Shortened(Path.toStdString()));
}

QString TypedNameSuffix(const QString& Filter) {
    const qsizetype Star = Filter.indexOf(QStringLiteral("*."));
    if (Star < 0)
        return {};
    qsizetype End = Star + 1;
    while (End < Filter.size() && Filter[End] != QLatin1Char(' ') &&
           Filter[End] != QLatin1Char(')'))
        ++End;
    return Filter.mid(Star + 1, End - Star - 1);
}

THistoryWindow::THistoryWindow(const wimmelfeld::TRun& Run, QWidget* Parent)
    : QWidget(Parent, Qt::Window), ui(std::make_unique<Ui::THistoryWindow>()), Run(Run) {
    ui->setupUi(this);
    if (Parent != nullptr)
        setWindowIcon(Parent->windowIcon());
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
    // F3 here as in the main window: the toggle reports the change like a click.
    auto* TimeLapseKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(TimeLapseKey, &QShortcut::activated, ui->TimeLapseBox, &QCheckBox::toggle);
    connect(ui->ConditionsButton, &QPushButton::clicked, this,
            &THistoryWindow::ConditionsRequested);
    auto* ConditionsKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(ConditionsKey, &QShortcut::activated, this, &THistoryWindow::ConditionsRequested);
    // The overlays' toggles, with F5 to F7 as in the main window.
    for (const auto& [Box, Key] :
         {std::pair{ui->ColoursBox, Qt::Key_F5}, std::pair{ui->TrailsBox, Qt::Key_F6},
          std::pair{ui->HeatBox, Qt::Key_F7}}) {
        connect(Box, &QCheckBox::toggled, this, [this] { emit OverlaysToggled(OverlayBoxes()); });
        auto* OverlayKey = new QShortcut(QKeySequence(Key), this);
        connect(OverlayKey, &QShortcut::activated, Box, &QCheckBox::toggle);
    }
}

THistoryWindow::~THistoryWindow() = default;

void THistoryWindow::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    Refresh();
    RefreshTimer.start();
}

void THistoryWindow::hideEvent(QHideEvent* Event) {
    // A hidden window costs the run nothing; reopening catches up at once.
    RefreshTimer.stop();
    QWidget::hideEvent(Event);
}

std::vector<wimmelfeld::TStatisticsRow> THistoryWindow::RowsUpToNow() const {
    return wimmelfeld::RowsUpToNow(Run);
}

std::vector<std::uint64_t> THistoryWindow::ChangeTicks() const {
    return wimmelfeld::ConditionChangeTicks(Run);
}

std::vector<std::uint64_t> THistoryWindow::CoalescenceTicks() const {
    return wimmelfeld::MrcaJumps(RowsUpToNow());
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

void THistoryWindow::ShowLabels() {
    ui->TickLabel->setText(QStringLiteral("Takt: ") +
                           wimmelfeld::charts::GroupedNumber(Run.Ticks()));
    ui->CountLabel->setText(QStringLiteral("Anzahl: ") +
                            QString::number(Run.World().CountBeasts()));
    // Hidden while every condition is at its default: the window then looks as it always did.
    const QString Conditions = ConditionsSummary(Run);
    ui->ConditionsLabel->setText(Conditions);
    ui->ConditionsLabel->setVisible(!Conditions.isEmpty());
    // From the statistics of now, which are the last row's: what the population plot marks.
    const std::optional<std::uint64_t> Mrca = Run.Measure().MrcaTick;
    ui->MrcaLabel->setText(Mrca ? QStringLiteral("Gemeinsamer Vorfahr: Takt ") +
                                      wimmelfeld::charts::GroupedNumber(*Mrca)
                           : Run.Lineage() == nullptr
                               ? QStringLiteral("Gemeinsamer Vorfahr: unbekannt")
                               : QStringLiteral("Gemeinsamer Vorfahr: noch keiner"));
    ui->SaveTreeButton->setEnabled(Run.Lineage() != nullptr);
    if (ui->OverlayLegend->isVisible())
        ui->OverlayLegend->update(); // the heat map's scale grows
}

void THistoryWindow::ShowChart() {
    if (Run.History().Version() == ShownVersion && Run.Ticks() == ShownTicks)
        return;
    ShownVersion = Run.History().Version();
    ShownTicks = Run.Ticks();
    QElapsedTimer Cost;
    Cost.start();
    const std::vector<wimmelfeld::TStatisticsRow> Rows = RowsUpToNow();
    ui->Chart->SetRows(Rows);
    ui->Chart->SetMarkers(ChangeTicks());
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
    ui->OverlayLegend->ShowOverlays(On, &Overlays);
}

wimmelfeld::TOverlayOptions THistoryWindow::OverlayBoxes() const {
    return {.Colours = ui->ColoursBox->isChecked(),
            .Trails = ui->TrailsBox->isChecked(),
            .Heat = ui->HeatBox->isChecked()};
}

std::optional<QString> THistoryWindow::SaveHistoryTo(const QString& Path) const {
    // The runner's columns: today's, then one for each condition that differs from its
    // default somewhere in the run, holding the value under which the row's tick ran.
    wimmelfeld::TConditionColumns Columns;
    Columns.Add(Run);
    std::string Text = Columns.Header() + '\n';
    for (const wimmelfeld::TStatisticsRow& Row : RowsUpToNow())
        Text += Columns.Row(Row, Run.ConditionsAt(Row.Tick));
    return Write(Path, Text);
}

std::optional<QString> THistoryWindow::SavePictureTo(const QString& Path) const {
    try {
        return Write(Path, wimmelfeld::EncodePng(Run.World().Picture));
    } catch (const std::exception& Error) {
        return QStringLiteral("Das Bild konnte nicht erzeugt werden: %1")
            .arg(QString::fromLocal8Bit(Error.what()));
    }
}

std::optional<QString> THistoryWindow::SaveChartTo(const QString& Path) const {
    const auto Format = ChartFormatForPath(Path.toStdString());
    if (!Format)
        return QStringLiteral("Die Datei „%1“ hat keine bekannte Endung: das Diagramm wird als "
                              ".svg, .png oder .pdf gespeichert.")
            .arg(ShownPath(Path));
    const std::vector<wimmelfeld::TStatisticsRow> Rows = RowsUpToNow();
    return Write(Path, ChartFileBytes(Rows, ChangeTicks(), *Format, wimmelfeld::MrcaJumps(Rows),
                                      ui->Chart->TurnView()));
}

std::optional<QString> THistoryWindow::SaveWorldTo(const QString& Path) const {
    try {
        return Write(Path, wimmelfeld::EncodeWorldFile(Run));
    } catch (const wimmelfeld::TWorldTooLarge& Error) {
        return QStringLiteral("Die Welt konnte nicht gespeichert werden: %1.")
            .arg(QString::fromStdString(wimmelfeld::WorldTooLargeReason(Error)));
    } catch (const std::exception& Error) {
        return QStringLiteral("Die Welt konnte nicht gespeichert werden: %1")
            .arg(QString::fromLocal8Bit(Error.what()));
    }
}

std::optional<QString> THistoryWindow::SaveTreeTo(const QString& Path) const {
    const wimmelfeld::TLineage* Lineage = Run.Lineage();
    if (Lineage == nullptr)
        return NoLineageNote();
    return Write(Path, wimmelfeld::IsNewickPath(Path.toStdString())
                           ? wimmelfeld::PhylogenyNewick(*Lineage, Run.Ticks())
                           : wimmelfeld::PhylogenyCsv(*Lineage));
}

QString THistoryWindow::AskPath(const QString& Caption, const QString& Name,
                                const QString& Filter) {
    QString Selected;
    QString Path = QFileDialog::getSaveFileName(this, Caption, Name, Filter, &Selected);
    // A name typed without an extension takes the one of the chosen filter, "(*.png)".
    if (!Path.isEmpty() && QFileInfo(Path).suffix().isEmpty())
        Path += TypedNameSuffix(Selected);
    return Path;
}

void THistoryWindow::Report(const std::optional<QString>& Fault) {
    if (Fault)
        QMessageBox::warning(this, windowTitle(), *Fault);
}

void THistoryWindow::SaveHistoryClick() {
    const QString Path = AskPath(QStringLiteral("Verlauf speichern"), QStringLiteral("verlauf.csv"),
                                 QStringLiteral("CSV-Tabellen (*.csv);;Alle Dateien (*)"));
    if (!Path.isEmpty())
        Report(SaveHistoryTo(Path));
}

void THistoryWindow::SavePictureClick() {
    const QString Path = AskPath(QStringLiteral("Bild speichern"), QStringLiteral("feld.png"),
                                 QStringLiteral("PNG-Bilder (*.png);;Alle Dateien (*)"));
    if (!Path.isEmpty())
        Report(SavePictureTo(Path));
}

void THistoryWindow::SaveChartClick() {
    const QString Path =
        AskPath(QStringLiteral("Diagramm speichern"), QStringLiteral("verlauf.svg"),
                QStringLiteral("SVG-Grafiken (*.svg);;PNG-Bilder (*.png);;PDF-Dokumente (*.pdf)"));
    if (!Path.isEmpty())
        Report(SaveChartTo(Path));
}

void THistoryWindow::SaveWorldClick() {
    const QString Path =
        AskPath(QStringLiteral("Welt speichern"), QStringLiteral("welt.png"), WorldFilter);
    if (!Path.isEmpty())
        Report(SaveWorldTo(Path));
}

void THistoryWindow::SaveTreeClick() {
    const QString Path = AskPath(
        QStringLiteral("Stammbaum speichern"), QStringLiteral("stammbaum.csv"),
        QString::fromUtf8(wimmelfeld::PhylogenyCsvFileType) + QStringLiteral(";;") +
            QString::fromUtf8(wimmelfeld::NewickFileType) + QStringLiteral(";;Alle Dateien (*)"));
    if (!Path.isEmpty())
        Report(SaveTreeTo(Path));
}

void THistoryWindow::TurnViewClick() {
    using wimmelfeld::charts::TTurnMeasure;
    ui->Chart->SetTurnView(
        {ui->SharesButton->isChecked() ? TTurnMeasure::Shares : TTurnMeasure::Means,
         ui->PooledBox->isChecked()});
    Refresh();
}

void THistoryWindow::LoadWorldClick() {
    const QString Path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Welt laden"), QString(), WorldFilter);
    if (!Path.isEmpty())
        emit WorldLoadRequested(Path);
}

void THistoryWindow::FilmClick() {
    if (FilmShown) {
        emit FilmStopRequested();
        return;
    }
    const QString Path =
        AskPath(QStringLiteral("Film aufnehmen"), QStringLiteral("film.mp4"),
                QStringLiteral("MP4-Filme (*.mp4);;WebM-Filme (*.webm);;Alle Dateien (*)"));
    if (!Path.isEmpty())
        emit FilmStartRequested(Path);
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
