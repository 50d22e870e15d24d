/*
 * Collects a name and a target page for one button and hands them, with the source page, to
 * buttons::moveOrCopyButton. The caller clears the list, adds the pages and sets txtSequenceName,
 * currentPageName and model before it shows the window. The chosen page is kept nowhere but in the
 * caption of the page button.
 */
#include "buttons/frmSequencePageOptions.h"

#include "buttons/ButtonFileOps.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

frmSequencePageOptions& frmSequencePageOptions::instance() {
    static frmSequencePageOptions* w = new frmSequencePageOptions();
    return *w;
}

frmSequencePageOptions::frmSequencePageOptions() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("frmSequencePageOptions"));
    setWindowTitle(QStringLiteral("Move/Copy  Button"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFixedSize(300, 110);
    txtSequenceName = new QLineEdit(this);
    txtSequenceName->setObjectName(QStringLiteral("txtSequenceName"));
    txtSequenceName->setGeometry(10, 10, 280, 24);
    txtSequenceName->setStyleSheet(QStringLiteral("background:#808080; color:black"));
    cmdPageList = new QPushButton(QStringLiteral("Page List"), this);
    cmdPageList->setObjectName(QStringLiteral("cmdPageList"));
    cmdPageList->setGeometry(10, 42, 280, 24);
    pages_ = new QMenu(this);
    cmdPageList->setMenu(pages_);
    cmdMove = new QPushButton(QStringLiteral("Copy / Move Button"), this);
    cmdMove->setObjectName(QStringLiteral("cmdMove"));
    cmdMove->setGeometry(10, 76, 180, 26);
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(200, 76, 90, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
}

void frmSequencePageOptions::clearPages() {
    pages_->clear();
    cmdPageList->setText(QStringLiteral("Page List"));
}

// The name is captured by value, so the action still works when the caller's string is gone. Each
// call sets the caption back to the first entry, so a page added after a choice discards that
// choice.
void frmSequencePageOptions::AddPage(const QString& pagename) {
    QAction* a = pages_->addAction(pagename);
    connect(a, &QAction::triggered, this, [this, pagename] { choosePage(pagename); });
    cmdPageList->setText(pages_->actions().front()->text());
}

// With an empty menu the caption still reads "Page List", which would otherwise pass for the name
// of a page.
QString frmSequencePageOptions::chosenPage() const {
    return pages_->actions().isEmpty() ? QString() : cmdPageList->text();
}

void frmSequencePageOptions::choosePage(const QString& page) {
    cmdPageList->setText(page);
}

// Without a model or a page the click does nothing and the window stays open.
void frmSequencePageOptions::cmdMove_Click() {
    if (!model || chosenPage().isEmpty()) return;
    buttons::moveOrCopyButton(*model, currentPageName, txtSequenceName->text(), chosenPage());
    close();
}
