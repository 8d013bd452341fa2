#include "editor/PageQuestion.h"

#include "editor/EditorState.h"
#include "model/ProjectDataModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A confirmation acts only on what it asked about: the same page of the same project, on the same layer, in
// the same mode of the editor.
TEST(PageQuestionTest, AnAnswerActsOnlyWhileTheDeskShowsWhatWasAsked)
{
    const std::shared_ptr<ProjectDataModel> project = ProjectDataModel::initWithProjectName(QStringLiteral("Asked"));
    const std::shared_ptr<ProjectDataModel> other = ProjectDataModel::initWithProjectName(QStringLiteral("Other"));
    ASSERT_TRUE(project && other);
    const PageQuestion asked{project, 2, 1, EditorStateEditing, QString()};
    const struct {
        const char* what;
        std::function<void(PageQuestion&)> change;
        bool about;
    } cases[] = {
        {"the same", [](PageQuestion&) {}, true},
        {"another page", [](PageQuestion& q) { q.page = 5; }, false},
        {"another project", [&](PageQuestion& q) { q.project = other; }, false},
        {"the other layer", [](PageQuestion& q) { q.layPosition = 2; }, false},
        {"playing", [](PageQuestion& q) { q.state = EditorStatePlaying; }, false},
        {"a background drawn", [](PageQuestion& q) { q.state = EditorStateBackground, q.background = "US1"; }, false},
    };
    for (const auto& c : cases) {
        PageQuestion shown = asked;
        c.change(shown);
        EXPECT_EQ(asked.isAbout(shown), c.about) << c.what;
    }
    // A question about a project that is gone is about nothing.
    PageQuestion gone = asked;
    gone.project = ProjectDataModel::initWithProjectName(QStringLiteral("Gone"));
    EXPECT_FALSE(gone.isAbout(gone));
}

}  // namespace
