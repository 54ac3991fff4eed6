#pragma once

#include <QString>

namespace velto::shared {

// The program's own cancellation of a member whose billing has ended (an
// instalment paid up, a period run out). Only a normal member whose state
// towards the bank has settled is closed: one with a file out (registration or
// withdrawal sent) or a cancellation under way waits until a later run.
// The condition on member_user, without WHERE or AND around it.
QString closableMemberCondition();

// The SET assignments of the closing: the member is cancelled; one the bank
// never registered (new or refused) is cancelled outright, the others must
// still be cancelled there through the next registration file.
QString closeMemberAssignments();

} // namespace velto::shared
