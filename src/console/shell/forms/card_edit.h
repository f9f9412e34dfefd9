#pragma once

#include <QLineEdit>

#include "console/shell/session/card_number.h"

namespace gk::console {

/// The two edits of a card number, site code first. A value that is too great turns into the part's limit.
class CCardEdit final : public QWidget {
    Q_OBJECT

public:
    explicit CCardEdit(CardType type, QWidget* parent = nullptr);

    /// Also limits what has been typed.
    void SetCardType(CardType type);

    void SetCard(std::uint32_t card);
    void Clear();

    /// An empty part counts as 0. Until it is edited, a card that was set comes back whole, also with bits that
    /// neither part shows.
    std::uint32_t Card() const;

    /// Whether both parts are filled in.
    bool IsComplete() const;

signals:
    /// By the operator.
    void Edited();

private:
    void Limit();
    CardParts Parts() const;

    CardType m_type;
    QLineEdit* m_site;
    QLineEdit* m_number;
    std::uint32_t m_shownCard = 0;
};

}  // namespace gk::console
