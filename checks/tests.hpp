// The check tree "Testes da Vandrel".
#pragma once

#include "tasty/tasty.hpp"

namespace checks {

extern const tasty::TestTree tests;

}  // namespace checks
