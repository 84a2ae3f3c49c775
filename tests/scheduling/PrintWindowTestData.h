#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A delivery as the delivery window stores it, for the print window's tests.
struct TestDelivery {
  QString slip;
  QString date = QStringLiteral("12/14/2026");
  QString time = QStringLiteral("08:00am");
  QString vehicle = QStringLiteral("Truck 1");
  QString recurring = QStringLiteral("False");
  QString code;
  QString account = QStringLiteral("1001");
  QString name = QStringLiteral("Ann Lee");
  QStringList soldTo = {QStringLiteral("Ann Lee"), QStringLiteral("1 Elm St"), QStringLiteral("Apt 2"),
                        QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701")};
  QStringList shipTo = {QStringLiteral("Ann Lee"), QStringLiteral("9 Oak Rd"), QString(),
                        QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62702")};

  // The 22 lines of the delivery file.
  QByteArray file() const {
    QByteArray b;
    for (const QString& line : {slip, date, time, recurring, code, vehicle, account, name, QStringLiteral("PO 1"),
                                QStringLiteral("Side door")})
      b += line.toLatin1() + "\r\n";
    for (const QString& v : soldTo + shipTo) b += "\"" + v.toLatin1() + "\"\r\n";
    return b;
  }
};

// An items file: the slip, the count, four lines per item, the quoted amount.
inline QByteArray TestItemsFile(const QString& slip, const QList<QStringList>& items, const QString& amount) {
  QByteArray b = slip.toLatin1() + "\r\n" + QByteArray::number(items.size()) + "\r\n";
  for (const QStringList& item : items)
    for (const QString& cell : item) b += cell.toLatin1() + "\r\n";
  b += "\"" + amount.toLatin1() + "\"\r\n";
  return b;
}
