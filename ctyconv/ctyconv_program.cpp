// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/ctyconv_program.h"

namespace zk {

const ProgramInfo ctyconv_program{
    "zkv-ctyconv", "[PATH]",
    "Converts the public country file CTY.DAT into the country prefix file of\n"
    "zkv-logger: European countries get 1 point, all others 3. Without PATH it\n"
    "reads CTY.DAT of the current folder (any letter case); PATH names the file\n"
    "to read instead, for example Debian's /usr/share/hamradio-files/cty.dat.\n"
    "\n"
    "Files in the current folder:\n"
    "  CTY.DAT             the input, unless PATH is given\n"
    "  ZKVCTY.NEW          the output, replaced when it exists; rename it to\n"
    "                      ZKVCTY.DAT in the logger's folder\n"
    "\n"
    "Environment: none is read.\n",
    1,
    "  1  ended because something failed (CTY.DAT or the file at PATH missing,\n"
    "     a bad line in it, a result larger than zkv-logger reads, a run-time\n"
    "     error report: a file that cannot be read or written)\n"
    "  2  usage error (an unknown option, or an argument after PATH)\n"};

}  // namespace zk
