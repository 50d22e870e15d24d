// Which window a message box opening now lies above, and that it comes up
// on top of it: the console keeps top-most windows, and a window may ask to
// be raised just before a box opens.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DialogStackingTest : public testing::Test {
  protected:
    std::vector<std::unique_ptr<QWidget>> windows;

    QWidget* window(const char* name, Qt::WindowFlags flags = Qt::Window) {
        auto w = std::make_unique<QWidget>(nullptr, flags);
        w->setObjectName(QLatin1String(name));
        w->resize(200, 100);
        windows.push_back(std::move(w));
        return windows.back().get();
    }
    static void show(QWidget* w) {
        w->show();
        QApplication::processEvents();
    }
    static QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("none"); }
};

TEST_F(DialogStackingTest, TheTopmostWindowIsTheTopMostOneThatCameToTheFrontLast) {
    EXPECT_EQ(platform::topmostWindow(), nullptr) << "no window on screen";
    QWidget* first = window("first");
    QWidget* second = window("second");
    QWidget* onTop = window("onTop", Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget* alsoOnTop = window("alsoOnTop", Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget* popup = window("popup", Qt::Popup);
    QWidget* tip = window("tip", Qt::ToolTip);
    QWidget* frameless = window("frameless", Qt::Window | Qt::FramelessWindowHint);
    const struct {
        const char* step;
        std::function<void()> act;
        QWidget* except;
        QWidget* expected;
    } steps[] = {
        {"shown first", [&] { show(first); }, nullptr, first},
        {"shown after it", [&] { show(second); }, nullptr, second},
        {"the earlier one activated",
         [&] {
             first->activateWindow();
             QApplication::processEvents();
         },
         nullptr, first},
        {"the later one raised", [&] { second->raise(); }, nullptr, second},
        {"a top-most one shown before another one",
         [&] {
             show(onTop);
             first->raise();
         },
         nullptr, onTop},
        {"two top-most ones", [&] { show(alsoOnTop); }, nullptr, alsoOnTop},
        {"the dialog's own window left out", [] {}, alsoOnTop, onTop},
        {"menus, tool tips and frameless windows never own a box",
         [&] {
             show(frameless);
             show(tip);
             show(popup);
         },
         nullptr, alsoOnTop},
        {"hidden ones neither",
         [&] {
             popup->hide();
             alsoOnTop->hide();
             onTop->hide();
         },
         nullptr, first},
        {"nor minimised ones",
         [&] {
             first->showMinimized();
             QApplication::processEvents();
         },
         nullptr, second},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(nameOf(platform::topmostWindow(s.except)), nameOf(s.expected));
    }
}

// The patch's progress window asks to be raised as it is shown, and that
// raise runs in the event loop of the box that opens next.
TEST_F(DialogStackingTest, ABoxOpensTransientForTheTopmostWindowAndEndsUpOverIt) {
    QWidget* console = window("console");
    QWidget* progress = window("progress", Qt::Dialog | Qt::WindowStaysOnTopHint);
    show(console);
    show(progress);
    QTimer::singleShot(0, progress, [progress] { progress->raise(); });
    QMessageBox box(QMessageBox::Information, QStringLiteral("corvanta"), QStringLiteral("4 Par(s) loaded"),
                    QMessageBox::Ok);
    platform::openAboveAll(box);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), progress->windowHandle());
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(platform::topmostWindow(), &box) << "raised after the progress window";
    EXPECT_EQ(QApplication::activeWindow(), &box);
    box.hide();
    EXPECT_EQ(platform::topmostWindow(), progress);
}

// A window that keeps itself on top (the 3D view, the progress window),
// opened or brought to the front while a notice is up, does not bury it: the
// notice comes back over it, without taking its keys.
TEST_F(DialogStackingTest, AWindowOpenedWhileANoticeIsUpLeavesTheNoticeOverIt) {
    QWidget* console = window("console");
    show(console);
    QMessageBox notice(QMessageBox::Information, QStringLiteral("corvanta"),
                       QStringLiteral("Art-Net Init Error"), QMessageBox::Ok);
    notice.setModal(false);
    platform::openAboveAll(notice);
    notice.show();
    QApplication::processEvents();
    QWidget* view = window("view", Qt::Window | Qt::WindowStaysOnTopHint);
    for (const char* step : {"opened", "activated"}) {
        if (QLatin1String(step) == QLatin1String("opened"))
            view->show();
        else
            view->activateWindow();
        for (int i = 0; i < 30; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        EXPECT_EQ(platform::topmostWindow(), &notice) << "the view " << step;
    }
}

// The open and save dialogs open over the console's window, wide enough
// for their name, size, type and date columns, and a save proposes its name.
TEST_F(DialogStackingTest, FileDialogsOpenOverTheConsoleWithRoomForTheirColumns) {
    QWidget* console = window("console");
    show(console);
    const QString folder = QDir::tempPath();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QSize opened;
        QWidget* parent = nullptr;
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            opened = d->size();
            parent = d->parentWidget();
            proposed = d->selectedFiles().value(0);
            d->reject();
        });
        const QString chosen = save ? platform::saveFileDialog(QStringLiteral("Save"), folder, QString(),
                                                               QStringLiteral("Show.ZCF"))
                                    : platform::openFileDialog(QStringLiteral("Open"), folder, QString());
        EXPECT_TRUE(chosen.isEmpty()) << "cancelled";
        EXPECT_EQ(parent, console);
        const QRect room = console->screen()->availableGeometry();
        EXPECT_EQ(opened.width(), std::min(platform::fileDialogSize.width(), room.width() * 9 / 10));
        EXPECT_EQ(opened.height(), std::min(platform::fileDialogSize.height(), room.height() * 9 / 10));
        if (save) {
            EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Show.ZCF"))) << proposed.toStdString();
        }
    }
}

} // namespace
