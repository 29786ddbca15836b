// The main window as it opens: the information page on top, the window's make-up, its looks,
// the stacking of its controls and its assets.
#include "WindowTest.h"

#include "FieldPicture.h"
#include "WindowLooks.h"
#include "widgets/FieldView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace windowtest;
using wimmelfeld::FieldColor;
using wimmelfeld::FieldHeight;
using wimmelfeld::FieldWidth;

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void opensMaximizedWithTheDesignedRestoredGeometry();
    void firstScreenIsTheInformationPage();
    void fieldStartsPlainAndIsShownWithoutACopy();
    void looks_data();
    void looks();
    void fonts_data();
    void fonts();
    void everyLabelShowsItsWholeText();
    void hintHoldsItsTenLines();
    void stacking_data();
    void stacking();
    void crosshairIsScreenCursorOne();
    void seedsTheWorldFromTheClock();
};

void FormTest::opensMaximizedWithTheDesignedRestoredGeometry() {
    TForm1 Form;
    QCOMPARE(Form.windowTitle(), QStringLiteral("Wimmelfeld  "));
    QVERIFY(Form.windowState() & Qt::WindowMaximized);
    QCOMPARE(Form.pos(), QPoint(99, 418));
    QCOMPARE(Form.size(), QSize(1036, 946));
    QVERIFY(!Form.windowIcon().isNull());
    QCOMPARE(Form.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

void FormTest::firstScreenIsTheInformationPage() {
    TForm1 Form;
    Form.show(); // as the program does: maximized
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    QWidget* Panel3 = Control(Form, "Panel3");
    QVERIFY(Panel3->isVisible());
    // Whatever of the window the screen has room for, the page covers the simulation screen.
    for (const QPoint At : {QPoint(20, 20), QPoint(400, 300), QPoint(790, 590), QPoint(5, 640)})
        QVERIFY2(Within(TopAt(Form, At), Panel3),
                 qPrintable(QStringLiteral("at %1, %2").arg(At.x()).arg(At.y())));
    for (const char* Hidden : {"Button3", "Button4", "Panel1", "Memo1"})
        QVERIFY2(!Control(Form, Hidden)->isVisible(), Hidden);

    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QString());
    QVERIFY(Control<QLineEdit>(Form, "Edit1")->isReadOnly());
    QCOMPARE(Form.World().CountBeasts(), 0);
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    QVERIFY(!Timer1->isActive());
    QCOMPARE(Timer1->interval(), 20);
    QCOMPARE(Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(!Timer1->isSingleShot());

    // The value labels keep their design names until the panel is first filled.
    for (const char* Value :
         {"Label3", "Label5", "Label7", "Label12", "Label14", "Label16", "Label18", "Label20"})
        QCOMPARE(Control<QLabel>(Form, Value)->text(), QLatin1String(Value));
    QCOMPARE(Control<QLabel>(Form, "Label25")->text(), QStringLiteral("Wimmelfeld © 2026"));
    QCOMPARE(Control<QLabel>(Form, "Label26")->text(), QStringLiteral("Wimmelfeld-Team"));

    // The information page shows the information picture 1:1 from its top.
    auto* Image2 = Control<QLabel>(Form, "Image2");
    QCOMPARE(Image2->pixmap().size(), QSize(840, 1011));
    QCOMPARE(Image2->pixmap().devicePixelRatio(), 1.0);
    auto* ScrollBox1 = Control<QScrollArea>(Form, "ScrollBox1");
    QCOMPARE(ScrollBox1->verticalScrollBar()->value(), 0);
    QVERIFY(ScrollBox1->verticalScrollBar()->maximum() > 0);
    QVERIFY(ScrollBox1->verticalScrollBar()->hasTracking());
}

void FormTest::fieldStartsPlainAndIsShownWithoutACopy() {
    TForm1 Form;
    const wimmelfeld::TFieldPicture& Picture = Form.World().Picture;
    int Other = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X)
            Other += Picture.Pixel(X, Y) != FieldColor;
    QCOMPARE(Other, 0);
    // Image1 paints the world's own raster, not a copy of it.
    const QImage& Shown = Control<TFieldView>(Form, "Image1")->Picture();
    QCOMPARE(Shown.size(), QSize(FieldWidth, FieldHeight));
    QCOMPARE(static_cast<const void*>(Shown.constBits()),
             static_cast<const void*>(Picture.NativeData()));
}

// Colours seen on the simulation screen, in the window's coordinates.
void FormTest::looks_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QColor>("Expected");
    const QColor Frame(61, 84, 122), Ground(44, 61, 88), Grey(102, 102, 102);
    QTest::newRow("shape outline, outer pixel") << QPoint(0, 300) << QColor(Qt::black);
    QTest::newRow("shape outline, inner pixel") << QPoint(500, 1) << QColor(Qt::black);
    QTest::newRow("shape outline, lower right") << QPoint(984, 648) << QColor(Qt::black);
    QTest::newRow("shape fill inside the outline") << QPoint(2, 2) << Frame;
    QTest::newRow("shape fill below the field") << QPoint(400, 635) << Frame;
    // The tools draw the icon and the information page in the frame colour of WindowLooks.h,
    // a copy of the Designer file's: the two must not drift apart.
    QTest::newRow("shape fill in the tools' frame colour")
        << QPoint(2, 2) << QColor::fromRgb(wimmelfeld::NativeOf(wimmelfeld::WindowFrameColor));
    QTest::newRow("window grey right of the shape") << QPoint(1000, 300) << Grey;
    QTest::newRow("window grey below the shape") << QPoint(400, 700) << Grey;
    QTest::newRow("white frame, outer ring") << QPoint(18, 18) << QColor(Qt::white);
    QTest::newRow("white frame, inner ring") << QPoint(821, 621) << QColor(Qt::white);
    // The raster's pixels are native words 0xFFRRGGBB (FieldPicture.h), painted as they are:
    // the field's first and last pixels show FieldColor, opaque, just inside the white frame.
    QTest::newRow("field's first pixel") << QPoint(20, 20) << Ground;
    QTest::newRow("field's last pixel") << QPoint(819, 619) << Ground;
}

void FormTest::looks() {
    QFETCH(QPoint, At);
    QFETCH(QColor, Expected);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    const QImage Screen = OnScreen(&Form);
    QCOMPARE(Screen.pixelColor(At), Expected);
}

void FormTest::fonts_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("PixelSize");
    QTest::addColumn<bool>("Bold");
    QTest::addColumn<bool>("Italic");
    for (const char* Button : {"Button1", "Button2", "Button3", "Button4", "Button6", "Button8"})
        QTest::newRow(Button) << Button << 15 << true << false;
    QTest::newRow("Label10") << "Label10" << 15 << true << false;
    QTest::newRow("Label23") << "Label23" << 15 << true << false;
    QTest::newRow("Label25") << "Label25" << 11 << false << true;
    QTest::newRow("Edit1") << "Edit1" << 15 << false << false;
    QTest::newRow("Label1") << "Label1" << 15 << true << false;
    QTest::newRow("Label24") << "Label24" << 15 << true << false;
    QTest::newRow("Label2") << "Label2" << 11 << false << false;
    QTest::newRow("Label8") << "Label8" << 11 << true << false;
    QTest::newRow("Label22") << "Label22" << 11 << false << false;
    QTest::newRow("Button5") << "Button5" << 11 << false << false;
    QTest::newRow("Memo1") << "Memo1" << 11 << false << false;
    QTest::newRow("Button7") << "Button7" << 13 << true << false;
    QTest::newRow("Label26") << "Label26" << 13 << false << false;
}

void FormTest::fonts() {
    QFETCH(QString, Name);
    QFETCH(int, PixelSize);
    QFETCH(bool, Bold);
    QFETCH(bool, Italic);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    QWidget* Widget = Control(Form, qPrintable(Name));
    const QFontInfo Font(Widget->font());
    QCOMPARE(Font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(Font.pixelSize(), PixelSize);
    QCOMPARE(Font.bold(), Bold);
    QCOMPARE(Font.italic(), Italic);
}

void FormTest::everyLabelShowsItsWholeText() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    // The longest texts the value labels take: a large generation, full energy, 100 %.
    Control<QLabel>(Form, "Label3")->setText(QStringLiteral("123456"));
    Control<QLabel>(Form, "Label12")->setText(QStringLiteral("100 %"));
    for (QLabel* Label : Form.findChildren<QLabel*>()) {
        if (Label->text().isEmpty())
            continue; // Image2 holds a picture
        if (Label->window() != &Form)
            continue; // the history window, never shown here, is laid out when it is
        const QSize Needed = Label->fontMetrics().size(Qt::TextSingleLine, Label->text());
        QVERIFY2(Needed.width() <= Label->width() && Needed.height() <= Label->height(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                                .arg(Label->objectName())
                                .arg(Needed.width())
                                .arg(Needed.height())
                                .arg(Label->width())
                                .arg(Label->height())));
    }
}

void FormTest::hintHoldsItsTenLines() {
    TForm1 Form;
    auto* Memo1 = Control<QPlainTextEdit>(Form, "Memo1");
    QVERIFY(Memo1->isReadOnly());
    const QStringList Expected{"HINWEIS:",
                               "Die Eigenschaften eines ",
                               "jeden Biestes lassen sich ",
                               "sichtbar machen: ",
                               "Gehen Sie mit dem Cursor ",
                               "über ein Biest und drücken ",
                               "Sie die linke Maustaste. ",
                               "Es erscheint ein Fenster mit ",
                               "den gewünschten ",
                               "Informationen."};
    QCOMPARE(Memo1->toPlainText().split(QLatin1Char('\n')), Expected);
    // Each stored line is one line on the screen.
    QCOMPARE(Memo1->document()->lineCount(), 10);
}

// Which control the user sees at a point after a few clicks. Among windowed siblings the later
// one lies above; labels and the shape lie beneath all of them.
void FormTest::stacking_data() {
    QTest::addColumn<QStringList>("Clicks");
    QTest::addColumn<QString>("Under"); // the control whose centre is looked at
    QTest::addColumn<QString>("Seen");  // the control seen there (or the one containing it)

    const QStringList Simulation{"Button7"};
    const QStringList Waiting{"Button7", "Button1"};
    const QStringList Running{"Button7", "Button1", "Button3"};
    const QStringList Information{"Button7", "Button1", "Button3", "Button2"};
    QTest::newRow("page covers the field") << QStringList() << "Image1"
                                           << "Panel3";
    QTest::newRow("page covers the buttons") << QStringList() << "Button1"
                                             << "Panel3";
    QTest::newRow("page covers the shape's corner") << QStringList() << "Label25"
                                                    << "Panel3";
    QTest::newRow("page again over the running field") << Information << "Image1"
                                                       << "Panel3";
    QTest::newRow("field after Simulation") << Simulation << "Image1"
                                            << "Image1";
    QTest::newRow("Weiter above Pause") << Waiting << "Button4"
                                        << "Button3";
    QTest::newRow("Pause once Weiter is hidden") << Running << "Button4"
                                                 << "Button4";
    QTest::newRow("label above the shape") << Simulation << "Label10"
                                           << "Label10";
    QTest::newRow("Verlauf in the command column") << Simulation << "Button8"
                                                   << "Button8";
    QTest::newRow("page covers Verlauf") << QStringList() << "Button8"
                                         << "Panel3";
}

void FormTest::stacking() {
    QFETCH(QStringList, Clicks);
    QFETCH(QString, Under);
    QFETCH(QString, Seen);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    for (const QString& Name : Clicks)
        CLICK(Form, qPrintable(Name));
    QWidget* Top = TopAt(Form, CentreOf(Form, Control(Form, qPrintable(Under))));
    QVERIFY2(Within(Top, Control(Form, qPrintable(Seen))),
             qPrintable(Top ? Top->objectName() : QStringLiteral("nothing")));
}

void FormTest::crosshairIsScreenCursorOne() {
    TForm1 Form;
    QVERIFY(Form.ScreenCursors().Contains(1));
    const QCursor Cross = Form.ScreenCursors()[1];
    QCOMPARE(Cross.shape(), Qt::BitmapCursor);
    QCOMPARE(Cross.hotSpot(), QPoint(16, 16));
    const QImage Expected =
        QImage(QStringLiteral(":/cursor_15.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(Expected.size(), QSize(32, 32));
    QCOMPARE(Cross.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), Expected);
    // Over the field at start: the pointing hand.
    QCOMPARE(Control(Form, "Image1")->cursor().shape(), Qt::PointingHandCursor);
}

void FormTest::seedsTheWorldFromTheClock() {
    // Two windows made one after the other get different seeds, so their first worlds differ.
    TForm1 First;
    TForm1 Second;
    First.Button1Click();
    Second.Button1Click();
    bool Differ = false;
    for (int Slot = 1; Slot <= 20; ++Slot)
        Differ = Differ || !(First.World().Beasts[Slot] == Second.World().Beasts[Slot]);
    QVERIFY(Differ);
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
