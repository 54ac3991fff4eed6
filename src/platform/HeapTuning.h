#pragma once

namespace velto::platform {

// Keeps freed heap memory in the process instead of handing it back to the
// system after every large list: a screen that reads tens of thousands of rows
// again and again otherwise pays for faulting the same pages back in each
// time. Called once at start-up, before the first large allocation.
void keepFreedHeap();

} // namespace velto::platform
