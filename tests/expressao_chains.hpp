// Deep expressions for the tests and benchmarks, and a helper that runs work
// on a thread of its own with the default stack size.
#pragma once

#include <cstdint>
#include <exception>
#include <thread>
#include <utility>

#include "vandrel/expressao.hpp"

namespace vandrel::testing {

// Soma(Soma(...Soma(bottom, C 1)..., C 1), C 1) with `levels` Somas.
template <class T>
Expressão<T> leftChain(std::int64_t levels, Expressão<T> bottom, T one) {
  Expressão<T> e = std::move(bottom);
  for (std::int64_t i = 0; i < levels; ++i) e = Soma(std::move(e), Constante(one));
  return e;
}

// Soma(C 1, Soma(C 1, ...Soma(C 1, bottom)...)) with `levels` Somas.
template <class T>
Expressão<T> rightChain(std::int64_t levels, Expressão<T> bottom, T one) {
  Expressão<T> e = std::move(bottom);
  for (std::int64_t i = 0; i < levels; ++i) e = Soma(Constante(one), std::move(e));
  return e;
}

inline Expressão<std::int64_t> leftChain(std::int64_t levels) {
  return leftChain<std::int64_t>(levels, Constante<std::int64_t>(1), 1);
}
inline Expressão<std::int64_t> rightChain(std::int64_t levels) {
  return rightChain<std::int64_t>(levels, Constante<std::int64_t>(1), 1);
}

// Runs f on a new thread with the default stack and rethrows what it threw.
template <class F>
void onThread(F f) {
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      f();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vandrel::testing
