// The check program: hands the check tree to the framework's default entry,
// which reads its options, runs the cases and ends the process.
#include "tests.hpp"

int main(int argc, char** argv) {
  tasty::defaultMain(checks::tests, argc, argv);
}
