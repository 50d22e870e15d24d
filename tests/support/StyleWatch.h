#pragma once
// What a test watches of how widgets are drawn: the restyles each gets, and
// the pictures the style caches while they are painted. Include this before
// any other header that brings in <QPixmapCache>: only then does Qt declare
// the cache's size for tests.
#ifndef Q_TEST_QPIXMAPCACHE
#define Q_TEST_QPIXMAPCACHE
#endif
#include <QEvent>
#include <QObject>
#include <QPixmapCache>
#include <QWidget>
#include <map>

namespace testsupport {

// Counts the style and palette changes of each watched widget: every style
// sheet set (even to the text it has), every palette set with new colours.
class RestyleCounter : public QObject {
  public:
    void watch(QWidget* w) { w->installEventFilter(this); }
    std::map<QObject*, int> styles, palettes;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++styles[o];
        if (e->type() == QEvent::PaletteChange) ++palettes[o];
        return false;
    }
};

// The style's pixmap cache, emptied and with room for every picture the
// style makes while this lives, so its size counts them all; the program's
// limit is back at the end.
class PixmapCacheWatch {
  public:
    PixmapCacheWatch() : limit_(QPixmapCache::cacheLimit()) {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(512 * 1024);
    }
    ~PixmapCacheWatch() {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(limit_);
    }
    PixmapCacheWatch(const PixmapCacheWatch&) = delete;
    PixmapCacheWatch& operator=(const PixmapCacheWatch&) = delete;
    // KB of pictures cached.
    static int usedKb() { return QPixmapCache::totalUsed(); }

  private:
    int limit_;
};

} // namespace testsupport
