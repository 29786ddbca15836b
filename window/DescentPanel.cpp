/*
 * Fills the descent panel with a beast's line of ancestors, or with a note that no lineage is
 * known. ShowLine sets the header labels from the line's last step, moves the line into the chart,
 * shows the last step and then the panel. After that, the chart's Marking signal calls ShowStep
 * with the index of the step under the mouse. ShowStep reads the line back from the chart, so it
 * relies on ShowLine having set one there. ShowUnknown empties the chart and sets Now to 0, which
 * Tick then reports.
 */
#include "DescentPanel.h"

#include "ChartScale.h"
#include "ui_DescentPanel.h"

using wimmelfeld::charts::GroupedNumber;

namespace {

// The same wording serves the clicked beast, its ancestor and every step, with the id's digits
// grouped as the charts group them.
QString BeastName(std::uint64_t Id) {
    return QStringLiteral("Tier Nr. ") + GroupedNumber(Id);
}

} // namespace

QString NoLineageNote() {
    return QStringLiteral(
        "Für diese Welt ist keine Abstammung bekannt: sie wurde aus einer Datei geladen, die "
        "keine Ahnen ihrer Tiere enthält. Nach „Neu“ zeichnet das Programm sie wieder auf.");
}

TDescentPanel::TDescentPanel(QWidget* Parent)
    : QWidget(Parent), ui(std::make_unique<Ui::TDescentPanel>()) {
    ui->setupUi(this);
    connect(ui->HideDescentButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(ui->DescentChart, &TDescentChart::Marking, this, &TDescentPanel::ShowStep);
}

TDescentPanel::~TDescentPanel() = default;

bool TDescentPanel::ShowsLine() const {
    return ui->DescentChart->Descent().has_value();
}

// Line must hold at least one step: its last step is the beast that was clicked, and back() is
// read without a check.
void TDescentPanel::ShowLine(wimmelfeld::TDescent Line, std::uint64_t At) {
    Now = At;
    const wimmelfeld::TDescentStep& Beast = Line.Steps.back();
    ui->BeastLabel->setText(QStringLiteral("%1, Generation %2, bei Takt %3")
                                .arg(BeastName(Beast.Id),
                                     GroupedNumber(std::uint64_t(Beast.Generation)),
                                     GroupedNumber(At)));
    // An ancestor id of 0 marks a line that reaches back to a beast the world started with, so the
    // text names no number.
    ui->AncestorLabel->setText(
        Line.Ancestor() == 0
            ? QStringLiteral("Vorfahr: keiner, eines der Tiere, mit denen die Welt begann")
            : QStringLiteral("Vorfahr: ") + BeastName(Line.Ancestor()));
    // Texts set here rather than in the definition: a label of a window never shown keeps a
    // default size, too small for them.
    ui->ChartTitle->setText(QStringLiteral("Drehchancen der Vorfahren bei ihrer Geburt"));
    // Line is moved here, after its last direct use; from now on it is read only through the
    // chart's copy.
    ui->DescentChart->SetDescent(std::move(Line), At);
    ui->LineBox->setVisible(true);
    ui->UnknownLabel->setVisible(false);
    // The last index is the clicked beast, so the step label starts on it until the mouse marks an
    // ancestor.
    ShowStep(ui->DescentChart->Descent()->Steps.size() - 1);
    show();
}

void TDescentPanel::ShowUnknown() {
    Now = 0;
    ui->DescentChart->SetDescent(std::nullopt, 0);
    ui->LineBox->setVisible(false);
    ui->UnknownLabel->setText(NoLineageNote());
    ui->UnknownLabel->setVisible(true);
    show();
}

void TDescentPanel::ShowStep(std::size_t Index) {
    const wimmelfeld::TDescent& Line = *ui->DescentChart->Descent();
    const wimmelfeld::TDescentStep& Step = Line.Steps[Index];
    const QString Born = QStringLiteral("%1, Generation %2, geboren bei Takt %3 %4")
                             .arg(BeastName(Step.Id), GroupedNumber(std::uint64_t(Step.Generation)),
                                  GroupedNumber(Step.Origin),
                                  Step.Garden ? QStringLiteral("im Garten")
                                              : QStringLiteral("auf dem offenen Feld"));
    // The beast clicked lived at the click: it counts itself, which reads oddly as a descent.
    const QString Living = GroupedNumber(std::uint64_t(Line.Living));
    // With 3 steps, index 2 is the clicked beast and gets the first text; indices 0 and 1 report
    // their Descendants among the Living.
    const QString Share =
        Index + 1 == Line.Steps.size()
            ? QStringLiteral("Das gewählte Tier, eines der %1 Lebenden.").arg(Living)
            : QStringLiteral("Von ihm stammen %1 der %2 Lebenden ab.")
                  .arg(GroupedNumber(std::uint64_t(Step.Descendants)), Living);
    ui->StepLabel->setText(Born + QStringLiteral(":\n") + Share);
}
