// What the window tests share: finding controls by their names, showing the window, clicking
// the control a user would hit, and reading what the screen shows.
#pragma once

#include "TestWorld.h" // beasts made and placed as the world's tests do
#include "Unit1.h"

#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace windowtest {

// The window keeps the user's settings (the history window's place and size, the last folder
// of each kind of file). A test program keeps its own in a folder that starts empty and goes
// with it, so that no test reads or writes the user's.
struct TPrivateSettings {
    QTemporaryDir Folder;
    TPrivateSettings() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
    }
};
inline const TPrivateSettings PrivateSettings;

// Keeps a test from hanging on a named pipe at Path: if the test has not called Done within
// five seconds, it opens the pipe from the other end (as a writer, or as a reader that reads
// it to its end), which lets a blocked open or write of the window return; Fired then says
// that the window waited. Without a Path it watches nothing.
class TPipeWatchdog {
public:
    enum class TEnd { Writer, Reader };
    TPipeWatchdog(const QString& Path, TEnd End) {
        if (Path.isEmpty())
            return;
        Thread = std::thread([this, Name = QFile::encodeName(Path), End] {
            for (int Waited = 0; Waited < 50 && !Finished; ++Waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (Finished)
                return;
            Unblocked = true;
            const int Descriptor =
                open(Name.constData(), End == TEnd::Writer ? O_WRONLY : O_RDONLY);
            if (Descriptor < 0)
                return;
            char Buffer[65536];
            while (End == TEnd::Reader && read(Descriptor, Buffer, sizeof Buffer) > 0) {
            }
            ::close(Descriptor);
        });
    }
    ~TPipeWatchdog() { Done(); }
    TPipeWatchdog(const TPipeWatchdog&) = delete;
    TPipeWatchdog& operator=(const TPipeWatchdog&) = delete;

    // The window's call has returned; true when it had to be released.
    bool Done() {
        Finished = true;
        if (Thread.joinable())
            Thread.join();
        return Unblocked;
    }

private:
    std::atomic<bool> Finished{false}, Unblocked{false};
    std::thread Thread;
};

// The control named Name; a missing one ends the run, since nothing else can be checked then.
template <typename T = QWidget> T* Control(QWidget& Form, const char* Name) {
    T* Found = Form.findChild<T*>(QString::fromLatin1(Name));
    if (Found == nullptr)
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), Name);
    return Found;
}

// The widget a click at Point (in Form's coordinates) lands on: the topmost visible one.
inline QWidget* TopAt(QWidget& Form, QPoint Point) {
    return Form.childAt(Point);
}

inline QPoint CentreOf(QWidget& Form, QWidget* Control) {
    return Control->mapTo(&Form, Control->rect().center());
}

// True when Widget is Area or lies inside it.
inline bool Within(const QWidget* Widget, const QWidget* Area) {
    return Widget != nullptr && (Widget == Area || Area->isAncestorOf(Widget));
}

// Shows the window in its restored size. The offscreen platform's screen is 800 x 600, too small
// for the maximized window: restored, every control lies inside the window and can be clicked.
inline bool ShowRestored(TForm1& Form) {
    Form.setWindowState(Qt::WindowNoState);
    Form.show();
    return QTest::qWaitForWindowExposed(&Form);
}

// What the screen shows of Widget: the window's pixels as last painted, after pending repaints.
inline QImage OnScreen(QWidget* Widget) {
    QCoreApplication::processEvents();
    QWidget* Window = Widget->window();
    const QPoint At = Widget->mapTo(Window, QPoint(0, 0));
    return Window->windowHandle()
        ->screen()
        ->grabWindow(Window->winId(), At.x(), At.y(), Widget->width(), Widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The world's field picture as the screen should show it, built from its TColor pixels
// rather than from the raster the view wraps, so a wrong channel order shows.
inline QImage FieldAsShown(TForm1& Form) {
    const wimmelfeld::TFieldPicture& Picture = Form.World().Picture;
    QImage Field(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight, QImage::Format_RGB32);
    for (int Y = 0; Y < wimmelfeld::FieldHeight; ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Field.scanLine(Y));
        for (int X = 0; X < wimmelfeld::FieldWidth; ++X) {
            const wimmelfeld::TColor C = Picture.Pixel(X, Y);
            Row[X] = qRgb(wimmelfeld::RedOf(C), wimmelfeld::GreenOf(C), wimmelfeld::BlueOf(C));
        }
    }
    return Field;
}

} // namespace windowtest

// Clicks the control named Name where a user would, at its centre, after checking that it is the
// control seen there; a covered control cannot be clicked.
#define CLICK(Form, Name)                                                                          \
    do {                                                                                           \
        QWidget* const Clicked_ = windowtest::Control(Form, Name);                                 \
        QWidget* const Top_ = windowtest::TopAt(Form, windowtest::CentreOf(Form, Clicked_));       \
        QVERIFY2(Top_ == Clicked_,                                                                 \
                 qPrintable(QStringLiteral("%1 is not the control seen at its centre: %2 is")      \
                                .arg(QLatin1String(Name),                                          \
                                     Top_ ? Top_->objectName() : QStringLiteral("nothing"))));     \
        QTest::mouseClick(Clicked_, Qt::LeftButton);                                               \
    } while (0)
