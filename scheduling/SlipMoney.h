#pragma once

#include "core/values/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The money of the slip shown in the print window: the subtotal of its items,
// the two taxes, the delivery charge and the grand total. Every amount is
// exact; each tax is computed exactly and rounded once to cents (halves away
// from zero), and that one value is shown, added, printed and posted.
namespace SlipMoney {

// A tax rate: the leading number of its text, "." or "," as its one decimal
// separator ("4.0" is 4, "5,0" is 5, "7,5" is 7.5, "" and text that starts
// with no digit are 0). Kept to four decimals.
Money ReadRate(const QString& text);

// An amount text of the slip (a caption, a cell, a set-up amount). Empty text
// is 0. Text that is no amount is 0 too, and is added to `unreadable` when
// given, so that the window can tell the operator.
Money ReadAmount(const QString& text, QStringList* unreadable = nullptr);

// amount × rate / 100, exact, rounded once to cents, halves away from zero.
Money PercentOf(Money amount, Money rate);

// A price times a quantity, exact, rounded once to cents (halves away from
// zero); nullopt when out of range.
std::optional<Money> ItemTotal(Money price, Money quantity);

// A typed quantity: digits with at most one decimal point. nullopt for text
// that holds no digit.
std::optional<Money> ReadQuantity(const QString& text);

// The most units a slip line can hold.
inline constexpr qint64 kMostUnits = 32767;

// The tax option buttons: "Calculate Primary Tax ONLY", "Calculate Secondary
// Tax ONLY", "Calculate Both Taxes".
struct TaxOptions {
  bool selected[3] = {false, false, false};
  bool enabled[3] = {true, true, true};
};

// The options as the set-up's two apply boxes set them. Both ticked: "Both"
// enabled and selected, the other two keep their enabling. Otherwise each
// single option is selected and enabled exactly when its tax applies, and
// "Both" is deselected and disabled, so that all three may end deselected.
TaxOptions SetupTaxOptions(bool apply1, bool apply2, const TaxOptions& now);

// The set-up values the taxes are computed from, as their boxes hold them.
struct TaxSettings {
  QString heading1, heading2;
  QString rate1, rate2;
  bool apply1 = false, apply2 = false;
  bool graduated = false;
  QString limit;      // the highest subtotal taxed at the primary rate
  QString surcharge;  // the flat second tax above that subtotal
};

struct Taxes {
  QString heading1, heading2;
  QString tax1, tax2;  // the captions: currency text, or the plain number of a graduated tax at or below the limit
  Money amount1, amount2;
};

// Plain scheme: tax 1 at rate 1 when the primary or both option is selected,
// tax 2 at rate 2 when the secondary or both option is selected, otherwise 0.
// Graduated scheme: a subtotal above the limit pays rate 2 on the whole as tax
// 1 and the surcharge as tax 2; at or below the limit tax 1 is rate 1 and tax
// 2 rate 2 (only when the second tax applies, else 0), both in plain number
// form ("25", "2.33"). The options play no part in the graduated scheme.
Taxes ComputeTaxes(Money subtotal, const TaxSettings& settings, const TaxOptions& options,
                   QStringList* unreadable = nullptr);

// The sum of the amounts; nullopt when it leaves the range of an amount.
std::optional<Money> Sum(const std::vector<Money>& amounts);

}  // namespace SlipMoney
