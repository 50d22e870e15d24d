// The pages the palette window hosts in its slots: groups, shapes, RGB
// effects and the channel faders, and what a press on a shape or an RGB
// button starts in the current playback.
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "effects/frmRGBEditor.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteGroupPages.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/PlaybackRouting.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace palettes {

namespace {

template <class Page> Page* hostIn(QWidget* slot) {
    auto* box = new QVBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(slot);
    box->addWidget(page);
    return page;
}

// The name behind button index, as the page builder took it from the folder
// listing.
QString tagOf(const PaletteButtonPage& page, int index) {
    const PageButton* b = page.button(index);
    return b && b->imgProperty ? b->imgProperty->property("tag").toString() : QString();
}

} // namespace

void frmPalettes::buildHostedPages() {
    groupsPage_ = hostIn<PaletteGroupsPage>(pageSlot(QStringLiteral("Groups")));
    shapePage_ = hostIn<PaletteShapePage>(pageSlot(QStringLiteral("m-fx")));
    rgbPage_ = hostIn<PaletteRgbEffectPage>(pageSlot(QStringLiteral("rgb-fx")));
    faderPage_ = hostIn<PaletteFaderPage>(pageSlot(QStringLiteral("Faders")));
    groupsPage_->setObjectName(QStringLiteral("groupsPage"));
    shapePage_->setObjectName(QStringLiteral("shapePage"));
    rgbPage_->setObjectName(QStringLiteral("rgbPage"));
    faderPage_->setObjectName(QStringLiteral("faderPage"));
    // A fader moved while the create-preset dialog is open ticks its channel
    // there, so that the preset takes what the Faders page set.
    connect(faderPage_, &PaletteFaderPage::channelMoved, this, [](const QString& name) {
        if (frmAddPreset::exists() && frmAddPreset::instance().isVisible())
            frmAddPreset::instance().enableChannel(name);
    });

    // A left label press on the Groups page selects its group inside the page;
    // the create button and a right press on a label are the window's.
    connect(groupsPage_, &PaletteButtonPage::buttonPressed, this,
            [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers, bool onPicture) {
                if (index < 0) return;
                pressedButtonIndex = index;
                if (index == 0) {
                    // The page is rebuilt under the pressed button: only once its press is over.
                    if (button == Qt::LeftButton)
                        QMetaObject::invokeMethod(
                            this, [this] { clkCreateGroupFromSelectedFixtures(); }, Qt::QueuedConnection);
                    return;
                }
                if (onPicture) return;
                showUndoDepth(frame::routes().addUndo(ZLC1::currentPlayback));
                if (button == Qt::RightButton) popUp(groupsMenu_);
            });
    connect(shapePage_, &PaletteButtonPage::buttonPressed, this,
            [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool onPicture) {
                if (index < 0) return;
                pressedButtonIndex = index;
                if (index == 0) {
                    // The create button opens the shape generator beside the palette.
                    if (button == Qt::LeftButton) services::appShell().showWindow(win::shapeGenerator);
                    return;
                }
                pressedPresetFile = shapePage_->shapeFile(index);
                if (!onPicture) showUndoDepth(frame::routes().addUndo(ZLC1::currentPlayback));
                if (button == Qt::RightButton) {
                    popUp(shapesMenu_);
                    return;
                }
                if (button != Qt::LeftButton) return;
                pressShape(index, mods != Qt::NoModifier, onPicture);
            });
    connect(rgbPage_, &PaletteButtonPage::buttonPressed, this,
            [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers, bool onPicture) {
                if (index < 0) return;
                pressedButtonIndex = index;
                if (index == 0) {
                    // The create button opens the editor empty; a right press on it does nothing.
                    if (button == Qt::LeftButton) clkEditRGBProfile();
                    return;
                }
                if (button == Qt::RightButton) {
                    popUp(rgbMenu_);
                    return;
                }
                if (button == Qt::LeftButton) activateRgbEffectPreset(index, onPicture);
            });
    // Letting go of a shape or RGB button ends its white press frame and
    // shows on the wheels what the press set.
    for (PaletteButtonPage* page :
         {static_cast<PaletteButtonPage*>(shapePage_), static_cast<PaletteButtonPage*>(rgbPage_)})
        connect(page, &PaletteButtonPage::buttonReleased, this,
                [this, page](int index, Qt::MouseButton button, bool onPicture) {
                    if (index < 1 || !page->button(index)) return;
                    if (!onPicture && button != Qt::LeftButton) return;
                    if (button == Qt::LeftButton) page->setFrameColour(index, 0x808080);
                    if (onPicture) updateCurrentActivePalettePreset();
                    drawPresetCaptions();
                    if (onPicture && button != Qt::LeftButton) return;
                    setWheelAttributesForPalette();
                    setWheelValuesFromValuemem();
                    showEncoderWheels(true);
                });
    connect(shapePage_, &PaletteShapePage::shapeOffsetChanged, this, [this](int index, int) {
        int playback = ZLC1::currentPlayback;
        frame::routes().setPlaybackAlias(tagOf(*shapePage_, index), playback, QStringLiteral("shape"));
        ZLC1::currentPlayback = qint16(playback);
        activateShapePreset(index, false);
        services::appShell().sequenceWizardStateChange(8);
    });
}

int frmPalettes::joystickFrameSide(double W, double H, double slider) {
    const long width = std::lround(platform::roundHalfEven(W));
    double side = double(width - width % 256) - 2 * slider;
    if (H - 2048 < side) side = (H - 2048) - 2 * slider;
    // A window too small for any frame keeps a frame that can still be aimed in.
    return int(std::max(side, 256.0));
}

void frmPalettes::layoutJoystickPage() {
    QWidget* slot = pageSlot(QStringLiteral("Joystick Shape"));
    if (!slot || !joystick_ || !shapePanel_) return;
    const double W = platform::pixelsToTwips(width()), H = platform::pixelsToTwips(height());
    const double slider =
        std::max(240.0, double(platform::pixelsToTwips(shapePanel_->sizeX->sizeHint().height())));
    const int side = joystickFrameSide(W, H, slider);
    const int J = platform::twipsToPixels(side);
    joystick_->frmJoystick->setFixedSize(J, J);
    joystick_->adjustSize();
    // The frame stands in the middle of the window; the panels stand around it.
    const QPoint frameInPanel = joystick_->frmJoystick->pos();
    const int left = platform::twipsToPixels(W / 2 - side / 2.0),
              top = platform::twipsToPixels(H / 2 - side / 2.0);
    const QPoint inSlot = slot->mapFrom(this, QPoint(left, top));
    joystick_->move(std::max(0, inSlot.x() - frameInPanel.x()), std::max(0, inSlot.y() - frameInPanel.y()));
    const int sliderPx = platform::twipsToPixels(slider);
    shapePanel_->move(std::max(joystick_->frmJoystick->mapTo(slot, QPoint(J + sliderPx, 0)).x(),
                               joystick_->geometry().right() + 1),
                      joystick_->frmJoystick->mapTo(slot, QPoint(0, 0)).y());
    shapePanel_->resize(shapePanel_->sizeHint().width(), std::max(J, shapePanel_->sizeHint().height()));
    // On a narrow window the row moves left until the shape panel shows whole.
    const int overflow = std::min(shapePanel_->geometry().right() + 1 - slot->width(), joystick_->x());
    if (overflow > 0) {
        joystick_->move(joystick_->x() - overflow, joystick_->y());
        shapePanel_->move(shapePanel_->x() - overflow, shapePanel_->y());
    }
    joystick_->show();
    shapePanel_->show();
}

void frmPalettes::clkDeleteGroup() {
    if (pressedButtonIndex < 1) return;
    Main::instance().deleteAGroup(pressedButtonIndex);
    groupsPage_->buildGroupsPage();
}

void frmPalettes::clkRenameGroup() {
    if (pressedButtonIndex < 1) return;
    Main::instance().renameAGroup(pressedButtonIndex);
    groupsPage_->buildGroupsPage();
}

void frmPalettes::clkCreateGroupFromSelectedFixtures() {
    services::stagePlot().creategroup_Click();
    cmdGroups_Click();
}

void frmPalettes::clkDeleteShapeShortcut() {
    if (pressedButtonIndex < 1 || pressedPresetFile.isEmpty() || !QFileInfo(pressedPresetFile).isFile())
        return;
    miscGlobalFunctions::deleteToRecycleBin(pressedPresetFile, this, false);
    shapePage_->buildShapePage();
}

void frmPalettes::pressShape(int index, bool append, bool onPicture) {
    shapePage_->setFrameColour(index, 0xFFFFFF);
    auto& shell = services::appShell();
    if (!onPicture && shell.sequenceWizardActive()) shell.sequenceWizardStateChange(8);
    shapePage_->showShapeOffset(index);
    int playback = ZLC1::currentPlayback;
    frame::routes().setPlaybackAlias(onPicture ? tagOf(*shapePage_, index) : QStringLiteral("Shapes"),
                                     playback, QStringLiteral("shape"));
    ZLC1::currentPlayback = qint16(playback);
    activateShapePreset(index, append);
    // A picture press moves the wizard on whether it runs or not.
    if (onPicture) shell.sequenceWizardStateChange(8);
    services::programmer().showClearAllState();
}

void frmPalettes::activateShapePreset(int index, bool append) {
    try {
        const QString name = tagOf(*shapePage_, index).trimmed();
        {
            // Set quietly: their own handlers would rebuild the panel's
            // previous shape before this one is applied.
            const QSignalBlocker quietShift(shapePanel_->txtStepShift), quietX(shapePanel_->sizeX),
                quietY(shapePanel_->sizeY);
            shapePanel_->txtStepShift->setText(QString::number(ZLC1::pilotOffset));
            shapePanel_->sizeX->setValue(255);
            shapePanel_->sizeY->setValue(255);
        }
        const int cp = ZLC1::currentPlayback;
        // What the shape wrote is not looked at: the fade and the event follow either way.
        services::effectGenerators().applyShapeFile(shapePage_->shapeFile(index), append);
        int fadeTo = services::playbackFrame().getChaserFlag(cp) ? -1 : 1;
        frame::routes().fadeFromCurrent(cp, fadeTo);
        playback::clsEvent e;
        e.eventName = QStringLiteral("@") + name;
        e.eventStepNumber = 1;
        e.eventType = QStringLiteral("m-fx");
        e.fixtureOffset = 1;
        QString fixtures;
        for (long f = 1; f <= ZLC1::numberOfFixtures; ++f)
            if (services::stagePlot().isSelected(int(f))) fixtures += QString::number(f) + QLatin1Char(',');
        e.setEventFixtureNumbers(fixtures);
        services::playbackFrame().sendEventToPlayback(cp, e);
        shapePanel_->lstPrecaluculatedShapes->setText(e.eventName);
        services::effectGenerators().setShapeStepRange(1, services::playbackFrame().getMaxSteps(cp));
        // Now that the panel names this shape, the step shift rebuilds it.
        shapePanel_->applyStepShift();
        services::programmer().play(cp, true);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in Activate Shape: ") + errorText(e));
    }
}

void frmPalettes::activateRgbEffectPreset(int index, bool onPicture) {
    rgbPage_->setFrameColour(index, 0xFFFFFF);
    if (services::appShell().sequenceWizardActive()) services::appShell().sequenceWizardStateChange(8);
    try {
        int playback = ZLC1::currentPlayback;
        frame::routes().setPlaybackAlias(onPicture ? tagOf(*rgbPage_, index) : QStringLiteral("RGB"),
                                         playback, QStringLiteral("rgb-fx"));
        ZLC1::currentPlayback = qint16(playback);
        // The tag is the profile's base name from the folder listing.
        const QString tag = QFileInfo(tagOf(*rgbPage_, index)).fileName();
        if (tag.isEmpty()) return;
        services::effectGenerators().executeRGBProfile(
            platform::inProgramFolder(QStringLiteral("RGB/") + tag + QStringLiteral(".ZCP")));
        services::programmer().showClearAllState();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in Activate RGB:") + QString::fromUtf8(e.what()));
    }
}

// The profile of the RGB button last pressed; empty for the create button.
QString frmPalettes::pressedRgbProfile() const {
    const QString tag =
        pressedButtonIndex > 0 ? QFileInfo(tagOf(*rgbPage_, pressedButtonIndex)).fileName() : QString();
    if (tag.isEmpty()) return {};
    return platform::findCaseInsensitive(
        platform::inProgramFolder(QStringLiteral("RGB/") + tag + QStringLiteral(".ZCP")));
}

void frmPalettes::clkDeleteRGBProfile() {
    const QString profile = pressedRgbProfile();
    if (profile.isEmpty() || !QFileInfo(profile).isFile()) return;
    miscGlobalFunctions::deleteToRecycleBin(profile, this, false);
    rgbPage_->buildRgbEffectPage();
}

void frmPalettes::clkEditRGBProfile() {
    frmRGBEditor& editor = frmRGBEditor::instance();
    const QString profile = pressedRgbProfile();
    if (!profile.isEmpty() && QFileInfo(profile).isFile()) editor.openRGBShortcut(profile);
    clkShowRGBEditor();
}

void frmPalettes::clkShowRGBEditor() {
    frmRGBEditor& editor = frmRGBEditor::instance();
    editor.show();
    Formontop::setFormOnTop(editor, Formontop::HWND_TOPMOST);
}

} // namespace palettes
