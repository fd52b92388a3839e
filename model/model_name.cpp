/*
 * Builds a model's display name from its table row; a code without one still gets text.
 */
#include "model/model_name.h"

#include "model/logger_models.h"

namespace dl {

std::string modelDisplayName(int32_t code) {
  const LoggerModel* m = loggerModel(code);
  if (!m) return "unknown (code " + std::to_string(code) + ")";
  return std::string(m->name) + " (" + std::to_string(code) + ")";
}

}  // namespace dl
