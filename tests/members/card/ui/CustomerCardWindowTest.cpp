#include "members/card/ui/CustomerCardWindow.h"

#include <gtest/gtest.h>

TEST(CustomerCardWindowPlaceholder, Builds) {}
