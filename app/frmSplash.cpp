/*
 * Builds the first window: the program's name beside a drawn logo, a progress bar that a timer
 * fills, Continue, and a hidden welcome frame that explains the set-up. Continue opens the main
 * menu when the set-up files exist and otherwise reveals the frame. Either logo opens the set-up
 * window. Both the main-menu route and the logo route unload the splash window.
 */
#include "app/frmSplash.h"

#include "app/frmStartup.h"
#include "core/entry/ApplicationRoutines.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The Ombrelware logo: an umbrella over the maker's name.
QPixmap Logo() {
  // Qt angles count sixteenths of a degree, so the pie from 0 through 180*16 is the upper half of
  // the 80 by 60 ellipse: the canopy.
  QPixmap pixmap(120, 90);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x4e, 0x9a));
  p.drawPie(QRectF(20, 6, 80, 60), 0, 180 * 16);
  p.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), 3));
  // The handle runs down from the canopy's middle. The arc starting at 180 degrees and spanning
  // another 180 draws the lower half of a small ellipse, the hook at the handle's foot.
  p.drawLine(QPointF(60, 36), QPointF(60, 62));
  p.drawArc(QRectF(52, 56, 8, 10), 180 * 16, 180 * 16);
  QFont f = p.font();
  f.setBold(true);
  f.setPointSize(10);
  p.setFont(f);
  p.drawText(QRectF(0, 68, 120, 20), Qt::AlignCenter, QStringLiteral("Ombrelware"));
  return pixmap;
}

// The logo acts on a click but is no focus stop: Tab never lands on it.
ClickablePicture* LogoPicture(const QString& tip, QWidget* parent) {
  auto* l = new ClickablePicture(parent);
  l->setPixmap(Logo());
  l->setFixedSize(132, 100);
  l->setAlignment(Qt::AlignCenter);
  l->setToolTip(tip);
  return l;
}

}  // namespace

frmSplash::frmSplash() : Form(QStringLiteral("frmSplash"), QStringLiteral("SplashScreen")) {}

void frmSplash::Form_Load() {
  const QString title = ProgramTitle();
  setWindowTitle(title + QStringLiteral(" - by Ombrelware"));
  auto* layout = new QGridLayout(this);

  // Only slots 1 to 3 are filled: slot 2 is the large bold title and slot 3 the centred name under
  // the logo.
  lblProductName[1] = new QLabel(QStringLiteral("Ombrelware's"), this);
  lblProductName[2] = new QLabel(title, this);
  lblProductName[3] = new QLabel(title, this);
  for (int i = 1; i <= 3; ++i) lblProductName[i]->setToolTip(QStringLiteral("The Name of this program"));
  QFont big = lblProductName[2]->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  lblProductName[2]->setFont(big);
  lblProductName[3]->setAlignment(Qt::AlignCenter);

  lblVersion = new QLabel(this);
  lblNotice = new QLabel(this);
  const char* const running[3] = {"Ombrelware Programs share files.", "Exit all other Ombrelware Programs",
                                  "before continuing...."};
  for (int i = 0; i < 3; ++i) lblRunning[i] = new QLabel(QLatin1String(running[i]), this);

  // Image1[0] stands beside the name and Image1[1] sits inside the welcome frame; Image1_Click
  // tells them apart by index.
  Image1[0] = LogoPicture(QStringLiteral("Shows the Setup Screen"), this);
  Image1[0]->onClick = [this] { Image1_Click(0); };
  cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
  cmdContinue->setToolTip(QStringLiteral("Starts the Program"));
  connect(cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(ProgressBar1->minimum());

  fraWelcome = new QGroupBox(QStringLiteral("Welcome to ") + title, this);
  auto* welcome = new QGridLayout(fraWelcome);
  const char* const lines[] = {
      "It has a series of File Folders where information the program requires is stored.",
      "Enter the information for each Folder.",
      "The Setup Screen will be displayed when you click our LOGO.",
  };
  int row = 0;
  for (const char* line : lines) welcome->addWidget(new QLabel(QLatin1String(line), fraWelcome), row++, 0, 1, 2);
  welcome->addWidget(new QLabel(QStringLiteral("LOGO >"), fraWelcome), row, 0, Qt::AlignRight);
  Image1[1] = LogoPicture(QStringLiteral("Yes me, I'm the LOGO"), fraWelcome);
  Image1[1]->onClick = [this] { Image1_Click(1); };
  welcome->addWidget(Image1[1], row++, 1, Qt::AlignLeft);
  const char* const after[] = {
      "The program will start.(Unless you forgot something)",
      "When you're completed, click on the Menu Button. That's it!",
      "An unsuccessful attempt was made to restore it from the Backup Folder. You need to recreate it.",
      "You may return to the Setup Screen at any time and make changes by Selecting Files | Create/Modify from the "
      "Main Menu Screen.",
      "If you see this screen after initial Setup, one of your files is missing.",
  };
  for (const char* line : after) {
    auto* label = new QLabel(QLatin1String(line), fraWelcome);
    label->setWordWrap(true);
    welcome->addWidget(label, row++, 0, 1, 2);
  }
  // The frame stays hidden until Continue finds the set-up files missing.
  fraWelcome->hide();

  layout->addWidget(Image1[0], 0, 0, 3, 1);
  layout->addWidget(lblProductName[3], 3, 0);
  layout->addWidget(lblProductName[1], 0, 1);
  layout->addWidget(lblProductName[2], 1, 1);
  layout->addWidget(lblVersion, 2, 1);
  for (int i = 0; i < 3; ++i) layout->addWidget(lblRunning[i], 3 + i, 1);
  layout->addWidget(ProgressBar1, 6, 0, 1, 2);
  layout->addWidget(fraWelcome, 7, 0, 1, 2);
  layout->addWidget(lblNotice, 8, 0, 1, 2);
  layout->addWidget(cmdContinue, 9, 1, Qt::AlignRight);
  // Height beyond what the lines need gathers below them, not between them.
  layout->setRowStretch(10, 1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer1->start();
}

void frmSplash::Form_Activate() {
  // Continue holds the focus: Return or Space starts the program.
  cmdContinue->setFocus();
  // Set on each activation, so the notice shows the year of Clock::Today at that moment.
  lblVersion->setText(QStringLiteral("Version 1.0.0"));
  lblNotice->setText(QStringLiteral("Copyright %1 Ombrelware. %2 is a program of Ombrelware.")
                         .arg(Clock::Today().year())
                         .arg(ProgramTitle()));
}

// Adds ten points per tick until the bar reaches 50, then jumps by 50. From 0, the fifth 100 ms
// tick reaches 50 and becomes 100, which meets the maximum. The bar is then hidden and the timer
// stopped, about half a second after load.
void frmSplash::Timer1_Timer() {
  ProgressBar1->setValue(ProgressBar1->value() + 10);
  if (ProgressBar1->value() == 50) {
    ProgressBar1->setValue(ProgressBar1->value() + 50);
    if (ProgressBar1->maximum() <= ProgressBar1->value()) {
      ProgressBar1->hide();
      Timer1->stop();
    }
  }
}

void frmSplash::cmdContinue_Click() {
  // The main menu opens only once the set-up files exist. Otherwise the splash window stays and
  // shows the welcome frame.
  if (ApplicationRoutines::SetupFilesExist()) {
    Forms::ShowForm(Forms::Get<frmStartup>());
    // The menu is shown before the splash window unloads, so a window stays on screen.
    Forms::Unload(*this);
  } else {
    fraWelcome->show();
    // Return or Space now opens the set-up, as a click on the logo does.
    Image1[1]->setFocus();
  }
}

void frmSplash::Image1_Click(int index) {
  // Index 1 is the logo inside the welcome frame. The frame is hidden before the set-up window is
  // shown; Main already loaded that window hidden at start-up.
  if (index == 1) fraWelcome->hide();
  Forms::ShowForm(frmStartup::SetupWindow());
  Forms::Unload(*this);
}
