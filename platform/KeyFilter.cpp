#include "KeyFilter.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Works on the difference between the box's last text and the edited one, so
// typing, pasting and replacing a selection are all seen as "these characters
// inserted here".
class FilteringValidator : public QValidator {
 public:
  FilteringValidator(QLineEdit* box, KeyFilterFunction filter)
      : QValidator(box), filter_(std::move(filter)), last_(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
  }

  State validate(QString& input, int& pos) const override {
    const QString& old = last_;
    if (input == old) return Acceptable;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(old.size(), input.size());
    while (prefix < shorter && old[prefix] == input[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix]) ++suffix;
    const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
    if (inserted.isEmpty()) return Acceptable;  // only deleted

    QString accepted;
    for (QChar c : inserted) {
      const QString context = old.left(prefix) + accepted + old.mid(prefix);
      const int code = filter_(c.unicode(), context);
      if (code != 0) accepted += QChar(static_cast<char16_t>(code));
    }
    if (accepted.isEmpty()) return Invalid;  // nothing changes, a selection included
    input = old.left(prefix) + accepted + old.right(suffix);
    pos = static_cast<int>(prefix + accepted.size());
    return Acceptable;
  }

 private:
  KeyFilterFunction filter_;
  QString last_;
};

}  // namespace

void InstallKeyFilter(QLineEdit* box, KeyFilterFunction filter) {
  box->setValidator(new FilteringValidator(box, std::move(filter)));
}
