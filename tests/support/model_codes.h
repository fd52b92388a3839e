// The code of every logger model, for tests that run once per model.
#pragma once

#include <vector>

#include "model/logger_models.h"

namespace dl::test {

inline std::vector<int> everyModelCode() {
  std::vector<int> codes;
  for (const LoggerModel& m : loggerModels()) codes.push_back(m.code);
  return codes;
}

}  // namespace dl::test
