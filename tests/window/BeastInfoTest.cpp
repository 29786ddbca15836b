// Looking at one beast: the crosshair over beasts, a click on a beast's square or its margin,
// several beasts at one point, the values shown, "Schließen", and moves from outside the field.
#include "WindowTest.h"

#include "FieldPicture.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace windowtest;
using wimmelfeld::TBeast;
using wimmelfeld::TGenes;
using wimmelfeld::test::PlaceBeast;

Q_DECLARE_METATYPE(TGenes)

namespace {

// The characteristics panel as the user reads it: generation, age, energy, six chances.
QStringList PanelValues(TForm1& Form) {
    QStringList Values;
    for (const char* Name : {"Label3", "Label5", "Label7", "Label12", "Label14", "Label16",
                             "Label18", "Label20", "Label22"})
        Values << Control<QLabel>(Form, Name)->text();
    return Values;
}

bool IsCrosshair(TForm1& Form, const QCursor& Cursor) {
    const QCursor Cross = Form.ScreenCursors()[1];
    return Cursor.shape() == Qt::BitmapCursor && Cursor.hotSpot() == Cross.hotSpot() &&
           Cursor.pixmap().toImage() == Cross.pixmap().toImage();
}

} // namespace

class BeastInfoTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickArea_data();
    void clickArea();
    void severalBeastsAtOnePoint_data();
    void severalBeastsAtOnePoint();
    void values_data();
    void values();
    void panelIsASnapshotAndWorksWhileRunning();
    void schliessenUncoversTheCommands();
    void cursor_data();
    void cursor();
    void movesFromOutsideTheFieldAreNoBeast_data();
    void movesFromOutsideTheFieldAreNoBeast();

private:
    // A new world with the hint shown ("Neu", "Weiter", "Pause"), its beasts replaced by none.
    std::unique_ptr<TForm1> Form;
    QWidget* Image1 = nullptr;
};

void BeastInfoTest::init() {
    Form = std::make_unique<TForm1>();
    QVERIFY(ShowRestored(*Form));
    CLICK(*Form, "Button7");
    CLICK(*Form, "Button1");
    CLICK(*Form, "Button3");
    CLICK(*Form, "Button4");
    QVERIFY(Control(*Form, "Memo1")->isVisible());
    Form->World().ClearBeasts();
    Form->World().Picture.FillRect(
        wimmelfeld::Rect(0, 0, wimmelfeld::FieldWidth, wimmelfeld::FieldHeight));
    Image1 = Control(*Form, "Image1");
}

void BeastInfoTest::cleanup() {
    Form.reset();
}

// A beast whose square's lower-right pixel is (400, 300), clicked at an offset from that pixel.
void BeastInfoTest::clickArea_data() {
    QTest::addColumn<QPoint>("Offset");
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<bool>("Opens");
    QTest::newRow("lower-right pixel") << QPoint(0, 0) << Qt::LeftButton << true;
    QTest::newRow("upper-left pixel") << QPoint(-1, -1) << Qt::LeftButton << true;
    QTest::newRow("upper-right pixel") << QPoint(0, -1) << Qt::LeftButton << true;
    QTest::newRow("lower-left pixel") << QPoint(-1, 0) << Qt::LeftButton << true;
    QTest::newRow("margin right") << QPoint(1, 0) << Qt::LeftButton << true;
    QTest::newRow("margin below") << QPoint(0, 1) << Qt::LeftButton << true;
    QTest::newRow("margin corner") << QPoint(1, 1) << Qt::LeftButton << true;
    QTest::newRow("right button") << QPoint(0, 0) << Qt::RightButton << true;
    QTest::newRow("two left: no beast") << QPoint(-2, 0) << Qt::LeftButton << false;
    QTest::newRow("two above: no beast") << QPoint(0, -2) << Qt::LeftButton << false;
    QTest::newRow("two right: no beast") << QPoint(2, 0) << Qt::LeftButton << false;
    QTest::newRow("two below: no beast") << QPoint(0, 2) << Qt::LeftButton << false;
    QTest::newRow("far away: no beast") << QPoint(-300, -200) << Qt::LeftButton << false;
}

void BeastInfoTest::clickArea() {
    QFETCH(QPoint, Offset);
    QFETCH(Qt::MouseButton, Button);
    QFETCH(bool, Opens);
    TBeast Beast = wimmelfeld::test::Beast(400, 300);
    Beast.Generation = 7;
    PlaceBeast(Form->World(), Beast);
    Form->World().DrawBeasts();

    QTest::mouseClick(Image1, Button, {}, QPoint(400, 300) + Offset);
    QVERIFY(!Control(*Form, "Memo1")->isVisible()); // any click on the field hides the hint
    QCOMPARE(Control(*Form, "Panel1")->isVisible(), Opens);
    QCOMPARE(Control<QLabel>(*Form, "Label3")->text(),
             Opens ? QStringLiteral("7") : QStringLiteral("Label3"));
}

// Beasts of generations 11, 12, 13 and 14 in slots 1 to 4; every beast that answers is shown
// in slot order, so the last answering one is what the panel keeps.
void BeastInfoTest::severalBeastsAtOnePoint_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("slots 1, 2 and 3 answer") << QPoint(300, 300) << "13";
    QTest::newRow("slots 1 and 2 answer") << QPoint(301, 301) << "12";
    QTest::newRow("only slot 2 answers") << QPoint(302, 302) << "12";
    QTest::newRow("slots 3 and 4 answer") << QPoint(298, 299) << "14";
}

void BeastInfoTest::severalBeastsAtOnePoint() {
    QFETCH(QPoint, At);
    QFETCH(QString, Shown);
    const QPoint Places[] = {{300, 300}, {301, 301}, {299, 300}, {297, 298}};
    for (int K = 0; K < 4; ++K) {
        TBeast Beast = wimmelfeld::test::Beast(Places[K].x(), Places[K].y());
        Beast.Generation = 11 + K;
        PlaceBeast(Form->World(), Beast);
    }
    Form->World().DrawBeasts();
    QTest::mouseClick(Image1, Qt::LeftButton, {}, At);
    QVERIFY(Control(*Form, "Panel1")->isVisible());
    QCOMPARE(Control<QLabel>(*Form, "Label3")->text(), Shown);
}

void BeastInfoTest::values_data() {
    QTest::addColumn<TGenes>("Genes");
    QTest::addColumn<int>("Generation");
    QTest::addColumn<int>("Age");
    QTest::addColumn<int>("Energy");
    QTest::addColumn<QStringList>("Chances");
    const auto Genes = [](std::array<std::int32_t, 6> Values) { return TGenes{Values}; };
    QTest::newRow("fresh beast") << Genes({0, 0, 0, 0, 0, 0}) << 1 << 0 << 200
                                 << QStringList(6, QStringLiteral("17 %"));
    QTest::newRow("two raised genes: 12.5 rounds to 12")
        << Genes({1, 1, 0, 0, 0, 0}) << 4 << 17 << 733
        << QStringList{"25 %", "25 %", "12 %", "12 %", "12 %", "12 %"};
    QTest::newRow("one strong gene") << Genes({5, 0, 0, 0, 0, 0}) << 57 << 801 << 1500
                                     << QStringList{"86 %", "3 %", "3 %", "3 %", "3 %", "3 %"};
    QTest::newRow("one weak gene") << Genes({-1, 0, 0, 0, 0, 0}) << 2 << 1 << 402
                                   << QStringList{"9 %", "18 %", "18 %", "18 %", "18 %", "18 %"};
    QTest::newRow("equal negative genes")
        << Genes({-4, -4, -4, -4, -4, -4}) << 9 << 3 << 1 << QStringList(6, QStringLiteral("17 %"));
    QTest::newRow("straight runner: only turn 6")
        << Genes({0, 0, 0, 0, 0, 12}) << 300 << 12345 << 999
        << QStringList{"0 %", "0 %", "0 %", "0 %", "0 %", "100 %"};
    QTest::newRow("genes beyond a double's range")
        << Genes({1100, 1100, 0, 0, 0, -2000}) << 1000 << 5 << 50
        << QStringList{"50 %", "50 %", "0 %", "0 %", "0 %", "0 %"};
}

void BeastInfoTest::values() {
    QFETCH(TGenes, Genes);
    QFETCH(int, Generation);
    QFETCH(int, Age);
    QFETCH(int, Energy);
    QFETCH(QStringList, Chances);
    TBeast Beast = wimmelfeld::test::Beast(123, 456);
    Beast.Genes = Genes;
    Beast.Generation = Generation;
    Beast.Age = Age;
    Beast.Energy = Energy;
    PlaceBeast(Form->World(), Beast);
    Form->World().DrawBeasts();
    QTest::mouseClick(Image1, Qt::LeftButton, {}, QPoint(123, 456));
    QVERIFY(Control(*Form, "Panel1")->isVisible());
    const QStringList Expected =
        QStringList{QString::number(Generation), QString::number(Age), QString::number(Energy)} +
        Chances;
    QCOMPARE(PanelValues(*Form), Expected);
}

void BeastInfoTest::panelIsASnapshotAndWorksWhileRunning() {
    PlaceBeast(Form->World(), wimmelfeld::test::Beast(400, 300));
    Form->World().DrawBeasts();
    CLICK(*Form, "Button3"); // runs
    // A tick may have moved the beast already; the click itself is handled before any other.
    const TBeast& Beast = Form->World().Beasts[1];
    const int AgeAtClick = Beast.Age;
    QTest::mouseClick(Image1, Qt::LeftButton, {}, QPoint(Beast.X, Beast.Y));
    QVERIFY(Control(*Form, "Panel1")->isVisible());
    QVERIFY(Control<QTimer>(*Form, "Timer1")->isActive());
    const QStringList Shown = PanelValues(*Form);
    QCOMPARE(Shown.at(1), QString::number(AgeAtClick));
    for (int Tick = 0; Tick < 5; ++Tick)
        Form->Timer1Timer();
    QVERIFY(Beast.Age >= AgeAtClick + 5);
    QCOMPARE(PanelValues(*Form), Shown);
}

void BeastInfoTest::schliessenUncoversTheCommands() {
    PlaceBeast(Form->World(), wimmelfeld::test::Beast(400, 300));
    Form->World().DrawBeasts();
    QTest::mouseClick(Image1, Qt::LeftButton, {}, QPoint(400, 300));
    QWidget* Panel1 = Control(*Form, "Panel1");
    QVERIFY(Panel1->isVisible());
    // While shown, the panel covers the column of commands, the population box, the speed bar and
    // their labels.
    for (const char* Covered : {"Button1", "Button3", "Button2", "Button6", "Button8", "Edit1",
                                "ScrollBar1", "Label10", "Label23"})
        QVERIFY2(Within(TopAt(*Form, CentreOf(*Form, Control(*Form, Covered))), Panel1), Covered);
    CLICK(*Form, "Button5");
    QVERIFY(!Panel1->isVisible());
    CLICK(*Form, "Button1"); // reachable again
    QCOMPARE(Form->World().CountBeasts(), 20);
}

// What the cursor over the field shows. Slot 1 stands at (200, 200); slot 2 was last drawn at
// (201, 201), so the draw pass's wipe of slot 2's old square blanks slot 1's pixel (200, 200).
void BeastInfoTest::cursor_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<bool>("Crosshair");
    QTest::newRow("over a beast's pixel") << QPoint(199, 199) << true;
    QTest::newRow("over the other pixel of a partly blanked beast") << QPoint(199, 200) << true;
    QTest::newRow("over the blanked pixel") << QPoint(200, 200) << false;
    QTest::newRow("over the clickable margin") << QPoint(201, 199) << false;
    QTest::newRow("over a beast of the table not drawn yet") << QPoint(500, 500) << false;
    QTest::newRow("over food") << QPoint(600, 100) << false;
    QTest::newRow("over the ground") << QPoint(50, 550) << false;
    QTest::newRow("over the second beast") << QPoint(210, 210) << true;
}

void BeastInfoTest::cursor() {
    QFETCH(QPoint, At);
    QFETCH(bool, Crosshair);
    PlaceBeast(Form->World(), wimmelfeld::test::Beast(200, 200));
    TBeast Moved = wimmelfeld::test::Beast(210, 210);
    Moved.OldX = Moved.OldY = 201;
    PlaceBeast(Form->World(), Moved);
    Form->World().DrawBeasts();
    // After the draw pass: in the table, not on the field.
    PlaceBeast(Form->World(), wimmelfeld::test::Beast(500, 500));
    Form->World().Picture.SetPixel(600, 100, wimmelfeld::FoodColor);

    // First over the second beast, so that every row also shows the cursor changing back.
    QTest::mouseMove(Image1, QPoint(210, 210));
    QVERIFY(IsCrosshair(*Form, Image1->cursor()));
    QTest::mouseMove(Image1, At);
    QCOMPARE(IsCrosshair(*Form, Image1->cursor()), Crosshair);
    if (!Crosshair)
        QCOMPARE(Image1->cursor().shape(), Qt::PointingHandCursor);
}

// While a button is held the field keeps the mouse, and moves arrive from outside the picture.
// Each row makes yellow the pixel that a row-by-row index of the outside point would reach
// inside the raster, so reading the raster there would wrongly show the crosshair.
void BeastInfoTest::movesFromOutsideTheFieldAreNoBeast_data() {
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QPoint>("Alias"); // (-1, -1): the index falls outside the raster
    QTest::newRow("one right of the last column") << QPoint(800, 10) << QPoint(0, 11);
    QTest::newRow("one left of the first column") << QPoint(-1, 10) << QPoint(799, 9);
    QTest::newRow("far right") << QPoint(900, 10) << QPoint(100, 11);
    QTest::newRow("above the first row") << QPoint(10, -1) << QPoint(-1, -1);
    QTest::newRow("below the last row") << QPoint(10, 600) << QPoint(-1, -1);
    QTest::newRow("far off, up and left") << QPoint(-20, -20) << QPoint(-1, -1);
    QTest::newRow("far off, down and right") << QPoint(1000, 900) << QPoint(-1, -1);
}

void BeastInfoTest::movesFromOutsideTheFieldAreNoBeast() {
    QFETCH(QPoint, At);
    QFETCH(QPoint, Alias);
    PlaceBeast(Form->World(), wimmelfeld::test::Beast(400, 300));
    Form->World().DrawBeasts();
    if (Alias != QPoint(-1, -1))
        Form->World().Picture.SetPixel(Alias.x(), Alias.y(), wimmelfeld::BeastColor);

    QTest::mouseMove(Image1, QPoint(400, 300));
    QVERIFY(IsCrosshair(*Form, Image1->cursor()));
    QTest::mousePress(Image1, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseMove(Image1, At);
    QCOMPARE(Image1->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(Image1, Qt::LeftButton, {}, At);
}

QTEST_MAIN(BeastInfoTest)
#include "BeastInfoTest.moc"
