// The history window on common screens: 1366 x 768, and 2560 x 1440 at scale 2 (1280 x 720
// logical pixels). Run on offscreen screens of those sizes (screen-*.json): the window opens
// within the screen, beside the field where there is room, no text of a control is cut at its
// default size or its least, the rows wrap instead, the line of descent stands beside the
// chart or below it, and no two tick labels run together. With WIMMELFELD_SCREENSHOTS set to
// a folder, the window's pictures are saved there to be looked at.
#include "WindowTest.h"

#include "DescentChart.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

// Seed 7 after at least Ticks ticks, as "Neu" and the time-lapse make it, waiting.
void RunTo(TForm1& Form, std::uint64_t Ticks) {
    Form.World().Randomize(7);
    Form.Button1Click();
    Form.SetTimeLapse(true);
    while (Form.Ticks() < Ticks)
        Form.Timer1Timer();
    Form.SetTimeLapse(false);
}

// Every control of Window whose text is cut: narrower than its text needs, or a wrapping
// label lower than its lines; and every control outside the window.
QStringList CutControls(QWidget& Window) {
    QStringList Cut;
    const QRect Inside = Window.rect();
    for (QWidget* Widget : Window.findChildren<QWidget*>()) {
        if (!Widget->isVisibleTo(&Window) || Widget->objectName().isEmpty() ||
            Widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect Box(Widget->mapTo(&Window, QPoint(0, 0)), Widget->size());
        if (!Inside.contains(Box))
            Cut << Widget->objectName() +
                       QStringLiteral(" outside the window (%1, %2, %3 x %4 in %5 x %6)")
                           .arg(Box.x())
                           .arg(Box.y())
                           .arg(Box.width())
                           .arg(Box.height())
                           .arg(Inside.width())
                           .arg(Inside.height());
        const auto* Label = qobject_cast<QLabel*>(Widget);
        const bool Text = Label != nullptr || qobject_cast<QAbstractButton*>(Widget) != nullptr ||
                          Widget->objectName().endsWith(QLatin1String("Legend"));
        if (!Text)
            continue;
        if (Label != nullptr && Label->wordWrap()) {
            if (Label->height() < Label->heightForWidth(Label->width()))
                Cut << Widget->objectName() + QStringLiteral(" lower than its lines");
        } else if (Widget->width() < Widget->sizeHint().width() ||
                   Widget->height() < Widget->minimumSizeHint().height())
            Cut << QStringLiteral("%1 %2 wide, needs %3")
                       .arg(Widget->objectName())
                       .arg(Widget->width())
                       .arg(Widget->sizeHint().width());
    }
    return Cut;
}

// Pairs of boxes that touch or overlap, as "i/j".
QStringList Overlapping(const QList<QRectF>& Boxes) {
    QStringList Pairs;
    for (qsizetype I = 0; I + 1 < Boxes.size(); ++I)
        if (Boxes[I].right() >= Boxes[I + 1].left())
            Pairs << QStringLiteral("%1/%2").arg(I).arg(I + 1);
    return Pairs;
}

void Screenshot(QWidget& Window, const QString& Name) {
    const QString Folder = qEnvironmentVariable("WIMMELFELD_SCREENSHOTS");
    if (Folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    const QString Screen = QStringLiteral("%1x%2@%3")
                               .arg(Window.screen()->size().width())
                               .arg(Window.screen()->size().height())
                               .arg(Window.devicePixelRatioF());
    Window.grab().save(QDir(Folder).filePath(Screen + QLatin1Char('-') + Name + ".png"));
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    // One long run for the cases of the layout: seven-digit tick labels.
    std::unique_ptr<TForm1> Long;

private slots:
    void initTestCase();
    void historyWindowOpensOnTheScreenBesideTheField();
    void placeBesideTheField_data();
    void placeBesideTheField();
    void nothingIsCutAtTheDefaultAndTheLeastSize_data();
    void nothingIsCutAtTheDefaultAndTheLeastSize();
};

void LayoutTest::initTestCase() {
    Long = std::make_unique<TForm1>();
    Long->show(); // maximized, as the program opens it
    QVERIFY(QTest::qWaitForWindowExposed(Long.get()));
    CLICK(*Long, "Button7");
    RunTo(*Long, 1'100'000);
}

void LayoutTest::historyWindowOpensOnTheScreenBesideTheField() {
    TForm1 Form;
    Form.show(); // maximized, as the program opens it
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    CLICK(Form, "Button7");
    RunTo(Form, 3000);
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    // Above the main window, as its tool window.
    QVERIFY(History.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(History.parentWidget(), &Form);
    const QRect Available = History.screen()->availableGeometry();
    QVERIFY2(Available.contains(History.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                            .arg(History.x())
                            .arg(History.y())
                            .arg(History.width())
                            .arg(History.height())
                            .arg(Available.width())
                            .arg(Available.height())));
    // Neither screen has room beside the field for the window: it stands at the right edge,
    // over as little of the field as it can.
    QCOMPARE(History.frameGeometry().right(), Available.right());
    Screenshot(History, QStringLiteral("opened"));

    // Its place and size come back in the next window.
    const QSize Moving = History.minimumSize() + QSize(20, 10);
    History.setGeometry(QRect(Available.topLeft() + QPoint(30, 4), Moving));
    QTRY_COMPARE(History.size(), Moving);
    const QRect Moved = History.geometry();
    History.close();
    TForm1 Next;
    Next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Next));
    Next.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&Next.HistoryWindow()));
    // The platform may put the frame where the window was: the place within a frame's width.
    QCOMPARE(Next.HistoryWindow().size(), Moved.size());
    QVERIFY((Next.HistoryWindow().pos() - Moved.topLeft()).manhattanLength() <= 40);
}

void LayoutTest::placeBesideTheField_data() {
    QTest::addColumn<QRect>("Available");
    QTest::addColumn<QSize>("Size");
    QTest::addColumn<QRect>("Placed");
    // The main window's content at the screen's top left corner; the field's content ends at
    // 985, and 8 pixels of gap.
    QTest::newRow("1920 x 1200: beside the field")
        << QRect(0, 0, 1920, 1160) << QSize(900, 820) << QRect(993, 0, 900, 820);
    QTest::newRow("1366 x 768: at the right edge, as high as the screen")
        << QRect(0, 0, 1366, 728) << QSize(960, 820) << QRect(406, 0, 960, 728);
    QTest::newRow("1280 x 720 (2560 x 1440 at scale 2)")
        << QRect(0, 0, 1280, 680) << QSize(960, 820) << QRect(320, 0, 960, 680);
    QTest::newRow("a screen below the least size: the least size from its corner")
        << QRect(0, 0, 400, 300) << QSize(960, 820) << QRect(0, 0, 640, 420);
    QTest::newRow("a second screen to the right")
        << QRect(1920, 0, 1366, 768) << QSize(960, 820) << QRect(2326, 0, 960, 768);
}

void LayoutTest::placeBesideTheField() {
    QFETCH(QRect, Available);
    QFETCH(QSize, Size);
    QFETCH(QRect, Placed);
    const int FieldRight = Available.left() + THistoryWindow::FieldContentRight + 8;
    QCOMPARE(
        THistoryWindow::PlaceBeside(Available, FieldRight, Available.top(), Size, QSize(640, 420)),
        Placed);
}

void LayoutTest::nothingIsCutAtTheDefaultAndTheLeastSize_data() {
    QTest::addColumn<bool>("Least");
    QTest::addColumn<bool>("Pooled");
    QTest::newRow("default size") << false << false;
    QTest::newRow("default size, four panels") << false << true;
    QTest::newRow("least size") << true << false;
    QTest::newRow("least size, four panels") << true << true;
}

void LayoutTest::nothingIsCutAtTheDefaultAndTheLeastSize() {
    QFETCH(bool, Least);
    QFETCH(bool, Pooled);
    TForm1& Form = *Long;
    // Every overlay on, with their legend, the longest state of the film's row.
    Form.SetOverlays({.Colours = true, .Trails = true, .Heat = true});
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    Control<QCheckBox>(History, "PooledBox")->setChecked(Pooled);
    History.ShowFilm(true, 12345);
    History.ShowDescent(1);
    if (Least) {
        History.resize(History.minimumSize());
        QTRY_COMPARE(History.size(), History.minimumSize());
    } else {
        // As it opens: within the screen, its frame included.
        const QSize Frame = History.frameGeometry().size() - History.size();
        History.resize(
            QSize(960, 820).boundedTo(History.screen()->availableGeometry().size() - Frame));
    }
    History.Refresh();
    QCoreApplication::processEvents();
    const QSize Screen = History.screen()->availableGeometry().size();
    QVERIFY2(Screen.boundedTo(History.frameGeometry().size()) == History.frameGeometry().size(),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                            .arg(History.frameGeometry().width())
                            .arg(History.frameGeometry().height())
                            .arg(Screen.width())
                            .arg(Screen.height())));

    const QStringList Cut = CutControls(History);
    QVERIFY2(Cut.isEmpty(), qPrintable(Cut.join(QStringLiteral("; "))));
    // The chart and the line of descent side by side or one above the other, never over
    // each other.
    auto* Chart = Control<TEvolutionChart>(History, "Chart");
    auto* Panel = Control(History, "DescentPanel");
    QVERIFY(Panel->isVisible());
    QVERIFY(!Chart->geometry().intersects(Panel->geometry()));
    const QStringList RunTogether = Overlapping(Chart->TickLabelBoxes());
    QVERIFY2(RunTogether.isEmpty(), qPrintable(RunTogether.join(QLatin1Char(' '))));
    QVERIFY(Chart->TickLabelBoxes().size() >= 2);
    auto* Descent = Control<TDescentChart>(History, "DescentChart");
    QList<QRectF> DescentBoxes;
    for (const TDescentChart::TTickLabel& Label : Descent->TickLabels())
        DescentBoxes << Label.Box;
    const QStringList DescentTogether = Overlapping(DescentBoxes);
    QVERIFY2(DescentTogether.isEmpty(), qPrintable(DescentTogether.join(QLatin1Char(' '))));
    QVERIFY(DescentBoxes.size() >= 2);
    Screenshot(History, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
}

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
