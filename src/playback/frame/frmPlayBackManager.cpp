#include "playback/frame/frmPlayBackManager.h"

frmPlayBackManager& frmPlayBackManager::instance() {
    static frmPlayBackManager* w = new frmPlayBackManager();
    return *w;
}

frmPlayBackManager::frmPlayBackManager() : mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmPlayBackManager"));
    setWindowTitle(QStringLiteral("DMX Lighting Software"));
    setCentralWidget(mdi_);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    mdi_->setBackground(Qt::black);
}
