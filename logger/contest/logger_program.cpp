// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/logger_program.h"

#include <limits>

namespace zk {

const ProgramInfo logger_program{
    "zkv-logger", "[CONTEST [PARAMETER...]]",
    "The contest logger of a club's CW contest, for a terminal of 80x25 or more.\n"
    "Run it in the contest's folder. CONTEST, a plain name of at most 8\n"
    "characters, opens that contest or starts a new one with the form for the\n"
    "station data; without it the contests of the folder are listed and a name\n"
    "is asked for. The club's CW parameter switches keying and sidetone on.\n"
    "\n"
    "Files in the current folder (found without regard to letter case):\n"
    "  ZKVCTY.DAT          country prefix file, required: made by zkv-ctyconv\n"
    "  CONTEST.PAR         station data, category, keying port, CW messages\n"
    "  CONTEST.LOG         the contacts, each on disk as soon as it is logged\n"
    "  CONTEST.NOT         the notebook\n"
    "  CONTEST.BAK         a copy of a log found damaged at start-up\n"
    "  CALL_ZKV.DAT        member database, created empty when missing\n"
    "  DEFAULT.SET, *.SET  keyer setups\n"
    "  ZKVCLOCK.DAT        the logger's own clock correction\n"
    "  CONTEST.FIL .RES .ADI .CBR\n"
    "                      print-out, result file, ADIF and Cabrillo exports\n"
    "  CONTEST.FRQ         the contacts' frequencies, with rig control\n"
    "  CONTEST.NET         the other computers' contacts, with the shared log\n"
    "  MASTER.SCP          calls for super check partial, unless ZK_SCP is set\n"
    "  PRACTICE.TXT        key-down and key-up times of the practice device\n"
    "  ZKVLOCK.PID         held while the logger runs: one logger per folder\n"
    "\n"
    "Environment:\n"
    "  ZK_COM1..ZK_COM4, ZK_LPT1, ZK_LPT2\n"
    "                      keying device of the port: a device path,\n"
    "                      practice, practice:FILE, none, or for a COM port\n"
    "                      winkeyer:PATH, a Winkeyer on that serial port\n"
    "  ZK_SIDETONE         auto, console[:PATH], pcspkr[:PATH], alsa[:DEVICE]\n"
    "                      or none\n"
    "  ZK_RIG              rig control through Hamlib's rigctld: HOST:PORT, or\n"
    "                      rigctld for 127.0.0.1:4532\n"
    "  ZK_SCP              PATH of the MASTER.SCP for super check partial\n"
    "  ZK_NET              the shared log of a multi-operator station: its NATS\n"
    "                      servers, nats://[USER:PASSWORD@]HOST:PORT,... or tls://\n"
    "  ZK_STATION          this computer's name in the station (1 to 8 letters\n"
    "                      or digits), needed with ZK_NET\n"
    "\n"
    "Keys: Alt-H help, Alt-X quit; command words are typed into the call field.\n"
    "zkv-logger(1) lists the keys, the commands and the terminal settings.\n",
    std::numeric_limits<std::size_t>::max(),
    "  1  ended because something failed (ZKVCTY.DAT missing, a log too long,\n"
    "     the folder or a contest file in use by another logger, a run-time\n"
    "     error report: a file that cannot be read or written, memory or file\n"
    "     descriptors run out)\n"
    "  2  usage error (an unknown option, a contest name longer than 8\n"
    "     characters or naming no plain file of the folder, ZK_NET or\n"
    "     ZK_STATION not sound while ZK_NET is set)\n"};

}  // namespace zk
