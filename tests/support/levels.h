// Processor levels as the tests see them: the list of levels and their
// names, the levels this machine runs, and every slot of the row records as
// a named address, so that tables of two levels can be compared slot by
// slot.
#ifndef TRAVEX_TESTS_SUPPORT_LEVELS_H
#define TRAVEX_TESTS_SUPPORT_LEVELS_H

#include <cstdint>
#include <string>
#include <vector>

#include "convert/converter_table.h"
#include "cpu/cpu.h"
#include "scale/row_records.h"

namespace travex_test {

// Every processor level and its name, the plain level first: the one list
// the tests take levels and their names from.
struct LevelInfo {
  travex::CpuLevel level;
  const char* name;
};
inline constexpr LevelInfo kLevels[] = {{travex::kCpuScalar, "plain"},
                                        {travex::kCpuSse2, "sse2"},
                                        {travex::kCpuAvx2, "avx2"},
                                        {travex::kCpuNeon, "neon"}};
static_assert(sizeof(kLevels) / sizeof(kLevels[0]) == travex::kCpuLevelCount,
              "every level is on the list");

inline const char* LevelName(travex::CpuLevel level) {
  for (const LevelInfo& l : kLevels) {
    if (l.level == level) return l.name;
  }
  return "unknown";
}

// Every level this processor runs, the plain level first.
inline std::vector<travex::CpuLevel> MachineLevels() {
  std::vector<travex::CpuLevel> levels;
  for (const LevelInfo& l : kLevels) {
    if (travex::CpuRunsLevel(l.level)) levels.push_back(l.level);
  }
  return levels;
}

// Every level with vector rows, whether this processor runs it or not: the
// parameters of the equivalence tests, which skip the levels it lacks.
inline std::vector<travex::CpuLevel> VectorLevels() {
  std::vector<travex::CpuLevel> levels;
  for (const LevelInfo& l : kLevels) {
    if (l.level != travex::kCpuScalar) levels.push_back(l.level);
  }
  return levels;
}

// The name of a row layout in slot names.
inline const char* LayoutName(int layout) {
  static const char* const kNames[travex::kRowLayoutCount] = {"Gray", "Bgr",  "Bgra",
                                                              "Yuyv", "Uyvy", "Lut8"};
  return kNames[layout];
}

// The address is kept as an integer, so functions of different signatures fit in one list and
// compare with ==.
struct Slot {
  std::string name;
  uintptr_t fn;  // 0 for an empty slot
};

template <class Fn>
uintptr_t Address(Fn fn) {
  return reinterpret_cast<uintptr_t>(fn);
}

inline std::vector<Slot> SlotsOf(const travex::ScaleRows& rows) {
  std::vector<Slot> slots;
  auto pair = [](const char* a, const char* b) { return std::string("[") + a + "][" + b + "]"; };
  for (int s = 0; s < travex::kRowLayoutCount; ++s) {
    for (int m = 0; m < travex::kRowLayoutCount; ++m) {
      const std::string at = pair(LayoutName(s), LayoutName(m));
      slots.push_back({"linear" + at, Address(rows.resample.linear[s][m])});
      slots.push_back({"nearest" + at, Address(rows.resample.nearest[s][m])});
      slots.push_back({"planned" + at, Address(rows.resample.planned[s][m])});
      slots.push_back({"shiftRuns" + at, Address(rows.resample.shiftRuns[s][m])});
    }
    slots.push_back(
        {std::string("smooth[") + LayoutName(s) + "]", Address(rows.filters.smooth[s])});
    slots.push_back({std::string("halve[") + LayoutName(s) + "]", Address(rows.filters.halve[s])});
    slots.push_back(
        {std::string("halveFrom[") + LayoutName(s) + "]", Address(rows.filters.halveFrom[s])});
    slots.push_back({std::string("halvePairFrom[") + LayoutName(s) + "]",
                     Address(rows.filters.halvePairFrom[s])});
    slots.push_back({std::string("halvePairFrame[") + LayoutName(s) + "]",
                     Address(rows.filters.halvePairFrame[s])});
    slots.push_back({std::string("halvePairRows[") + LayoutName(s) + "]",
                     Address(rows.filters.halvePairRows[s])});
    slots.push_back({std::string("streamHalvePairRows[") + LayoutName(s) + "]",
                     Address(rows.filters.streamHalvePairRows[s])});
    slots.push_back({std::string("quarterPairRows[") + LayoutName(s) + "]",
                     Address(rows.filters.quarterPairRows[s])});
    for (int o = 0; o <= travex::kMaxPixelBytes; ++o) {
      slots.push_back(
          {std::string("halveBuiltPair[") + LayoutName(s) + "][" + std::to_string(o) + "]",
           Address(rows.filters.halveBuiltPair[s][o])});
    }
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

// With n converters, entry id is a converter, entry n + id its stream counterpart, and entry 2n
// the fence.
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
