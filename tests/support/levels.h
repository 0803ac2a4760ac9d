// Processor levels as the tests see them: the levels this machine runs, and
// every slot of the row records as a named address, so that tables of two
// levels can be compared slot by slot.
#ifndef TRAVEX_TESTS_SUPPORT_LEVELS_H
#define TRAVEX_TESTS_SUPPORT_LEVELS_H

#include <cstdint>
#include <string>
#include <vector>

#include "convert/converter_table.h"
#include "cpu/cpu.h"
#include "scale/row_records.h"

namespace travex_test {

inline const char* LevelName(travex::CpuLevel level) {
  switch (level) {
    case travex::kCpuScalar:
      return "plain";
    case travex::kCpuSse2:
      return "sse2";
    case travex::kCpuAvx2:
      return "avx2";
    case travex::kCpuNeon:
      return "neon";
    default:
      return "unknown";
  }
}

// Every level this processor runs, the plain level first.
inline std::vector<travex::CpuLevel> MachineLevels() {
  std::vector<travex::CpuLevel> levels;
  for (int l = 0; l < travex::kCpuLevelCount; ++l) {
    const auto level = static_cast<travex::CpuLevel>(l);
    if (travex::CpuRunsLevel(level)) levels.push_back(level);
  }
  return levels;
}

struct Slot {
  std::string name;
  uintptr_t fn;  // 0 for an empty slot
};

template <class Fn>
uintptr_t Address(Fn fn) {
  return reinterpret_cast<uintptr_t>(fn);
}

inline std::vector<Slot> SlotsOf(const travex::ScaleRows& rows) {
  static const char* const kNames[travex::kRowLayoutCount] = {"Gray", "Bgr",  "Bgra",
                                                              "Yuyv", "Uyvy", "Lut8"};
  std::vector<Slot> slots;
  auto pair = [](const char* a, const char* b) { return std::string("[") + a + "][" + b + "]"; };
  for (int s = 0; s < travex::kRowLayoutCount; ++s) {
    for (int m = 0; m < travex::kRowLayoutCount; ++m) {
      const std::string at = pair(kNames[s], kNames[m]);
      slots.push_back({"linear" + at, Address(rows.resample.linear[s][m])});
      slots.push_back({"nearest" + at, Address(rows.resample.nearest[s][m])});
      slots.push_back({"planned" + at, Address(rows.resample.planned[s][m])});
    }
    slots.push_back({std::string("smooth[") + kNames[s] + "]", Address(rows.filters.smooth[s])});
    slots.push_back({std::string("halve[") + kNames[s] + "]", Address(rows.filters.halve[s])});
    slots.push_back(
        {std::string("halveFrom[") + kNames[s] + "]", Address(rows.filters.halveFrom[s])});
    slots.push_back(
        {std::string("halvePairFrom[") + kNames[s] + "]", Address(rows.filters.halvePairFrom[s])});
    slots.push_back(
        {std::string("halvePairRows[") + kNames[s] + "]", Address(rows.filters.halvePairRows[s])});
    slots.push_back({std::string("streamHalvePairRows[") + kNames[s] + "]",
                     Address(rows.filters.streamHalvePairRows[s])});
  }
  for (int m = 0; m <= travex::kMaxPixelBytes; ++m) {
    for (int o = 0; o <= travex::kMaxPixelBytes; ++o) {
      const std::string at = pair(std::to_string(m).c_str(), std::to_string(o).c_str());
      slots.push_back({"blend" + at, Address(rows.vertical.blend[m][o])});
      slots.push_back({"average" + at, Address(rows.vertical.average[m][o])});
      slots.push_back({"widen" + at, Address(rows.vertical.widen[m][o])});
    }
  }
  slots.push_back({"stream", Address(rows.vertical.stream)});
  slots.push_back({"streamAverage", Address(rows.vertical.streamAverage)});
  slots.push_back({"streamBlend", Address(rows.vertical.streamBlend)});
  return slots;
}

inline std::vector<Slot> SlotsOf(const travex::ConverterTable& table) {
  std::vector<Slot> slots;
  for (int id = 0; id < travex::kConverterCount; ++id) {
    slots.push_back({"converter " + std::to_string(id), Address(table.fn[id])});
  }
  for (int id = 0; id < travex::kConverterCount; ++id) {
    slots.push_back({"stream " + std::to_string(id), Address(table.stream[id])});
  }
  slots.push_back({"fence", Address(table.fence)});
  return slots;
}

}  // namespace travex_test

#endif
