// The check framework: check trees, assertions and the default entry.
#pragma once

#include "tasty/hunit.hpp"
#include "tasty/ingredients.hpp"
#include "tasty/options.hpp"
#include "tasty/tree.hpp"
