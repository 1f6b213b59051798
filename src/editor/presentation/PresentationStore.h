#pragma once
// Whether the presentation window is open, and the actions behind the top
// bar's presentation button: they open and close the window through the
// host's commands.

#include <QObject>
#include <memory>

namespace plenk {

class CommandBridge;
class NoticeStore;

class PresentationStore : public QObject {
  Q_OBJECT
 public:
  // Without a bridge there is no host to open a window.
  PresentationStore(CommandBridge* bridge, NoticeStore& notices, QObject* parent = nullptr);
  ~PresentationStore() override;

  bool open() const { return open_; }
  void setOpen(bool open);

  // Asks the host to open the window; `open` once it has.
  void start();
  // Asks the host to close the window; `open` is false at once, whatever
  // the host answers.
  void stop();
  void toggle();
  // Asks the host whether the window is open and takes its word.
  void refresh();

 Q_SIGNALS:
  void changed();

 private:
  CommandBridge* bridge_;
  NoticeStore& notices_;
  bool open_ = false;
  // Replies that arrive after the store has gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plenk
