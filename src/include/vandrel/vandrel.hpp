// The module Vandrel, completed edition.
#pragma once

#include "vandrel/arvore.hpp"
#include "vandrel/avaliacao.hpp"
#include "vandrel/expressao.hpp"
#include "vandrel/expressao_fmap.hpp"
#include "vandrel/module.hpp"
