// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's .PAR file through the parameter reader. A bad file may only be
// refused through FatalError; a good one must survive being written and read
// again unchanged, and its port address must end up on a port of the machine.
#include "fuzz/fuzz_support.h"
#include "logger/log/contest_params.h"

namespace {

bool SameParams(const zk::ContestParams& a, const zk::ContestParams& b) {
  return a.own_call == b.own_call && a.own_member_nr == b.own_member_nr && a.operator_name == b.operator_name &&
         a.home_address == b.home_address && a.portable_address == b.portable_address && a.category == b.category &&
         a.cw_port_address == b.cw_port_address && a.cw_messages == b.cw_messages &&
         a.operating_ticks == b.operating_ticks;
}

zk::PortTables AllPorts() {
  zk::PortTables ports;
  ports.com_count = zk::max_com_ports;
  for (int i = 1; i <= zk::max_com_ports; ++i) ports.com_base[static_cast<std::size_t>(i)] = zk::standard_com_base[static_cast<std::size_t>(i)];
  ports.lpt_count = zk::max_lpt_ports;
  for (int i = 1; i <= zk::max_lpt_ports; ++i) ports.lpt_base[static_cast<std::size_t>(i)] = zk::standard_lpt_base[static_cast<std::size_t>(i)];
  return ports;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zk::fuzz::ThrowOnFatal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  ContestParams params;
  try {
    params = ParseParamFile(fuzz::Bytes(data, size), "FUZZ.PAR");
  } catch (const FatalErrorThrown& refused) {
    fuzz::Require(std::string_view(refused.what()).find("FUZZ.PAR") != std::string_view::npos,
                  "the refusal names the file");
    return 0;
  }
  ContestParams again;
  try {
    again = ParseParamFile(FormatParamFile(params), "FUZZ.PAR");
  } catch (const FatalErrorThrown&) {
    fuzz::Require(false, "a file the logger wrote is read back");
  }
  fuzz::Require(SameParams(params, again), "written and read back unchanged");

  static const PortTables ports = AllPorts();
  const std::uint16_t address = CheckedPortAddress(params.cw_port_address, ports);
  fuzz::Require(!PortNameForRegister(ports, address).empty(), "the checked address names a port");
  (void)CheckedPortAddress(params.cw_port_address, PortTables{});
  SetDefaultMessages(params);
  return 0;
}
