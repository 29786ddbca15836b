// The history window's files: saving the history, the field, the chart, the world and the tree
// of descent, loading a world and choosing a film's path, with the file dialogs that remember
// their folders, and the messages when a file cannot be written.
#include "HistoryWindow.h"

#include "AtomicFile.h"
#include "ChartFile.h"
#include "DescentPanel.h"
#include "EvolutionChart.h"
#include "FileNames.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "Quote.h"
#include "WindowSettings.h"
#include "WorldFile.h"
#include "WorldFileRefusal.h"
#include "ui_HistoryWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <exception>
#include <sys/stat.h>

namespace {

// The name a save offers, shared with the page.
QString SaveName(std::string_view Name) {
    return QString::fromUtf8(Name.data(), qsizetype(Name.size()));
}

// Names the file by its shortened path and gives the system's reason for Fault.Errno, closed with
// a full stop.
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
        // Only a failure with ENXIO whose path stat reports as a FIFO gets the pipe message. Any
        // other failure, including a failing stat, falls through to the general text.
        struct stat Status;
        if (Fault->Errno == ENXIO && stat(Fault->Path.c_str(), &Status) == 0 &&
            S_ISFIFO(Status.st_mode))
            return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: sie ist eine "
                                  "benannte Pipe, aus der kein Programm liest.")
                .arg(QString::fromStdString(wimmelfeld::Shortened(Fault->Path)));
        return CannotWrite(*Fault);
    }
    // An empty result means the bytes were written; Report shows a message only when a text comes
    // back.
    return std::nullopt;
}

// What "Welt speichern" and "Welt laden" offer in the file dialog: a world file is a PNG that
// any image viewer shows.
const QString WorldFilter = QStringLiteral("Gespeicherte Welten (*.png);;Alle Dateien (*)");

} // namespace

// The path as messages show it, shortened by the same rule that is used for write failures.
QString ShownPath(const QString& Path) {
    return QString::fromStdString(wimmelfeld::Shortened(Path.toStdString()));
}

// Takes the first "*." pattern of the filter, from its dot up to a blank or ")". For "PNG-Bilder
// (*.png)", Star points at "*", End stops at ")", and the result is ".png". "Alle Dateien (*)" has
// no "*." and gives an empty suffix, so the typed name stays bare. Only the first pattern of a
// filter is used.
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

std::optional<QString> THistoryWindow::SaveHistoryTo(const QString& Path) const {
    // The runner's columns: today's, then one for each condition that differs from its
    // default somewhere in the run, holding the value under which the row's tick ran.
    return Write(Path, Session.HistoryCsv());
}

// EncodePng may throw; its message is turned into the returned text, so the window shows it
// instead of passing the exception on.
std::optional<QString> THistoryWindow::SavePictureTo(const QString& Path) const {
    try {
        return Write(Path, wimmelfeld::EncodePng(Run.World().Picture));
    } catch (const std::exception& Error) {
        return QStringLiteral("Das Bild konnte nicht erzeugt werden: %1")
            .arg(QString::fromLocal8Bit(Error.what()));
    }
}

// The format follows the path's ending alone, so a filter chosen in the dialog matters only
// through the suffix AskPath may have appended.
std::optional<QString> THistoryWindow::SaveChartTo(const QString& Path) const {
    const auto Format = ChartFormatForPath(Path.toStdString());
    if (!Format)
        return QStringLiteral("Die Datei „%1“ hat keine bekannte Endung: das Diagramm wird als "
                              ".svg, .png oder .pdf gespeichert.")
            .arg(ShownPath(Path));
    // The rows are fetched once and feed both the chart bytes and MrcaJumps, so the two agree.
    const std::vector<wimmelfeld::TStatisticsRow> Rows = ChartRows();
    return Write(Path, ChartFileBytes(Rows, ChangeTicks(), *Format, wimmelfeld::MrcaJumps(Rows),
                                      ui->Chart->TurnView()));
}

// The size error is caught first, so it gets its own worded reason; any other exception reports
// its what() text.
std::optional<QString> THistoryWindow::SaveWorldTo(const QString& Path) const {
    try {
        return Write(Path, Session.SaveWorld());
    } catch (const wimmelfeld::TWorldTooLarge& Error) {
        return QStringLiteral("Die Welt konnte nicht gespeichert werden: %1.")
            .arg(QString::fromStdString(wimmelfeld::WorldTooLargeReason(Error)));
    } catch (const std::exception& Error) {
        return QStringLiteral("Die Welt konnte nicht gespeichert werden: %1")
            .arg(QString::fromLocal8Bit(Error.what()));
    }
}

// A run without lineage writes nothing and returns the panel's note as the message.
std::optional<QString> THistoryWindow::SaveTreeTo(const QString& Path) const {
    const wimmelfeld::TLineage* Lineage = Run.Lineage();
    if (Lineage == nullptr)
        return NoLineageNote();
    // A Newick path gets the tree up to the run's current tick; every other path, "Alle Dateien"
    // included, gets CSV.
    return Write(Path, wimmelfeld::IsNewickPath(Path.toStdString())
                           ? wimmelfeld::PhylogenyNewick(*Lineage, Run.Ticks())
                           : wimmelfeld::PhylogenyCsv(*Lineage));
}

// Each Kind keeps its own settings key under FolderKey, so "verlauf" and "bild" remember separate
// folders, while loading and saving a world share "welt".
QString THistoryWindow::LastFolder(const QString& Kind) const {
    return TSettings().value(FolderKey + Kind).toString();
}

void THistoryWindow::RememberFolder(const QString& Kind, const QString& Path) {
    // Stores the file's absolute folder, not the file, so the next dialog opens there with the
    // offered name.
    TSettings().setValue(FolderKey + Kind, QFileInfo(Path).absolutePath());
}

// Without a remembered folder, the bare Name is passed and the file dialog picks its own starting
// folder. An empty return means the user cancelled; nothing is remembered or written then.
QString THistoryWindow::AskPath(const QString& Caption, const QString& Name, const QString& Filter,
                                const QString& Kind) {
    QString Selected;
    const QString Folder = LastFolder(Kind);
    QString Path = QFileDialog::getSaveFileName(
        this, Caption, Folder.isEmpty() ? Name : QDir(Folder).filePath(Name), Filter, &Selected);
    // A name typed without an extension takes the one of the chosen filter, "(*.png)".
    if (!Path.isEmpty() && QFileInfo(Path).suffix().isEmpty())
        Path += TypedNameSuffix(Selected);
    // The folder is remembered even if the write that follows fails.
    if (!Path.isEmpty())
        RememberFolder(Kind, Path);
    return Path;
}

void THistoryWindow::Report(const std::optional<QString>& Fault) {
    if (Fault)
        QMessageBox::warning(this, windowTitle(), *Fault);
}

void THistoryWindow::SaveHistoryClick() {
    const QString Path = AskPath(
        QStringLiteral("Verlauf speichern"), SaveName(wimmelfeld::figure::HistoryFileName),
        QStringLiteral("CSV-Tabellen (*.csv);;Alle Dateien (*)"), QStringLiteral("verlauf"));
    if (!Path.isEmpty())
        Report(SaveHistoryTo(Path));
}

void THistoryWindow::SavePictureClick() {
    const QString Path =
        AskPath(QStringLiteral("Bild speichern"), SaveName(wimmelfeld::figure::FieldFileName),
                QStringLiteral("PNG-Bilder (*.png);;Alle Dateien (*)"), QStringLiteral("bild"));
    if (!Path.isEmpty())
        Report(SavePictureTo(Path));
}

void THistoryWindow::SaveChartClick() {
    const QString Path =
        AskPath(QStringLiteral("Diagramm speichern"), SaveName(wimmelfeld::figure::ChartSvgName),
                QStringLiteral("SVG-Grafiken (*.svg);;PNG-Bilder (*.png);;PDF-Dokumente (*.pdf)"),
                QStringLiteral("diagramm"));
    if (!Path.isEmpty())
        Report(SaveChartTo(Path));
}

void THistoryWindow::SaveWorldClick() {
    const QString Path =
        AskPath(QStringLiteral("Welt speichern"), SaveName(wimmelfeld::figure::WorldFileName),
                WorldFilter, QStringLiteral("welt"));
    if (!Path.isEmpty())
        Report(SaveWorldTo(Path));
}

void THistoryWindow::SaveTreeClick() {
    const QString Path = AskPath(
        QStringLiteral("Stammbaum speichern"), SaveName(wimmelfeld::figure::TreeFileName),
        QString::fromUtf8(wimmelfeld::PhylogenyCsvFileType) + QStringLiteral(";;") +
            QString::fromUtf8(wimmelfeld::NewickFileType) + QStringLiteral(";;Alle Dateien (*)"),
        QStringLiteral("stammbaum"));
    if (!Path.isEmpty())
        Report(SaveTreeTo(Path));
}

void THistoryWindow::LoadWorldClick() {
    // Saving and loading worlds share their folder.
    const QString Path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Welt laden"), LastFolder(QStringLiteral("welt")), WorldFilter);
    if (!Path.isEmpty()) {
        RememberFolder(QStringLiteral("welt"), Path);
        emit WorldLoadRequested(Path);
    }
}

// The same button starts and stops a film: while a film is shown it only emits the stop request
// and asks for no path.
void THistoryWindow::FilmClick() {
    if (FilmShown) {
        emit FilmStopRequested();
        return;
    }
    const QString Path =
        AskPath(QStringLiteral("Film aufnehmen"), QStringLiteral("film.mp4"),
                QStringLiteral("MP4-Filme (*.mp4);;WebM-Filme (*.webm);;Alle Dateien (*)"),
                QStringLiteral("film"));
    // A cancelled dialog emits nothing; the owner receives only a path that was chosen, with the
    // filter's suffix added when none was typed.
    if (!Path.isEmpty())
        emit FilmStartRequested(Path);
}
