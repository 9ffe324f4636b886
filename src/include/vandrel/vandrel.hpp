// The module Vandrel, completed edition.
#pragma once

#include "vandrel/arvore.hpp"
#include "vandrel/expressao.hpp"
#include "vandrel/module.hpp"
