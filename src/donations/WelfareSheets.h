#pragma once

namespace velto::donations {

// The two monthly social-welfare sheets ("Donation" and "Sponsor") of the
// client's collections.

} // namespace velto::donations
