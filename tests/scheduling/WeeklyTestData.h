/*
 * Builds the bytes of one delivery file: ten plain lines (slip, date, time, recurring flag, code,
 * vehicle, account, name, a fixed reference and an attention line), then twelve quoted address
 * lines, each ended by CRLF. The arguments do not follow the line order: vehicle is the fourth
 * argument but the sixth line.
 */
#pragma once

#include <QByteArray>
#include <QString>

// A delivery file as the delivery window writes it, 22 lines.
inline QByteArray WeeklyDeliveryFile(const QString& slip, const QString& date, const QString& time,
                                     const QString& vehicle, const QString& recurring = QStringLiteral("False"),
                                     const QString& code = QString(), const QString& account = QStringLiteral("A100"),
                                     const QString& name = QStringLiteral("Harbour Bakery")) {
  QByteArray b;
  for (const QString& line : {slip, date, time, recurring, code, vehicle, account, name, QStringLiteral("PO 77"),
                              QStringLiteral("Back door")})
    b += line.toLatin1() + "\r\n";
  for (const char* line : {"Harbour Bakery", "12 Quay St", "", "Springfield", "IL", "62701", "Harbour Bakery",
                           "3 Dock Rd", "Unit 2", "Springfield", "IL", "62702"})
    b += "\"" + QByteArray(line) + "\"\r\n";
  return b;
}
