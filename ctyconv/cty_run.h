#pragma once
// The converter run in the current folder: reads CTY.DAT, writes ZKVCTY.NEW
// and shows its messages on the given stream.
#include <ostream>

namespace zk {

void RunCtyConversion(std::ostream& screen);

}  // namespace zk
