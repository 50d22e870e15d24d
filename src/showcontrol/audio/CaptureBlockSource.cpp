/*
 * Gathers samples from a capture device in pending_ over successive polls until takeFinished() can
 * copy out one full block.
 */
#include "showcontrol/audio/CaptureBlockSource.h"

#include <algorithm>

namespace showcontrol {

CaptureBlockSource::CaptureBlockSource(Factory make) : make_(std::move(make)) {}

bool CaptureBlockSource::open(int device) {
    // Closing first empties pending_, so samples from the previous device cannot end up in the new
    // one's first block.
    close();
    capture_ = make_();
    if (!capture_ || !capture_->open(device)) {
        capture_.reset();
        return false;
    }
    return true;
}

void CaptureBlockSource::close() {
    if (capture_) capture_->close();
    capture_.reset();
    pending_.clear();
}

bool CaptureBlockSource::isOpen() const {
    return capture_ && capture_->isOpen();
}

bool CaptureBlockSource::takeFinished(std::array<int16_t, AudioFFT::kSize>& block) {
    if (!capture_) return false;
    capture_->read(pending_);
    if (pending_.size() < kBuffer) return false;
    std::copy_n(pending_.begin(), kBuffer, block.begin());
    // With 700 samples pending, 512 have been copied and the other 188 go here.
    pending_.clear();
    return true;
}

bool CaptureBlockSource::queued() const {
    return isOpen() && pending_.size() < kBuffer;
}

} // namespace showcontrol
