#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "console/shared/chooser.h"

namespace gk::console {

/// What a membership page's picker offers and how it shows it.
template <class Row>
struct PickerSetup {
    QString title;
    QString caption;  ///< Above the candidates.
    ui::TableLayout<Row> candidates;
    ui::TableLayout<Row> chosen;
    /// Whoever could be a member, in any order; the picker leaves out those chosen already. Nothing after a failure,
    /// which has been reported and closes the picker.
    std::function<std::optional<std::vector<Row>>()> load;
    /// Optional, at OK. False has told the operator why and keeps the picker open.
    std::function<bool(const std::vector<Row>&)> accepts;
    /// Whether A alone in the candidates adds the selected ones.
    bool addsOnLetterA = false;
    /// Before the number of chosen rows.
    QString countCaption = QObject::tr("No.");
};

/// The half of `CMembershipPicker` that does not depend on the type of the rows.
class CMembershipPickerBase : public QDialog {
    Q_OBJECT

protected:
    /// Adopts the chooser.
    CMembershipPickerBase(const QString& title, QWidget* chooser, QWidget* parent);

    /// Whether OK may close the dialog.
    virtual bool Accepts() = 0;

    void accept() override;
};

/// A chooser between candidates and the members in a dialog. It changes nothing on the server.
template <class Row>
class CMembershipPicker final : public CMembershipPickerBase {
public:
    /// The members as chosen, after OK. Nothing after Cancel or a failed load.
    static std::optional<std::vector<Row>> Pick(const PickerSetup<Row>& setup, std::vector<Row> members,
                                                QWidget* parent) {
        std::optional<std::vector<Row>> candidates = setup.load();
        if (!candidates) return std::nullopt;
        CMembershipPicker picker(setup, parent);
        picker.m_chooser->Choose(std::move(members));
        picker.m_chooser->Offer(std::move(*candidates));
        if (picker.exec() != Accepted) return std::nullopt;
        return picker.m_chooser->Chosen();
    }

private:
    CMembershipPicker(const PickerSetup<Row>& setup, QWidget* parent)
        : CMembershipPicker(setup, new CChooser<Row>(setup.caption, setup.candidates, setup.chosen), parent) {}
    CMembershipPicker(const PickerSetup<Row>& setup, CChooser<Row>* chooser, QWidget* parent)
        : CMembershipPickerBase(setup.title, chooser, parent), m_setup(setup), m_chooser(chooser) {
        if (setup.addsOnLetterA) chooser->AddOnLetterA();
        chooser->SetCountCaption(setup.countCaption);
    }

    bool Accepts() override { return !m_setup.accepts || m_setup.accepts(m_chooser->Chosen()); }

    const PickerSetup<Row>& m_setup;
    CChooser<Row>* m_chooser;
};

}  // namespace gk::console
