/*
 * Runs the HTTP remote: reads its settings, starts and stops the server, and carries requests from
 * the browser to the console's screens. updateWebInterface is the path outwards: it starts the
 * server if needed, rebuilds the model and publishes it. Button presses and colour requests come
 * back through the callbacks set in startServer, and are checked before anything on the console
 * changes. All of it hangs on server_, which is null while the remote is off.
 */
#include "buttons/WebRemote.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/PasswordHash.h"
#include "platform/ProgramFolder.h"
#include "platform/UserStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace buttons {

namespace {

const QString tokenName = QStringLiteral("webremote-token");

QString setting(const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(platform::inProgramFolder(QStringLiteral("zlc.ini")),
                                             QStringLiteral("Webserver"), QLatin1String(key),
                                             QLatin1String(def))
        .trimmed();
}

// "true" in any case and numbers other than zero count, so "1" and "-1" are on and "0" is off.
bool readsTrue(const QString& v) {
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    return platform::isNumeric(v) && platform::val(v) != 0;
}

// A whole number for an id; false for anything else.
bool idNumber(const QString& text, int& out) {
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

int webServerMode() {
    if (!readsTrue(setting("Enabled", "False"))) return 0;
    bool ok = false;
    const int port = setting("Port", "8080").toInt(&ok);
    // A port of 0 passes this test and is returned as it is, which callers read as off. The upper
    // limit lets startServer narrow the value to quint16 without loss.
    if (!ok || port < 0 || port > 65535) {
        writeAppLog(QStringLiteral("[Webserver] Port is no port number; the remote stays off"));
        return 0;
    }
    return port;
}

QString webAccessToken(bool create) {
    QString token = platform::userSecretRead(tokenName);
    if (token.isEmpty() && create) {
        token = platform::randomHexToken(32);
        // A token that cannot be stored is not handed out either: accessUrl reads the stored token
        // again later, and the two have to match.
        if (token.isEmpty() || !platform::userSecretWrite(tokenName, token)) {
            writeAppLog(QStringLiteral("Web remote: no access token could be stored; the remote stays off"));
            return QString();
        }
    }
    return token;
}

void provideWebPage(const QString& webFolder) {
    const QDir bundled(QCoreApplication::applicationDirPath() + QStringLiteral("/Web"));
    if (!bundled.exists() || QFileInfo(bundled.absolutePath()) == QFileInfo(webFolder)) return;
    QDir().mkpath(webFolder);
    for (const QString& f : bundled.entryList(QDir::Files)) {
        const QString to = webFolder + QLatin1Char('/') + f;
        // A file already in the folder is kept, even when the bundled one differs. Only files
        // directly in the bundled folder are copied, and one failed copy does not stop the others.
        if (QFileInfo::exists(to)) continue;
        try {
            platform::copyFileAtomically(bundled.filePath(f), to);
        } catch (const platform::Error& e) {
            writeAppLog(QStringLiteral("The remote's page was not copied: ") + e.description());
        }
    }
}

WebRemote& WebRemote::instance() {
    static WebRemote r;
    return r;
}

void WebRemote::startServer(int port) {
    if (port == 0) port = webServerMode();
    // Leaves before stopServer, so a call that finds the remote switched off does not end a server
    // that is already running.
    if (port <= 0) return;
    // The old server has to let go of its port before a new one can listen on the same one.
    stopServer();
    WebServerSettings s;
    s.port = quint16(port);
    const QString bind = setting("BindAddress", "127.0.0.1");
    if (!s.bindAddress.setAddress(bind)) {
        writeAppLog(QStringLiteral("[Webserver] BindAddress is no address; the remote listens on 127.0.0.1"));
        s.bindAddress = QHostAddress::LocalHost;
    }
    if (!s.bindAddress.isLoopback())
        writeAppLog(QStringLiteral("The web remote listens on ") + s.bindAddress.toString() +
                    QStringLiteral(": anyone on that network with its access address can press buttons"));
    // Blank entries are dropped: "desk, stage,," gives "desk" and "stage".
    for (const QString& h : setting("AllowedHosts", "").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!h.trimmed().isEmpty()) s.allowedHosts.append(h.trimmed());
    s.token = webAccessToken(true);
    if (s.token.isEmpty()) return;
    s.rootFolder = platform::inProgramFolder(QStringLiteral("Web"));
    provideWebPage(s.rootFolder);
    auto server = std::make_unique<WebServer>();
    // The callbacks are set before start(), so the first request already finds them. They may hold
    // this, because the server belongs to this object.
    server->buttonPressed = [this](const QString& page, const QString& button, const QString&) {
        return buttonPressed(page, button);
    };
    server->fixtureColor = [this](const QString& fixtures, const QString& cancel, const QString& colour) {
        return fixtureColor(fixtures, cancel, colour);
    };
    server->afterNextTick = [](std::function<void()> then) {
        return services::playbackFrame().afterNextTick(std::move(then));
    };
    QString error;
    if (!server->start(s, &error)) {
        host::msgBox(QStringLiteral("Error in clsWebServer.StartServer: ") + error, platform::vbCritical);
        return;
    }
    // Stored only after a successful start; on failure the local pointer frees the server and
    // server_ stays null.
    server_ = std::move(server);
}

void WebRemote::stopServer() {
    if (!server_) return;
    server_->stop();
    server_.reset();
}

bool WebRemote::running() const {
    return server_ && server_->running();
}

QString WebRemote::address() const {
    return server_ ? server_->address() : QString();
}

int WebRemote::port() const {
    return server_ ? server_->port() : 0;
}

QString WebRemote::accessUrl() const {
    if (!running()) return QString();
    QString host = address();
    // A colon means an IPv6 address, which a URL needs in brackets to tell it from the port.
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    // Passing false only reads the token, so asking for the URL never creates one. The result
    // contains the token and is as confidential.
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(port()) +
           QStringLiteral("/?token=") + webAccessToken(false);
}

void WebRemote::updateWebInterface() {
    if (!readsTrue(setting("Enabled", "False"))) return;
    if (!server_) startServer(0);
    // startServer reports nothing back, so a start that failed or was refused shows only here.
    if (!server_) return;
    try {
        rebuildWebModel(server_->model());
        // Skipped when the rebuild throws, so a half-filled model is not published from here.
        server_->publishModel();
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in updateWebInterface:") + errorText(e));
    }
}

void WebRemote::setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word) {
    if (!server_) return;
    // Unlike updateWebInterface, this never starts the server; a state change while the remote is
    // off is dropped, and the next rebuild reads the stored state.
    server_->model().setButtonState(buttonId, pageId, word);
    server_->publishModel();
}

WebResult WebRemote::buttonPressed(const QString& pageId, const QString& buttonId) {
    if (!server_) return {500, QStringLiteral("Internal server error")};
    WebModel& model = server_->model();
    WebPage* page = model.page(pageId);
    if (!page || !page->button(buttonId)) return {400, QStringLiteral("Unknown page or button")};
    int button = 0;
    if (pageId == fixtureFocusPage) {
        // The model may be older than the current patch, so the number is checked against the
        // fixture count again.
        if (!idNumber(buttonId, button) || button < 1 || button > ZLC1::numberOfFixtures)
            return {400, QStringLiteral("Unknown page or button")};
        if (!services::appShell().programingMode()) services::appShell().cmdProgramingMode_Click();
        if (ZLC1::fixtureLayer.inRange(button) &&
            ZLC1::fixtureLayer(button) != services::stagePlot().currentFixtureLayer())
            services::stagePlot().changeFixtureLayer(ZLC1::fixtureLayer(button));
        services::stagePlot().selectAndHighlightFixture(button);
        // Has to follow the selection: for this page setButtonState ignores the word "on" and asks
        // the stage plot whether the fixture is selected.
        model.setButtonState(buttonId, pageId, QStringLiteral("on"));
        return {};
    }
    int pageNumber = 0;
    if (!idNumber(pageId, pageNumber) || !idNumber(buttonId, button))
        return {400, QStringLiteral("Unknown page or button")};
    services::stagePlot().getOutOfHighLightForPresetSave();
    // Ids count from 1 on the page and on the screen alike, so the numbers are passed on
    // unchanged. The model's flags are not touched in this method.
    if (!services::buttonScreen().pressWebButton(button, pageNumber)) {
        writeAppLog(QStringLiteral("Error, web commands cannot be executed: button:") +
                    QString::number(button) + QStringLiteral("Page:") + QString::number(pageNumber));
        return {400, QStringLiteral("Unknown page or button")};
    }
    return {};
}

WebResult WebRemote::fixtureColor(const QString& fixtures, const QString& cancel, const QString& colour) {
    // Every listed fixture must be one of the show's.
    for (const QString& f : fixtures.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int n = 0;
        if (!idNumber(f, n) || n < 1 || n > ZLC1::numberOfFixtures)
            return {400, QStringLiteral("Unknown fixture")};
    }
    bool ok = false;
    // Decimal digits only, so "FF0000" is refused. Larger values are cut to 24 bits below:
    // 16777216 becomes 0.
    const qlonglong c = colour.trimmed().toLongLong(&ok);
    if (!ok) return {400, QStringLiteral("Invalid colour")};
    // Every value is checked before the selection changes: a refused request
    // leaves the stage plot as it was.
    int cancelled = 0;
    try {
        // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
        cancelled = platform::toInt32(platform::roundHalfEven(platform::val(cancel)));
    } catch (const platform::Error&) {
        return {400, QStringLiteral("Invalid cancel value")};
    }
    // setFixtureColor is given no fixture list, so the selection has to be made first.
    services::programmer().selectFixtures(fixtures);
    services::paletteWindow().setFixtureColor(long(c & 0xFFFFFF), cancelled);
    return {};
}

} // namespace buttons
