/*
 * Checks the port arithmetic of ComputePortPlan and ComputeUdpTarget with two tables of cases.
 * Each row holds the inputs and the expected result, and one parameterized test per table runs on
 * every row. Both tests compare ok first; a refused row is then checked only for its error text,
 * so its expected ports and flags play no part.
 */
#include "receiver/output/port_plan.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

struct PlanCase {
  const char* name;
  std::uint32_t index;
  std::uint32_t portbase;
  bool port30003;
  bool ok;
  PortPlan ports;
};

class PortPlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(PortPlanTable, ComputesOrRefuses) {
  const PlanCase& c = GetParam();
  PortPlanResult r = ComputePortPlan(c.index, c.portbase, c.port30003);
  ASSERT_EQ(r.ok, c.ok) << r.error;
  if (!c.ok) {
    EXPECT_NE(r.error.find("above 65535"), std::string::npos) << r.error;
    return;
  }
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(r.ports.raw, c.ports.raw);
  EXPECT_EQ(r.ports.udpReceive, c.ports.udpReceive);
  EXPECT_EQ(r.ports.sbs, c.ports.sbs);
  EXPECT_EQ(r.ports.http, c.ports.http);
}

// With portbase 0 the ports count from 31000 plus ten per device index, so index 1 gives 31011. A
// nonzero portbase replaces that start, index included: index 3 with 40000 still gives 40001.
// port30003 replaces the sbs port alone. The http port reaches the limit first: 65527 + 8 = 65535
// fits, 65528 + 8 is refused.
INSTANTIATE_TEST_SUITE_P(
    Plan, PortPlanTable,
    testing::Values(
        PlanCase{"FirstDevice", 0, 0, false, true, {31001, 31002, 31004, 31008}},
        PlanCase{"SecondDevice", 1, 0, false, true, {31011, 31012, 31014, 31018}},
        PlanCase{"Switch30003", 0, 0, true, true, {31001, 31002, 30003, 31008}},
        PlanCase{"PortbaseIgnoresIndex", 3, 40000, false, true, {40001, 40002, 40004, 40008}},
        PlanCase{"PortbaseWith30003", 0, 40000, true, true, {40001, 40002, 30003, 40008}},
        PlanCase{"HighestPortbase", 0, 65527, false, true, {65528, 65529, 65531, 65535}},
        PlanCase{"HttpAbove65535", 0, 65528, false, false, {}},
        PlanCase{"RawAbove65535", 0, 65535, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TargetCase {
  const char* name;
  std::int64_t dialogPort;
  std::uint32_t index;
  std::uint32_t udptarget;
  bool ok;
  std::uint16_t port;
  // True only in the rows where the dialog port is moved; writeBack is also true when udptarget
  // supplies the port.
  bool changed;
  bool writeBack;
};

class UdpTargetTable : public testing::TestWithParam<TargetCase> {};

TEST_P(UdpTargetTable, ComputesOrRefuses) {
  const TargetCase& c = GetParam();
  UdpTargetResult r = ComputeUdpTarget(c.dialogPort, c.index, c.udptarget);
  ASSERT_EQ(r.ok, c.ok) << r.error;
  if (!c.ok) {
    EXPECT_FALSE(r.error.empty());
    return;
  }
  EXPECT_EQ(r.port, c.port);
  EXPECT_EQ(r.changed, c.changed);
  EXPECT_EQ(r.writeBack, c.writeBack);
}

// A dialog port equal to the device's own receive port, 31002 plus ten per index, moves up by ten.
// A nonzero udptarget overrides the dialog port and gives udptarget + 2, so 65534 is refused.
INSTANTIATE_TEST_SUITE_P(
    Target, UdpTargetTable,
    testing::Values(TargetCase{"DialogPort", 31012, 0, 0, true, 31012, false, false},
                    TargetCase{"OwnReceivePortMoved", 31002, 0, 0, true, 31012, true, true},
                    TargetCase{"OwnReceivePortOfSecondDevice", 31012, 1, 0, true, 31022, true, true},
                    TargetCase{"OtherDevicesPortKept", 31002, 1, 0, true, 31002, false, false},
                    TargetCase{"SwitchAddsTwo", 31002, 0, 5000, true, 5002, false, true},
                    TargetCase{"SwitchAbove65535", 31012, 0, 65534, false, 0, false, false},
                    TargetCase{"DialogAbove65535", 70000, 0, 0, false, 0, false, false},
                    TargetCase{"DialogNegative", -1, 0, 0, false, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
