// The module Vandrel, completed edition.
#pragma once

#include "vandrel/arvore.hpp"
#include "vandrel/arvore_fmap.hpp"
#include "vandrel/avaliacao.hpp"
#include "vandrel/cesta.hpp"
#include "vandrel/expressao.hpp"
#include "vandrel/expressao_fmap.hpp"
#include "vandrel/module.hpp"
#include "vandrel/operacoes_arvore.hpp"
#include "vandrel/operacoes_cesta.hpp"
