// Surveys kept by name: the table `surveys` (a row each) and `survey_places` (its
// places in order). The texts are kept as the program checked them; the lists of
// dates as one text, separated by commas (a date or a range holds none).
#include <QSqlQuery>
#include <QVariant>
#include <map>

#include "archive/place_name.h"
#include "archive/sql_archive.h"
#include "model/readable_text.h"

namespace dl {

namespace {

// Empty text, not NULL, for nothing.
QString text(const std::string& s) { return s.empty() ? QStringLiteral("") : QString::fromStdString(s); }

// The comma goes in only once the text holds something, so "a" and "b" give "a,b". An empty item
// at the front would vanish, which is one reason why surveyProblem refuses empty items. An empty
// list gives empty text.
QString joined(const std::vector<std::string>& items) {
  std::string all;
  for (const std::string& s : items) all += (all.empty() ? "" : ",") + s;
  return text(all);
}

// The reverse of joined. Skipping empty parts makes empty text an empty list; without it, the
// result would be a list with one empty date.
std::vector<std::string> split(const QString& text) {
  std::vector<std::string> items;
  for (const QString& s : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) items.push_back(s.toStdString());
  return items;
}

// Why the survey cannot be kept as it is; nothing when it can.
std::optional<std::string> surveyProblem(const SavedSurvey& survey) {
  if (const auto problem = surveyNameProblem(survey.name)) return problem;
  // A survey is refused without places, so one that was saved has at least one row in
  // survey_places.
  if (survey.places.empty()) return "the survey " + survey.name + " names no place";
  for (const std::string& place : survey.places)
    if (const auto problem = placeNameProblem(place)) return problem;
  // The lists are kept separated by commas, so an item must hold none.
  for (const auto* list : {&survey.skipped, &survey.heating})
    for (const std::string& item : *list)
      if (item.empty() || item.find(',') != std::string::npos)
        return "a date of the survey " + survey.name + " is no date or range: \"" + item + "\"";
  return std::nullopt;
}

}  // namespace

bool SqlArchive::saveSurvey(const SavedSurvey& survey, std::string* why) {
  // Checked before the archive is touched: a survey that breaks the rules would fail the same way
  // on each attempt, and no transaction is needed to find that out.
  if (const auto problem = surveyProblem(survey)) {
    if (why) *why = *problem;
    return false;
  }
  return retried([&] {
    if (!writable(why)) return false;
    if (!connection_.begin(true, why)) return false;
    if (!saveSurveyIn(survey, why)) {
      connection_.rollback();
      return false;
    }
    return connection_.commit(why);
  });
}

// Runs inside the transaction of saveSurvey. Saving under a name already in use replaces that
// survey: its row is updated in place and its list of places is written anew.
bool SqlArchive::saveSurveyIn(const SavedSurvey& survey, std::string* why) {
  SqlConnection& c = connection_;
  for (const std::string& place : survey.places) {
    QSqlQuery q = c.query();
    // One match is enough, since only the place's existence matters. All places are looked up
    // before the first write, so an unknown one is reported by name with nothing yet changed.
    if (!c.run(q, QStringLiteral("SELECT 1 FROM places WHERE name = ? LIMIT 1"), {QString::fromStdString(place)}, why))
      return false;
    if (!q.next()) {
      if (c.rowsEnded(q, why) && why) *why = "the archive holds no place " + readableText(place);
      return false;
    }
  }
  const QString name = QString::fromStdString(survey.name);
  // The old places go first, because the new list may be shorter: a survey cut from three places
  // to two would otherwise keep the old third one. If a later step fails, the rollback brings them
  // back.
  if (!c.run(QStringLiteral("DELETE FROM survey_places WHERE survey = ?"), {name}, why)) return false;
  if (!c.run(
          QStringLiteral("INSERT INTO surveys (name, from_time, to_time, schedule, skipped, heating, outdoor_ppm) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (name) DO UPDATE SET "
                         "from_time = excluded.from_time, to_time = excluded.to_time, "
                         "schedule = excluded.schedule, skipped = excluded.skipped, "
                         "heating = excluded.heating, outdoor_ppm = excluded.outdoor_ppm"),
          {name, QString::fromStdString(survey.from), QString::fromStdString(survey.to),
           QString::fromStdString(survey.schedule), joined(survey.skipped), joined(survey.heating), survey.outdoorPpm},
          why))
    return false;
  // The position starts at 0 and is what surveysIn sorts by, so the places come back in the order
  // in which they were given.
  for (std::size_t i = 0; i < survey.places.size(); ++i) {
    if (!c.run(QStringLiteral("INSERT INTO survey_places (survey, position, place) VALUES (?, ?, ?)"),
               {name, static_cast<int>(i), QString::fromStdString(survey.places[i])}, why))
      return false;
  }
  return true;
}

std::optional<std::vector<SavedSurvey>> SqlArchive::surveys(std::string* why) {
  return retried([&] { return surveysIn(why); });
}

// Reads the surveys first and then adds the places to them from a second query, instead of one
// query for each survey. Nothing to read gives an empty list, as with the loggers.
std::optional<std::vector<SavedSurvey>> SqlArchive::surveysIn(std::string* why) {
  std::vector<SavedSurvey> list;
  if (!readable(why)) {
    if (why && !why->empty()) return std::nullopt;
    return list;
  }
  SqlConnection& c = connection_;
  // One state of the archive for both tables.
  if (!c.begin(false, why)) return std::nullopt;
  auto failed = [&]() -> std::optional<std::vector<SavedSurvey>> {
    c.rollback();
    return std::nullopt;
  };
  // Maps a name to its index in the list. An index stays right when the list grows, where a
  // pointer to an element could be left dangling.
  std::map<std::string, std::size_t> byName;
  {
    QSqlQuery q = c.query();
    if (!c.exec(q,
                QStringLiteral("SELECT name, from_time, to_time, schedule, skipped, heating, outdoor_ppm "
                               "FROM surveys ORDER BY name"),
                why))
      return failed();
    while (q.next()) {
      SavedSurvey s;
      s.name = q.value(0).toString().toStdString();
      s.from = q.value(1).toString().toStdString();
      s.to = q.value(2).toString().toStdString();
      s.schedule = q.value(3).toString().toStdString();
      s.skipped = split(q.value(4).toString());
      s.heating = split(q.value(5).toString());
      s.outdoorPpm = q.value(6).toDouble();
      // Taken before the push, when the list's size is the index the survey is about to get, and
      // before the survey is moved from.
      byName[s.name] = list.size();
      list.push_back(std::move(s));
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  {
    QSqlQuery q = c.query();
    if (!c.exec(q, QStringLiteral("SELECT survey, place FROM survey_places ORDER BY survey, position"), why))
      return failed();
    while (q.next()) {
      const auto found = byName.find(q.value(0).toString().toStdString());
      // A place whose survey was not read above is passed over. For the rest, the query's order by
      // position is kept by appending.
      if (found != byName.end()) list[found->second].places.push_back(q.value(1).toString().toStdString());
    }
    if (!c.rowsEnded(q, why)) return failed();
  }
  // Both queries have gone out of scope with their blocks by now. The list is handed out only if
  // the transaction ends well.
  if (!c.commit(why)) return std::nullopt;
  return list;
}

}  // namespace dl
