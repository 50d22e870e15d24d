#include "shell/ProgrammerService.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "fixtures/Light_Editor.h"
#include "patch/fixture.h"
#include "patch/frmFixtureProperties.h"
#include "platform/Dialogs.h"

namespace shell {

namespace {

// "View/Edit Start Channel": the fixture properties of the current fixture,
// just left of the stage plot and level with the fixture's icon.
void clkeditFixtureproperties_Click() {
    using namespace ZLC1;
    const long f = currentFixtureNumber;
    frmFixtureProperties& dialog = frmFixtureProperties::instance();
    ClsFixture& profile = lightClasses(fixtureLightClass(f));
    dialog.myFixtureName = QStringLiteral("Fixture Name: ") + channelFixtureName(currentStartChannel);
    dialog.myFixtureProfileClass = QStringLiteral("Profile Definition: ") + profile.Name;
    dialog.myFixtureNumber = f;
    dialog.myStartChannel = fixtureStartChannel(f);
    dialog.myChannelUsed = QString::number(profile.ChannelsUsed);
    fixture& plot = fixture::instance();
    const QPoint plotOrigin = plot.mapToGlobal(QPoint(0, 0));
    const int iconTop = f >= 1 && f < plot.iconCount() ? plot.Flable[size_t(f)]->y() : 0;
    dialog.move(plotOrigin.x() - dialog.frameGeometry().width(), plotOrigin.y() + iconTop);
    dialog.show();
    dialog.showDetails();
    Formontop::setFormOnTop(dialog, Formontop::HWND_TOPMOST);
}

class Service final : public services::Programmer {
  public:
    void selectgroup_Click(int i) override { Main::instance().selectgroup_Click(i); }
    void checkGroupSelected(int i) override { Main::instance().checkGroupSelected(i); }
    void setShiftButton(int v) override { Main::instance().shiftButton = qint16(v); }
    void popupGroupMenu() override { Main::instance().popupGroupMenu(); }
    void setGroupMenuEntry(int i, const QString& c) override { Main::instance().setGroupMenuEntry(i, c); }
    void popupFixtureMenu(bool pixel) override { Main::instance().popupFixtureMenu(pixel); }
    void setMatrixToDelete(const QString& m) override { Main::instance().matrixToDelete = m; }
    void clkeditFixtureproperties_Click() override { shell::clkeditFixtureproperties_Click(); }
    QString userMode() override { return Main::instance().userMode; }
};

} // namespace

// "Edit Fixture Definition": the profile editor on the current fixture's light class.
void clkEditFixtureDefinition_Click() {
    try {
        const long cls = ZLC1::fixtureLightClass(ZLC1::currentFixtureNumber);
        ZLC1::lightClasses(cls); // created empty when missing
        Light_Editor& editor = Light_Editor::instance();
        editor.show();
        editor.raise();
        editor.loadClass25IntoMe(ZLC1::lightClasses.get(cls));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error in Edit Fixture: ") + errorText(e));
    }
}

services::Programmer& programmerService() {
    static Service s;
    return s;
}

} // namespace shell
