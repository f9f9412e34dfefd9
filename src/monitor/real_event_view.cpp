#include "monitor/real_event_view.h"

#include <algorithm>
#include <utility>

#include <QScrollBar>

#include "platform/clock.h"
#include "ui/client/display_texts.h"
#include "ui/icons.h"
#include "ui/text.h"

namespace gk::monitor {
namespace {

constexpr Duration kGatheringTime{50};

QIcon ResultIcon(const AccessEvent& event) {
    return ui::MarkIcon(ui::IsAuthSuccess(event.authResult) ? ui::Mark::Good : ui::Mark::Error);
}

QString TypeText(const AccessEvent& event) {
    return ui::GetAuthTypeText(event.authType, ui::Product::Monitor);
}

QString ResultText(const AccessEvent& event) {
    return ui::GetAuthResultTextWithCode(event.authResult, ui::Product::Monitor);
}

}  // namespace

CRealEventView::CRealEventView(CEdition edition, QWidget* parent) : CReportList(Layout(edition), parent) {
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerItem);
    m_gathering.setSingleShot(true);
    m_gathering.callOnTimeout(this, &CRealEventView::ShowPending);
}

void CRealEventView::Add(AccessEvent event) {
    m_pending.push_back(std::move(event));
    if (!m_gathering.isActive()) m_gathering.start(kGatheringTime);
}

void CRealEventView::Clear() {
    m_gathering.stop();
    m_pending.clear();
    Model().Clear();
}

ui::TableLayout<AccessEvent> CRealEventView::Layout(CEdition edition) {
    const auto time = [edition](const AccessEvent& event) { return ui::FormatDateTime(event.time, edition); };
    const auto userId = [edition](const AccessEvent& event) { return ui::LoggedUserId(event.userId, edition); };
    return {.columns = {
                {.title = tr("Time"), .width = 150, .text = time, .icon = ResultIcon},
                {.title = tr("User ID"), .width = 120, .text = userId},
                {.title = tr("User Name"), .width = 120, .text = &AccessEvent::userName},
                {.title = tr("Node ID"), .width = 60, .number = &AccessEvent::node},
                {.title = tr("Node Name"), .width = 120, .text = &AccessEvent::nodeName},
                {.title = tr("Authenticate Type"), .width = 130, .text = TypeText},
                {.title = tr("Result"), .width = 120, .text = ResultText},
            }};
}

void CRealEventView::ShowPending() {
    const int added = static_cast<int>(m_pending.size());
    const int topRow = verticalScrollBar()->value();
    std::reverse(m_pending.begin(), m_pending.end());
    Model().Insert(0, std::exchange(m_pending, {}));
    Model().Truncate(kMaxRows);

    // An operator who has scrolled down to read keeps his rows in front of him.
    if (topRow > 0) {
        updateGeometries();
        verticalScrollBar()->setValue(topRow + added);
    }
    emit RowsAppeared();
}

}  // namespace gk::monitor
