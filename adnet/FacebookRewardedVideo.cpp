/*
 * Plays a loaded Facebook rewarded video through Networks, with the reward and the closing
 * reported as separate events.
 */
#include "adnet/FacebookRewardedVideo.h"

#include "adnet/Networks.h"

namespace adnet {

void FacebookRewardedVideo::load() {
  startLoad([this] { loaded_ = true; });
}

void FacebookRewardedVideo::show() {
  networks_.trace("facebook", "show", slot_);
  if (!loaded_ || disposed()) return;
  loaded_ = false;
  networks_.trace("facebook", "opened", slot_);
  auto completed = event([this] {
    networks_.trace("facebook", "reward", slot_);
    if (onCompleted) onCompleted();
  });
  auto closed = event([this] {
    networks_.trace("facebook", "closed", slot_);
    if (onClosed) onClosed();
  });
  // The closing flag is ignored because completed reports the reward by itself; a video closed
  // early raises only onClosed.
  networks_.showFullScreen({"facebook", slot_, true, completed, [closed](bool) { closed(); }});
}

}  // namespace adnet
