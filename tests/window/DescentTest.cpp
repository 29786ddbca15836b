// The line of descent in the history window: a click on a beast in the field shows its line
// beside the chart while the history window is open, and leaves the characteristics panel as
// it always was; a run without lineage shows a note; the common ancestor's label and marks;
// and "Stammbaum speichern", which writes what the runner's --phylogeny writes.
#include "WindowTest.h"

#include "WorldFileRefusal.h"

#include "ChartPanel.h"
#include "ChartScale.h"
#include "Descent.h"
#include "DescentChart.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include <sys/stat.h>

using namespace windowtest;
using wimmelfeld::charts::GroupedNumber;

namespace {

// Every label of the characteristics panel, by name, as the user reads it.
QStringList PanelTexts(TForm1& Form) {
    QStringList Texts;
    for (const QLabel* Label : Control(Form, "Panel1")->findChildren<QLabel*>())
        Texts << Label->objectName() + QLatin1Char('=') + Label->text() +
                     (Label->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    Texts.sort();
    return Texts;
}

// Seed 7 after Ticks ticks, as "Neu" and the timer make it, waiting.
void RunTo(TForm1& Form, std::uint64_t Ticks) {
    Form.World().Randomize(7);
    Form.Button1Click();
    while (Form.Ticks() < Ticks)
        Form.Timer1Timer();
}

// The slot of a beast of a generation above Generation that no other beast lies within a pixel
// of: a click on it shows it alone.
int LoneSlot(const wimmelfeld::TWorld& World, int Generation) {
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        int Near = 0;
        for (int Other = 1; World.Beasts.Occupied(Other); ++Other)
            Near += std::abs(World.Beasts[Other].X - World.Beasts[Slot].X) <= 2 &&
                    std::abs(World.Beasts[Other].Y - World.Beasts[Slot].Y) <= 2;
        if (Near == 1 && World.Beasts[Slot].Generation > Generation)
            return Slot;
    }
    return 0;
}

QStringList Entries(const QTemporaryDir& Dir) {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class DescentTest : public QObject {
    Q_OBJECT

private slots:
    void clickShowsTheLineAndLeavesTheCharacteristicsAsTheyWere();
    void noLineWithTheHistoryWindowClosedOrAfterNeu();
    void aRunWithoutLineageShowsANote();
    void commonAncestorLabelAndMarks();
    void lineageRowAndLineFitTheSmallestWindow();
    void longLineIsDrawnPerPixelColumn_data();
    void longLineIsDrawnPerPixelColumn();
    void savesTheTreeInBothFormats();
    void aTypedNameTakesTheChosenTypesExtension_data();
    void aTypedNameTakesTheChosenTypesExtension();
    void unwritableTreePathsLeaveNothingBehind_data();
    void unwritableTreePathsLeaveNothingBehind();
};

void DescentTest::clickShowsTheLineAndLeavesTheCharacteristicsAsTheyWere() {
    // Two windows on the same run, one with its history window open: the click shows the same
    // characteristics in both, and the line in the open one only.
    TForm1 Open, Closed;
    for (TForm1* Form : {&Open, &Closed}) {
        QVERIFY(ShowRestored(*Form));
        CLICK(*Form, "Button7");
        RunTo(*Form, 4000);
    }
    Open.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&Open.HistoryWindow()));
    const int Slot = LoneSlot(Open.World(), 3);
    QVERIFY(Slot != 0);
    const wimmelfeld::TBeast Beast = Open.World().Beasts[Slot];
    for (TForm1* Form : {&Open, &Closed})
        QTest::mouseClick(Control(*Form, "Image1"), Qt::LeftButton, {}, QPoint(Beast.X, Beast.Y));
    QVERIFY(Control(Open, "Panel1")->isVisible());
    QCOMPARE(PanelTexts(Open), PanelTexts(Closed));
    QCOMPARE(Control<QLabel>(Open, "Label3")->text(), QString::number(Beast.Generation));
    QCOMPARE(Control<QLabel>(Open, "Label5")->text(), QString::number(Beast.Age));
    QCOMPARE(Control<QLabel>(Open, "Label7")->text(), QString::number(Beast.Energy));
    QCOMPARE(Control<QLabel>(Open, "Label12")->text(),
             QString::number(wimmelfeld::TurnPercentages(Beast.Genes)[0]) + QStringLiteral(" %"));

    THistoryWindow& History = Open.HistoryWindow();
    auto* Panel = Control(History, "DescentPanel");
    QVERIFY(Panel->isVisible());
    QVERIFY(!Control(Closed.HistoryWindow(), "DescentPanel")->isVisible());
    const wimmelfeld::TLineage& Lineage = *Open.Run().Lineage();
    const std::uint64_t Id = Lineage.IdAt(Slot);
    const wimmelfeld::TDescent Wanted = *wimmelfeld::DescentOf(Lineage, Id);
    const auto& Shown = Control<TDescentChart>(History, "DescentChart")->Descent();
    QVERIFY(Shown.has_value());
    QCOMPARE(Shown->Steps.size(), Wanted.Steps.size());
    QCOMPARE(Shown->Steps.size(), std::size_t(Beast.Generation));
    QCOMPARE(Shown->Id(), Id);
    QCOMPARE(Shown->Steps.back().Genes, Beast.Genes);
    QCOMPARE(Control<QLabel>(History, "BeastLabel")->text(),
             QStringLiteral("Tier Nr. %1, Generation %2, bei Takt 4\u202F000")
                 .arg(GroupedNumber(Id))
                 .arg(Beast.Generation));
    QCOMPARE(Control<QLabel>(History, "AncestorLabel")->text(),
             QStringLiteral("Vorfahr: Tier Nr. ") + GroupedNumber(Wanted.Ancestor()));
    QVERIFY(Control(History, "UnknownLabel")->isHidden());

    // The mouse over the seeded beast's stretch of the chart tells how many descend from it.
    auto* Chart = Control<TDescentChart>(History, "DescentChart");
    int Left = 0; // the plot's left edge, where the seeded beast was born
    while (Left < Chart->width() && !Chart->StepAt(Left))
        ++Left;
    QCOMPARE(Chart->StepAt(Left), std::optional<std::size_t>(0));
    QTest::mouseMove(Chart, QPoint(Left + 1, Chart->height() / 3));
    QTRY_COMPARE(Chart->Marked(), std::optional<std::size_t>(0));
    const QString Step = Control<QLabel>(History, "StepLabel")->text();
    QVERIFY2(Step.contains(QStringLiteral("Tier Nr. %1, Generation 1, geboren bei Takt 0")
                               .arg(GroupedNumber(Wanted.Steps.front().Id))),
             qPrintable(Step));
    QVERIFY2(Step.contains(QStringLiteral("Von ihm stammen %1 der %2 Lebenden ab.")
                               .arg(Wanted.Steps.front().Descendants)
                               .arg(Open.World().CountBeasts())),
             qPrintable(Step));
    // "Ausblenden" hides the line; the next click shows it again.
    CLICK(*Panel, "HideDescentButton");
    QVERIFY(Panel->isHidden());
    QTest::mouseClick(Control(Open, "Image1"), Qt::LeftButton, {}, QPoint(Beast.X, Beast.Y));
    QVERIFY(Panel->isVisible());
}

void DescentTest::noLineWithTheHistoryWindowClosedOrAfterNeu() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    RunTo(Form, 2000);
    const int Slot = LoneSlot(Form.World(), 0);
    QVERIFY(Slot != 0);
    const QPoint At(Form.World().Beasts[Slot].X, Form.World().Beasts[Slot].Y);
    QTest::mouseClick(Control(Form, "Image1"), Qt::LeftButton, {}, At);
    Form.Button8Click(); // opened after the click: nothing to show yet
    QVERIFY(QTest::qWaitForWindowExposed(&Form.HistoryWindow()));
    auto* Panel = Control(Form.HistoryWindow(), "DescentPanel");
    QVERIFY(Panel->isHidden());
    QTest::mouseClick(Control(Form, "Image1"), Qt::LeftButton, {}, At);
    QVERIFY(Panel->isVisible());
    // "Neu": the beast's world is gone, and so is its line.
    CLICK(Form, "Button5"); // "Schließen": the characteristics cover the commands
    CLICK(Form, "Button1");
    QVERIFY(Panel->isHidden());
}

void DescentTest::aRunWithoutLineageShowsANote() {
    wimmelfeld::TSession Session;
    wimmelfeld::TRun& Run = Session.Run();
    Run.KeepLineage(false);
    Session.NewWorld(7);
    for (int Tick = 0; Tick < 500; ++Tick)
        Run.Step();
    THistoryWindow History(Session);
    History.show();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    History.ShowDescent(1);
    QVERIFY(Control(History, "DescentPanel")->isVisible());
    QVERIFY(Control(History, "LineBox")->isHidden());
    const QString Note = Control<QLabel>(History, "UnknownLabel")->text();
    QVERIFY2(Note.startsWith(QStringLiteral("Für diese Welt ist keine Abstammung bekannt")),
             qPrintable(Note));
    QCOMPARE(Control<QLabel>(History, "MrcaLabel")->text(),
             QStringLiteral("Gemeinsamer Vorfahr: unbekannt"));
    QVERIFY(!Control<QPushButton>(History, "SaveTreeButton")->isEnabled());
    QTemporaryDir Dir;
    const std::optional<QString> Fault = History.SaveTreeTo(Dir.filePath("baum.csv"));
    QVERIFY(Fault.has_value());
    QVERIFY2(Fault->contains(QStringLiteral("keine Abstammung")), qPrintable(*Fault));
    QCOMPARE(Entries(Dir), QStringList());
    // A new world that keeps its lineage again: the note goes, the save command comes back.
    Run.KeepLineage(true);
    Run.NewWorld();
    History.Refresh();
    QVERIFY(Control(History, "DescentPanel")->isHidden());
    QVERIFY(Control<QPushButton>(History, "SaveTreeButton")->isEnabled());
    QCOMPARE(Control<QLabel>(History, "MrcaLabel")->text(),
             QStringLiteral("Gemeinsamer Vorfahr: noch keiner"));
}

void DescentTest::commonAncestorLabelAndMarks() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    // Three seeded beasts coalesce within a few thousand ticks.
    wimmelfeld::TConditions Few = Form.Run().Conditions();
    Few.SeedBeasts = 3;
    Form.ApplyConditions(Few);
    RunTo(Form, 0);
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    auto* Label = Control<QLabel>(History, "MrcaLabel");
    QCOMPARE(Label->text(), QStringLiteral("Gemeinsamer Vorfahr: noch keiner"));
    QVERIFY(Control<QPushButton>(History, "SaveTreeButton")->isEnabled());
    while (Form.Ticks() < 40000 && !Form.Run().Lineage()->Mrca())
        Form.Timer1Timer();
    for (int Tick = 0; Tick < 20000; ++Tick)
        Form.Timer1Timer();
    History.Refresh();
    const std::optional<std::uint64_t> Origin = Form.Run().Lineage()->MrcaOrigin();
    QVERIFY(Origin.has_value());
    QCOMPARE(Label->text(), QStringLiteral("Gemeinsamer Vorfahr: Takt ") + GroupedNumber(*Origin));
    // The population plot marks where the ancestor changed between rows: the first mark at the
    // first row with one.
    const auto Rows = History.RowsUpToNow();
    const auto Marks = Control<TEvolutionChart>(History, "Chart")->Coalescences();
    QVERIFY(!Marks.empty());
    QCOMPARE(Marks, wimmelfeld::MrcaJumps(Rows));
    QCOMPARE(Marks, History.CoalescenceTicks());
    const auto FirstWith =
        std::find_if(Rows.begin(), Rows.end(), [](const auto& Row) { return Row.Stats.MrcaTick; });
    QCOMPARE(Marks.front(), FirstWith->Tick);
    // The saved chart marks them as the window does, named in the legend.
    QTemporaryDir Dir;
    const QString Svg = Dir.filePath(QStringLiteral("verlauf.svg"));
    QCOMPARE(History.SaveChartTo(Svg), std::nullopt);
    QFile SvgFile(Svg);
    QVERIFY(SvgFile.open(QIODevice::ReadOnly));
    QVERIFY(SvgFile.readAll().contains("samer Vorfahr"));
}

// The row of the common ancestor and "Stammbaum speichern" holds the longest tick there is, and
// the line beside the chart leaves the chart its least width, at the window's smallest size.
void DescentTest::lineageRowAndLineFitTheSmallestWindow() {
    TForm1 Form;
    RunTo(Form, 2000);
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    History.ShowDescent(1);
    History.resize(History.minimumSize());
    QTRY_COMPARE(History.size(), History.minimumSize());
    QCoreApplication::processEvents();
    const auto* Label = Control<QLabel>(History, "MrcaLabel");
    const auto* Button = Control<QPushButton>(History, "SaveTreeButton");
    const QString Longest =
        QStringLiteral("Gemeinsamer Vorfahr: Takt ") + GroupedNumber(~std::uint64_t(0));
    QVERIFY(History.rect().contains(Button->geometry()));
    QVERIFY(Button->width() >= Button->sizeHint().width());
    // The row wraps: the button stands after the longest text or on a line of its own.
    const QRect LabelBox = Label->geometry();
    QVERIFY2(Label->x() + Label->fontMetrics().horizontalAdvance(Longest) < Button->x() ||
                 Button->geometry().top() > LabelBox.bottom(),
             qPrintable(QStringLiteral("%1 px from %2 to the button at %3")
                            .arg(Label->fontMetrics().horizontalAdvance(Longest))
                            .arg(Label->x())
                            .arg(Button->x())));
    const auto* Chart = Control(History, "Chart");
    const auto* Panel = Control(History, "DescentPanel");
    QVERIFY(Panel->isVisible());
    QVERIFY(History.rect().contains(Panel->geometry()));
    // Beside the chart where the window is wide enough, else below it.
    QVERIFY(Chart->geometry().right() < Panel->x() || Chart->geometry().bottom() < Panel->y());
    // The figure's least width: its bands of labels and legends and its least plot.
    using namespace wimmelfeld::charts;
    QVERIFY2(Chart->width() >= LeftBand + LeastPlotWidth + RightBand,
             qPrintable(QString::number(Chart->width())));
}

void DescentTest::longLineIsDrawnPerPixelColumn_data() {
    QTest::addColumn<int>("Generations");
    QTest::newRow("fewer births than columns") << 50;
    QTest::newRow("10^5 generations") << 100'000;
}

void DescentTest::longLineIsDrawnPerPixelColumn() {
    // Turn 1's chance swings between 0 and 100 % at every birth, turn 2's climbs by one
    // per birth up to 100 and holds there: a column must keep both extremes of turn 1.
    QFETCH(int, Generations);
    wimmelfeld::TDescent Line;
    for (int G = 1; G <= Generations; ++G) {
        wimmelfeld::TDescentStep Step;
        Step.Id = std::uint64_t(G);
        Step.Origin = std::uint64_t(G - 1) * 800;
        Step.Generation = G;
        Step.Chances = {G % 2 == 0 ? 100 : 0, std::min(G - 1, 100), 0, 0, 0, 0};
        Step.Descendants = 1;
        Line.Steps.push_back(Step);
    }
    Line.Living = 1;
    TDescentChart Chart;
    Chart.resize(320, 400);
    const std::uint64_t Now = Line.Steps.back().Origin + 400;
    Chart.SetDescent(Line, Now);
    const QRectF Plot(36, 22, 320 - 36 - 12, 400 - 22 - 76);
    const std::vector<QPointF> Points = Chart.TurnPoints(0);
    // At most a few points in each column of the plot, and every one within the plot.
    std::map<int, int> PerColumn;
    for (const QPointF& Point : Points) {
        QVERIFY(Point.x() >= Plot.left() - 0.01 && Point.x() <= Plot.right() + 0.01);
        ++PerColumn[int(std::floor(Point.x()))];
    }
    for (const auto& [Column, Count] : PerColumn)
        QVERIFY2(Count <= 2 * TDescentChart::MostPointsPerColumn,
                 qPrintable(QStringLiteral("%1 points at x %2").arg(Count).arg(Column)));
    QVERIFY(Points.size() <= std::size_t(Plot.width() + 2) * TDescentChart::MostPointsPerColumn);
    // Both extremes in each column that holds births.
    const auto Has = [&Points](qreal Y) {
        return std::any_of(Points.begin(), Points.end(),
                           [Y](const QPointF& P) { return std::abs(P.y() - Y) < 0.01; });
    };
    QVERIFY(Has(Plot.top()) && Has(Plot.bottom()));
    // The last level holds to the end of the axis.
    QCOMPARE(Points.back().x(), Plot.right());
    const std::vector<QPointF> Climb = Chart.TurnPoints(1);
    QCOMPARE(Climb.back().y(),
             Plot.bottom() - std::min(Generations - 1, 100) / 100.0 * Plot.height());
    QCOMPARE(Climb.front().y(), Plot.bottom());
    // The ancestor under the pointer, found by halving: the last birth at or left of it.
    for (const std::size_t Step :
         {std::size_t(0), std::size_t(Generations / 3), std::size_t(Generations - 1)}) {
        const qreal X = Plot.left() + double(Line.Steps[Step].Origin) / double(Now) * Plot.width();
        const std::optional<std::size_t> Found = Chart.StepAt(X);
        QVERIFY(Found.has_value());
        QVERIFY(Line.Steps[*Found].Origin <= Line.Steps[Step].Origin);
        QVERIFY(*Found + 1 == Line.Steps.size() ||
                Plot.left() + double(Line.Steps[*Found + 1].Origin) / double(Now) * Plot.width() >
                    X);
    }
}

void DescentTest::savesTheTreeInBothFormats() {
    TForm1 Form;
    RunTo(Form, 3000);
    const wimmelfeld::TLineage& Lineage = *Form.Run().Lineage();
    QTemporaryDir Dir;
    // The lines that did not branch are merged, as the runner's Newick has them by default.
    using wimmelfeld::TNewickChains;
    const std::string Merged =
        wimmelfeld::PhylogenyNewick(Lineage, Form.Ticks(), TNewickChains::Merged);
    QVERIFY(Merged != wimmelfeld::PhylogenyNewick(Lineage, Form.Ticks(), TNewickChains::Kept));
    // Newick by the runner's extensions in any case (IsNewickPath), the CSV otherwise.
    for (const auto& [Name, Newick] :
         {std::pair{"baum.csv", false}, std::pair{"baum.nwk", true}, std::pair{"BAUM.NWK", true},
          std::pair{"baum.Tree", true}, std::pair{"baum.newick", true},
          std::pair{"baum.txt", false}, std::pair{"baum.tre.csv", false}}) {
        const QString Path = Dir.filePath(QLatin1String(Name));
        QCOMPARE(Form.HistoryWindow().SaveTreeTo(Path), std::nullopt);
        QFile File(Path);
        QVERIFY(File.open(QIODevice::ReadOnly));
        QCOMPARE(File.readAll().toStdString(), Newick ? Merged : wimmelfeld::PhylogenyCsv(Lineage));
    }
}

void DescentTest::aTypedNameTakesTheChosenTypesExtension_data() {
    QTest::addColumn<QString>("Filter");
    QTest::addColumn<QString>("Suffix");
    QTest::newRow("one pattern") << "PNG-Bilder (*.png)"
                                 << ".png";
    // The first of several, not all of them up to the bracket.
    QTest::newRow("Newick") << QString::fromUtf8(wimmelfeld::NewickFileType) << ".nwk";
    QTest::newRow("the CSV") << QString::fromUtf8(wimmelfeld::PhylogenyCsvFileType) << ".csv";
    QTest::newRow("every file") << "Alle Dateien (*)"
                                << "";
}

void DescentTest::aTypedNameTakesTheChosenTypesExtension() {
    QFETCH(QString, Filter);
    QFETCH(QString, Suffix);
    QCOMPARE(TypedNameSuffix(Filter), Suffix);
}

void DescentTest::unwritableTreePathsLeaveNothingBehind_data() {
    QTest::addColumn<QString>("Name"); // inside a scratch folder that holds an empty "ordner"
    QTest::addColumn<QString>("Reason");
    QTest::newRow("into a missing folder")
        << "fehlt/baum.csv" << QString::fromStdString(wimmelfeld::SystemErrorReason(ENOENT));
    QTest::newRow("onto a folder")
        << "ordner" << QString::fromStdString(wimmelfeld::SystemErrorReason(EISDIR));
    QTest::newRow("into a pipe without reader")
        << "rohr.nwk" << QStringLiteral("benannte Pipe, aus der kein Programm liest");
}

void DescentTest::unwritableTreePathsLeaveNothingBehind() {
    QFETCH(QString, Name);
    QFETCH(QString, Reason);
    TForm1 Form;
    RunTo(Form, 100);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("ordner")));
    const QString Path = Dir.filePath(Name);
    const bool Pipe = Name.startsWith(QLatin1String("rohr"));
    if (Pipe)
        QVERIFY(mkfifo(QFile::encodeName(Path).constData(), 0600) == 0);
    const QStringList Before = Entries(Dir);
    TPipeWatchdog Watchdog(Pipe ? Path : QString(), TPipeWatchdog::TEnd::Reader);
    const std::optional<QString> Fault = Form.HistoryWindow().SaveTreeTo(Path);
    QVERIFY2(!Watchdog.Done(), "the save waited for a reader of the named pipe");
    QVERIFY(Fault.has_value());
    QVERIFY2(Fault->contains(Path), qPrintable(*Fault));
    QVERIFY2(Fault->contains(Reason), qPrintable(*Fault));
    QCOMPARE(Entries(Dir), Before);
    QVERIFY(QDir(Dir.filePath(QStringLiteral("ordner"))).isEmpty());
}

QTEST_MAIN(DescentTest)
#include "DescentTest.moc"
