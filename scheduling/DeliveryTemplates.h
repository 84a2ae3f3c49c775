#pragma once

#include "core/files/RecordCodec.h"
#include "core/values/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Delivery templates: the lines of a delivery kept under a name, one 70-byte
// record a line, in "/Templates/Deliveries/<name>.txt".
struct DeliveryTemplateRecord {
  QString Units;        // 10: units text of the line
  QString Description;  // 45: item name or description
  QString Price;        // 10: unit price as a plain number ("12.5")
  QString Flag;         // 5: always "True"; not read back
};

namespace DeliveryTemplates {

inline constexpr int kRecordLength = 70;
inline constexpr int kMaxNameLength = 64;
inline constexpr int kDescriptionWidth = 45;

inline const QString kFolder = QStringLiteral("/Templates/Deliveries");

const RecordLayout<DeliveryTemplateRecord>& Layout();

// "/Templates/Deliveries/" + file name (with ".txt").
QString FileName(const QString& templateFile);

// A name the operator gave can stand as a template file name: not blank after
// trimming, none of / \ , . - : ; * ? " < > | nor a control character, at
// most 64 characters.
bool IsUsableName(const QString& name);

// The template files of the folder ("*.txt"), in name order.
QStringList TemplateFiles();

// Writes the records as the whole template file, replacing an older one in
// one step.
bool SaveTemplate(const QString& name, const std::vector<DeliveryTemplateRecord>& records);

// The whole records of a template file, at most `limit` of them; a torn last
// record is never read.
std::vector<DeliveryTemplateRecord> ReadTemplate(const QString& templateFile, int limit);

bool DeleteTemplate(const QString& templateFile);

// A stored price, read tolerantly: "12.5", "12.50", "1,250.00", "$12.50".
std::optional<Money> ReadPrice(const QString& text);

// A description that fills all 45 characters was cut when it was saved: it
// takes back the full name when exactly one item name begins with it.
QString CompleteDescription(const QString& description, const QStringList& itemNames);

}  // namespace DeliveryTemplates
