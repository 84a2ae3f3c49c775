#include "platform/Forms.h"
#include "platform/LayoutStore.h"
#include "tests/support/ProgramTest.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

class RulesForm : public Form {
 public:
  RulesForm() : Form(QStringLiteral("frmRules"), QStringLiteral("TestKey")) {}
  void Form_Load() override {
    auto* layout = new QVBoxLayout(this);
    button = new QPushButton(QStringLiteral("Go"), this);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    resize(300, 200);
  }
  QPushButton* button = nullptr;
  int clicks = 0;
};

class HouseRulesTest : public ProgramTest {};

TEST_F(HouseRulesTest, AFocusedButtonAnswersReturnEnterAndSpace) {
  RulesForm& f = Forms::Get<RulesForm>();
  QTest::keyClick(f.button, Qt::Key_Return);
  QTest::keyClick(f.button, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(f.button, Qt::Key_Space);
  EXPECT_EQ(f.clicks, 3);
  QTest::keyClick(f.button, Qt::Key_Return, Qt::ControlModifier);
  f.button->setEnabled(false);
  QTest::keyClick(f.button, Qt::Key_Return);
  EXPECT_EQ(f.clicks, 3);
}

TEST_F(HouseRulesTest, AClickablePictureActsOnAClickAndIsNoFocusStop) {
  ClickablePicture picture;
  int clicks = 0;
  picture.onClick = [&] { ++clicks; };
  picture.resize(40, 40);
  QTest::mouseClick(&picture, Qt::LeftButton);
  QTest::mouseClick(&picture, Qt::RightButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picture.focusPolicy(), Qt::NoFocus);
}

TEST_F(HouseRulesTest, AWindowFirstOpensCentredAndAStoredLayoutIsKeptOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    RulesForm& f = Forms::Get<RulesForm>();
    EXPECT_LE(std::abs(f.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(f.geometry().center().y() - screen.center().y()), 1);
    // Stored far off the screen and larger than it.
    f.setGeometry(screen.right() + 500, screen.bottom() + 500, screen.width() + 200, 150);
    LayoutStore::Save(&f, f.layoutGroup());
    Forms::Unload(f);
    ProcessDeletes();
  }
  RulesForm& again = Forms::Get<RulesForm>();
  EXPECT_TRUE(screen.contains(again.geometry())) << again.geometry().x() << "," << again.geometry().y();
  EXPECT_EQ(again.height(), 150);
}

}  // namespace
