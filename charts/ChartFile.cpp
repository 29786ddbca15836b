#include "ChartFile.h"

#include "ChartPanel.h"
#include "ComparisonChart.h"
#include "EvolutionChart.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>

namespace {

// Pixels of the figure's layout per inch: the unit that TEvolutionChart lays out in.
constexpr int FigureDpi = 96;

bool EndsWithNoCase(std::string_view Text, std::string_view Ending) {
    return Text.size() >= Ending.size() &&
           std::equal(Ending.begin(), Ending.end(), Text.end() - Ending.size(),
                      [](char Lower, char C) { return std::tolower((unsigned char)C) == Lower; });
}

// QSvgGenerator opens a group for every change of the painter's state, drawn into or not:
// about 850 empty ones in a figure, half its bytes. An empty group draws nothing, so dropping
// it leaves the picture as it is.
std::string DropEmptyGroups(std::string_view Svg) {
    std::string Kept;
    Kept.reserve(Svg.size());
    while (!Svg.empty()) {
        const std::size_t Open = Svg.find("<g ");
        if (Open == std::string_view::npos)
            break;
        const std::size_t OpenEnd = Svg.find('>', Open);
        if (OpenEnd == std::string_view::npos)
            break;
        const std::size_t Close = Svg.find_first_not_of(" \t\r\n", OpenEnd + 1);
        const bool Empty = Svg[OpenEnd - 1] != '/' && Close != std::string_view::npos &&
                           Svg.substr(Close).starts_with("</g>");
        Kept += Svg.substr(0, Empty ? Open : OpenEnd + 1);
        Svg.remove_prefix(Empty ? Close + 4 : OpenEnd + 1);
    }
    Kept += Svg;
    return Kept;
}

// QSvgGenerator gives the figure's size in millimetres (width="264.583mm" for 1000 pixels at
// 96 dpi), which renderers round to different pixels (999 in one); the view box's own whole
// pixels say it exactly. Its fonts name only the family, which a system without Liberation
// Sans replaces by a serif: the generic sans-serif stands behind it.
std::string WithPixelSizeAndGenericFont(std::string Svg, QSize Size) {
    const std::size_t Start = Svg.find("<svg");
    const std::size_t Width = Svg.find(" width=\"", Start);
    const std::size_t Close = Svg.find('>', Start);
    if (Start != std::string::npos && Width < Close) {
        const std::size_t End = Svg.find("mm\"", Svg.find(" height=\"", Width));
        if (End < Close)
            Svg.replace(Width, End + 3 - Width,
                        " width=\"" + std::to_string(Size.width()) + "\" height=\"" +
                            std::to_string(Size.height()) + '"');
    }
    // Every family named, Liberation Sans for the texts and Qt's default where no text is.
    constexpr std::string_view Attribute = "font-family=\"", Generic = ", sans-serif";
    std::string Out;
    Out.reserve(Svg.size() + Svg.size() / 32);
    std::size_t From = 0;
    for (std::size_t At; (At = Svg.find(Attribute, From)) != std::string::npos;) {
        const std::size_t End = Svg.find('"', At + Attribute.size());
        if (End == std::string::npos)
            break;
        Out.append(Svg, From, End - From);
        if (!std::string_view(Svg).substr(At, End - At).ends_with(Generic))
            Out.append(Generic);
        From = End;
    }
    Out.append(Svg, From);
    return Out;
}

// Renders a figure into Target on a painter.
using TRender = std::function<void(QPainter&, const QRectF&)>;

void Draw(const TRender& Render, QPaintDevice& Device, const QRectF& Target) {
    QPainter Painter(&Device);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Render(Painter, Target);
}

// The figure that Render draws at Size as a file's bytes; Description goes into an SVG.
std::string FigureBytes(QSizeF Size, TChartFormat Format, const QString& Description,
                        const TRender& Render);

} // namespace

std::optional<TChartFormat> ChartFormatForPath(std::string_view Path) {
    // A name that is only the extension (".svg", "dir/.svg") is a hidden file without one.
    const std::size_t Slash = Path.find_last_of('/');
    const std::string_view Name = Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
    if (Name.size() <= 4)
        return std::nullopt;
    if (EndsWithNoCase(Name, ".svg"))
        return TChartFormat::Svg;
    if (EndsWithNoCase(Name, ".png"))
        return TChartFormat::Png;
    if (EndsWithNoCase(Name, ".pdf"))
        return TChartFormat::Pdf;
    return std::nullopt;
}

namespace {

// The file's description of the figure (the SVG's desc, the PDF's title).
QString FigureDescription(wimmelfeld::charts::TTurnView View) {
    using wimmelfeld::charts::TTurnMeasure;
    QString Turns = View.Measure == TTurnMeasure::Shares ? QStringLiteral("Gewohnheiten")
                                                         : QStringLiteral("mittlere Drehungen");
    if (View.Pooled)
        Turns += QStringLiteral(" mit zusammengefassten Spiegelbildern und mittlerer Drehwinkel");
    return QStringLiteral("Anzahl der Tiere und ") + Turns +
           QStringLiteral(" im Garten und auf dem offenen Feld je Takt");
}

} // namespace

std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows, TChartFormat Format) {
    return ChartFileBytes(Rows, {}, Format);
}

std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows,
                           std::span<const std::uint64_t> Markers, TChartFormat Format,
                           std::span<const std::uint64_t> Coalescences,
                           wimmelfeld::charts::TTurnView View) {
    TEvolutionChart Chart; // never shown: Render lays it out at the file's size
    Chart.SetTurnView(View);
    // Placed anew by SetRows, which sets the tick axis.
    Chart.SetMarkers(Markers);
    Chart.SetCoalescences(Coalescences);
    Chart.SetRows(Rows);
    return FigureBytes(
        QSizeF(ChartFileWidth, ChartFileHeight), Format, FigureDescription(View),
        [&Chart](QPainter& Painter, const QRectF& Target) { Chart.Render(Painter, Target); });
}

std::string ComparisonFileBytes(std::span<const TChartColumn> Columns, TChartFormat Format,
                                wimmelfeld::charts::TTurnView View) {
    TComparisonChart Chart(Columns, View);
    return FigureBytes(
        QSizeF(ComparisonChartWidth(Columns.size()), ChartFileHeight), Format,
        FigureDescription(View) + QStringLiteral(", eine Spalte je Kombination der Bedingungen"),
        [&Chart](QPainter& Painter, const QRectF& Target) { Chart.Render(Painter, Target); });
}

namespace {

std::string FigureBytes(QSizeF Size, TChartFormat Format, const QString& Description,
                        const TRender& Render) {
    const QRectF Figure(QPointF(0, 0), Size);

    QByteArray Bytes;
    switch (Format) {
    case TChartFormat::Svg: {
        QBuffer Buffer(&Bytes);
        QSvgGenerator Svg;
        Svg.setOutputDevice(&Buffer);
        Svg.setResolution(FigureDpi);
        Svg.setSize(Figure.size().toSize());
        Svg.setViewBox(Figure);
        Svg.setTitle(QStringLiteral("Wimmelfeld"));
        Svg.setDescription(Description);
        Draw(Render, Svg, Figure);
        break;
    }
    case TChartFormat::Png: {
        QImage Image(Figure.size().toSize(), QImage::Format_RGB32);
        if (Image.isNull())
            throw std::runtime_error("not enough memory for the picture");
        Image.fill(Qt::white);
        Draw(Render, Image, Figure);
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        if (!Image.save(&Buffer, "PNG"))
            throw std::runtime_error("cannot encode the picture as PNG");
        break;
    }
    case TChartFormat::Pdf: {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Pdf(&Buffer);
        Pdf.setCreator(QStringLiteral("Wimmelfeld"));
        Pdf.setTitle(QStringLiteral("Wimmelfeld"));
        Pdf.setResolution(FigureDpi);
        // A page of the figure's own size and no margin: the figure fills it at 1:1.
        Pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(Figure.width() / FigureDpi, Figure.height() / FigureDpi),
                                  QPageSize::Inch, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        Draw(Render, Pdf, Figure);
        break;
    }
    }
    const std::string_view Made(Bytes.constData(), std::size_t(Bytes.size()));
    return Format == TChartFormat::Svg
               ? WithPixelSizeAndGenericFont(DropEmptyGroups(Made), Figure.size().toSize())
               : std::string(Made);
}

} // namespace
