#include "donations/WelfareSheets.h"

namespace velto::donations {

} // namespace velto::donations
