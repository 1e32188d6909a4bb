// ctyconv: converts CTY.DAT of the current folder into ZKVCTY.NEW.
#include <unistd.h>

#include <iostream>

#include "ctyconv/cty_run.h"

int main() {
  if (::isatty(STDOUT_FILENO)) std::cout << "\x1b[H\x1b[2J";  // the converter starts on a clear screen
  zk::RunCtyConversion(std::cout);
  return 0;
}
