/*
 * Turns the analysis preferences into QSettings values and back. A set of limits is kept as two
 * lists of texts and a unit flag; readSet and writeSet handle this form both for the active checks
 * and for each preset, with the keys passed in. Presets lie in a QSettings array, which saving
 * replaces as a whole. Loading falls back to defaults where a value is missing or out of range.
 */
#include "app/gui/analysis_preferences.h"

#include <QStringList>

namespace dl {
namespace {

// Loading and saving share these keys; changing one leaves values already kept under the old key
// unread.
constexpr const char* kLimitsKey = "analysis/limits";
constexpr const char* kGuidelinesKey = "analysis/guidelines";
constexpr const char* kCelsiusKey = "analysis/celsius";
constexpr const char* kOutdoorKey = "analysis/outdoorPpm";
constexpr const char* kPresetsKey = "analysis/presets";  // a list of groups

// One set as three values: its limits, its guidelines and its temperature unit.
LimitSet readSet(const QSettings& s, const QString& limitsKey, const QString& guidelinesKey,
                 const QString& celsiusKey) {
  LimitSet set;
  for (const QString& text : s.value(limitsKey).toStringList())
    if (const auto l = parseLimit(text.toStdString())) set.limits.push_back(*l);
  for (const QString& text : s.value(guidelinesKey).toStringList())
    if (const auto g = parseGuideline(text.toStdString())) set.guidelines.push_back(*g);
  // A set kept without a unit counts as Celsius.
  set.celsius = s.value(celsiusKey, true).toBool();
  return set;
}

void writeSet(QSettings& s, const LimitSet& set, const QString& limitsKey, const QString& guidelinesKey,
              const QString& celsiusKey) {
  QStringList limits, guidelines;
  for (const Limit& l : set.limits) limits << QString::fromStdString(limitText(l));
  for (const AveragingGuideline& g : set.guidelines) guidelines << QString::fromStdString(guidelineText(g));
  s.setValue(limitsKey, limits);
  s.setValue(guidelinesKey, guidelines);
  s.setValue(celsiusKey, set.celsius);
}

}  // namespace

AnalysisPreferences loadAnalysisPreferences(const QSettings& settings) {
  AnalysisPreferences p;
  p.limits = readSet(settings, QLatin1String(kLimitsKey), QLatin1String(kGuidelinesKey), QLatin1String(kCelsiusKey));
  bool ok = false;
  const double outdoor = settings.value(kOutdoorKey).toDouble(&ok);
  // A missing or unreadable value leaves ok false and the default in place. 420 is taken; -1 and
  // 5000 are not.
  if (ok && outdoor >= 0 && outdoor < 5000) p.outdoorPpm = outdoor;
  // QSettings arrays need a non-const object; read them through the keys instead.
  const int count = settings.value(QStringLiteral("%1/size").arg(QLatin1String(kPresetsKey))).toInt();
  // Array groups count from 1 in the keys, so the first preset's name is at
  // analysis/presets/1/name. A missing size reads as 0 and gives no presets.
  for (int i = 1; i <= count; ++i) {
    const QString at = QStringLiteral("%1/%2/").arg(QLatin1String(kPresetsKey)).arg(i);
    const QString name = settings.value(at + QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty()) continue;
    p.presets.push_back(
        {name.toStdString(), readSet(settings, at + QStringLiteral("limits"), at + QStringLiteral("guidelines"),
                                     at + QStringLiteral("celsius"))});
  }
  return p;
}

void saveAnalysisPreferences(QSettings& settings, const AnalysisPreferences& p) {
  writeSet(settings, p.limits, QLatin1String(kLimitsKey), QLatin1String(kGuidelinesKey), QLatin1String(kCelsiusKey));
  settings.setValue(kOutdoorKey, p.outdoorPpm);
  // Without this, saving two presets over three would leave the third group behind.
  settings.remove(QLatin1String(kPresetsKey));
  settings.beginWriteArray(QLatin1String(kPresetsKey), static_cast<int>(p.presets.size()));
  for (int i = 0; i < static_cast<int>(p.presets.size()); ++i) {
    settings.setArrayIndex(i);
    const UserPreset& preset = p.presets[static_cast<std::size_t>(i)];
    settings.setValue(QStringLiteral("name"), QString::fromStdString(preset.name));
    // Bare keys suffice while the array is open, since QSettings puts the group in front.
    writeSet(settings, preset.set, QStringLiteral("limits"), QStringLiteral("guidelines"), QStringLiteral("celsius"));
  }
  settings.endArray();
  settings.sync();
}

}  // namespace dl
