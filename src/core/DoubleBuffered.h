#pragma once

#include <functional>

namespace velto::core {

// A producer and a consumer taking turns over two halves of a buffer:
// fill(half) runs on a helper thread and loads the next piece of work into
// one half while drain(half), on the calling thread, empties the other;
// halves alternate 0, 1, 0, ... and are drained in the order they were
// filled. A block fetch fills from the driver and drains into values; a file
// reading fills by parsing lines and drains by sending them to the server.
// fill answers false when its half got nothing (the work ended or failed);
// drain answers false to stop early. Answers false when drain stopped the
// loop. The helper has ended before this returns, also when drain or fill
// throws (the exception is passed on), because the buffers it uses die with
// the caller's frame. Without a thread to be had it runs on the caller's
// thread. fill must not touch what drain touches, except the halves.
bool runDoubleBuffered(const std::function<bool(int half)>& fill, const std::function<bool(int half)>& drain);

} // namespace velto::core
