/*
 * Shows a modeless dialog that saves the current look as a preset file, with a tick box for each
 * attribute name found in the light classes. instance() makes the single dialog; its mode fields
 * are to be set before open(), since build() reads them once to choose the ticks and the default
 * name. The create button gathers the ticked names, has the palette model write the file, runs the
 * matching page handler of the palettes window and unloads the dialog. Unloading drops the
 * instance, so the next opening starts from fresh boxes and texts.
 */
#include "palettes/frmAddPreset.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "fixtures/ClsFixture.h"
#include "palettes/PresetModelService.h"
#include "palettes/frmPalettes.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

namespace palettes {

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// Not destroyed at the program's end, when the widgets are gone already.
frmAddPreset*& holder() {
    static frmAddPreset* d = nullptr;
    return d;
}

// Distinct attribute names of every light class, the first spelling met.
QStringList channelNames() {
    QStringList names;
    // Stops at the smaller of the declared count and the array's real upper bound, so a shorter
    // array is not read past its end.
    for (int k = 1; k <= ZLC1::lightClassCount && k <= ZLC1::lightClasses.ubound(); ++k) {
        const ClsFixture& p = ZLC1::lightClasses(k);
        for (int c = 1; c <= 36; ++c) {
            const QString n = p.Channel_prop(c);
            if (n.isEmpty() || names.contains(n, Qt::CaseInsensitive)) continue;
            names << n;
        }
    }
    return names;
}

constexpr int designWidth = 9720, designHeight = 4950;

} // namespace

// Creates the dialog on the first call and again after each unload(), so a reference kept across
// an unload() must not be used.
frmAddPreset& frmAddPreset::instance() {
    if (!holder()) holder() = new frmAddPreset;
    return *holder();
}

bool frmAddPreset::exists() {
    return holder() != nullptr;
}

void frmAddPreset::unload() {
    frmAddPreset* d = holder();
    if (!d) return;
    // Cleared first, so that instance() makes a new dialog from here on and a closeEvent of this
    // one does not unload it again.
    holder() = nullptr;
    const int parked = platform::twipsToPixels(45000);
    // A window standing exactly at the parking place, 45000 twips on both axes, does not have that
    // place saved as its position.
    if (!(d->x() == parked && d->y() == parked))
        miscGlobalFunctions::saveOrRestoreFormPosition(*d, QStringLiteral("SET"));
    d->hide();
    // It may be unloading from inside one of its own handlers.
    d->deleteLater();
}

void frmAddPreset::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    if (holder() == this) unload();
}

bool frmAddPreset::eventFilter(QObject* watched, QEvent* e) {
    // A click in the name box clears it for typing.
    if (watched == txtPresetName && e->type() == QEvent::MouseButtonPress) txtPresetName->clear();
    return QDialog::eventFilter(watched, e);
}

// Makes the fixed widgets; the attribute boxes wait for build(), because their ticks depend on
// fields set after construction.
frmAddPreset::frmAddPreset() {
    setObjectName(QStringLiteral("frmAddPreset"));
    setWindowTitle(QStringLiteral("Create Preset From Current Look."));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    setModal(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    resize(px(designWidth), px(designHeight));

    auto* heading =
        new QLabel(QStringLiteral("  Please Enter Preset Name Below and Press Create Preset. All Checked "
                                  "Channel type values will be Recorded in preset."),
                   this);
    heading->setObjectName(QStringLiteral("lblEnterPresetName"));
    lblEnterPresetName = heading;
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    heading->setFrameShape(QFrame::Box);
    // Its two lines stand above the name box that the frame surrounds.
    heading->setGeometry(px(90), px(2580), px(8925), px(1575));
    auto* fileLabel = new QLabel(QStringLiteral("Preset Filename"), this);
    fileLabel->setGeometry(px(180), px(3500), px(3330), px(285));
    txtPresetName = new QLineEdit(QStringLiteral("Enter preset name here"), this);
    txtPresetName->setObjectName(QStringLiteral("txtPresetName"));
    txtPresetName->setGeometry(px(180), px(3195), px(3330), px(285));
    List1 = new QComboBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems({QStringLiteral("color"), QStringLiteral("bitmap"), QStringLiteral("text")});
    // Adding items to an empty combo box selects the first one; -1 undoes this, so nothing appears
    // chosen at the start.
    List1->setCurrentIndex(-1);
    List1->setGeometry(px(3600), px(3180), px(1300), px(315));
    txtDisplayRepresentation = new QLineEdit(this);
    txtDisplayRepresentation->setObjectName(QStringLiteral("txtDisplayRepresentation"));
    txtDisplayRepresentation->setGeometry(px(5010), px(3195), px(2475), px(285));
    auto* typeLabel = new QLabel(QStringLiteral("Preset Visual Representation Type"), this);
    typeLabel->setGeometry(px(3600), px(3500), px(3900), px(285));
    cmdCreatePreset = new QPushButton(QStringLiteral("Create Preset"), this);
    cmdCreatePreset->setObjectName(QStringLiteral("cmdCreatePreset"));
    cmdCreatePreset->setGeometry(px(7620), px(3150), px(1335), px(930));
    onlySelected_ = new QRadioButton(QStringLiteral("Save Data for Only Selected Fixtures"), this);
    onlySelected_->setGeometry(px(180), px(3800), px(3600), px(285));
    // The two radio buttons share a parent, so Qt makes them exclusive and checking one clears the
    // other.
    onlySelected_->setChecked(true);
    allFixtures_ = new QRadioButton(QStringLiteral("Save Data for All Fixtures"), this);
    allFixtures_->setGeometry(px(3900), px(3800), px(3600), px(285));
    auto* instructions = new QLabel(
        QStringLiteral(
            "1. Select the Fixtures you would like to create a preset for.\r\n2. Set the values for this "
            "preset from the Fader tab in the Pallettes Window.\r\n3. Check the channels to save and name "
            "the preset. Press the create preset button."),
        this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions = instructions;
    instructions->setAlignment(Qt::AlignCenter);
    instructions->setAutoFillBackground(true);
    QPalette warn = instructions->palette();
    warn.setColor(QPalette::Window, QColor(128, 0, 0));
    warn.setColor(QPalette::WindowText, Qt::white);
    instructions->setPalette(warn);
    instructions->setGeometry(px(90), px(4200), px(8910), px(660));

    connect(cmdCreatePreset, &QPushButton::clicked, this, [this] { cmdCreatePreset_Click(); });
    // activated also fires when the current entry is picked again, so a second colour or picture
    // can be chosen without changing the type.
    connect(List1, &QComboBox::activated, this, [this](int i) { chooseRepresentation(List1->itemText(i)); });
    txtPresetName->installEventFilter(this);
    // textEdited reports typing, not setText(), so a name set by code leaves the representation
    // alone.
    connect(txtPresetName, &QLineEdit::textEdited, this,
            [this](const QString& t) { txtDisplayRepresentation->setText(t); });
}

// Runs once for each dialog: changes to the mode fields after it no longer affect the ticks. It
// also writes both text fields at its end, so setPresetName() and setRepresentation() calls made
// before it are lost.
void frmAddPreset::build() {
    if (built_) return;
    built_ = true;
    const QStringList names = channelNames();
    int left = px(165), top = 0, widest = 0;
    for (const QString& n : names) {
        auto* box = new QCheckBox(n, this);
        // White caption from the dialog's palette; a style sheet's colour
        // would draw the tick white on the white box as well.
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        platform::setCaptionColour(box, Qt::white);
        top += px(350);
        // The limit is 4950 - 2800 = 2150 twips: with steps of 350 the sixth box stands at 2100,
        // and the seventh would reach 2450 and starts a new column at 165 + 1990 = 2155. This
        // keeps the boxes above the heading at 2580.
        if (top > px(designHeight - 2800)) {
            top = px(350);
            left += px(1590 + 400);
        }
        box->setGeometry(left, top, px(1590), px(345));
        box->show();
        widest = std::max(widest, left + px(1590));
        const bool tick = [&] {
            // The position test stands apart from otherMode, so both may tick boxes. Names are
            // compared with their case, and the modes go by prefix: "color" ticks color1 and
            // color2 too.
            if (panAndTiltMode && (n == QLatin1String("pan") || n == QLatin1String("tilt") ||
                                   n == QLatin1String("panfine") || n == QLatin1String("tiltfine")))
                return true;
            auto starts = [&n](const char* s) { return n.startsWith(QLatin1String(s)); };
            if (otherMode == QLatin1String("color")) return starts("color");
            if (otherMode == QLatin1String("gobo")) return starts("gobo");
            if (otherMode == QLatin1String("beam"))
                return starts("dimmer") || starts("prism") || starts("focus") || starts("effect");
            if (otherMode == QLatin1String("shutter")) return starts("shutter");
            if (otherMode == QLatin1String("rotation")) return starts("rotating");
            return false;
        }();
        box->setChecked(tick);
        chkPreset.push_back(box);
    }
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
    // Boxes beyond the right edge widen the window to them.
    if (widest > width()) {
        resize(widest, height());
        for (QLabel* l : {lblEnterPresetName, lblInstructions})
            l->resize(width() - px(1000), l->height());
    }
    const QString name = QStringLiteral("Preset ") + QString::number(pagePresetCount);
    txtPresetName->setText(name);
    txtDisplayRepresentation->setText(name);
}

void frmAddPreset::open() {
    build();
    show();
    raise();
}

// Stops at the first match, ignoring blanks around either name but not letter case. Before build()
// there are no boxes and the call does nothing.
void frmAddPreset::checkPresetChkIfFound(const QString& theChannelType) {
    for (QCheckBox* b : chkPreset)
        if (b->text().trimmed() == theChannelType.trimmed()) {
            b->setChecked(true);
            return;
        }
}

// Demands the exact text, blanks and case included; an unknown name changes nothing.
void frmAddPreset::enableChannel(const QString& theChannelName) {
    try {
        for (QCheckBox* b : chkPreset)
            if (b->text() == theChannelName) b->setChecked(true);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in EnableChannel ") + errorText(e));
    }
}

// The loosest of the three: neither outer blanks nor case matter, and ticks already set stay.
void frmAddPreset::tickCategory(const QString& category) {
    for (QCheckBox* b : chkPreset)
        if (b->text().trimmed().toLower() == category.trimmed().toLower()) b->setChecked(true);
}

void frmAddPreset::setPresetName(const QString& name) {
    txtPresetName->setText(name);
}
void frmAddPreset::setRepresentation(const QString& text) {
    txtDisplayRepresentation->setText(text);
}
void frmAddPreset::setCreateCaption(const QString& caption) {
    cmdCreatePreset->setText(caption);
}

void frmAddPreset::chooseRepresentation(const QString& type) {
    // An earlier colour choice leaves the field locked and painted, so both are undone before the
    // new type is applied.
    txtDisplayRepresentation->setReadOnly(false);
    txtDisplayRepresentation->setStyleSheet(QString());
    if (type == QLatin1String("color")) {
        int colour = 0;
        platform::colorDialog(colour);
        const QString name = platform::toQColor(colour).name();
        // Text and background get the same colour, which hides the number stored in the field and
        // makes it a plain swatch.
        txtDisplayRepresentation->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %1; }").arg(name));
        txtDisplayRepresentation->setText(QString::number(colour));
        // Locked so that typing here cannot alter the colour number, which is what the preset
        // receives.
        txtDisplayRepresentation->setReadOnly(true);
    } else if (type == QLatin1String("bitmap")) {
        const QString file = platform::openFileDialog(
            QStringLiteral("Set Bitmap"), platform::programFolder() + QStringLiteral("/Images"),
            QStringLiteral("Pictures (*.bmp *.ico);;All Files (*)"));
        // Only the picture's base name is kept: pictures live in the images folder.
        txtDisplayRepresentation->setText(QFileInfo(file).fileName());
    } else if (type == QLatin1String("text")) {
        txtDisplayRepresentation->clear();
        txtDisplayRepresentation->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    }
    txtDisplayRepresentation->show();
}

void frmAddPreset::cmdCreatePreset_Click() {
    try {
        // A show file Gala.v2.ext gives Gala.v2, as just the last extension is dropped; with the
        // name Preset 3 the path ends in /Palettes/Gala.v2/User/Preset 3.USF.
        const QString show = QFileInfo(ZLC1::showFileName).completeBaseName();
        QString path = platform::programFolder() + QStringLiteral("/Palettes/") + show +
                       QStringLiteral("/User/") + txtPresetName->text() + QStringLiteral(".USF");
        QStringList attributes;
        for (QCheckBox* b : chkPreset)
            if (b->isChecked()) attributes << b->text();
        // The last argument picks the current look rather than the named ranges; the one before it
        // extends the preset from the selected to all fixtures.
        paletteModel().makeCustomPresetFile(path, txtDisplayRepresentation->text(), attributes,
                                            allFixtures_->isChecked(), false);
        const QString page = myPalleteToSave.trimmed().toLower();
        frmPalettes& w = frmPalettes::instance();
        if (page == QLatin1String("position"))
            w.cmdPosition_Click();
        else if (page == QLatin1String("color"))
            w.cmdColor_Click();
        else if (page == QLatin1String("gobo"))
            w.cmdGobo_Click();
        else if (page == QLatin1String("beam"))
            w.cmdBeam_Click();
        else if (page == QLatin1String("rotation"))
            w.cmdRotation_Click();
        else if (page == QLatin1String("shutter"))
            w.cmdShutter_Click();
        else if (page == QLatin1String("function"))
            w.cmdFunction_Click();
    } catch (const std::exception& e) {
        // After a failure the dialog stays open with its ticks and texts, so the user can try
        // again.
        platform::msgBox(QStringLiteral("Error in cmdCreatePreset: ") + QString::fromUtf8(e.what()));
        return;
    }
    // The next opening builds it afresh, without this one's ticks.
    unload();
}

} // namespace palettes
