// The reference for the check program's start-up cost: a plain C++ program
// that prints as many lines as a report of 28 cases.
#include <iostream>

int main() {
  for (int i = 1; i <= 40; ++i) std::cout << "    line " << i << ": OK\n";
  return 0;
}
