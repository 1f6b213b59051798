// The floor under Plenk's start-up figure: a minimal Qt Widgets window with
// one label. With PLENK_STARTUP_PROBE=1 in the environment it prints
// "first-frame <milliseconds>" on stderr once the label's first frame is
// painted, counted from the process's creation as Plenk counts it, and ends.
// Run beside `plenk FILE` on the same machine: what Plenk takes above this
// is its own.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>

#include "platform/base/ProcessClock.h"

namespace {

class ProbedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (reported_ || qEnvironmentVariable("PLENK_STARTUP_PROBE") != QLatin1String("1")) return;
    reported_ = true;
    std::fprintf(stderr, "first-frame %.0f\n", plenk::millisecondsSinceProcessStart());
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ProbedLabel label(QStringLiteral("Plenk"));
  label.setAlignment(Qt::AlignCenter);
  label.resize(1280, 800);
  label.show();
  return QApplication::exec();
}
