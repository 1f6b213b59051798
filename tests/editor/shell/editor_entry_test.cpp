/*
 * Checks, case by case, that chooseEditorView picks the main or presentation view from the window
 * label and arguments, and that createEditorPage builds a page whose object name matches that
 * view. In the table, the exact argument --view=presentation anywhere among other arguments
 * switches a main window, a presentation label stays presentation whatever the arguments say, and
 * a differently cased, split or file-like argument, a capitalised label or an empty label all give
 * the main view.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "WidgetsApp.h"
#include "editor/shell/EditorEntry.h"

namespace plenk {
namespace {

struct ViewCase {
  const char* label;
  QStringList arguments;
  EditorView expected;
  const char* pageName;
};

// Makes gtest name each case by its label and space-joined arguments in failure messages.
void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.label << " [" << c.arguments.join(' ').toStdString() << "]";
}

class ViewChoice : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewChoice, PicksTheViewFromLabelAndArguments) {
  const ViewCase& c = GetParam();
  EXPECT_EQ(chooseEditorView(c.label, c.arguments), c.expected);

  // The page is built for real, so an application object must exist first.
  testing::widgetsApp();
  PageContext context;
  context.windowLabel = c.label;
  context.arguments = c.arguments;
  std::unique_ptr<QWidget> page(createEditorPage(context));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), c.pageName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewChoice,
    ::testing::Values(
        ViewCase{"main", {}, EditorView::main, "mainView"},
        ViewCase{"presentation", {}, EditorView::presentation, "presentationView"},
        ViewCase{"main", {"--view=presentation"}, EditorView::presentation, "presentationView"},
        ViewCase{"main", {"a.plenk", "--view=presentation", "b.plenk"}, EditorView::presentation,
                 "presentationView"},
        ViewCase{"presentation", {"--view=main"}, EditorView::presentation, "presentationView"},
        // Only the exact option counts; a file that happens to be named so is still a file.
        ViewCase{"main", {"--view=Presentation"}, EditorView::main, "mainView"},
        ViewCase{"main", {"--view", "presentation"}, EditorView::main, "mainView"},
        ViewCase{"main", {"view=presentation.plenk"}, EditorView::main, "mainView"},
        ViewCase{"Presentation", {}, EditorView::main, "mainView"},
        ViewCase{"", {}, EditorView::main, "mainView"}));

}  // namespace
}  // namespace plenk
