// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/keying_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include "keying_trace.h"
#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/winkeyer_port.h"
#include "platform/fake/recording_devices.h"

namespace zk {
namespace {

constexpr std::uint16_t com1 = 0x3FC, com2 = 0x2FC, lpt1 = 0x37A;

// Two COM ports at 3F8h and 2F8h and one LPT port at 378h.
PortTables TwoComOneLpt() {
  PortTables t;
  t.com_count = 2;
  t.com_base = {0, 0x3F8, 0x2F8, 0, 0};
  t.com_device = {"", "/dev/ttyS0", "/dev/ttyUSB0", "", ""};
  t.lpt_count = 1;
  t.lpt_base = {0, 0x378, 0, 0, 0};
  t.lpt_device = {"", "/dev/parport0", "", "", ""};
  return t;
}

struct PortsFixture : ::testing::Test {
  PortsFixture() {
    state.calls = &calls;
    InstallPortRegisters(state, TwoComOneLpt());
  }
  RecordingSysCalls calls;
  KeyerState state;
  Keyer& k = state.keyer;
};

TEST_F(PortsFixture, EachPortKeysItsOwnRegisterBit) {
  struct Case {
    std::uint16_t address;
    const char* name;
    std::uint8_t key_down_mask;  // the bit that moves
    bool down_is_set;
  };
  const Case cases[] = {{com1, "COM1", 0x01, true}, {com2, "COM2", 0x01, true}, {lpt1, "LPT1", 0x08, false}};
  for (const Case& c : cases) {
    k.cw_port_address = c.address;
    EXPECT_EQ(SelectPortFromRegister(state), c.name);
    const std::uint8_t before = k.ports.ReadPort(c.address);
    AppendToQueue(k, "E");
    SendStep(k);
    const std::uint8_t during = k.ports.ReadPort(c.address);
    EXPECT_EQ(before ^ during, c.key_down_mask) << c.name;
    EXPECT_EQ((during & c.key_down_mask) != 0, c.down_is_set) << c.name;
    while (!k.cw_queue.empty()) SendStep(k);
    EXPECT_EQ(k.ports.ReadPort(c.address), before) << c.name;
  }
}

TEST_F(PortsFixture, UnknownRegisterLeavesNoDriverAndNoName) {
  k.cw_port_address = 0x2E8;
  EXPECT_EQ(SelectPortFromRegister(state), "");
  EXPECT_EQ(k.driver, nullptr);
}

TEST_F(PortsFixture, LptSelectionSetsStrobeAndSelectIn) {
  k.ports.WritePort(lpt1, 0x04);
  k.cw_port_address = lpt1;
  SelectPortFromRegister(state);
  EXPECT_EQ(k.ports.ReadPort(lpt1), 0x04 | 0x01 | 0x08);
  k.cw_port_address = com1;
  SelectLpt(state, 1);
  EXPECT_EQ(k.cw_port_address, lpt1);
  EXPECT_EQ(k.driver, &lpt_driver);
}

TEST_F(PortsFixture, SwitchingFromLpt1ToCom1AndQuittingLeavesBothReleased) {
  state.cw_enabled = true;
  k.cw_port_address = lpt1;
  SelectPortFromRegister(state);
  AppendToQueue(k, "T");
  SendStep(k);  // key down on SELECT IN
  ReleaseForCom(state);
  SelectCom(state, 1);
  SendStep(k);  // keying goes on on DTR of COM1 from the next step
  EXPECT_TRUE(PortBit(k, com_dtr));
  ReleaseAtQuit(state);
  EXPECT_EQ(k.ports.ReadPort(lpt1) & 0x09, 0x08);  // bit 3 set, bit 0 clear
  EXPECT_EQ(k.ports.ReadPort(com1) & 0x0B, 0x00);  // DTR, RTS, OUT2 low
}

TEST_F(PortsFixture, RtsTogglesOnComAndDoesNothingOnLpt) {
  k.cw_port_address = com2;
  SelectPortFromRegister(state);
  EXPECT_EQ(ToggleRts(state), "+12 V");
  EXPECT_TRUE(PortBit(k, com_rts));
  EXPECT_EQ(ToggleRts(state), "0 V  ");
  EXPECT_FALSE(PortBit(k, com_rts));
  k.cw_port_address = lpt1;
  const std::uint8_t before = k.ports.ReadPort(lpt1);
  EXPECT_EQ(ToggleRts(state), "");
  EXPECT_EQ(k.ports.ReadPort(lpt1), before);
}

TEST_F(PortsFixture, ComReleaseClearsOut2AndDtrButAnLptPortKeepsItsKeyUpLevel) {
  k.ports.WritePort(com1, 0x0B);
  k.cw_port_address = com1;
  ReleaseForCom(state);
  EXPECT_EQ(k.ports.ReadPort(com1), 0x02);
  k.ports.WritePort(lpt1, 0x0F);
  k.cw_port_address = lpt1;
  ReleaseForCom(state);
  EXPECT_EQ(k.ports.ReadPort(lpt1), 0x0E);
  ReleaseForLpt(state);
  EXPECT_EQ(k.ports.ReadPort(lpt1), 0x0C);
}

TEST_F(PortsFixture, DevicesOpenOnlyWithCwAndFollowTheRegister) {
  k.cw_port_address = com1;
  SelectPortFromRegister(state);
  EXPECT_TRUE(calls.calls.empty());  // without the hidden parameter nothing is opened

  state.cw_enabled = true;
  SelectPortFromRegister(state);
  ASSERT_FALSE(calls.calls.empty());
  EXPECT_EQ(calls.calls[0].name, "open");
  EXPECT_EQ(calls.calls[0].path, "/dev/ttyS0");
  calls.calls.clear();
  AppendToQueue(k, "E");
  SendStep(k);
  FlushKeying(state);
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].request, static_cast<unsigned long>(TIOCMBIS));
  EXPECT_EQ(calls.calls[0].value, TIOCM_DTR);
}

TEST_F(PortsFixture, RefusedDeviceGivesOneMessageAndTheLoggerGoesOn) {
  state.cw_enabled = true;
  calls.fail_name["open"] = EACCES;
  k.cw_port_address = com2;
  EXPECT_EQ(SelectPortFromRegister(state), "COM2");
  const std::vector<std::string> messages = TakeKeyerMessages(state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("/dev/ttyUSB0"), std::string::npos);
  EXPECT_NE(messages[0].find(std::strerror(EACCES)), std::string::npos);
  EXPECT_TRUE(TakeKeyerMessages(state).empty());
  AppendToQueue(k, "E");
  SendStep(k);  // the engine keys the register alone
  EXPECT_TRUE(PortBit(k, com_dtr));
}

TEST_F(PortsFixture, DeviceUnpluggedMidContestIsDroppedWithOneMessage) {
  state.cw_enabled = true;
  k.cw_port_address = lpt1;
  SelectPortFromRegister(state);
  AppendToQueue(k, "EEE");
  calls.fail_request[PPWCONTROL] = ENODEV;
  SendStep(k);
  FlushKeying(state);
  const std::size_t calls_after_failure = calls.calls.size();
  while (!k.cw_queue.empty()) {
    SendStep(k);
    FlushKeying(state);
  }
  EXPECT_EQ(calls.calls.size(), calls_after_failure);  // nothing more goes to the device
  const std::vector<std::string> messages = TakeKeyerMessages(state);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("/dev/parport0"), std::string::npos);
}

TEST_F(PortsFixture, AWinkeyerPortOpensHostModeClosesItAndOpensAgainAfterAFailure) {
  const std::string wk = "/dev/ttyACM0";
  state.port_tables.com_device[1] = "winkeyer:" + wk;
  state.cw_enabled = true;
  // Host open answers version 2.3, every status request idle.
  calls.on_write = [](RecordingSysCalls& c, const std::string& path, const std::string& data) {
    if (data.find(std::string("\x00\x02", 2)) != std::string::npos) c.to_read[path] += '\x17';
    if (data.ends_with('\x15')) c.to_read[path] += '\xC0';
  };
  std::string& written = calls.written[wk];
  k.cw_port_address = com1;
  EXPECT_EQ(SelectPortFromRegister(state), "COM1 WK2");
  EXPECT_EQ(k.driver, &winkeyer_driver);
  AppendToQueue(k, "E");
  SendStep(k);
  FlushKeying(state);
  EXPECT_TRUE(written.ends_with("E\x15")) << written;
  EXPECT_EQ(k.ports.ReadPort(com1), 0x00);  // no line is keyed

  ChangeToCom(state, 2);  // another port: host mode closed
  EXPECT_TRUE(written.ends_with(winkeyer_ending_bytes));
  EXPECT_EQ(WinkeyerLabel(state), "");
  ChangeToCom(state, 1);
  EXPECT_EQ(WinkeyerLabel(state), " WK2");
  const std::size_t opened = written.size();
  ChangeToCom(state, 1);  // the port in use: nothing happens
  EXPECT_EQ(written.size(), opened);

  calls.hung_up.insert(wk);  // unplugged
  FlushKeying(state);
  EXPECT_EQ(TakeKeyerMessages(state),
            std::vector<std::string>{"Keying off: " + wk + ": the Winkeyer hung up (unplugged?)"});
  EXPECT_TRUE(TakeKeyerMessages(state).empty());
  EXPECT_EQ(k.driver, &com_driver);
  calls.hung_up.erase(wk);  // plugged back, the port chosen again
  ChangeToCom(state, 1);
  EXPECT_EQ(WinkeyerLabel(state), " WK2");
  EXPECT_EQ(k.driver, &winkeyer_driver);
  ReleaseAtQuit(state);
  EXPECT_TRUE(written.ends_with(winkeyer_ending_bytes));
  EXPECT_EQ(WinkeyerLabel(state), "");
}

TEST(ApplyPortSettings, NamedDevicesReplaceAndExtendTheDiscoveredPorts) {
  PortTables t;
  t.com_count = 1;
  t.com_base[1] = 0x3F8;
  t.com_device[1] = "/dev/ttyS0";
  ApplyPortSettings(t, [](const char* name) -> const char* {
    if (std::strcmp(name, "ZK_COM1") == 0) return "/dev/ttyUSB3";
    if (std::strcmp(name, "ZK_COM3") == 0) return "practice";
    if (std::strcmp(name, "ZK_LPT1") == 0) return "/dev/parport1";
    return nullptr;
  });
  EXPECT_EQ(t.com_count, 3);
  EXPECT_EQ(t.com_device[1], "/dev/ttyUSB3");
  EXPECT_EQ(t.com_device[2], "");
  EXPECT_EQ(t.com_device[3], "practice");
  EXPECT_EQ(t.com_base[3], 0x3E8);
  EXPECT_EQ(t.lpt_count, 1);
  EXPECT_EQ(t.lpt_base[1], 0x378);
}

}  // namespace
}  // namespace zk
