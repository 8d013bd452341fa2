#pragma once

#include "sharing/VideoView.h"

// The wide gallery tile, 225 x 82, with a bold title and an author line: the community grid, My Collection
// and the search results.
class SearchVideoView : public VideoView {
    Q_OBJECT
public:
    explicit SearchVideoView(QWidget* parent = nullptr);
    // Given the client first, then the entry, whose thumbnail it starts to load.
    SearchVideoView(const AtomFeed::Entry& entry, YoutubeServerInterface* service, QWidget* parent = nullptr);

    QLabel* byAuthorTF() const { return m_byAuthorTF; }

protected:
    void showVideoInfo(const AtomFeed::Entry& entry) override;

private:
    QLabel* m_byAuthorTF = nullptr;
};
