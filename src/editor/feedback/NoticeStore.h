#pragma once
// Short messages for the user, shown as a toast at the bottom of the window
// for 3.5 seconds. A new notice replaces the shown one and starts the period
// again.

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

namespace plenk {

inline constexpr int kNoticeMilliseconds = 3500;

class NoticeStore : public QObject {
  Q_OBJECT
 public:
  explicit NoticeStore(QObject* parent = nullptr);

  const std::optional<std::string>& message() const { return message_; }
  void notify(std::string text);
  void dismiss();

 Q_SIGNALS:
  void changed();

 private:
  std::optional<std::string> message_;
  QTimer clearing_;
};

}  // namespace plenk
