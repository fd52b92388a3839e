/*
 * Builds one sentence from a store's counts; only a count of exactly 1 takes the singular, so zero
 * reads "0 records, 0 new."
 */
#include "archive/store_outcome_text.h"

namespace dl {

std::string storeOutcomeText(const StoreOutcome& outcome) {
  std::string text = "Stored in the archive: " + std::to_string(outcome.records) +
                     (outcome.records == 1 ? " record, " : " records, ") + std::to_string(outcome.newRecords) + " new";
  if (outcome.replaced > 0) text += ", " + std::to_string(outcome.replaced) + " replaced";
  return text + ".";
}

}  // namespace dl
