#pragma once

#include "core/printing/PrinterRoutines.h"

#include <QDate>
#include <QString>
#include <vector>

// The printed invoice: a framed head area (letterhead, logo, title, date,
// invoice number, account, page, sold-to and delivered-to addresses), a ruled
// item table and a totals block, with a detach line and a return line when
// the invoices go on remittance paper. The same routines print a blank form
// with ruled lines for hand-written items. Every x is in a scale of 12240
// units across the printable width (set by PrintInvoiceForm and kept until
// the next SetupPrinter); every y is in twips.
namespace OMPrint {

// Six address fields as the print window shows them.
struct InvoiceAddress {
  QString name, street, apartment, city, state, zip;
};

// One row of the slip's item grid, its texts as shown.
struct InvoiceItem {
  QString quantity, description, price, amount;
};

// The frame, grid lines, title, logo and letterhead of one page. Sets the
// 12240-unit scale and a line width of 6 that later lines keep.
void PrintInvoiceForm(const QString& title);
void DrawBorderBox();
void DrawInvoiceGrid();
void DrawGridRows();
void DrawRuledLines();
void DrawColumnLines();
void PrintTitle(const QString& title, float yInches);

// Date, invoice number, amount enclosed, account, page, the "Vehicle" caption
// and the column headings.
void PrintInvoiceTopSection(const QString& account, const QString& invoiceNo, const QDate& date);
void PrintColumnHeadings();
void PrintDetachLine();

// The customer's address; the town lines follow the customers' address style.
void PrintSoldTo(const InvoiceAddress& soldTo);
// The delivery address with the vehicle and the delivery date line; nothing
// at all when the six fields are empty, no vehicle or date line for "None".
void PrintDeliveredTo(const InvoiceAddress& deliveredTo, const QString& vehicle, const QDate& deliveryDate);

// The item rows from the top of the item area, continuing on new pages (form,
// top section and sold-to block again) when they reach its bottom; the totals
// go to a new page when the rows end too low to leave them room.
void PrintInvoiceItems(int rows, const InvoiceAddress& soldTo, const std::vector<InvoiceItem>& items,
                       const QString& dateText, const QString& invoiceNo, const QString& account);
void NewInvoicePage(const InvoiceAddress& soldTo, const QString& dateText, const QString& invoiceNo,
                    const QString& account);

// The totals block from the amounts as shown; a zero tax leaves its amount
// row empty, a zero delivery charge is printed.
void PrintInvoiceTotals(const QString& subtotal, const QString& tax1, const QString& tax2,
                        const QString& grandTotal, const QString& deliveryCharge);
void PrintTotalsLabels();
void PrintFromLine();

// The ruled lines of a blank form, in place of items and totals.
void DrawItemRules();

// Everything one invoice is printed from, as the print window holds it.
struct InvoiceDocument {
  QString account;      // the account number as shown (trimmed for the first page)
  QString invoiceNo;    // the number shown; a blank form prints none
  QDate date;           // the invoice date (today)
  InvoiceAddress soldTo;
  InvoiceAddress deliveredTo;  // trimmed before printing
  QString vehicle;
  QDate deliveryDate;
  std::vector<InvoiceItem> items;
  QString subtotal, tax1, tax2, grandTotal, deliveryCharge;
  bool populated = true;  // false: a blank form with ruled lines
};

// One invoice on the printer canvas, which the caller has prepared with
// SetupPrinter: form, top section, detach line (remittance paper), sold-to,
// delivered-to, then items and totals or the blank rules; then the document
// is ended. Nothing is trapped: the caller's print job reports errors.
void PrintInvoiceDocument(const InvoiceDocument& invoice);

}  // namespace OMPrint
