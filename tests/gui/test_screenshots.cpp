// The manual's pictures as the screenshot program makes them into a temporary folder: each one is there,
// within the manual's size, and shows something. Taking the screen from outside the program gave menus
// that were never captured, a black about box and pictures of one colour; these checks catch each.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>

#include "support/temp_folder.h"

namespace lf {
namespace {

const char* const kMenus[] = {"menu-quick-open", "menu-file",   "menu-window", "menu-help",
                              "menu-edit",       "menu-format", "menu-lexicon", "menu-popup"};
const char* const kDialogs[] = {"main-window",      "about",          "column-generate", "column-transform",
                                "column-formulate", "column-annotate", "wizard",         "new-language-question",
                                "web-export",       "find",           "view-options",    "notes",
                                "fill-lexicon-question", "alphabet",
                                "ipa-chart"};

int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

double DarkShare(const QImage& image) {
  long dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 48 ? 1 : 0;
  return static_cast<double>(dark) / (static_cast<double>(image.width()) * image.height());
}

// Below the menu bar, whose highlighted title would count too.
long DifferingPixelsBelowMenuBar(const QImage& a, const QImage& b) {
  long differ = 0;
  for (int y = 24; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return differ;
}

QImage Picture(const TempFolder& folder, const char* name) {
  return QImage(QString::fromStdString(folder / (std::string(name) + ".png"))).convertToFormat(QImage::Format_RGB32);
}

// One run of the program for all the checks: it takes a few seconds.
TEST(Screenshots, EveryPictureIsMadeAndShowsWhatItShould) {
  TempFolder folder("lexiforge-shots");
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(LEXIFORGE_SCREENSHOTS), {QString::fromStdString(folder.path().string())});
  const bool finished = program.waitForFinished(180000) && program.exitStatus() == QProcess::NormalExit;
  const std::string output = program.readAllStandardError().toStdString();
  ASSERT_TRUE(finished) << output;
  EXPECT_EQ(program.exitCode(), 0) << output;

  QStringList names;
  for (const char* name : kMenus) names << name;
  for (const char* name : kDialogs) names << name;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QImage image = Picture(folder, name.toUtf8().constData());
    ASSERT_FALSE(image.isNull()) << "no picture";
    EXPECT_LE(image.width(), 1024);
    EXPECT_LE(image.height(), 720);
    EXPECT_GE(image.width(), 120);
    EXPECT_GE(image.height(), 80);
    // A window with text in it has far more than a handful of colours; a blank or black capture has one.
    EXPECT_GE(DistinctColours(image), 32);
    EXPECT_LT(DarkShare(image), 0.5) << "mostly black";
  }

  const QImage main = Picture(folder, "main-window");
  ASSERT_FALSE(main.isNull());
  for (const char* name : kMenus) {
    SCOPED_TRACE(name);
    const QImage menu = Picture(folder, name);
    ASSERT_EQ(menu.size(), main.size());
    // Each menu is pictured over the main window as it is pictured alone, so only the open menu changes
    // pixels below the menu bar. The smallest menu, the quick-open one of a single item, changes about 1900.
    EXPECT_GT(DifferingPixelsBelowMenuBar(menu, main), 1200);
  }
}

}  // namespace
}  // namespace lf
