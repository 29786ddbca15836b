/*
 * Builds the figure's own legend in a scene. Make adds a sample stroke and a label for each line.
 * Show rewrites or hides those entries for a later set of lines. Place stacks every entry, hidden
 * ones too, one LegendRow apart from a top-left point. Height counts only the entries Make or Show
 * last left shown, so a caller that centres the legend calls Show before Height and Place.
 */
#include "ChartLegend.h"

#include "ChartLooks.h"
#include "ChartPanel.h"

namespace wimmelfeld::charts {

QPen TLegend::SamplePen(const QColor& Colour) {
    QPen Pen(Colour, 2 * LineWidth); // bolder than the lines, to show the colour
    Pen.setCapStyle(Qt::FlatCap);
    return Pen;
}

void TLegend::Make(QGraphicsScene& Scene, const std::vector<TLine>& Lines) {
    for (const TLine& Line : Lines) {
        QGraphicsLineItem* Sample = Scene.addLine(0, 0, LegendSample, 0, SamplePen(Line.Colour));
        QGraphicsSimpleTextItem* Label = Scene.addSimpleText(Line.Name, PixelFont(LabelPixels));
        Label->setBrush(Black);
        Entries.emplace_back(Sample, Label);
    }
    // Make starts with every entry shown; a later Show narrows this.
    Shown = Entries.size();
}

void TLegend::Show(const std::vector<TLine>& Lines, std::size_t Count) {
    Shown = Count;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        auto& [Sample, Label] = Entries[I];
        if (I < Count) {
            // Lines must hold at least Count entries, and Count should not exceed the entries Make
            // built.
            Sample->setPen(SamplePen(Lines[I].Colour));
            Label->setText(Lines[I].Name);
        }
        // Entries past Count keep their old pen and text while hidden; Show rewrites both when
        // they come back.
        Sample->setVisible(I < Count);
        Label->setVisible(I < Count);
    }
}

double TLegend::Height() const {
    return LegendRow * qreal(Shown);
}

void TLegend::Place(QPointF TopLeft) {
    for (auto& [Sample, Label] : Entries) {
        const qreal Middle = TopLeft.y() + LegendRow / 2;
        Sample->setPos(TopLeft.x(), Middle);
        // Each label is vertically centred on its sample's row, 6 pixels right of the sample's
        // end.
        Label->setPos(TopLeft.x() + LegendSample + 6, Middle - Label->boundingRect().height() / 2);
        TopLeft.ry() += LegendRow;
    }
}

} // namespace wimmelfeld::charts
