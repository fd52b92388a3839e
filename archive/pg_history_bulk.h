// A logger's history moved in bulk on a PostgreSQL server through the client
// library, in binary: a store's rows sent as two arrays in one statement, and a
// stretch of the history read as it streams from the server (COPY), never held
// whole in memory; and a download's records as one binary value, not as the text
// of a literal twice their size that the server must parse.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/sql_connection.h"

namespace dl {

struct HistoryRow {
  int64_t clock = 0;
  const QByteArray* readings = nullptr;  // packed
};

// Inserts the rows into the logger's history, each replacing the readings (and
// source download) the history holds at its clock value. Clock values are distinct.
bool pgUpsertHistory(SqlConnection& c, int64_t logger, int64_t download, const std::vector<HistoryRow>& rows,
                     std::string* why);

// Inserts a download's packed records and their digest, in binary.
bool pgInsertDownloadRecords(SqlConnection& c, int64_t download, const QByteArray& records, const QByteArray& digest,
                             std::string* why);

// Hands `row` the logger's history records with clock values from `from` to `to`
// (both included) in clock order, at most `limit` of them (-1: all), as the server
// streams them. `readings` points at `length` packed bytes, valid during the call.
using HistoryRowReader = std::function<void(int64_t clock, const char* readings, int length)>;
bool pgReadHistory(SqlConnection& c, int64_t logger, int64_t from, int64_t to, int64_t limit,
                   const HistoryRowReader& row, std::string* why);

}  // namespace dl
