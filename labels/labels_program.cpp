// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/labels_program.h"

namespace zk {

const ProgramInfo labels_program{
    "zkv-labels", "",
    "The QSL label printer: reads a contest log written by zkv-logger and prints\n"
    "labels of chosen contacts on a dot-matrix printer or into a file. Run it in\n"
    "the contest's folder.\n"
    "\n"
    "Files in the current folder (found without regard to letter case):\n"
    "  *.LOG               the contest logs, only read\n"
    "  *.USR               operator files: call, rig, antenna and name on labels\n"
    "  CONTEST.QSL         labels printed to file are added here\n"
    "\n"
    "Environment:\n"
    "  ZK_PRINTER_LPT1, ZK_PRINTER_LPT2\n"
    "                      printer device or file behind LPT1 and LPT2\n"
    "                      (else /dev/lp0 and /dev/lp1)\n"
    "  ZK_SIDETONE         sound output of the beeps, as for zkv-logger\n"
    "\n"
    "Keys: Enter print, F1 log, F2 label size, F3 printer or file, F6 preview,\n"
    "Esc quit. zkv-labels(1) lists them all.\n",
    0,
    "  1  ended because something failed (no log file, a printer that stays not\n"
    "     ready, a run-time error report: a file that cannot be read or written,\n"
    "     memory or file descriptors run out)\n"
    "  2  usage error (an unknown option, or any argument)\n"};

}  // namespace zk
