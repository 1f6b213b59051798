// Notices clear themselves once their period is over; a new notice replaces
// the shown one and starts the period again. The clearing timer is fired by
// hand: no test waits for it.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "../shell/WidgetsApp.h"
#include "editor/feedback/NoticeStore.h"

namespace plenk {
namespace {

class NoticeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearing_ = notices_.findChild<QTimer*>(QStringLiteral("noticeClearing"));
    ASSERT_NE(clearing_, nullptr);
  }
  void periodEnds() { QMetaObject::invokeMethod(clearing_, "timeout"); }

  // The timer needs the application's event loop.
  QApplication& app_ = testing::widgetsApp();
  NoticeStore notices_;
  QTimer* clearing_ = nullptr;
};

TEST_F(NoticeStoreTest, ANoticeClearsWhenItsPeriodEnds) {
  QSignalSpy changed(&notices_, &NoticeStore::changed);
  notices_.notify("Saved");
  EXPECT_EQ(notices_.message(), "Saved");
  EXPECT_TRUE(clearing_->isActive());
  EXPECT_TRUE(clearing_->isSingleShot());
  EXPECT_EQ(clearing_->interval(), kNoticeMilliseconds);
  periodEnds();
  EXPECT_FALSE(notices_.message());
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(NoticeStoreTest, ANewNoticeReplacesTheShownOneAndStartsAFullPeriod) {
  notices_.notify("first");
  // Most of the first period has gone by.
  clearing_->start(1);
  notices_.notify("second");
  EXPECT_EQ(notices_.message(), "second");
  EXPECT_TRUE(clearing_->isActive());
  EXPECT_EQ(clearing_->interval(), kNoticeMilliseconds);
  periodEnds();
  EXPECT_FALSE(notices_.message());
}

TEST_F(NoticeStoreTest, DismissClearsAtOnceAndALaterNoticeShowsNormally) {
  notices_.notify("first");
  notices_.dismiss();
  EXPECT_FALSE(notices_.message());
  EXPECT_FALSE(clearing_->isActive());

  QSignalSpy changed(&notices_, &NoticeStore::changed);
  notices_.dismiss();
  EXPECT_EQ(changed.count(), 0) << "nothing to dismiss";

  notices_.notify("second");
  EXPECT_EQ(notices_.message(), "second");
  EXPECT_TRUE(clearing_->isActive());
}

}  // namespace
}  // namespace plenk
