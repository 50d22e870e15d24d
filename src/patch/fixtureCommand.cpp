// The command line, the group commands and switching a fixture on and off.
#include "patch/fixture.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "patch/FixtureGroups.h"
#include "patch/FixtureOnOff.h"

namespace {} // namespace

// ---- command line ----

QVariant fixture::parseCommand(const QString& theCommand) {
    // The parser acts on this window through its CommandLineTarget overrides, such as
    // selectFixture, setIntensity and publish. The returned QVariant is empty for every command,
    // so callers learn nothing from it.
    commandline::parseCommand(theCommand, *this);
    return QVariant();
}

// Form_KeyUp sees the key before the text is expanded. Key code 13 is Enter, which runs the line
// and empties it. An exception from any step also empties the line instead of escaping into Qt's
// event handling.
void fixture::txtCommandLine_KeyUp(int KeyCode, int) {
    try {
        Form_KeyUp(KeyCode, 0);
        QString expanded = commandline::expandShortcuts(txtCommandLine->text());
        // Setting the text resets the line edit's undo history, so it is set only when the
        // expansion changed something.
        if (expanded != txtCommandLine->text()) txtCommandLine->setText(expanded);
        txtCommandLine->setCursorPosition(int(txtCommandLine->text().size()));
        txtCommandLine->setFocus();
        if (KeyCode == 13) {
            parseCommand(txtCommandLine->text());
            txtCommandLine->clear();
        }
    } catch (const std::exception&) {
        txtCommandLine->clear();
    }
}

void fixture::txtCommandLine_Click() {
    txtCommandLine->clear();
}

// Runs a left press and release at the plot's origin through the mouse handlers, so a command
// clears the selection by the same path as the operator's click.
void fixture::clearSelection() {
    Form_MouseDown(1, 0, 0, 0);
    Form_MouseUp(1, 0, 0, 0);
}

void fixture::selectFixture(long f) {
    selectIcon(f, true);
}

void fixture::selectGroup(int g) {
    services::programmer().selectgroup_Click(g);
}

// The shift state belongs to the programmer and outlasts this call. It goes back to 0 after the
// selection, or later group selections would still find it at 1.
void fixture::selectGroupAdding(int g) {
    services::programmer().setShiftButton(1);
    selectGroup(g);
    services::programmer().setShiftButton(0);
}

QString fixture::fixtureLayer(long f) const {
    return ZLC1::fixtureLayer(f);
}

// ---- groups ----

QString fixture::groupMemberList() const {
    return stagelayout::memberList(ZLC1::numberOfFixtures, [this](long n) { return icon(n).isSelected(); });
}

void fixture::creategroup_Click() {
    fixturegroups::creategroup(groupMemberList());
}

void fixture::editexistgroup_Click() {
    fixturegroups::editexistgroup();
}

void fixture::savechagestogroup_Click() {
    fixturegroups::savechagestogroup(groupMemberList());
}

void fixture::deletegroupclick_Click() {
    fixturegroups::deletegroup();
}

void fixture::setGroup() {
    try {
        txtCommandLine->setFocus();
        txtCommandLine->setText(QStringLiteral("group"));
        txtCommandLine->setCursorPosition(int(txtCommandLine->text().size()));
    } catch (const std::exception& e) {
        int number = 0;
        // Only platform::Error carries a number; other exceptions are logged as error 0.
        if (auto* pe = dynamic_cast<const platform::Error*>(&e)) number = pe->number();
        writeAppLog(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") + errorText(e) +
                    QStringLiteral(") in procedure setGroup of Form Fixture"));
    }
}

// ---- fixture on and off ----

void fixture::turnOnorOffaFixture(long theFixture, bool turnOn, long thePercentage, bool doNotAdjust) {
    fixtureonoff::turnOnorOffaFixture(theFixture, turnOn, thePercentage, doNotAdjust);
}
